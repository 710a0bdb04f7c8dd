/*
 * Reads the message and contact boxes of the feedback window, builds a form body from them and
 * posts it to the message board whose host comes from the settings, then tells the user in a
 * message box whether any response came back. FormEncode encodes each byte on its own, so a
 * multibyte character becomes several %XX groups. The close handler only destroys the window unit.
 */
#include "shell/feedback_window.h"

#include "platform/storage/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "state/program_state.h"
#include "web/web_request.h"

namespace shell {

using platform::Text;

namespace {

constexpr int MessageStyleInformation = 64;

bool IsKeptByte(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '_' || byte == '.' || byte == '*';
}

Text FormEncode(const Text& text) {
    static const char Hex[] = "0123456789ABCDEF";
    Text encoded;
    for (const char c : text) {
        // The cast keeps bytes above 0x7F non-negative, so byte >> 4 and byte & 0x0F both index
        // Hex within 0 to 15.
        const auto byte = static_cast<unsigned char>(c);
        if (IsKeptByte(byte)) {
            encoded += c;
        } else if (byte == ' ') {
            encoded += '+';
        } else {
            // Example: the byte 0x26 ('&') gives '%', Hex[2] and Hex[6], so "%26"; a byte 0xC4
            // gives "%C4".
            encoded += '%';
            encoded += Hex[byte >> 4];
            encoded += Hex[byte & 0x0F];
        }
    }
    return encoded;
}

} // namespace

Text FeedbackFormBody(const Text& message, const Text& contact) {
    // With the message "a b" and an empty contact the body is
    // "content[0]=a+b&content[1]=&fid=11531&url=&x=34&y=12", so an empty text still sends its
    // field.
    return "content[0]=" + FormEncode(message) + "&content[1]=" + FormEncode(contact) +
           "&fid=11531&url=&x=34&y=12";
}

void SubmitFeedback() {
    const Text message = platform::ReadPropertyText(state::FeedbackWindow, "编辑框EX1", platform::PropValue);
    const Text contact = platform::ReadPropertyText(state::FeedbackWindow, "编辑框EX2", platform::PropValue);
    const Text board = "http://" + platform::Setting("MessageBoardHost") + "/index.php?action=savecontent";

    Text rawHeaders;
    const Text reply = web::WebRequestText(board, {.method = 1,
                                                   .postText = FeedbackFormBody(message, contact),
                                                   .rawHeaders = &rawHeaders,
                                                   .overallTimeout = platform::UiThreadOverallTimeout});

    // Any answer of the board counts as delivered; only a post that got no response at all is a
    // failure, so that the user knows the message did not arrive.
    if (reply.empty() && rawHeaders.empty())
        platform::ShowMessageBox("信息提交失败,请检查网络后重试!", MessageStyleInformation, "提示");
    else
        platform::ShowMessageBox("信息提交成功！", MessageStyleInformation, "提示");
}

void OnFeedbackCloseClicked() {
    platform::DestroyUnit(state::FeedbackWindow);
}

} // namespace shell
