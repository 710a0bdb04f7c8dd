/*
 * Tests MainWindow's controls as a template lays them out: property writes and reads, what the
 * widgets then show, and the events raised by program calls, user input and timers. Further tests
 * cover window loading, modality, dragging and destruction. PngOf and CentreOf let a test compare
 * a written picture with the widget's rendered pixels. Control looks up a control's QWidget by
 * name in MainWindow. Every test begins with a freshly loaded non-modal MainWindow and ends with
 * all windows closed. Tests that register routines unregister them with an empty function, so
 * bindings do not leak between tests.
 */
#include "platform/ui/controls.h"
#include "platform/ui/kit.h"
#include "platform/ui/kit_tabs.h"
#include "platform/ui/runtime.h"
#include "support/qt_runtime.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <variant>

namespace {

using platform::Text;

const Text Main = "MainWindow";
const Text Feedback = "FeedbackWindow";

// Encodes a solid width by height image of one colour as PNG and returns the encoded bytes as
// platform::Bytes.
platform::Bytes PngOf(QColor colour, int width = 8, int height = 8) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Renders the widget into an image and samples its middle pixel. An 8 by 8 widget is sampled at
// (4, 4).
QColor CentreOf(QWidget* widget) {
    QImage shot = widget->grab().toImage();
    return shot.pixelColor(shot.width() / 2, shot.height() / 2);
}

class WindowControlsTest : public testing::Test {
  protected:
    void SetUp() override {
        test::StartQtRuntime();
        ASSERT_TRUE(platform::LoadWindow(Main, false));
    }
    void TearDown() override { test::CloseAllWindows(); }

