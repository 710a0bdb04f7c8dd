/*
 * An edit box that wraps either a QLineEdit or a QPlainTextEdit, chosen once from the look's
 * multiline flag. The wrapper is the kit widget; the inner editor fills it and receives Qt focus
 * through the focus proxy. An event filter watches the editor's key presses and focus-ins, raising
 * event 12 with Windows key codes and moving the kit focus. The text colour is kept apart from the
 * look, so property 20 can change it by rebuilding the style sheet.
 */
#include "platform/ui/kit_edit.h"

#include "platform/ui/kit_look.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <utility>

namespace platform::kit {

int WindowsKeyCode(int qtKey) {
    // Qt's codes for digits and capital letters equal their ASCII values, which are also the
    // Windows virtual-key codes.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey; // the same codes as ASCII
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return 112 + (qtKey - Qt::Key_F1);
    static const std::pair<int, int> codes[] = {
        {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},      {Qt::Key_Return, 13},   {Qt::Key_Enter, 13},
        {Qt::Key_Shift, 16},    {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},      {Qt::Key_Escape, 27},
        {Qt::Key_Space, 32},    {Qt::Key_PageUp, 33},  {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},
        {Qt::Key_Home, 36},     {Qt::Key_Left, 37},    {Qt::Key_Up, 38},       {Qt::Key_Right, 39},
        {Qt::Key_Down, 40},     {Qt::Key_Insert, 45},  {Qt::Key_Delete, 46},
    };
    // A linear search over a small table. Keys missing from it and outside the ranges above give
    // 0.
    for (auto [key, code] : codes)
        if (key == qtKey)
            return code;
    return 0;
}

KitEdit::KitEdit(KitWindow* window, ControlTemplate definition, QWidget* parent)
    : KitWidget(window, std::move(definition), parent),
      m_colour(Definition().look.text.value_or(QColor(0xE8, 0xE6, 0xF0))) {
    // Exactly one of m_lines and m_line is created. Editor() returns whichever one exists, and the
    // other methods test m_line to tell them apart.
    if (Definition().look.multiline)
        m_lines = new QPlainTextEdit(this);
    else
        m_line = new QLineEdit(this);
    Editor()->setFont(KitFont(Definition().look.fontSize, Definition().look.bold));
    // Installing the filter lets eventFilter see key and focus events before the editor handles
    // them.
    Editor()->installEventFilter(this);
    // With the focus proxy, giving focus to the wrapper passes it on to the inner editor.
    setFocusProxy(Editor());
    ApplyColour();
    SetText(Definition().text);
}

QWidget* KitEdit::Editor() const {
    if (m_line)
        return m_line;
    return m_lines;
}

void KitEdit::ApplyColour() {
    const Look& look = Definition().look;
    QColor background = look.background.value_or(QColor(0x12, 0x15, 0x22));
    QColor border = look.border.value_or(QColor(0x3A, 0x3F, 0x5E));
    // HexArgb keeps the background's alpha, so a translucent look stays translucent. The text and
    // border colours are written without alpha.
    QString sheet = QString("background-color: %1; color: %2; border: 1px solid %3; border-radius: %4px;"
                            " padding: 0 6px; selection-background-color: #7B52B8;")
                        .arg(background.name(QColor::HexArgb), m_colour.name(), border.name())
                        .arg(look.radius);
    // The selector names the editor's own class, so the rules do not spread to child widgets such
    // as scroll bars. The :focus rule swaps the border to the accent colour while the editor has
    // Qt focus.
    Editor()->setStyleSheet(QString("%1 { %2 } %1:focus { border-color: %3; }")
                                .arg(m_line ? "QLineEdit" : "QPlainTextEdit", sheet,
                                     look.accent.value_or(QColor(0x9B, 0x6B, 0xD6)).name()));
}

void KitEdit::SetText(const Text& text) {
    if (m_line) {
        m_line->setText(ToQt(text));
        // The cursor goes to the start, so a long single-line text shows its beginning rather than
        // its end.
        m_line->setCursorPosition(0);
    } else {
        m_lines->setPlainText(ToQt(text));
    }
}

bool KitEdit::Read(int property, PropertyValue& value) {
    if (property == PropValue) {
        value = FromQt(m_line ? m_line->text() : m_lines->toPlainText());
        return true;
    }
    if (property == PropEditColour) {
        // The colour is read back as 0x00BBGGRR, the same form that Write takes.
        value = static_cast<int>(ToBgr(m_colour));
        return true;
    }
    return KitControl::Read(property, value);
}

bool KitEdit::Write(int property, const PropertyValue& value) {
    if (property == PropValue) {
        SetText(AsText(value));
        return true;
    }
    if (property == PropEditColour) {
        m_colour = FromBgr(static_cast<unsigned>(AsInt(value)));
        ApplyColour();
        return true;
    }
    return KitControl::Write(property, value);
}

bool KitEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Editor()) {
        if (event->type() == QEvent::KeyPress) {
            // Raised for every key press that reaches the editor; a key with no Windows code
            // reports 0.
            Raise(12, {WindowsKeyCode(static_cast<QKeyEvent*>(event)->key())});
        } else if (event->type() == QEvent::FocusIn) {
            // Only the user's moves count: a window coming to the front or a pop-up closing gives
            // the focus back to where the kit has it already.
            Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                FocusedByUser();
        }
    }
    // The base result is returned and nothing is swallowed, so the editor still gets every event;
    // the filter only observes.
    return QWidget::eventFilter(watched, event);
}

void KitEdit::resizeEvent(QResizeEvent*) {
    // Keeps the inner editor covering the whole wrapper after every resize.
    Editor()->setGeometry(rect());
}

} // namespace platform::kit
