#include "platform/ui/kit_html.h"

#include "platform/net/http_fetch.h"
#include "platform/storage/settings.h"
#include "platform/ui/kit_units.h"
#include "platform/ui/threads.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace platform::kit {

KitHtml::KitHtml(KitWindow* window, ControlTemplate definition, QWidget* parent)
    : KitWidget(window, std::move(definition), parent) {
    setOpenLinks(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet("QTextBrowser { background: transparent; color: #C9C4DA; }");
    Load(Setting("StatisticsPageUrl"));
}

void KitHtml::Load(const Text& url) {
    // Web pages only: the fetch would read a file: address from the disk.
    Text lower = ToLower(url);
    if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0)
        return;
    // The fetch must not hold up the window; the result comes back by handle, as the viewer may be
    // gone by then.
    int handle = Handle();
    StartThread([handle, url] {
        Bytes page = HttpReadFile(url);
        RunOnUiThread([handle, &page] {
            if (auto* viewer = dynamic_cast<KitHtml*>(ControlByHandle(handle)))
                viewer->ShowPage(page);
        });
    });
}

void KitHtml::ShowPage(const Bytes& page) {
    QByteArray bytes(page.data(), static_cast<qsizetype>(page.size()));
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    QString html = decoder.isValid() ? decoder.decode(bytes) : QString::fromUtf8(bytes);
    // Scripts never run here; without this their source would show as text.
    static const QRegularExpression scripts("<script\\b.*?</script\\s*>",
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    html.remove(scripts);
    setHtml(html);
}

QVariant KitHtml::loadResource(int, const QUrl&) {
    // Pictures and style sheets would be read from wherever the page points, local files included.
    // An empty value, not a null one: for a null one the document reads local files itself.
    return QByteArray();
}

} // namespace platform::kit
