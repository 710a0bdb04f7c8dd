#pragma once

// The program's one downloader in the program state while the object lives, with a task record at
// its defaults, as the start routine creates it; destroyed as the exit clean-up destroys it, which
// stops a download that still runs.

namespace test {

class ProgramDownloader {
  public:
    ProgramDownloader();
    ~ProgramDownloader();
    ProgramDownloader(const ProgramDownloader&) = delete;
    ProgramDownloader& operator=(const ProgramDownloader&) = delete;

    // Handles events until the downloader has returned from its last event; false on time-out.
    static bool WaitUntilIdle();
};

} // namespace test