    QWidget* Control(const Text& name) { return test::ControlWidget(Main, name); }
};

// Each case writes one value and reads back in the type of the expected value, so write and read
// types may differ. 进度条EX1 clamps to 0..100, so 150 reads 100 and -3 reads 0. 英雄框架选择夹 ignores
// pages it lacks, so 9 and 0 both leave page 3. Writing empty Text to a picture reads back empty.
TEST_F(WindowControlsTest, PropertiesReadBackWhatWasWrittenWithinTheirRange) {
    using Value = std::variant<int, Text>;
    struct Case {
        const char* control;
        int property;
        Value written;
        Value expected;
    };
    const platform::Bytes picture = PngOf(Qt::red);
    const std::vector<Case> cases = {
        {"英雄皮肤底部框架", platform::PropLeft, 172, 172},
        {"英雄皮肤底部框架", platform::PropTop, 90, 90},
        {"按钮EX1", platform::PropDisabled, 1, 1},
        {"按钮EX1", platform::PropDisabled, 0, 0},
        {"标签EX1", platform::PropValue, Text("盖伦"), Text("盖伦")},
        {"进度条EX1", platform::PropValue, 42, 42},
        {"进度条EX1", platform::PropValue, 150, 100},
        {"进度条EX1", platform::PropValue, -3, 0},
        {"英雄框架选择夹", platform::PropValue, 3, 3},
        {"英雄框架选择夹", platform::PropValue, 9, 3}, // no such page: no change
        {"英雄框架选择夹", platform::PropValue, 0, 3},
        {"时钟1", platform::PropValue, 1000, 1000},
        {"时钟1", platform::PropValue, 0, 0},
        {"编辑框EX1", platform::PropValue, Text("D:\\网络 游戏\\英雄联盟"), Text("D:\\网络 游戏\\英雄联盟")},
        {"广告位1", platform::PropTextColour, 0xFF0000, 0xFF0000},
        {"搜索英雄编辑框", platform::PropEditColour, 0xFF8080, 0xFF8080},
        {"图片框EX2", platform::PropPicture, picture, picture},
        {"图片框EX2", platform::PropPicture, Text(), Text()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " property " + std::to_string(c.property));
        // An int is written through the integer overload and anything else through the Text
        // overload. The picture bytes travel as Text.
        if (auto* number = std::get_if<int>(&c.written))
            platform::WriteProperty(Main, c.control, c.property, *number);
        else
            platform::WriteProperty(Main, c.control, c.property, std::get<Text>(c.written));
        if (auto* number = std::get_if<int>(&c.expected))
            EXPECT_EQ(platform::ReadPropertyInt(Main, c.control, c.property), *number);
        else
            EXPECT_EQ(platform::ReadPropertyText(Main, c.control, c.property), std::get<Text>(c.expected));
    }
}

// Only the left edge is written, so the top of 81 comes from the template's placement of 英雄皮肤底部框架.
TEST_F(WindowControlsTest, PropertiesChangeWhatTheControlShows) {
    platform::WriteProperty(Main, "英雄皮肤底部框架", platform::PropLeft, 172);
    EXPECT_EQ(Control("英雄皮肤底部框架")->pos(), QPoint(172, 81));

    platform::WriteProperty(Main, "按钮EX1", platform::PropDisabled, 1);
    EXPECT_FALSE(Control("按钮EX1")->isEnabled());

    // The large skin picture shows the bytes written, and nothing again for empty bytes.
    QWidget* picture = Control("图片框EX2");
    // The centre colour before any picture is written is kept as the reference for what an empty
    // picture looks like.
    QColor empty = CentreOf(picture);
    platform::WriteProperty(Main, "图片框EX2", platform::PropPicture, PngOf(Qt::red));
    EXPECT_EQ(CentreOf(picture), QColor(Qt::red));
    // Bytes that do not decode as an image show the same as no picture, yet the property still
    // reads back the raw bytes.
    platform::WriteProperty(Main, "图片框EX2", platform::PropPicture, Text("no picture at all"));
    EXPECT_EQ(CentreOf(picture), empty);
    EXPECT_EQ(platform::ReadPropertyText(Main, "图片框EX2", platform::PropPicture), "no picture at all");
}

TEST_F(WindowControlsTest, PicturesFromTheTemplateAndTheLastOneWrittenAreShown) {
    struct Case {
        const char* control;
        const char* resource;
    };
    // A template picture must be shown at its own size, and its centre pixel must match the
    // resource decoded here.
    for (const Case& c : {Case{"程序底图图片框", "background.jpg"}, Case{"退出按钮", "exit.png"}}) {
        SCOPED_TRACE(c.control);
        QImage expected = QImage::fromData(QByteArray::fromStdString(platform::PictureResource(c.resource)));
        QWidget* control = Control(c.control);
        ASSERT_EQ(expected.size(), control->size());
        EXPECT_EQ(CentreOf(control), expected.pixelColor(expected.width() / 2, expected.height() / 2));
    }

    // Decoding runs beside the UI thread; a picture written while the one before is still being
    // decoded replaces it.
    QWidget* picture = Control("图片框EX2");
    // Three 400 by 300 pictures are written back to back, and only the last colour, blue, may be
    // left showing.
    for (QColor colour : {Qt::red, Qt::green, Qt::blue})
        platform::WriteProperty(Main, "图片框EX2", platform::PropPicture, PngOf(colour, 400, 300));
    EXPECT_EQ(CentreOf(picture), QColor(Qt::blue));
}

// Text written to a number property is parsed, and a number written to a text property is
// formatted. Reading "45 秒" as a number gives its leading 45.
TEST_F(WindowControlsTest, NumbersAndTextsConvertBothWays) {
    platform::WriteProperty(Main, "进度条EX1", platform::PropValue, Text("77"));
    EXPECT_EQ(platform::ReadPropertyText(Main, "进度条EX1", platform::PropValue), "77");
    platform::WriteProperty(Main, "标签EX2", platform::PropValue, 123);
    EXPECT_EQ(platform::ReadPropertyText(Main, "标签EX2", platform::PropValue), "123");
    platform::WriteProperty(Main, "标签EX2", platform::PropValue, Text("45 秒"));
    EXPECT_EQ(platform::ReadPropertyInt(Main, "标签EX2", platform::PropValue), 45);
}

TEST_F(WindowControlsTest, WindowStateMinimises) {
    EXPECT_EQ(platform::ReadWindowProperty(Main, platform::PropWindowState), 0);
    platform::WriteWindowProperty(Main, platform::PropWindowState, 2);
    EXPECT_EQ(platform::ReadWindowProperty(Main, platform::PropWindowState), 2);
    EXPECT_TRUE(test::Window(Main)->isMinimized());
}

// Each case gives a control's parent widget and its geometry in that parent. An empty container
// name means the window itself, as in the case of 程序底图图片框 at (-1, -1).
TEST_F(WindowControlsTest, TheTemplateGivesPlacesContainersAndStartValues) {
    struct Case {
        const char* control;
        const char* container; // "" = the window
        QRect place;
    };
    const std::vector<Case> cases = {
        {"程序底图图片框", "", {-1, -1, 1024, 793}},
        {"英雄皮肤底部框架", "英雄框架选择夹", {1100, 81, 836, 493}},
        {"广告位8", "外形框EX3", {8, 187, 320, 24}},
        {"超文本浏览框1", "外形框EX4", {522, 104, 272, 152}},
        {"图片框EX1", "英雄皮肤底部框架", {0, 192, 36, 63}},
        {"启动游戏按钮", "外形框EX5", {596, 5, 208, 50}},
        {"图片框EX7", "眼位外形框", {0, 208, 40, 88}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        QWidget* widget = Control(c.control);
        ASSERT_NE(widget, nullptr);
        QWidget* container = *c.container ? Control(c.container) : test::Window(Main);
        EXPECT_EQ(widget->parentWidget(), container);
        EXPECT_EQ(widget->geometry(), c.place);
    }
    EXPECT_EQ(test::Window(Main)->size(), QSize(1021, 744));
    EXPECT_EQ(platform::ReadPropertyText(Main, "编辑框EX1", platform::PropValue),
              "D:\\网络游戏\\英雄联盟\\TCLS\\Client.exe");
    EXPECT_EQ(platform::ReadPropertyText(Main, "英雄类型按钮", platform::PropValue), " 全部");
    EXPECT_EQ(platform::ReadPropertyText(Main, "广告位5", platform::PropValue), "[广告位出租]");
    EXPECT_EQ(platform::ReadPropertyInt(Main, "英雄框架选择夹", platform::PropValue), 1);
    // The timers and ZIP压缩1 are expected to start hidden, and each timer also starts with period
    // 0.
    for (const char* timer : {"英雄皮肤列表展开", "英雄皮肤列表收起", "眼位列表展开", "眼位列表收起", "时钟1",
                              "时钟2", "时钟3"}) {
        EXPECT_EQ(platform::ReadPropertyInt(Main, timer, platform::PropValue), 0) << timer;
        EXPECT_FALSE(Control(timer)->isVisible()) << timer;
    }
    EXPECT_FALSE(Control("ZIP压缩1")->isVisible());
}

// 编辑框EX1 exists in both windows, and writing the FeedbackWindow one must leave MainWindow's
// template value untouched.
TEST_F(WindowControlsTest, NamesAreUniqueOnlyWithinAWindow) {
    ASSERT_TRUE(platform::LoadWindow(Feedback, false));
    platform::WriteProperty(Feedback, "编辑框EX1", platform::PropValue, Text("留言"));
    EXPECT_EQ(platform::ReadPropertyText(Feedback, "编辑框EX1", platform::PropValue), "留言");
    EXPECT_EQ(platform::ReadPropertyText(Main, "编辑框EX1", platform::PropValue),
              "D:\\网络游戏\\英雄联盟\\TCLS\\Client.exe");
}

// Controls with page 0 show on every page, and the rest show only while their page is current.
// Page 1 is current after loading, matching the template value checked above.
TEST_F(WindowControlsTest, TabPagesShowOnlyTheirOwnControls) {
    int raised = 0;
    platform::RegisterRoutine("OnMainTabChanged", [&](const platform::EventArgs& args) {
        ++raised;
        EXPECT_EQ(args[0], 2);
    });
    struct Visible {
        const char* control;
        int page; // 0: every page
    };
    const std::vector<Visible> controls = {
        {"选择夹热点", 0}, {"外形框EX1", 1}, {"英雄图标框", 2}, {"外形框EX5", 2},
        {"选择夹EX1", 3},  {"图片框EX5", 3}, {"按钮EX4", 3},
    };
    auto expectPage = [&](int page) {
        for (const Visible& v : controls)
            EXPECT_EQ(Control(v.control)->isVisible(), v.page == 0 || v.page == page)
                << v.control << " on page " << page;
    };
    expectPage(1);
    for (int page : {2, 3, 1}) {
        platform::WriteProperty(Main, "英雄框架选择夹", platform::PropValue, page);
        expectPage(page);
    }
    // Pages the program chooses raise nothing; the user's choice raises event 10 once.
    EXPECT_EQ(raised, 0);
    // Clicking the page-2 header stands in for the user's choice. It raises the routine once with
    // 2 as its first argument. A second click on the already current page raises nothing.
    auto* tabs = dynamic_cast<platform::kit::KitTabs*>(Control("英雄框架选择夹"));
    ASSERT_NE(tabs, nullptr);
    test::Click(tabs, tabs->HeaderRect(2).center());
    EXPECT_EQ(raised, 1);
    expectPage(2);
    test::Click(tabs, tabs->HeaderRect(2).center());
    EXPECT_EQ(raised, 1);
    platform::RegisterRoutine("OnMainTabChanged", {});
}

TEST_F(WindowControlsTest, RaisedEventsReachTheRoutineWithTheirArguments) {
    platform::EventArgs received{};
    int calls = 0;
    platform::RegisterRoutine("OnHeroClicked", [&](const platform::EventArgs& args) {
        received = args;
        ++calls;
    });
    // The arguments given to RaiseEvent are expected to reach the routine unchanged, as {7, 1, 2,
    // 3, 4}.
    platform::RaiseEvent(Main, "英雄图标框", 1, {7, 1, 2, 3, 4});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(received, (platform::EventArgs{7, 1, 2, 3, 4}));
    // An event the template binds to no routine does nothing.
    platform::RaiseEvent(Main, "英雄图标框", 4, {1});
    EXPECT_EQ(calls, 1);
    platform::RegisterRoutine("OnHeroClicked", {});
}

TEST_F(WindowControlsTest, TheUsersInputRaisesTheKitsEvents) {
    std::vector<std::pair<std::string, platform::EventArgs>> heard;
    // The lambda captures routine by value, since the loop variable it comes from is gone by the
    // time events arrive.
    auto listen = [&](const char* routine) {
        platform::RegisterRoutine(routine, [&heard, routine](const platform::EventArgs& args) {
            heard.emplace_back(routine, args);
        });
    };
    // There are seven routines but eight expected entries, because the search box reports one
    // event per key.
    for (const char* routine :
         {"OnAdLabel1MouseEnter", "OnAdLabel1MouseLeave", "OnAdLabel1Clicked", "ChooseGameDirectory",
          "OnBackgroundMouseDown", "OnPictureAd1Clicked", "OnSearchBoxKey"})
        listen(routine);

    // Enter and leave are sent straight to the label. The press at (5, 6) is expected to reach
    // OnAdLabel1Clicked with those coordinates.
    QWidget* label = Control("广告位1");
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), label->mapToGlobal(QPointF(3, 3)));
    QCoreApplication::sendEvent(label, &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(label, &leave);
    test::Press(label, {5, 6});
    test::Click(Control("按钮EX2"), {10, 10});
    test::Press(Control("程序底图图片框"), {600, 20});
    test::Release(Control("图片广告1"), {11, 12});
    // Keys go to the search box's focus proxy, which receives keyboard input for it. Return is
    // expected to arrive as 13 and A as 65.
    QWidget* search = Control("搜索英雄编辑框")->focusProxy();
    test::PressKey(search, Qt::Key_Return);
    test::PressKey(search, Qt::Key_A);

    const std::vector<std::pair<std::string, platform::EventArgs>> expected = {
        {"OnAdLabel1MouseEnter", {}},
        {"OnAdLabel1MouseLeave", {}},
        {"OnAdLabel1Clicked", {5, 6}},
        {"ChooseGameDirectory", {}},
        {"OnBackgroundMouseDown", {600, 20}},
        {"OnPictureAd1Clicked", {11, 12}},
        {"OnSearchBoxKey", {13}},
        {"OnSearchBoxKey", {65}},
    };
    EXPECT_EQ(heard, expected);
    for (const auto& [routine, args] : expected)
        platform::RegisterRoutine(routine, {});
}

TEST_F(WindowControlsTest, ATimerTicksItsRoutineUntilItsPeriodIsZero) {
    int ticks = 0;
    platform::RegisterRoutine("ShowSkinProgress", [&](const platform::EventArgs&) { ++ticks; });
    // TickTimer fires once on the spot, even though 时钟1 starts with period 0.
    platform::TickTimer(Main, "时钟1");
    EXPECT_EQ(ticks, 1);

    // With a period of 2 the timer runs by itself until five ticks have been counted. Writing 0
    // then stops it.
    platform::WriteProperty(Main, "时钟1", platform::PropValue, 2);
    EXPECT_TRUE(test::PumpUntil([&] { return ticks >= 5; }));
    platform::WriteProperty(Main, "时钟1", platform::PropValue, 0);
    int stoppedAt = ticks;
    // Timers fire in the order they fall due: a tick still to come would come before this one.
    bool later = false;
    QTimer::singleShot(20, Qt::PreciseTimer, [&] { later = true; });
    EXPECT_TRUE(test::PumpUntil([&] { return later; }));
    EXPECT_EQ(ticks, stoppedAt);
    platform::RegisterRoutine("ShowSkinProgress", {});
}

TEST_F(WindowControlsTest, TheCreatedRoutineRunsOnceWithTheControlsInPlace) {
    // All windows are closed first, so the LoadWindow below really creates MainWindow and runs its
    // created routine.
    test::CloseAllWindows();
    int runs = 0;
    Text seen;
    // The routine must already see 标签EX1's template text, and its write to 选择夹热点 must survive the
    // rest of loading.
    platform::RegisterRoutine("OnMainWindowCreated", [&](const platform::EventArgs&) {
        ++runs;
        seen = platform::ReadPropertyText(Main, "标签EX1", platform::PropValue);
        platform::WriteProperty(Main, "选择夹热点", platform::PropTop, 115);
    });
    ASSERT_TRUE(platform::LoadWindow(Main, false));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen, "尚未选择英雄");
    EXPECT_EQ(platform::ReadPropertyInt(Main, "选择夹热点", platform::PropTop), 115);
    platform::RegisterRoutine("OnMainWindowCreated", {});
}

