/*
 * Checks how registry paths are split into a root name and a key, and how values are read from a
 * Wine prefix whose system and user registry files the fixture writes. RegistryRootNamed is tested
 * alone; the reader tests then show that a lowercase root name finds nothing, since only
 * HKEY_CURRENT_CONFIG is matched without regard to case.
 */
#include "state/registry_reader.h"
#include "support/wine_prefix.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using platform::RegistryRoot;
using platform::Text;

TEST(RegistryRootNamed, OnlyCurrentConfigIgnoresCase) {
    struct Case {
        Text name;
        std::optional<RegistryRoot> root;
    };
    // Every root but HKEY_CURRENT_CONFIG must match exactly; a trailing space, an abbreviation, an
    // unlisted root or an empty name give no root.
    const Case cases[] = {
        {"HKEY_CLASSES_ROOT", RegistryRoot::ClassesRoot},
        {"HKEY_CURRENT_USER", RegistryRoot::CurrentUser},
        {"HKEY_LOCAL_MACHINE", RegistryRoot::LocalMachine},
        {"HKEY_USERS", RegistryRoot::Users},
        {"HKEY_CURRENT_CONFIG", RegistryRoot::CurrentConfig},
        {"hkey_current_config", RegistryRoot::CurrentConfig},
        {"Hkey_Current_Config", RegistryRoot::CurrentConfig},
        {"hkey_classes_root", std::nullopt},
        {"hkey_current_user", std::nullopt},
        {"hkey_local_machine", std::nullopt},
        {"HKEY_Local_Machine", std::nullopt},
        {"hkey_users", std::nullopt},
        {"HKEY_PERFORMANCE_DATA", std::nullopt},
        {"HKEY_LOCAL_MACHINE ", std::nullopt},
        {"HKLM", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(state::RegistryRootNamed(c.name), c.root) << c.name;
}

class RegistryReaderTest : public testing::Test {
  protected:
    void SetUp() override {
        // The registry files double each backslash in key names; the game's key is written under
        // Wow6432Node, yet the tests below read it through the path without it.
        m_prefix.WriteSystemRegistry("[Software\\\\Classes\\\\wardrobe.test] 1700000000\n"
                                     "\"Kind\"=\"classes\"\n\n"
                                     "[Software\\\\Wow6432Node\\\\Tencent\\\\LOL] 1700000000\n"
                                     "\"InstallPath\"=" +
                                     test::WinePrefix::RegistryString(GameDirectory) + "\n");
        // Name holds a string, Empty an empty one and Number the dword 0x2a, whose text read gives
        // "*".
        m_prefix.WriteUserRegistry("[Software\\\\Wardrobe] 1700000000\n"
                                   "\"Name\"=\"user\"\n"
                                   "\"Empty\"=\"\"\n"
                                   "\"Number\"=dword:0000002a\n");
    }

    const Text GameDirectory = "D:\\网络游戏\\英雄联盟";
    test::WinePrefix m_prefix;
    state::RegistryReader m_reader;
};

TEST_F(RegistryReaderTest, ReadsTextsThroughTheRootTable) {
    // The trailing backslash is optional: this path and the next one find the same value.
    const Text game = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Tencent\\LOL\\";
    struct Case {
        Text path;
        Text name;
        Text text;
    };
    const Case cases[] = {
        {game, "InstallPath", GameDirectory},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Tencent\\LOL", "InstallPath", GameDirectory},
        {"hkey_local_machine\\SOFTWARE\\Tencent\\LOL\\", "InstallPath", ""},
        {"HKEY_CURRENT_USER\\Software\\Wardrobe", "Name", "user"},
        {"Hkey_Current_User\\Software\\Wardrobe", "Name", ""},
        {"HKEY_CLASSES_ROOT\\wardrobe.test", "Kind", "classes"},
        {"hkey_classes_root\\wardrobe.test", "Kind", ""},
        {"HKEY_PERFORMANCE_DATA\\Software\\Wardrobe", "Name", ""},
        // No backslash: the whole path would be the root name.
        {"HKEY_LOCAL_MACHINE", "InstallPath", ""},
        {"\\SOFTWARE\\Tencent\\LOL\\", "InstallPath", ""},
        {game, "Missing", ""},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Tencent\\Missing\\", "InstallPath", ""},
        {"HKEY_CURRENT_USER\\Software\\Wardrobe", "Empty", ""},
        // The value's type is not looked at: a number's bytes up to the first zero.
        {"HKEY_CURRENT_USER\\Software\\Wardrobe", "Number", "*"},
    };
    // Every failure reads as an empty text, so a missing value and an empty one look alike.
    for (const Case& c : cases)
        EXPECT_EQ(m_reader.ReadRegistryText(c.path, c.name), c.text) << c.path << " " << c.name;
}

TEST_F(RegistryReaderTest, ReadsValueBytesAndType) {
    int type = 0;
    // The bytes come back whole: the string with its terminating zero (5 bytes for "user"), the
    // dword as its four little-endian bytes, and type set to the stored type.
    EXPECT_EQ(m_reader.ReadRegistryValue("HKEY_CURRENT_USER\\Software\\Wardrobe", "Name", type),
              Text("user\0", 5));
    EXPECT_EQ(type, 1);
    EXPECT_EQ(m_reader.ReadRegistryValue("HKEY_CURRENT_USER\\Software\\Wardrobe", "Number", type),
              Text("\x2a\0\0\0", 4));
    EXPECT_EQ(type, 4);
    // A missing value gives empty bytes; type is not checked afterwards.
    EXPECT_EQ(m_reader.ReadRegistryValue("HKEY_CURRENT_USER\\Software\\Wardrobe", "Missing", type), "");
}

TEST_F(RegistryReaderTest, OpensOnlyKeysThatExistUnderAKnownRoot) {
    // Nonzero means the key opened; an unknown root, a missing key or an empty path give 0.
    EXPECT_NE(m_reader.OpenRegistryKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tencent\\LOL\\", false), 0);
    EXPECT_NE(m_reader.OpenRegistryKey("HKEY_CURRENT_USER\\Software\\Wardrobe", true), 0);
    EXPECT_EQ(m_reader.OpenRegistryKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Nobody\\", false), 0);
    EXPECT_EQ(m_reader.OpenRegistryKey("HKEY_DYN_DATA\\SOFTWARE\\Tencent\\LOL\\", false), 0);
    EXPECT_EQ(m_reader.OpenRegistryKey("", false), 0);
}

TEST(RegistryReaderWithoutRegistry, ReadsNothing) {
    // A prefix with no registry written: reading gives the empty text rather than failing.
    test::WinePrefix emptyPrefix;
    EXPECT_EQ(state::RegistryReader().ReadRegistryText("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tencent\\LOL\\",
                                                       "InstallPath"),
              "");
}

} // namespace
