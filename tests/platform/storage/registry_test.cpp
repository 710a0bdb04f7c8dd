/*
 * Tests the registry reader that answers Windows-style key lookups from the .reg text files of a
 * Wine prefix. Each test first writes system.reg or user.reg through Write, which replaces the
 * whole file. It then reads through Read, or calls RegOpenKeyA, RegQueryValueExA and RegCloseKey
 * directly. Read follows the two-call pattern: it opens the key, asks for the size with no buffer,
 * fills a buffer of exactly that size, then closes the key. The cases cover which file and which
 * view answer a root, how key lines and value lines are decoded, and which result codes come back
 * for missing keys, small buffers and closed keys.
 */
#include "platform/storage/registry.h"
#include "support/wine_prefix.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using platform::Bytes;
using platform::RegistryRoot;
using platform::Text;

// A Wine prefix of its own for each test, made of the two files Wine keeps its registry in.
class RegistryTest : public testing::Test {
  protected:
    // Opens in binary mode so that any \r\n in the test text reaches the file unchanged. The file
    // starts with the same header lines a Wine registry file has, and only then comes the test's
    // text.
    void Write(const char* file, const std::string& text) {
        std::ofstream(m_prefix.Path() / file, std::ios::binary)
            << "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
            << text;
    }

    // What the program's registry reader does: the size first, then the value into a buffer.
    static int Read(RegistryRoot root, const Text& subkey, const Text& name, Bytes& value, int& type) {
        // A failed open returns its code straight away, so only a key that was really opened is
        // queried and closed.
        int key = 0;
        int result = platform::RegOpenKeyA(root, subkey, key);
        if (result != 0)
            return result;
        int size = 0;
        // With a null buffer the call reports only the size. For text values that size counts the
        // terminating zero, as the expected data such as Bytes("found") + '\0' shows.
        result = platform::RegQueryValueExA(key, name, type, nullptr, size);
        if (result == 0) {
            // The buffer is sized to exactly the reported size, so the second call must fit
            // without reporting a larger size.
            value.assign(size, '\0');
            result = platform::RegQueryValueExA(key, name, type, &value, size);
        }
        // Every key that opened is closed and the close is checked, so a handle the reader fails
        // to recognise shows up as a failure here.
        EXPECT_EQ(platform::RegCloseKey(key), 0);
        return result;
    }

    // Each test gets its own prefix folder, so files written by one test never reach another.
    test::WinePrefix m_prefix;
};

