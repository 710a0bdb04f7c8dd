#include "platform/storage/files.h"
#include "platform/ui/dialogs.h"
#include "support/qt_runtime.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using platform::Text;

class DialogsTest : public testing::Test {
  protected:
    void SetUp() override { test::StartQtRuntime(); }
    void TearDown() override {
        platform::SetMessageBoxAnswerer({});
        platform::SetFolderChooserAnswerer({});
    }
};

// Acts on the modal dialog once it is shown.
template <typename Dialog> void WhenShown(std::function<void(Dialog*)> act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(dialog);
        }
    });
    poll->start(5);
}

TEST_F(DialogsTest, MessageBoxStylesGiveTheirButtonsAndAnswers) {
    struct Case {
        int style;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton pressed; // NoButton: closed with Escape
        int answer;
    };
    const std::vector<Case> cases = {
        {0, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok, 1},
        {64, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, 1},
        {4, QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, 5},
        {4, QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, 7},
        {36, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, 5},
        {36, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style));
        QString text, title;
        QMessageBox::Icon icon{};
        QMessageBox::StandardButtons buttons{};
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            buttons = box->standardButtons();
            if (c.pressed == QMessageBox::NoButton)
                box->reject();
            else
                box->button(c.pressed)->click();
        });
        EXPECT_EQ(platform::ShowMessageBox("数据库尚未加载！", c.style, "提示"), c.answer);
        EXPECT_EQ(text, QString::fromUtf16(u"数据库尚未加载！"));
        EXPECT_EQ(title, QString::fromUtf16(u"提示"));
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(buttons, c.buttons);
    }
}

TEST_F(DialogsTest, AnAnswererTakesTheBoxesUntilItIsRemoved) {
    std::vector<std::tuple<Text, int, Text>> asked;
    platform::SetMessageBoxAnswerer([&](const Text& text, int style, const Text& title) {
        asked.emplace_back(text, style, title);
        return 7;
    });
    EXPECT_EQ(platform::ShowMessageBox("请选择英雄联盟游戏目录!", 64, "游戏目录错误 "), 7);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_tuple(Text("请选择英雄联盟游戏目录!"), 64, Text("游戏目录错误 ")));

    platform::SetMessageBoxAnswerer({});
    WhenShown<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    EXPECT_EQ(platform::ShowMessageBox("信息提交成功！", 64, "提示"), 1);
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(DialogsTest, TheFolderChooserGivesTheFolderOrNothing) {
    Text askedTitle;
    platform::SetFolderChooserAnswerer([&](const Text& title) {
        askedTitle = title;
        return Text("D:\\游戏\\英雄联盟");
    });
    EXPECT_EQ(platform::BrowseForFolder("选择英雄联盟"), "D:\\游戏\\英雄联盟");
    EXPECT_EQ(askedTitle, "选择英雄联盟");

    // The real chooser opens in the current directory, the program's; accepting it there gives that
    // folder, cancelling gives nothing.
    platform::SetFolderChooserAnswerer({});
    QString shownTitle;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        shownTitle = dialog->windowTitle();
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides accept; its own override runs
    });
    EXPECT_EQ(platform::BrowseForFolder("选择英雄联盟"), platform::PathText(test::RuntimeProgramDirectory()));
    EXPECT_EQ(shownTitle, QString::fromUtf16(u"选择英雄联盟"));

    WhenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(platform::BrowseForFolder("选择英雄联盟"), "");
}

} // namespace
