#pragma once

// The main window as the program builds it, for tests of its handlers: the program state, the
// routine table, a program directory whose settings name loopback stand-ins for every service (the
// notice, the message board, the statistics page, the pictures), the game directory in a Wine
// prefix, and the window loaded with its created event run and its notice worker finished. It is built once
// per test process and stays: destroying the window would end a real program.

#include "platform/text/text.h"
#include "support/stand_in_message_board.h"
#include "support/stand_in_notice.h"
#include "support/stand_in_pictures.h"
#include "support/stand_in_server.h"
#include "support/temporary_program_directory.h"
#include "support/wine_prefix.h"

namespace test {

class MainWindowSession {
  public:
    // The address the stand-in notice names as the official website.
    static const platform::Text OfficialSite;

    // Builds the session the first time, with `gameDirectory` as the registry's InstallPath.
    static MainWindowSession& Open(const platform::Text& gameDirectory);

    TemporaryProgramDirectory& Program() { return m_program; }
    WinePrefix& Prefix() { return m_prefix; }
    StandInMessageBoard& Board() { return m_board; }
    StandInPictures& Pictures() { return m_pictures; }
    StandInServer& Server() { return m_server; }

    // What the created event left, read right after the window was loaded.
    int MarkerTopAtCreation() const { return m_markerTop; }
    const platform::Text& DirectoryBoxAtCreation() const { return m_directoryBox; }

  private:
    explicit MainWindowSession(const platform::Text& gameDirectory);

    TemporaryProgramDirectory m_program;
    WinePrefix m_prefix;
    StandInServer m_server;
    StandInNotice m_notice;
    StandInMessageBoard m_board;
    StandInPictures m_pictures;
    int m_markerTop = 0;
    platform::Text m_directoryBox;
};

} // namespace test
