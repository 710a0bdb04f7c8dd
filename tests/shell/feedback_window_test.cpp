/*
 * Tests the feedback window's posting of its two texts to the message board. One group checks the
 * form body FeedbackFormBody builds, and another checks the message box the user sees for
 * delivered and failed posts. The fixture opens a main-window session whose test server behaves
 * normally and loads FeedbackWindow. Type and BoxText write and read its edit boxes, and ClickSend
 * raises the send button's event. TearDown points MessageBoardHost back at the test board and
 * closes any window still open through the close button's event.
 */
#include "platform/ui/controls.h"
#include "shell/feedback_window.h"
#include "state/program_state.h"
#include "support/main_window_session.h"
#include "support/refusing_port.h"
#include "support/ui_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using platform::Text;

// The fixed fields the body is expected to end with after the two content fields.
const Text Tail = "&fid=11531&url=&x=34&y=12";

const test::RecordedBox Delivered{"信息提交成功！", 64, "提示"};
const test::RecordedBox NotDelivered{"信息提交失败,请检查网络后重试!", 64, "提示"};

TEST(FeedbackFormBody, PercentEncodesTheGbkBytes) {
    struct Case {
        Text message;
        Text contact;
        Text body;
    };
    // Spaces become "+". Letters, digits and "-_.*" stay as they are, and every other byte, "~"
    // included, becomes %XX. A "&" or "=" inside a text therefore cannot start a new field.
    const Case cases[] = {
        {"", "", "content[0]=&content[1]=" + Tail},
        {"a b", "QQ 123", "content[0]=a+b&content[1]=QQ+123" + Tail},
        {"&=+%", "x&content[1]=y", "content[0]=%26%3D%2B%25&content[1]=x%26content%5B1%5D%3Dy" + Tail},
        {"AZaz09-_.*", "~!'()/?#", "content[0]=AZaz09-_.*&content[1]=%7E%21%27%28%29%2F%3F%23" + Tail},
        // 中 is D6 D0 in GBK; a line break is CR LF.
        {"中\r\n", "\t\"", "content[0]=%D6%D0%0D%0A&content[1]=%09%22" + Tail},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::FeedbackFormBody(c.message, c.contact), c.body) << c.message;
}

class FeedbackWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        m_session = &test::MainWindowSession::Open("C:\\Games\\LOL");
        m_session->Server().BehaveNormally();
        ASSERT_TRUE(platform::LoadWindow(state::FeedbackWindow, false));
    }
    // A test may redirect MessageBoardHost to a refusing port, so it is reset from the board's own
    // host for the next test.
    void TearDown() override {
        m_session->Program().SetSetting("MessageBoardHost", m_session->Board().Host());
        if (platform::WindowExists(state::FeedbackWindow))
            platform::RaiseEvent(state::FeedbackWindow, "按钮EX5", 0);
    }

    static void Type(const Text& box, const Text& text) {
        platform::WriteProperty(state::FeedbackWindow, box, platform::PropValue, text);
    }
    static Text BoxText(const Text& box) {
        return platform::ReadPropertyText(state::FeedbackWindow, box, platform::PropValue);
    }
    static void ClickSend() { platform::RaiseEvent(state::FeedbackWindow, "按钮EX4", 0); }

    test::MainWindowSession* m_session = nullptr;
};

TEST_F(FeedbackWindowTest, EachClickPostsTheTextsToTheBoard) {
    const Text message = "皮肤 & 界面 = 100% + 好";
    const Text contact = "QQ:12345 &x=1";
    Type("编辑框EX1", message);
    Type("编辑框EX2", contact);
    test::MessageBoxRecorder boxes;
    // Posts already on the board are counted first, so only the two made here are checked.
    const std::size_t before = m_session->Board().Posts().size();

    ClickSend();
    ClickSend();

    const auto posts = m_session->Board().Posts();
    ASSERT_EQ(posts.size(), before + 2);
    for (std::size_t i = before; i < posts.size(); ++i) {
        const test::BoardPost& post = posts[i];
        EXPECT_EQ(post.Field("content[0]"), message);
        EXPECT_EQ(post.Field("content[1]"), contact);
        // Two content fields plus the four in Tail (fid, url, x, y) make six.
        EXPECT_EQ(post.fields.size(), 6u);
        EXPECT_EQ(post.body, shell::FeedbackFormBody(message, contact));
    }
    EXPECT_THAT(boxes.Boxes(), testing::ElementsAre(Delivered, Delivered));
    // The window stays open with both texts.
    EXPECT_TRUE(platform::WindowExists(state::FeedbackWindow));
    EXPECT_EQ(BoxText("编辑框EX1"), message);
    EXPECT_EQ(BoxText("编辑框EX2"), contact);
}

TEST_F(FeedbackWindowTest, AnyAnswerOfTheBoardCountsAsDelivered) {
    // Even a 500 status counts as delivered, since the expected box is Delivered.
    m_session->Server().Misbehave("/index.php", test::Misbehaviour{.status = 500});
    test::MessageBoxRecorder boxes;
    ClickSend();
    EXPECT_THAT(boxes.Boxes(), testing::ElementsAre(Delivered));
}

TEST_F(FeedbackWindowTest, UnreachableBoardIsReportedAsAFailure) {
    test::RefusingPort refusing;
    // A port that refuses connections makes the board unreachable. The typed text must survive the
    // failed send.
    m_session->Program().SetSetting("MessageBoardHost", "127.0.0.1:" + std::to_string(refusing.Port()));
    Type("编辑框EX1", "留言");
    test::MessageBoxRecorder boxes;

    ClickSend();

    EXPECT_THAT(boxes.Boxes(), testing::ElementsAre(NotDelivered));
    EXPECT_EQ(BoxText("编辑框EX1"), "留言");
}

// The post runs on the UI thread: a board that takes the connection and does not answer within the
// short time-out of UI-thread requests counts as unreachable, though it would answer later.
TEST_F(FeedbackWindowTest, ABoardThatDoesNotAnswerInTimeIsReportedAsAFailure) {
    // The server is reset to normal here as well as in the next SetUp, so the delayed answer does
    // not stay in force.
    m_session->Server().Misbehave("/index.php", test::Misbehaviour{.delay = std::chrono::seconds(20)});
    Type("编辑框EX1", "留言");
    test::MessageBoxRecorder boxes;

    ClickSend();

    EXPECT_THAT(boxes.Boxes(), testing::ElementsAre(NotDelivered));
    m_session->Server().BehaveNormally();
}

TEST_F(FeedbackWindowTest, CloseButtonDestroysTheWindow) {
    platform::RaiseEvent(state::FeedbackWindow, "按钮EX5", 0);
    EXPECT_FALSE(platform::WindowExists(state::FeedbackWindow));
    EXPECT_TRUE(platform::WindowExists(state::MainWindow));
}

} // namespace
