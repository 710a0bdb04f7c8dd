/*
 * Tests the desktop helpers: OpenUrl hands only http and https addresses to the opener installed
 * with SetUrlOpener, and RunProgram starts a program file as one path, in the runtime program
 * directory, through wine when the file is a Windows program. The programs started are shell
 * scripts that write what they saw into a marker file, which the test waits for while pumping the
 * Qt runtime.
 */
#include "platform/storage/files.h"
#include "platform/ui/desktop.h"
#include "support/qt_runtime.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using platform::Text;

// Every URL the opener receives, in the order received.
std::vector<Text> g_opened;
bool RecordOpening(const Text& url) {
    g_opened.push_back(url);
    return true;
}

TEST(OpenUrlTest, OnlyWebAddressesReachTheBrowser) {
    test::StartQtRuntime();
    g_opened.clear();
    platform::SetUrlOpener(RecordOpening);
    // The scheme is matched without regard to case, but a leading space, a missing scheme or any
    // other scheme is refused.
    const std::vector<std::pair<Text, bool>> cases = {
        {"http://www.example.com/", true},
        {"HTTPS://example.com/活动?id=1", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/", false},
        {"mailto:someone@example.com", false},
        {"www.example.com", false},
        {" http://example.com/", false},
    };
    std::vector<Text> expected;
    for (const auto& [url, opens] : cases) {
        EXPECT_EQ(platform::OpenUrl(url), opens) << url;
        if (opens)
            expected.push_back(url);
    }
    // Refused URLs never reach the opener, so the recorded list holds only the accepted ones in
    // order.
    EXPECT_EQ(g_opened, expected);
    // The recorder is uninstalled so that it does not outlive this test.
    platform::SetUrlOpener(nullptr);
}

class RunProgramTest : public testing::Test {
  protected:
    void SetUp() override {
        test::StartQtRuntime();
        // The folder name holds a space, so any split of a path at spaces would show.
        m_folder = test::RuntimeProgramDirectory() / "game dir" / "TCLS";
        std::filesystem::create_directories(m_folder);
    }

    // A program that writes its name, its arguments and its current directory into `marker`.
    std::filesystem::path Script(const std::string& name, const std::filesystem::path& marker) {
        std::filesystem::path path = m_folder / name;
        // The script prints $0, all its arguments and the working directory, separated by bars;
        // the marker path is single-quoted for the shell.
        std::ofstream(path) << "#!/bin/sh\nprintf '%s|%s|%s' \"$0\" \"$*\" \"$(pwd)\" > '" << marker.string()
                            << "'\n";
        // owner_all replaces the permissions with read, write and execute for the owner, so the
        // file can be run.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }

    static std::string ContentsOnceWritten(const std::filesystem::path& marker) {
        // The program runs on its own, so the marker is read only once it exists and is not empty.
        test::PumpUntil(
            [&] { return std::filesystem::exists(marker) && std::filesystem::file_size(marker) > 0; });
        std::ifstream in(marker);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path m_folder;
};

TEST_F(RunProgramTest, ThePathIsOneArgumentRunInTheProgramsDirectory) {
    // Were the path split at its spaces, "run" would start instead of "run me".
    std::filesystem::path wrong = m_folder / "wrong";
    std::filesystem::path right = m_folder / "right";
    Script("run", wrong);
    std::filesystem::path program = Script("run me", right);

    EXPECT_TRUE(platform::RunProgram(platform::PathText(program)));
    // With no arguments the middle field is empty, giving two bars; the working directory is the
    // runtime program directory, not the folder holding the script.
    std::string expected = program.string() + "||" + test::RuntimeProgramDirectory().string();
    EXPECT_EQ(ContentsOnceWritten(right), expected);
    EXPECT_FALSE(std::filesystem::exists(wrong));
}

TEST_F(RunProgramTest, AProgramThatIsNotThereDoesNotStart) {
    EXPECT_FALSE(platform::RunProgram(platform::PathText(m_folder / "Client.exe")));
    EXPECT_FALSE(platform::RunProgram(""));
}

TEST_F(RunProgramTest, AWindowsProgramGoesThroughWineWhenThereIsOne) {
    std::filesystem::path bin = test::RuntimeProgramDirectory() / "bin";
    std::filesystem::create_directories(bin);
    std::filesystem::path marker = m_folder / "wine saw";
    std::filesystem::path wine = Script("wine", marker);
    std::filesystem::rename(wine, bin / "wine");
    std::filesystem::path client = m_folder / "Client.exe";
    std::ofstream(client) << "MZ";

    // PATH is saved so it can be restored right after the call, before any check can fail and
    // leave the test.
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    bool started = platform::RunProgram(platform::PathText(client));
    ::setenv("PATH", path.c_str(), 1);

    EXPECT_TRUE(started);
    // wine gets the client path as its one argument, so $0 is the wine script in bin and $* the
    // client path.
    EXPECT_EQ(ContentsOnceWritten(marker), (bin / "wine").string() + "|" + client.string() + "|" +
                                               test::RuntimeProgramDirectory().string());
}

} // namespace
