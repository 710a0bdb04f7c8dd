#include "platform/storage/files.h"
#include "platform/storage/ini.h"
#include "platform/storage/settings.h"
#include "support/temporary_program_directory.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A byte of 0x80 or above takes the byte after it as its trail. A line that ends in one, as a UTF-8
// text without the byte-order mark often does when read as GBK, must not take the line end with it.
const Text LoneLead = "\x81";

class IniTest : public testing::Test {
  protected:
    Text File(const char* name) const { return PathText(m_folder.Path()) + "\\" + name; }

    test::TemporaryProgramDirectory m_folder;
};

// Each line is read on its own: a broken character or a zero byte spoils its own value and no other.
TEST_F(IniTest, ABrokenByteSpoilsOnlyItsOwnLine) {
    struct Case {
        const char* name;
        Text content;
        Text section, key, expected;
    };
    const Case cases[] = {
        {"lead byte before LF keeps the next key", "[s]\na=x" + LoneLead + "\nb=2\n", "s", "b", "2"},
        {"lead byte before CR LF keeps the next key", "[s]\r\na=x" + LoneLead + "\r\nb=2\r\n", "s", "b", "2"},
        {"the broken value keeps its own bytes", "[s]\na=x" + LoneLead + "\nb=2\n", "s", "a", "x" + LoneLead},
        {"the broken value loses its CR", "[s]\r\na=x" + LoneLead + "\r\nb=2\r\n", "s", "a", "x" + LoneLead},
        {"lead byte before a section line keeps the section", "[t]\na=" + LoneLead + "\n[s]\nb=3\n", "s", "b",
         "3"},
        {"lead byte ending a comment", "; " + LoneLead + "\n[s]\nb=4\n", "s", "b", "4"},
        {"a zero byte ends the value", Text("[s]\r\na=ab\0cd\r\nb=5\r\n", 19), "s", "a", "ab"},
        {"spaces before a zero byte are trimmed", Text("[s]\r\na= ab \0cd\r\n", 16), "s", "a", "ab"},
        {"the line after a zero byte", Text("[s]\r\na=ab\0cd\r\nb=5\r\n", 19), "s", "b", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteWholeFile(File("x.ini"), c.content));
        EXPECT_EQ(ReadIniText(File("x.ini"), c.section, c.key), c.expected);
    }
}

// A write finds the key after a broken line too, and keeps that line as it was.
TEST_F(IniTest, AWriteAfterABrokenLineReplacesTheKeyInPlace) {
    ASSERT_TRUE(WriteWholeFile(File("x.ini"), "[gg]\nold=" + LoneLead + "\ng=1\n"));
    EXPECT_TRUE(WriteIniText(File("x.ini"), "gg", "g", "2"));
    EXPECT_EQ(ReadWholeFile(File("x.ini")), "[gg]\r\nold=" + LoneLead + "\r\ng=2\r\n");
    EXPECT_EQ(ReadIniText(File("x.ini"), "gg", "g"), "2");
}

// The settings are read the same way: a setting after a broken line is the one the file names.
TEST_F(IniTest, ASettingAfterABrokenLineIsRead) {
    ASSERT_TRUE(WriteWholeFile(File("settings.ini"),
                               "[settings]\nNoticeId=" + LoneLead + "\nGameSiteHost=game.localhost\n"));
    EXPECT_EQ(Setting("GameSiteHost"), "game.localhost");
}

} // namespace
