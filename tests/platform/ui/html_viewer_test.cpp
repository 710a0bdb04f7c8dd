/*
 * Tests the statistics page viewer on MainWindow. The viewer fetches the page named by the
 * StatisticsPageUrl setting from a local HTTP server and shows it in a QTextBrowser. The first
 * test checks that the page's text appears while its script is not run and its local picture is
 * not read. The second closes the window before the page arrives and checks that the late handover
 * to the UI thread does no harm.
 */
#include "platform/ui/controls.h"
#include "support/hand_over_watch.h"
#include "support/qt_runtime.h"
#include "support/stand_in_server.h"
#include "support/temporary_program_directory.h"

#include <QImage>
#include <QTextBrowser>
#include <atomic>
#include <gtest/gtest.h>

namespace {

const platform::Text Main = "MainWindow";

TEST(HtmlViewerTest, ShowsTheStatisticsPageWithoutRunningOrLoadingAnything) {
    test::StartQtRuntime();
    test::TemporaryProgramDirectory directory;
    std::filesystem::path picture = directory.Path() / "local.png";
    // A real picture on disk, so an empty resource below can only mean the viewer did not load it.
    QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(picture.string()));

    test::StandInServer server;
    const std::u8string page = u8"<html><head><meta charset=\"utf-8\"><title>统计</title></head><body>"
                               u8"<p>今日访问 42</p><script>document.write('scripted')</script>"
                               u8"<img src=\"file://" +
                               picture.u8string() + u8"\"></body></html>";
    server.Get("", "/stats", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(page.begin(), page.end()), "text/html");
    });
    server.Start();
    directory.SetSetting("StatisticsPageUrl", server.Url("/stats"));

    ASSERT_TRUE(platform::LoadWindow(Main, false));
    auto* viewer = qobject_cast<QTextBrowser*>(test::ControlWidget(Main, "超文本浏览框1"));
    ASSERT_NE(viewer, nullptr);
    // The fetch is asynchronous, so the test pumps events until the text appears instead of
    // checking at once.
    EXPECT_TRUE(
        test::PumpUntil([&] { return viewer->toPlainText().contains(QString::fromUtf16(u"今日访问 42")); }));
    EXPECT_FALSE(viewer->toPlainText().contains("scripted"));
    QUrl local = QUrl::fromLocalFile(QString::fromStdString(picture.string()));
    QVariant loaded = viewer->document()->resource(QTextDocument::ImageResource, local);
    EXPECT_TRUE(loaded.toByteArray().isEmpty());
    EXPECT_TRUE(loaded.value<QImage>().isNull());
    // Only the page itself was requested from the server, once.
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].target, "/stats");
    test::CloseAllWindows();
}

TEST(HtmlViewerTest, AWindowClosedBeforeThePageArrivesIsLeftAlone) {
    test::StartQtRuntime();
    test::TemporaryProgramDirectory directory;
    std::atomic<bool> windowClosed{false};
    test::StandInServer server;
    server.Get("", "/slow", [&](const httplib::Request&, httplib::Response& response) {
        // The page comes once the window is gone, or never when the server stops first.
        while (!windowClosed && server.WaitUnlessStopped(std::chrono::milliseconds(1))) {
        }
        response.set_content("<p>late</p>", "text/html");
    });
    server.Start();
    directory.SetSetting("StatisticsPageUrl", server.Url("/slow"));
    test::HandOverWatch handOvers;

    ASSERT_TRUE(platform::LoadWindow(Main, false));
    test::CloseAllWindows();
    windowClosed = true;
    // The fetch hands the page to the UI thread for a viewer that is gone; nothing breaks.
    EXPECT_TRUE(test::PumpUntil([&] { return handOvers.Arrived() >= 1; }));
    // The single request shows the fetch had started before the window was closed.
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_FALSE(platform::WindowExists(Main));
}

} // namespace
