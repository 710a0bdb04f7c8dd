#include "support/main_window_session.h"

#include "platform/ui/controls.h"
#include "shell/globals.h"
#include "shell/routines.h"
#include "state/program_state.h"
#include "support/ui_session.h"

#include <stdexcept>

namespace test {

const platform::Text MainWindowSession::OfficialSite = "http://www.site.localhost/home";

MainWindowSession& MainWindowSession::Open(const platform::Text& gameDirectory) {
    // Never destroyed: the window and the servers it was built with last as long as the process.
    static MainWindowSession* session = new MainWindowSession(gameDirectory);
    return *session;
}

MainWindowSession::MainWindowSession(const platform::Text& gameDirectory) {
    StartRuntimeOnce();
    m_prefix.SetGameDirectory(gameDirectory);
    m_server.Add(m_notice);
    m_server.Add(m_board);
    m_server.Add(m_pictures);
    m_server.Get("", "/statistics", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html><body>statistics</body></html>", "text/html");
    });
    m_server.Start();
    NoticeNote note;
    note.officialSite = OfficialSite;
    // The notice's document, host and id go into place after the server has started.
    m_notice.SetDocument(EscapedNotice(note, "disk.localhost"));
    m_program.SetSetting("NoticeHost", m_notice.Host());
    m_program.SetSetting("NoticeId", m_notice.NoteId());
    m_program.SetSetting("MessageBoardHost", m_board.Host());
    m_program.SetSetting("StatisticsPageUrl", m_server.Url("/statistics"));

    shell::InitGlobals();
    shell::RegisterRoutines();
    if (!platform::LoadWindow(state::MainWindow, false))
        throw std::runtime_error("the main window cannot be loaded");
    // Read right after loading, before any pumping, so these are the values the created event
    // left.
    m_markerTop = platform::ReadPropertyInt(state::MainWindow, "选择夹热点", platform::PropTop);
    m_directoryBox = platform::ReadPropertyText(state::MainWindow, "编辑框EX1", platform::PropValue);

    // The notice worker's last step replaces the fourth picture advertisement; the notice names no
    // picture, so it is left empty.
    const bool noticeDone = PumpUntil([] {
        return platform::ReadPropertyText(state::MainWindow, "图片广告4", platform::PropPicture).empty();
    });
    // The constructor throws on a time-out, or when the worker did not set the official site to
    // OfficialSite.
    if (!noticeDone || state::OfficialSiteUrl.Get() != OfficialSite)
        throw std::runtime_error("the notice worker did not finish");
}

} // namespace test