// A modal LoadWindow returns only once the window is gone, so the checks run from a zero-delay
// timer that fires inside it. That callback records the state and then clicks 按钮EX5, whose routine
// destroys FeedbackWindow and lets LoadWindow return true.
TEST_F(WindowControlsTest, AModalWindowDisablesTheOthersUntilItIsDestroyed) {
    platform::RegisterRoutine("OnFeedbackCloseClicked",
                              [](const platform::EventArgs&) { platform::DestroyUnit(Feedback); });
    bool mainWasEnabled = true;
    bool feedbackExisted = false;
    QTimer::singleShot(0, [&] {
        mainWasEnabled = test::Window(Main)->isEnabled();
        feedbackExisted = platform::WindowExists(Feedback);
        test::Click(test::ControlWidget(Feedback, "按钮EX5"), {12, 12});
    });
    EXPECT_TRUE(platform::LoadWindow(Feedback, true));
    EXPECT_TRUE(feedbackExisted);
    EXPECT_FALSE(mainWasEnabled);
    EXPECT_FALSE(platform::WindowExists(Feedback));
    EXPECT_TRUE(test::Window(Main)->isEnabled());
    platform::RegisterRoutine("OnFeedbackCloseClicked", {});
}

TEST_F(WindowControlsTest, AWindowWithoutATemplateIsNotLoaded) {
    EXPECT_FALSE(platform::LoadWindow("NoSuchWindow", false));
    EXPECT_FALSE(platform::WindowExists("NoSuchWindow"));
}

