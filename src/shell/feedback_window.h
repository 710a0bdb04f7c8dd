#pragma once

// The feedback window: one form post of the message and the contact to the hosted message board.

#include "platform/text/text.h"

namespace shell {

// The form text: both user texts as their GBK bytes, percent-encoded as
// application/x-www-form-urlencoded (space as "+"; A-Z a-z 0-9 - _ . * kept; any other byte %XX).
platform::Text FeedbackFormBody(const platform::Text& message, const platform::Text& contact);

// Handler of 按钮EX4 "发送".
void SubmitFeedback();

// Handler of 按钮EX5, the close button.
void OnFeedbackCloseClicked();

} // namespace shell