// LocalMachine lookups under Software are answered from the Wow6432Node key when one exists. The
// "OnlyPlain" case shows that a value missing from that view is not looked up in the plain key.
TEST_F(RegistryTest, TheMachineKeysAreReadInTheThirtyTwoBitViewFirst) {
    // The view's InstallPath spells each character beyond ASCII as a \x escape of its code. The
    // reader must return those characters as the UTF-8 bytes of the expected text. Blob continues
    // onto its next line after a trailing backslash, and str(2) marks an expandable text.
    Write("system.reg",
          "[Software\\\\Classes\\\\.txt] 1700000000\n@=\"txtfile\"\n\n"
          "[Software\\\\Tencent\\\\LOL] 1700000000\n#time=1d9\n\"InstallPath\"=\"C:\\\\plain view\"\n"
          "\"OnlyPlain\"=\"plain\"\n\n"
          "[Software\\\\Wow6432Node\\\\Tencent\\\\LOL] 1700000000\n"
          "\"InstallPath\"=\"D:\\\\\\x7f51\\x7edc\\x6e38\\x620f\\\\\\x82f1\\x96c4\\x8054\\x76df\"\n"
          "\"Quoted\"=\"say \\\"hi\\\"\\ttab\"\n"
          "\"Count\"=dword:0000002a\n"
          "\"Blob\"=hex:01,02,\\\n  03,ff\n"
          "\"Expand\"=str(2):\"%ProgramFiles%\\\\x\"\n\n"
          "[Software\\\\Wow6432Node\\\\Other\\\\Deep\\\\Key] 1700000000\n\"V\"=\"1\"\n");
    struct Case {
        const char* name;
        RegistryRoot root;
        Text subkey, value;
        int result, type;
        Bytes data;
    };
    // Subkeys may carry a trailing backslash and any letter case. ClassesRoot ".txt" is answered
    // from Software\Classes in system.reg. Software\Other exists only as part of a deeper key's
    // path, so it is not a key of its own. CurrentUser reads user.reg, which this test never
    // writes.
    const std::vector<Case> cases = {
        {"the 32-bit view first", RegistryRoot::LocalMachine, "SOFTWARE\\Tencent\\LOL\\", "InstallPath", 0, 1,
         Bytes("D:\\网络游戏\\英雄联盟") + '\0'},
        {"names ignore case", RegistryRoot::LocalMachine, "software\\TENCENT\\lol", "installpath", 0, 1,
         Bytes("D:\\网络游戏\\英雄联盟") + '\0'},
        {"a view without the value", RegistryRoot::LocalMachine, "SOFTWARE\\Tencent\\LOL\\", "OnlyPlain", 2,
         0, ""},
        {"escapes", RegistryRoot::LocalMachine, "Software\\Tencent\\LOL", "Quoted", 0, 1,
         Bytes("say \"hi\"\ttab") + '\0'},
        {"a number", RegistryRoot::LocalMachine, "Software\\Tencent\\LOL", "Count", 0, 4,
         Bytes("\x2a\0\0\0", 4)},
        {"bytes over two lines", RegistryRoot::LocalMachine, "Software\\Tencent\\LOL", "Blob", 0, 3,
         Bytes("\x01\x02\x03\xff")},
        {"an expandable text", RegistryRoot::LocalMachine, "Software\\Tencent\\LOL", "Expand", 0, 2,
         Bytes("%ProgramFiles%\\x") + '\0'},
        {"a key only on the way to another", RegistryRoot::LocalMachine, "Software\\Other", "V", 2, 0, ""},
        {"the deep key itself", RegistryRoot::LocalMachine, "Software\\Other\\Deep\\Key", "V", 0, 1,
         Bytes("1") + '\0'},
        {"no such key", RegistryRoot::LocalMachine, "Software\\Nobody", "InstallPath", 2, 0, ""},
        {"classes", RegistryRoot::ClassesRoot, ".txt", "", 0, 1, Bytes("txtfile") + '\0'},
        {"the user's keys are elsewhere", RegistryRoot::CurrentUser, "Software\\Tencent\\LOL", "InstallPath",
         2, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes value;
        int type = 0;
        EXPECT_EQ(Read(c.root, c.subkey, c.value, value, type), c.result);
        // Type and data are checked only on success; a failed read leaves them unspecified.
        if (c.result == 0) {
            EXPECT_EQ(type, c.type);
            EXPECT_EQ(value, c.data);
        }
    }
}

// Wine spells key names in ASCII with escaped backslashes, and escapes what is not ASCII; a key is
// found however its line spells it.
TEST_F(RegistryTest, KeysAreFoundHoweverTheirLinesSpellThem) {
    struct Case {
        const char* name;
        std::string line; // the key line's path, as the file holds it
        Text subkey;      // below HKEY_CURRENT_USER
    };
    // Each line is the key path exactly as the file spells it: backslashes doubled, characters
    // escaped as \x codes, raw UTF-8, an empty name between separators, and an escaped quote.
    const std::vector<Case> cases = {
        {"plain, another case", "Software\\\\TENCENT\\\\lol", "software\\Tencent\\LOL"},
        {"a letter escaped", "Software\\\\Tencent\\\\L\\x4fL", "Software\\Tencent\\LOL"},
        {"a name beyond ASCII", "Software\\\\\\x817e\\x8baf", "Software\\腾讯"},
        {"a hand-edited name in UTF-8", "Software\\\\\xe8\x85\xbe\xe8\xae\xaf", "Software\\腾讯"},
        {"an empty name between two separators", "Software\\\\\\\\Tencent", "Software\\Tencent"},
        {"a quote in a name", "Software\\\\Say \\\"hi\\\"", "Software\\Say \"hi\""},
        // A backslash escaped as a character of its own still separates names, as decoding gives it.
        {"a separator escaped", "Software\\\\Tencent\\x5cLOL", "Software\\Tencent\\LOL"},
    };
    // Keys that nearly match come first: taking one of them would read its value instead.
    const std::string nearMisses = "[Software\\\\Tencent\\\\LOLX] 1700000000\n\"Value\"=\"wrong\"\n\n"
                                   "[Software\\\\Tencent\\\\LO] 1700000000\n\"Value\"=\"wrong\"\n\n"
                                   "[Software\\\\Tencent\\\\L\\\\OL] 1700000000\n\"Value\"=\"wrong\"\n\n";
    // user.reg is rewritten for every case. A decoy key comes first, then the near misses, then
    // the key under test with \r\n line ends, and then one more key after it. Only the key under
    // test holds "found", so a match on any neighbour fails the check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("user.reg", "[Software\\\\Other] 1700000000\n\"Value\"=\"other\"\n\n" + nearMisses + "[" +
                              c.line +
                              "] 1700000000\r\n\"Value\"=\"found\"\r\n\n[Software\\\\Zzz] 1700000000\n"
                              "\"Value\"=\"after\"\n");
        Bytes value;
        int type = 0;
        EXPECT_EQ(Read(RegistryRoot::CurrentUser, c.subkey, "Value", value, type), 0);
        EXPECT_EQ(value, Bytes("found") + '\0');
    }
}