TEST_F(WindowControlsTest, TheBackgroundDragsTheWindow) {
    // On mouse-down the routine sends message 161 with 2, and the window is then expected to
    // follow the pointer while the button is held.
    platform::RegisterRoutine("OnBackgroundMouseDown",
                              [](const platform::EventArgs&) { platform::SendUnitMessage(Main, 161, 2, 0); });
    QWidget* window = test::Window(Main);
    window->move(50, 50);
    QCursor::setPos(400, 80);
    QWidget* background = Control("程序底图图片框");
    test::Press(background, background->mapFromGlobal(QPoint(400, 80)));
    // Sends a mouse event at a global point, mapped into the background's coordinates. The left
    // button counts as held only for moves.
    auto moveTo = [&](QPoint global, QEvent::Type type) {
        QMouseEvent event(type, QPointF(background->mapFromGlobal(global)), QPointF(global), Qt::LeftButton,
                          type == QEvent::MouseMove ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(background, &event);
    };
    // The pointer moves by (40, 20) from (400, 80), so the window moves from (50, 50) to (90, 70).
    // After the release, a further move must leave it there.
    moveTo({440, 100}, QEvent::MouseMove);
    EXPECT_EQ(window->pos(), QPoint(90, 70));
    moveTo({440, 100}, QEvent::MouseButtonRelease);
    moveTo({500, 300}, QEvent::MouseMove);
    EXPECT_EQ(window->pos(), QPoint(90, 70));
    platform::RegisterRoutine("OnBackgroundMouseDown", {});
}

// WindowExists turns false straight away, but the widget itself is only gone after pending events
// are processed.
TEST_F(WindowControlsTest, DestroyingTheWindowRemovesItAtOnce) {
    platform::DestroyUnit(Main);
    EXPECT_FALSE(platform::WindowExists(Main));
    test::PumpEvents();
    EXPECT_EQ(test::Window(Main), nullptr);
}

} // namespace
