#pragma once

// Message boxes and the folder chooser. Both may be called from any thread; the UI thread shows them
// while the caller waits. Tests answer them in advance instead of waiting for a person.

#include "platform/text/text.h"

#include <functional>

namespace platform {

// Windows message-box styles: 0 OK; 4 Yes and No; 36 Yes and No with the question icon; 64 OK with
// the information icon. The result is the pressed button: 1 OK, 5 Yes, 7 No.
inline constexpr int MessageBoxYes = 5;
int ShowMessageBox(const Text& text, int style, const Text& title);

// A folder chosen by the user, as a GBK text; empty when cancelled.
Text BrowseForFolder(const Text& title);

// Tests: every later box is answered by `answerer` (text, style, title) without being shown;
// every later chooser by `chooser` (title). An empty function restores the real dialogs.
using MessageBoxAnswerer = std::function<int(const Text& text, int style, const Text& title)>;
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);
void SetFolderChooserAnswerer(std::function<Text(const Text& title)> chooser);

} // namespace platform