// Both views come from one pass over the file, whichever of them comes first in it.
TEST_F(RegistryTest, TheThirtyTwoBitViewWinsWhereverTheFileListsIt) {
    const std::string view =
        "[Software\\\\Wow6432Node\\\\Tencent\\\\LOL] 1700000000\n\"InstallPath\"=\"view\"\n\n";
    const std::string plain = "[Software\\\\Tencent\\\\LOL] 1700000000\n\"InstallPath\"=\"plain\"\n\n";
    // The same two sections are written in both orders. The view's value must win either way, so
    // the reader cannot simply keep the first or the last match.
    for (const std::string& file : {view + plain, plain + view}) {
        Write("system.reg", file);
        Bytes value;
        int type = 0;
        EXPECT_EQ(Read(RegistryRoot::LocalMachine, "SOFTWARE\\Tencent\\LOL", "InstallPath", value, type), 0);
        EXPECT_EQ(value, Bytes("view") + '\0');
    }
}

// The file is read in blocks: lines that cross from one block to the next, lines longer than a block
// and a last line without its line break are read whole, and a bracket inside a value line is no key.
TEST_F(RegistryTest, LinesAreReadWholeWhereverTheFileIsCut) {
    // Each filler key's value contains "[Software\\Last]" inside quotes. A reader that took any
    // line holding a bracket as a key would find Software\Last too early and read the wrong value.
    auto filler = [](int keys) {
        std::string text;
        for (int i = 0; i < keys; ++i)
            text += "[Software\\\\Filler\\\\Key" + std::to_string(i) +
                    "] 1700000000\r\n\"Note\"=\"see [Software\\\\Last]\"\r\n\n";
        return text;
    };
    // One quoted value of 100000 characters, longer than a read block.
    const std::string longText(100000, 'p');
    std::string hex = "\"Blob\"=hex:";
    Bytes blob;
    // 4000 continued lines of 16 bytes each, plus the final cd, make a value of 64001 bytes spread
    // over 4001 file lines.
    for (int line = 0; line < 4000; ++line) {
        for (int i = 0; i < 16; ++i) {
            hex += "ab,";
            blob += '\xab';
        }
        hex += "\\\n  ";
    }
    hex += "cd\n";
    blob += '\xcd';
    // The file ends with "V"="end" and no line break, so the last value line is cut only by the
    // end of the file.
    Write("system.reg", filler(3000) +
                            "[Software\\\\Wow6432Node\\\\Tencent\\\\LOL] 1700000000\n\"InstallPath\"=\"" +
                            longText + "\"\n" + hex + "\"After\"=\"blob\"\n\n" + filler(3000) +
                            "[Software\\\\Last] 1700000000\n\"V\"=\"end\"");
    struct Case {
        Text subkey, value;
        Bytes data;
    };
    const std::vector<Case> cases = {
        {"Software\\Tencent\\LOL", "InstallPath", Bytes(longText) + '\0'},
        {"Software\\Tencent\\LOL", "Blob", blob},
        {"Software\\Tencent\\LOL", "After", Bytes("blob") + '\0'},
        {"Software\\Filler\\Key2999", "Note", Bytes("see [Software\\Last]") + '\0'},
        {"Software\\Last", "V", Bytes("end") + '\0'},
    };
    // The cases reach both ends of the file and the key that lies between the long value and the
    // long hex value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subkey + " " + c.value);
        Bytes value;
        int type = 0;
        EXPECT_EQ(Read(RegistryRoot::LocalMachine, c.subkey, c.value, value, type), 0);
        EXPECT_EQ(value, c.data);
    }
}

