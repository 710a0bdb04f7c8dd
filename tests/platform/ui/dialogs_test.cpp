/*
 * Tests the platform's message box and folder chooser, both against the real Qt dialogs and
 * against the answerer callbacks that answer in their place. Before each blocking call, WhenShown
 * arranges to wait inside the dialog's own modal loop until the dialog appears. It then records
 * what the dialog shows and closes it the way a user would. The fixture starts the Qt runtime and
 * removes both answerers after every test.
 */
#include "platform/storage/files.h"
#include "platform/ui/dialogs.h"
#include "support/qt_runtime.h"
#include "support/wine_prefix.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using platform::Text;

class DialogsTest : public testing::Test {
  protected:
    void SetUp() override { test::StartQtRuntime(); }
    // Clearing in TearDown also covers a test that stops at a failed ASSERT while an answerer is
    // still set, so that answerer never answers the next test's dialogs.
    void TearDown() override {
        platform::SetMessageBoxAnswerer({});
        platform::SetFolderChooserAnswerer({});
    }
};

// Acts on the modal dialog once it is shown.
template <typename Dialog> void WhenShown(std::function<void(Dialog*)> act) {
    // The timer is started before the blocking call and keeps firing inside the dialog's nested
    // modal loop, every 5 ms, until the active modal widget has the wanted type; with no such
    // dialog it keeps polling.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            // The timer is inside its own timeout handler, so it is deleted later by the event
            // loop; stopping it first keeps act from running a second time.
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
    // Each row pairs a style number with the icon and buttons the box must show, the button to
    // press and the number ShowMessageBox must return: style 4 answers 5 for Yes and 7 for No, and
    // closing style 36 with Escape gives the same 7 as No.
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
        // Capturing by reference holds because ShowMessageBox below returns only after act has
        // closed the box, and the stopped poll never calls act again.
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
    // While the answerer is set, ShowMessageBox returns its value and no box appears, so no
    // WhenShown is armed here.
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

    // Without Wine drives the real chooser opens in the current directory, the program's; accepting
    // it there gives that folder, cancelling gives nothing.
    test::WinePrefix noDrives;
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

// The game lives on a drive of the Wine prefix: the real chooser opens on the prefix's drives, keeps
// each at hand in its side bar, speaks Chinese, and names a folder on a drive as Windows does.
TEST_F(DialogsTest, TheRealChooserOpensOnTheWinePrefixsDrives) {
    namespace fs = std::filesystem;
    test::WinePrefix prefix;
    const fs::path drives = prefix.Path() / "dosdevices";
    const fs::path game = drives / "d:" / u8"网络游戏" / u8"英雄联盟";
    fs::create_directories(prefix.Path() / "drive_c");
    fs::create_directories(prefix.Path() / "drive_d" / u8"网络游戏" / u8"英雄联盟");
    fs::create_directories(drives);
    // Relative links from dosdevices to the drive folders give the drive layout the chooser is
    // expected to find.
    fs::create_directory_symlink("../drive_c", drives / "c:");
    fs::create_directory_symlink("../drive_d", drives / "d:");
    const auto qtPath = [](const fs::path& path) { return QString::fromStdString(path.string()); };

    QString openedOn;
    QList<QUrl> sideBar;
    QString cancel;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        openedOn = dialog->directory().absolutePath();
        sideBar = dialog->sidebarUrls();
        const auto* buttons = dialog->findChild<QDialogButtonBox*>();
        cancel = buttons && buttons->button(QDialogButtonBox::Cancel)
                     ? buttons->button(QDialogButtonBox::Cancel)->text()
                     : QString();
        // The directory is set through the d: link before accepting, so the answer shows how a
        // path under a drive link is turned into Windows form.
        dialog->setDirectory(qtPath(game));
        static_cast<QDialog*>(dialog)->accept();
    });

    // dosdevices/d:/网络游戏/英雄联盟 comes back as D:\网络游戏\英雄联盟: the drive link becomes an upper-case
    // letter and the separators become backslashes.
    EXPECT_EQ(platform::BrowseForFolder("选择英雄联盟"), "D:\\网络游戏\\英雄联盟");
    EXPECT_EQ(openedOn, qtPath(drives));
    EXPECT_EQ(sideBar, (QList<QUrl>{QUrl::fromLocalFile(qtPath(drives / "c:")),
                                    QUrl::fromLocalFile(qtPath(drives / "d:")),
                                    QUrl::fromLocalFile(QDir::homePath())}));
    EXPECT_EQ(cancel, QString::fromUtf16(u"取消"));
}

} // namespace
