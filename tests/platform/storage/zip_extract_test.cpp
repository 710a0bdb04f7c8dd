/*
 * Tests ZipExtract, which unpacks an archive into a target folder given as Windows-style text.
 * ZipExtract returns 1 when the archive is unpacked, 0 when it fails, and -1 when no archive can
 * be opened. MakeZip builds each archive with libzip. DeclareSizes forges the declared sizes of an
 * archive, and some tests flip stored bytes to break a CRC. Contents and Snapshot list what ended
 * up in the folder so it can be compared before and after. Most failure tests expect that nothing
 * at all was written. The parameterised cases expect the game's existing files to be left exactly
 * as they were.
 */
#include "platform/storage/files.h"
#include "platform/storage/zip_extract.h"
#include "support/temporary_program_directory.h"
#include "support/utf8_literal.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zip.h>

namespace {

namespace fs = std::filesystem;
using platform::Text;

// One archive entry to build. Content is the file's bytes, or the link target when symlink is set.
struct ZipEntry {
    std::string name; // the bytes stored as the entry's name
    std::string content;
    zip_flags_t encoding = ZIP_FL_ENC_UTF_8; // ZIP_FL_ENC_CP437: stored without the UTF-8 mark
    bool directory = false;
    bool symlink = false;
};

// Writes the archive with libzip; `stored` keeps the contents uncompressed.
void MakeZip(const fs::path& path, const std::vector<ZipEntry>& entries, bool stored = false) {
    int error = 0;
    // ZIP_TRUNCATE rebuilds the archive on every call. A failed ASSERT here only returns from
    // MakeZip, so a test keeps running after it.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const ZipEntry& entry : entries) {
        zip_int64_t index = 0;
        if (entry.directory) {
            index = zip_dir_add(archive, entry.name.c_str(), entry.encoding);
        } else {
            // With freep 0, libzip reads the content buffer only when the archive is written at
            // zip_close and never frees it. The entries vector outlives that call.
            zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
            // ZIP_FL_OVERWRITE lets a later entry with the same name replace an earlier one
            // instead of failing.
            index = zip_file_add(archive, entry.name.c_str(), source, entry.encoding | ZIP_FL_OVERWRITE);
        }
        ASSERT_GE(index, 0) << entry.name << ": " << zip_strerror(archive);
        auto at = static_cast<zip_uint64_t>(index);
        // Stored entries keep their content as plain bytes in the file, which the CRC tests rely
        // on to find and alter it.
        if (stored)
            zip_set_file_compression(archive, at, ZIP_CM_STORE, 0);
        if (entry.symlink)
            zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// Rewrites the uncompressed size that the archive declares for each entry, in its local header and
// in the central directory alike, as a forged archive would.
void DeclareSizes(const fs::path& path, const std::vector<std::uint32_t>& sizes) {
    // The whole file is read, patched in memory and written back at the same length.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Reads a little-endian field of 2 or 4 bytes at the given offset.
    auto number = [&](std::size_t at, int width) {
        std::uint32_t value = 0;
        for (int i = width - 1; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    auto put = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(value >> (8 * i));
    };
    // The end-of-central-directory record is found by its signature. Its entry count at offset 10
    // must equal the number of sizes given, and offset 16 holds the start of the central
    // directory.
    std::size_t end = bytes.rfind("PK\x05\x06");
    ASSERT_NE(end, std::string::npos);
    ASSERT_EQ(number(end + 10, 2), sizes.size());
    std::size_t header = number(end + 16, 4);
    for (std::uint32_t size : sizes) {
        // Offset 24 of a central directory header holds the uncompressed size. Offset 42 points to
        // the entry's local header, whose size field is at offset 22.
        put(header + 24, size);
        put(number(header + 42, 4) + 22, size);
        // The next header follows the fixed 46 bytes and the name, extra field and comment, whose
        // lengths are at offsets 28, 30 and 32. Sizes are therefore applied in central-directory
        // order.
        header += 46 + number(header + 28, 2) + number(header + 30, 2) + number(header + 32, 2);
    }
    file.seekp(0);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::string PatternBytes(std::size_t size) {
    // The fixed seed gives the same bytes on every run. Each byte is a value from 0 to 15.
    std::mt19937 generator(3);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() % 16); // compressible, and not all one byte
    return bytes;
}

// A missing folder gives an empty list rather than an exception. The list is sorted so that it
// compares the same across runs.
std::vector<fs::path> Contents(const fs::path& folder) {
    std::vector<fs::path> found;
    if (fs::exists(folder))
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            found.push_back(fs::relative(entry.path(), folder));
    std::sort(found.begin(), found.end());
    return found;
}

// Every file and folder below `folder` with the file's content.
std::map<fs::path, std::string> Snapshot(const fs::path& folder) {
    std::map<fs::path, std::string> found;
    for (const fs::path& name : Contents(folder))
        found[name] = fs::is_directory(folder / name) ? "(folder)" : ReadFile(folder / name);
    return found;
}

class ZipExtractTest : public testing::Test {
  protected:
    int Extract(const fs::path& archive) {
        // The archive is named as program text, the same way the target is.
        return platform::ZipExtract(platform::PathText(archive), Target());
    }
    // The folder as the program names it: Windows separators and a trailing backslash.
    Text Target() const { return platform::PathText(m_base) + "\\Game\\DATA\\Menu\\Textures\\"; }
    // The same folder as Target(), as a native path for checking the results.
    fs::path TargetPath() const { return m_base / "Game" / "DATA" / "Menu" / "Textures"; }

    test::TemporaryProgramDirectory m_folder;
    fs::path m_base = m_folder.Path();
    fs::path m_archive = m_base / "ui1.zip";
};

// The entries mix slash and backslash separators, an explicit folder entry, a name stored without
// the UTF-8 mark and a marked UTF-8 name. The 300000 bytes make a compressed entry of some size.
TEST_F(ZipExtractTest, UnpacksEveryEntryIntoItsFolders) {
    const std::string large = PatternBytes(300000);
    MakeZip(m_archive, {
                           {"readme.txt", "a pack"},
                           {"sub/deeper/large.bin", large},
                           {"empty/", "", ZIP_FL_ENC_UTF_8, true},
                           {"textures\\ui\\frame.dds", "frame"},
                           {"皮肤\\贴图.dds", "unmarked GBK name", ZIP_FL_ENC_CP437},
                           {test::Utf8(u8"界面/按钮.png"), "marked UTF-8 name"},
                       });
    ASSERT_EQ(Extract(m_archive), 1);

    fs::path target = TargetPath();
    EXPECT_EQ(ReadFile(target / "readme.txt"), "a pack");
    EXPECT_EQ(ReadFile(target / "sub" / "deeper" / "large.bin"), large);
    EXPECT_TRUE(fs::is_directory(target / "empty"));
    EXPECT_EQ(ReadFile(target / "textures" / "ui" / "frame.dds"), "frame");
    EXPECT_EQ(ReadFile(target / fs::path(u8"皮肤") / fs::path(u8"贴图.dds")), "unmarked GBK name");
    EXPECT_EQ(ReadFile(target / fs::path(u8"界面") / fs::path(u8"按钮.png")), "marked UTF-8 name");
    // There are 12 entries: readme.txt, sub, sub/deeper, large.bin, empty, textures, textures/ui,
    // frame.dds, and two folders with one file each.
    EXPECT_EQ(Contents(target).size(), 12u); // the files and folders above, no temporary left behind
}

TEST_F(ZipExtractTest, ReplacesFilesAlreadyThereAndKeepsTheOthers) {
    fs::create_directories(TargetPath() / "sub");
    // The old text is longer than "new", so an extraction that overwrote without truncating would
    // leave the old tail behind.
    std::ofstream(TargetPath() / "readme.txt") << "the old text, longer than the new one";
    std::ofstream(TargetPath() / "sub" / "mine.txt") << "not in the pack";
    MakeZip(m_archive, {{"readme.txt", "new"}, {"sub/other.txt", "other"}});
    ASSERT_EQ(Extract(m_archive), 1);
    EXPECT_EQ(ReadFile(TargetPath() / "readme.txt"), "new");
    EXPECT_EQ(ReadFile(TargetPath() / "sub" / "mine.txt"), "not in the pack");
    EXPECT_EQ(ReadFile(TargetPath() / "sub" / "other.txt"), "other");
}

// Every name leaves the target by climbing out, by being absolute, or by naming a drive, including
// the drive-relative "C:evil.txt".
TEST_F(ZipExtractTest, ANameThatWouldLeaveTheFolderFailsTheWholeArchive) {
    const fs::path outside = m_base / "evil.txt";
    const std::vector<std::string> names = {
        "../evil.txt",          "..\\evil.txt", "sub/../../evil.txt", "sub\\..\\..\\evil.txt",
        "../../../../evil.txt",
        outside.string(), // absolute
        "\\evil.txt",           "C:/evil.txt",  "C:evil.txt",         "c:\\evil.txt",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // good.txt comes first, so the empty folder proves that every name was checked before any
        // entry was written.
        MakeZip(m_archive, {{"good.txt", "written first"}, {name, "outside"}});
        EXPECT_EQ(Extract(m_archive), 0);
        EXPECT_TRUE(Contents(TargetPath()).empty()); // checked before anything was written
        EXPECT_FALSE(fs::exists(outside));
        EXPECT_FALSE(fs::exists(m_base / "Game" / "DATA" / "evil.txt"));
    }
}

TEST_F(ZipExtractTest, LinksAreNeitherMadeNorFollowed) {
    // The archive with a link entry fails whole, and even good.txt is not written.
    MakeZip(m_archive, {{"good.txt", "fine"}, {"link", "/etc", ZIP_FL_ENC_UTF_8, false, true}});
    EXPECT_EQ(Extract(m_archive), 0);
    EXPECT_TRUE(Contents(TargetPath()).empty());

    // A link that already stands in the folder is not written through.
    fs::path elsewhere = m_base / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(TargetPath());
    // An existing directory link inside the target leads outside it. Writing through that link is
    // refused, and the whole archive fails.
    fs::create_directory_symlink(elsewhere, TargetPath() / "linked");
    MakeZip(m_archive, {{"linked/evil.txt", "through the link"}});
    EXPECT_EQ(Extract(m_archive), 0);
    EXPECT_TRUE(Contents(elsewhere).empty());
}

TEST_F(ZipExtractTest, MissingDamagedAndForeignArchives) {
    // A missing archive and an empty name both give -1, while a file that is no archive gives 0.
    EXPECT_EQ(Extract(m_base / "absent.zip"), -1);
    EXPECT_EQ(platform::ZipExtract("", Target()), -1);

    std::ofstream(m_base / "notes.zip") << "this is no archive at all";
    EXPECT_EQ(Extract(m_base / "notes.zip"), 0);

    // A stored entry with one byte changed: its CRC no longer matches; neither it nor the whole
    // entry before it is unpacked.
    const std::string content(5000, 'A');
    MakeZip(m_archive, {{"first.txt", "whole"}, {"data.bin", content}}, true);
    std::string bytes = ReadFile(m_archive);
    auto at = bytes.find(content);
    ASSERT_NE(at, std::string::npos);
    // One byte in the middle of the stored 5000 bytes is changed, so the entry's CRC check fails
    // after its data has been read.
    bytes[at + 2500] = 'B';
    std::ofstream(m_archive, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(Extract(m_archive), 0);
    EXPECT_TRUE(Contents(TargetPath()).empty());
}

struct FailedArchiveCase {
    const char* name;
    std::vector<ZipEntry> entries;
    // Sizes are given one per entry, in archive order, for DeclareSizes.
    std::vector<std::uint32_t> declaredSizes; // forged sizes, one per entry; empty: the true ones
    bool badCrcInLastEntry = false;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const FailedArchiveCase& c, std::ostream* out) {
    *out << c.name;
}

class ZipExtractFailureTest : public ZipExtractTest, public testing::WithParamInterface<FailedArchiveCase> {};

// The target holds the game's textures; whatever fails, they stay as they were and nothing of the
// archive, or of its unpacking, is left in the folder.
TEST_P(ZipExtractFailureTest, AFailedArchiveLeavesTheFolderAsItWas) {
    const FailedArchiveCase& c = GetParam();
    fs::create_directories(TargetPath() / "sub");
    std::ofstream(TargetPath() / "readme.txt") << "the game's own";
    std::ofstream(TargetPath() / "sub" / "texture.dds") << "the game's texture";
    // The folder as the game had it, which each failed case must leave unchanged.
    const auto before = Snapshot(TargetPath());

    // Entries are stored uncompressed so that rfind can find the last entry's content in the file.
    MakeZip(m_archive, c.entries, true);
    if (!c.declaredSizes.empty())
        DeclareSizes(m_archive, c.declaredSizes);
    if (c.badCrcInLastEntry) {
        std::string bytes = ReadFile(m_archive);
        // Flips the lowest bit of the first byte at the last place the last entry's content
        // appears, which breaks only its CRC.
        bytes[bytes.rfind(c.entries.back().content)] ^= 1;
        std::ofstream(m_archive, std::ios::binary | std::ios::trunc) << bytes;
    }
    EXPECT_EQ(Extract(m_archive), 0);
    EXPECT_EQ(Snapshot(TargetPath()), before);
}

// 2100 levels of "d/" plus "deep.txt" make a name of 4208 bytes.
const std::string DeepName = [] {
    std::string name;
    for (int level = 0; level < 2100; ++level)
        name += "d/";
    return name + "deep.txt";
}();

// Each case begins with a valid readme.txt, so the folder holds one entry that would succeed
// before the one that fails. Declared sizes of 3 match "new". The summing case declares five
// entries of 100000000 each, 500000000 in all. "abcdef" has six bytes but declares three. "sub"
// collides with an existing folder, and "readme.txt/x" needs readme.txt to be a folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZipExtractFailureTest,
    testing::Values(
        FailedArchiveCase{
            "BadCrcInTheSecondEntry", {{"readme.txt", "new"}, {"data.bin", "payload"}}, {}, true},
        // Deeper than any path may be: the levels made before the failure go too.
        FailedArchiveCase{"DeepNesting", {{"readme.txt", "new"}, {DeepName, "deep"}}},
        FailedArchiveCase{"OneEntryOverTheLimit",
                          {{"readme.txt", "new"}, {"big.dds", "small"}},
                          {3, static_cast<std::uint32_t>(platform::MaxUnpackedSize + 1)}},
        FailedArchiveCase{"EntriesAddingUpOverTheLimit",
                          {{"readme.txt", "new"}, {"0", "x"}, {"1", "x"}, {"2", "x"}, {"3", "x"}, {"4", "x"}},
                          {3, 100000000, 100000000, 100000000, 100000000, 100000000}},
        FailedArchiveCase{
            "InflatesPastItsDeclaredSize", {{"readme.txt", "new"}, {"grows", "abcdef"}}, {3, 3}},
        FailedArchiveCase{"FileWhereTheFolderHasAFolder", {{"readme.txt", "new"}, {"sub", "a file"}}},
        FailedArchiveCase{"FolderWhereTheFolderHasAFile", {{"readme.txt", "new"}, {"readme.txt/x", "x"}}}),
    [](const testing::TestParamInfo<FailedArchiveCase>& param) { return param.param.name; });

// An entry that inflates far beyond what it declares is stopped at once, not once it is whole: with
// files limited to 1 MiB, unpacking 10 MiB that declare 1000 bytes fails quietly instead of being
// killed by the limit.
TEST_F(ZipExtractTest, AnEntryIsNeverWrittenPastItsDeclaredSize) {
    // The ten MiB of zeros are compressed, so the archive is small while its entry inflates to far
    // more than its declared 1000 bytes.
    MakeZip(m_archive, {{"zeros.bin", std::string(10u << 20, '\0')}});
    DeclareSizes(m_archive, {1000});
    auto extractWithSmallFiles = [this] {
        // This runs in the child process that EXPECT_EXIT forks, so the file-size limit applies
        // only there. Writing past 1 MiB would raise SIGXFSZ, which ends a process by default.
        // Exit code 0 therefore means extraction stopped early and returned 0.
        const rlimit limit{1u << 20, 1u << 20};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::_Exit(Extract(m_archive) == 0 ? 0 : 1);
    };
    EXPECT_EXIT(extractWithSmallFiles(), testing::ExitedWithCode(0), "");
}

} // namespace
