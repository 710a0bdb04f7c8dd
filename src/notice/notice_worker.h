#pragma once

// The start-up notice worker: runs once, on a thread of its own, when the main window has been
// created. It ends the program for a newer program version, brings the hero database up to date or
// opens it, and fills the advertisements.

namespace notice {

// The thread routine: runs LoadRemoteNotice.
void NoticeThreadEntry();

void LoadRemoteNotice();

} // namespace notice