// The smallest witness of a reader that lost its place at the end of the file: a last line, without
// a line break, longer than all that comes before it.
TEST_F(RegistryTest, ALastLineLongerThanTheRestOfTheFileIsReadWhole) {
    // The value line is about 306 bytes, while the key line before it is about 28 bytes.
    const std::string value(300, 'v');
    Write("system.reg", "[Software\\\\Last] 1700000000\n\"V\"=\"" + value + "\"");
    Bytes read;
    int type = 0;
    EXPECT_EQ(Read(RegistryRoot::LocalMachine, "Software\\Last", "V", read, type), 0);
    EXPECT_EQ(read, Bytes(value) + '\0');
}

// When no Wow6432Node key exists, the plain key answers; user.reg answers CurrentUser in the same
// prefix.
TEST_F(RegistryTest, APrefixWithoutTheThirtyTwoBitViewReadsThePlainKey) {
    Write("system.reg", "[Software\\\\Tencent\\\\LOL] 1700000000\n\"InstallPath\"=\"C:\\\\Games\\\\LOL\"\n");
    Write("user.reg", "[Software\\\\Wine] 1700000000\n\"Version\"=\"win7\"\n");
    Bytes value;
    int type = 0;
    EXPECT_EQ(Read(RegistryRoot::LocalMachine, "SOFTWARE\\Tencent\\LOL\\", "InstallPath", value, type), 0);
    EXPECT_EQ(value, Bytes("C:\\Games\\LOL") + '\0');
    EXPECT_EQ(Read(RegistryRoot::CurrentUser, "Software\\Wine", "Version", value, type), 0);
    EXPECT_EQ(value, Bytes("win7") + '\0');
}

// "C:\LOL" plus its terminating zero needs 7 bytes. The 3-byte buffer is refused with 234, and
// size reports the 7 bytes that are needed.
TEST_F(RegistryTest, BuffersTooSmallAndClosedKeysAreRefused) {
    Write("system.reg", "[Software\\\\Tencent\\\\LOL] 1700000000\n\"InstallPath\"=\"C:\\\\LOL\"\n");
    int key = 0;
    ASSERT_EQ(platform::RegOpenKeyA(RegistryRoot::LocalMachine, "Software\\Tencent\\LOL", key), 0);
    EXPECT_NE(key, 0);
    Bytes buffer(3, '\0');
    int size = 3, type = 0;
    EXPECT_EQ(platform::RegQueryValueExA(key, "InstallPath", type, &buffer, size), 234);
    EXPECT_EQ(size, 7);
    EXPECT_EQ(platform::RegCloseKey(key), 0);
    // Once the key is closed, its number is refused by both query and close with 6.
    EXPECT_EQ(platform::RegQueryValueExA(key, "InstallPath", type, nullptr, size), 6);
    EXPECT_EQ(platform::RegCloseKey(key), 6);
}

// RegCreateKeyA opens only a key that is already in the file; a key that is not there gives 5, and
// nothing is created.
TEST_F(RegistryTest, KeysAreCreatedOnlyWhereTheyExist) {
    Write("system.reg", "[Software\\\\Tencent\\\\LOL] 1700000000\n");
    int key = 0;
    EXPECT_EQ(platform::RegCreateKeyA(RegistryRoot::LocalMachine, "Software\\Tencent\\LOL", key), 0);
    platform::RegCloseKey(key);
    EXPECT_EQ(platform::RegCreateKeyA(RegistryRoot::LocalMachine, "Software\\Tencent\\New", key), 5);
}

// WINEPREFIX points at a folder that does not exist, so every root, including Users and
// CurrentConfig, answers 2.
TEST_F(RegistryTest, WithoutAPrefixEveryKeyIsAbsent) {
    ::setenv("WINEPREFIX", (m_prefix.Path() / "missing").c_str(), 1);
    int key = 0;
    for (RegistryRoot root : {RegistryRoot::LocalMachine, RegistryRoot::CurrentUser,
                              RegistryRoot::ClassesRoot, RegistryRoot::Users, RegistryRoot::CurrentConfig})
        EXPECT_EQ(platform::RegOpenKeyA(root, "Software\\Tencent\\LOL\\", key), 2);
}

} // namespace
