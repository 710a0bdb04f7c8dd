/*
 * Tests the record database. Each test builds an encrypted SQLCipher file with
 * BuildRecordDatabase, opens it with DbOpen, and checks reads, writes and cursor moves through the
 * Db calls. Those calls act on one open database and its current record. Tamper changes a built
 * file directly through sqlite3, so the tests can check that altered, broken or foreign files are
 * refused. The last two tests move the shared cursor from several threads. TearDown closes the
 * database after each test.
 */
#include "platform/storage/files.h"
#include "platform/storage/record_db.h"
#include "platform/storage/record_db_builder.h"
#include "support/temporary_program_directory.h"

// SQLITE_HAS_CODEC must be defined before the header so that sqlite3.h declares sqlite3_key.
#define SQLITE_HAS_CODEC 1
#include <atomic>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>
#include <thread>

namespace {

using platform::FieldType;
using platform::Text;

// Every built file is keyed with this password. Its length is sizeof Password - 1, leaving out the
// terminating zero.
constexpr char Password[] = "514230";

class RecordDbTest : public testing::Test {
  protected:
    void TearDown() override { platform::DbClose(); }

    Text Build(const std::vector<platform::FieldDeclaration>& fields,
               const std::vector<platform::RecordValues>& records) {
        std::string error;
        // When the builder fails, its error text is printed with the expectation.
        EXPECT_TRUE(platform::BuildRecordDatabase(m_path, Password, fields, records, &error)) << error;
        return platform::PathText(m_path);
    }

    // Three heroes in the layout the program reads: name, key, skin count, applied skin.
    Text BuildHeroes() {
        // Only record 2 sets field 24 (to 1), so records 1 and 3 show how a left-out field reads.
        return Build(
            {{1, FieldType::String}, {2, FieldType::String}, {3, FieldType::Short}, {24, FieldType::Int}},
            {{{1, Text("青岚剑客")}, {2, Text("Qinglan")}, {3, 2.0}},
             {{1, Text("赤焰法师")}, {2, Text("Chiyan")}, {3, 1.0}, {24, 1.0}},
             {{1, Text("铁壁守卫")}, {2, Text("Tiebi")}, {3, 3.0}}});
    }

    // Changes the built file behind the builder's back, as a file from the network might be.
    void Tamper(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // The key must be set before any statement, or the encrypted pages cannot be read.
        ASSERT_EQ(sqlite3_key(db, Password, static_cast<int>(sizeof Password - 1)), SQLITE_OK);
        char* message = nullptr;
        // The change itself must succeed, or a later refusal would prove nothing. SQLite's message
        // explains any failure.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
    }

    test::TemporaryProgramDirectory m_folder;
    // m_folder is declared first, so it is constructed before this initializer uses its path.
    std::filesystem::path m_path = m_folder.Path() / "sj.edb";
};

TEST_F(RecordDbTest, NumbersOfEveryTypeReadBackInTheirFieldsType) {
    struct Case {
        FieldType type;
        double written;
        double read;
    };
    // Byte saturates to 0..255. Whole types truncate toward zero and clamp, so -1234.9 gives -1234
    // and 40000 gives 32767. 2^40 needs more than 32 bits. Float keeps only float precision, so
    // 0.1 returns as 0.1f widened.
    const std::vector<Case> cases = {
        {FieldType::Byte, 200, 200},
        {FieldType::Byte, 300, 255}, // a byte saturates at its range
        {FieldType::Byte, -4, 0},
        {FieldType::Short, -1234.9, -1234}, // whole types truncate toward zero
        {FieldType::Short, 40000, 32767},
        {FieldType::Int, 2000000000, 2000000000},
        {FieldType::Int64, 1099511627776.0, 1099511627776.0},
        {FieldType::Float, 0.1, static_cast<double>(0.1f)},
        {FieldType::Double, 0.1, 0.1},
        {FieldType::Double, -2.5e300, -2.5e300},
    };
    std::vector<platform::FieldDeclaration> fields;
    platform::RecordValues values;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Case i goes to field i + 1, so fields 1 to 10 hold the cases and field 100 a string
        // beside them.
        fields.push_back({static_cast<int>(i + 1), cases[i].type});
        values[static_cast<int>(i + 1)] = cases[i].written;
    }
    fields.push_back({100, FieldType::String});
    values[100] = Text("青岚剑客");
    ASSERT_TRUE(platform::DbOpen(Build(fields, {values}), Password));

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i + 1);
        platform::FieldValue value = platform::DbReadField(static_cast<int>(i + 1));
        EXPECT_EQ(value.type, cases[i].type);
        EXPECT_TRUE(value.IsNumber());
        // DbReadField and DbReadNumber must agree on the stored, converted value.
        EXPECT_EQ(value.number, cases[i].read);
        EXPECT_EQ(platform::DbReadNumber(static_cast<int>(i + 1)), cases[i].read);
    }
    platform::FieldValue text = platform::DbReadField(100);
    EXPECT_EQ(text.type, FieldType::String);
    EXPECT_EQ(text.text, "青岚剑客");
    EXPECT_EQ(platform::DbReadText(100), "青岚剑客");
}

TEST_F(RecordDbTest, FieldsARecordLeavesOutReadAsZeroOrEmpty) {
    ASSERT_TRUE(platform::DbOpen(BuildHeroes(), Password));
    // Record 1 leaves field 24 out, so it reads 0. Record 2 sets it to 1.
    EXPECT_EQ(platform::DbReadNumber(24), 0);
    platform::DbGoTo(2);
    EXPECT_EQ(platform::DbReadNumber(24), 1);
    // {{}} is one record with no values: its text field reads empty and its double reads 0.
    ASSERT_TRUE(platform::DbOpen(Build({{1, FieldType::String}, {2, FieldType::Double}}, {{}}), Password));
    EXPECT_EQ(platform::DbReadText(1), "");
    EXPECT_EQ(platform::DbReadNumber(2), 0);
}

// A text is what comes before its first zero byte, however it is read: a path built from a field ends
// with what the program appends to it, not at a zero byte inside the field.
TEST_F(RecordDbTest, ATextEndsAtItsFirstZeroByte) {
    // The length 22 keeps the zero byte and everything after it inside the Text. A C string would
    // stop at the zero.
    const Text key("Yueying\0\\..\\..\\dev\\zero", 22);
    ASSERT_TRUE(platform::DbOpen(
        Build({{1, FieldType::String}, {2, FieldType::String}}, {{{1, Text("\0name", 5)}, {2, key}}}),
        Password));
    EXPECT_EQ(platform::DbReadText(2), "Yueying");
    EXPECT_EQ(platform::DbReadTextOf(1, 2), "Yueying");
    EXPECT_EQ(platform::DbReadField(2).text, "Yueying");
    // Field 1 starts with a zero byte, so it reads as empty.
    EXPECT_EQ(platform::DbReadText(1), "");
}

TEST_F(RecordDbTest, CursorStartsOnTheFirstRecordAndGoToIsClamped) {
    ASSERT_TRUE(platform::DbOpen(BuildHeroes(), Password));
    EXPECT_EQ(platform::DbRecordCount(), 3);
    EXPECT_EQ(platform::DbRecordNumber(), 1);
    EXPECT_EQ(platform::DbReadText(1), "青岚剑客");

    // Each pair is (asked, landed): numbers above the count land on record 3, and 0 or negative
    // numbers land on record 1.
    const std::vector<std::pair<int, int>> moves = {{2, 2}, {3, 3}, {4, 3}, {1000, 3}, {0, 1}, {-7, 1}};
    for (auto [asked, landed] : moves) {
        platform::DbGoTo(asked);
        EXPECT_EQ(platform::DbRecordNumber(), landed) << asked;
    }
    platform::DbGoTo(3);
    EXPECT_EQ(platform::DbReadText(2), "Tiebi");
    // DbFirstRecord returns true when there is a first record to move to.
    EXPECT_TRUE(platform::DbFirstRecord());
    EXPECT_EQ(platform::DbReadText(2), "Qinglan");
}

TEST_F(RecordDbTest, AnEmptyDatabaseHasNoCurrentRecord) {
    ASSERT_TRUE(platform::DbOpen(Build({{1, FieldType::String}}, {}), Password));
    EXPECT_EQ(platform::DbRecordCount(), 0);
    // With no records there is no first record, GoTo lands on 0, and reads give empty text.
    EXPECT_FALSE(platform::DbFirstRecord());
    platform::DbGoTo(5);
    EXPECT_EQ(platform::DbRecordNumber(), 0);
    EXPECT_EQ(platform::DbReadText(1), "");
}

TEST_F(RecordDbTest, OnlyTheRightPasswordOpensTheFile) {
    Text path = BuildHeroes();
    EXPECT_FALSE(platform::DbOpen(path, "514231"));
    EXPECT_FALSE(platform::DbIsOpen());
    EXPECT_FALSE(platform::DbOpen(path, ""));
    // A password is key material, never SQL: a quote in it is just another byte.
    EXPECT_FALSE(platform::DbOpen(path, "x'; PRAGMA key='514230"));
    EXPECT_TRUE(platform::DbOpen(path, Password));
    EXPECT_TRUE(platform::DbIsOpen());
}

TEST_F(RecordDbTest, AFileNotExactlyOursIsRefused) {
    // This switches CHECK constraints off for the statement after it, so rows the schema forbids
    // can be written.
    const std::string Unchecked = "PRAGMA ignore_check_constraints = ON; ";
    const std::vector<std::string> changes = {
        "CREATE TRIGGER t AFTER UPDATE ON field_values BEGIN DELETE FROM records; END",
        "CREATE VIEW v AS SELECT * FROM fields",
        "CREATE TABLE extra(x)",
        "CREATE INDEX by_value ON field_values(value)",
        "DELETE FROM records WHERE number = 2",                // a gap in the numbering
        "INSERT INTO field_values VALUES(1, 99, 5)",           // a value of an undeclared field
        "INSERT INTO field_values VALUES(9, 3, 5)",            // a value of a record that does not exist
        "UPDATE field_values SET value = 'x' WHERE field = 3", // text in a numeric field
        "UPDATE field_values SET value = 7 WHERE field = 1",   // a number in a text field
        // Rows that break a CHECK, which SQLite verifies only when a row is written.
        Unchecked + "INSERT INTO fields VALUES(4294967297, 'int')", // would be cut to field 1
        Unchecked + "INSERT INTO fields VALUES(0, 'int')",
        Unchecked + "INSERT INTO fields VALUES(100001, 'int')",
        Unchecked + "UPDATE fields SET type = CAST('short' AS BLOB) WHERE number = 3",
        Unchecked + "UPDATE fields SET type = 'string' WHERE number = 1",
        Unchecked + "INSERT INTO records VALUES(0)",
    };
    for (const std::string& change : changes) {
        SCOPED_TRACE(change);
        // Each change starts from a fresh file that opens, so only that change can cause the
        // refusal.
        Text path = BuildHeroes();
        ASSERT_TRUE(platform::DbOpen(path, Password));
        // The file is closed before Tamper so no connection holds it while it changes.
        platform::DbClose();
        Tamper(change);
        // The refusal must also leave nothing open.
        EXPECT_FALSE(platform::DbOpen(path, Password));
        EXPECT_FALSE(platform::DbIsOpen());
    }
}

TEST_F(RecordDbTest, MissingOrForeignFilesAreRefused) {
    EXPECT_FALSE(platform::DbOpen(platform::PathText(m_folder.Path() / "absent.edb"), Password));
    // A refused missing file is not created, so a failed open leaves no empty database behind.
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "absent.edb"));

    // 4096 bytes that are no database at all.
    std::ofstream(m_path, std::ios::binary) << std::string(4096, 'x');
    EXPECT_FALSE(platform::DbOpen(platform::PathText(m_path), Password));

    // Half of a real database.
    std::filesystem::remove(m_path);
    BuildHeroes();
    std::ifstream built(m_path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(built)), std::istreambuf_iterator<char>());
    built.close();
    // Only the first half of a real, encrypted file remains.
    std::ofstream(m_path, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
    EXPECT_FALSE(platform::DbOpen(platform::PathText(m_path), Password));

    // Our very tables, but in a file without a password.
    std::filesystem::remove(m_path);
    // The same schema in a plain SQLite file has no key, so opening it with the password must
    // fail.
    sqlite3* plain = nullptr;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &plain), SQLITE_OK);
    sqlite3_exec(plain,
                 "CREATE TABLE fields(number INTEGER PRIMARY KEY CHECK(number BETWEEN 1 AND 100000), "
                 "type TEXT NOT NULL CHECK(type IN ('byte','short','int','int64','float','double','text')));"
                 "CREATE TABLE records(number INTEGER PRIMARY KEY CHECK(number >= 1));"
                 "INSERT INTO fields VALUES(1, 'int')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(plain);
    EXPECT_FALSE(platform::DbOpen(platform::PathText(m_path), Password));
}

TEST_F(RecordDbTest, OpeningAnotherFileClosesTheFirst) {
    Text heroes = BuildHeroes();
    ASSERT_TRUE(platform::DbOpen(heroes, Password));
    // A failed open of another file still closes the one that was open.
    EXPECT_FALSE(platform::DbOpen(platform::PathText(m_folder.Path() / "absent.edb"), Password));
    EXPECT_FALSE(platform::DbIsOpen());
}

TEST_F(RecordDbTest, WrittenNumbersAreStoredInTheFieldsTypeAndPersist) {
    // Three records, of which only record 2 sets field 24.
    Text path =
        Build({{3, FieldType::Byte}, {24, FieldType::Int}, {30, FieldType::Float}}, {{}, {{24, 1.0}}, {}});
    ASSERT_TRUE(platform::DbOpen(path, Password));
    platform::DbGoTo(2);
    // Writes to record 2: 0 into the int field, 300 into the byte field (stored as 255), and 0.3
    // into the float field (stored as 0.3f). Record 3's 2.9 is stored as 2.
    platform::DbWriteField(24, 0);
    platform::DbWriteField(3, 300);
    platform::DbWriteField(30, 0.3);
    platform::DbGoTo(3);
    platform::DbWriteField(24, 2.9);
    // Closing and reopening shows the writes are in the file, not only in memory.
    platform::DbClose();

    ASSERT_TRUE(platform::DbOpen(path, Password));
    const std::vector<std::tuple<int, int, double>> expected = {
        {1, 24, 0}, {2, 24, 0}, {2, 3, 255}, {2, 30, static_cast<double>(0.3f)}, {3, 24, 2}};
    for (auto [record, field, value] : expected) {
        platform::DbGoTo(record);
        EXPECT_EQ(platform::DbReadNumber(field), value) << record << "/" << field;
    }
}

TEST_F(RecordDbTest, AFieldOfAGivenRecordIsReachedInOneStepAndTheCursorStaysThere) {
    Text path = BuildHeroes();
    ASSERT_TRUE(platform::DbOpen(path, Password));
    struct Case {
        int asked;
        int landed;
        Text name;
    };
    const std::vector<Case> cases = {
        {2, 2, "赤焰法师"}, {3, 3, "铁壁守卫"}, {7, 3, "铁壁守卫"}, {0, 1, "青岚剑客"}, {-2, 1, "青岚剑客"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        // DbClampRecord gives the landing record without moving. The Of reads then move the cursor
        // there, so DbRecordNumber follows.
        EXPECT_EQ(platform::DbClampRecord(c.asked), c.landed);
        EXPECT_EQ(platform::DbReadTextOf(c.asked, 1), c.name);
        EXPECT_EQ(platform::DbRecordNumber(), c.landed);
        EXPECT_EQ(platform::DbReadFieldOf(c.asked, 1).text, c.name);
    }
    EXPECT_EQ(platform::DbReadNumberOf(2, 24), 1);
    EXPECT_EQ(platform::DbRecordNumber(), 2);

    platform::DbWriteFieldOf(3, 24, 4);
    EXPECT_EQ(platform::DbRecordNumber(), 3);
    // Record 9 clamps to 3, so field 3 of record 3 gets 5.
    platform::DbWriteFieldOf(9, 3, 5); // clamped to the last record as well
    platform::DbClose();
    ASSERT_TRUE(platform::DbOpen(path, Password));
    EXPECT_EQ(platform::DbReadNumberOf(3, 24), 4);
    EXPECT_EQ(platform::DbReadNumberOf(3, 3), 5);
    EXPECT_EQ(platform::DbReadNumberOf(1, 24), 0);

    ASSERT_TRUE(platform::DbOpen(Build({{1, FieldType::String}}, {}), Password));
    // With no records, every number clamps to 0 and reads give empty text.
    EXPECT_EQ(platform::DbClampRecord(4), 0);
    EXPECT_EQ(platform::DbReadTextOf(4, 1), "");
    EXPECT_EQ(platform::DbRecordNumber(), 0);
}

TEST_F(RecordDbTest, AOneStepReadIsNotMisledByAnotherThreadsCursorMoves) {
    // Record k holds k in field 1. One thread reads record k by the one-step call while another moves
    // the cursor all the time: each read must still be of record k, which a move followed by a read
    // of the current record cannot promise.
    constexpr int Count = 20;
    std::vector<platform::RecordValues> records;
    // Record k holds k in field 1, so a read shows which record it came from.
    for (int k = 1; k <= Count; ++k)
        records.push_back({{1, double(k)}});
    ASSERT_TRUE(platform::DbOpen(Build({{1, FieldType::Int}}, records), Password));

    std::atomic<bool> done{false};
    std::thread mover([&] {
        // The mover cycles the cursor through every record until the reads are done.
        for (int i = 0; !done; ++i)
            platform::DbGoTo(i % Count + 1);
    });
    int wrong = 0;
    for (int i = 0; i < 20000; ++i) {
        int record = i % Count + 1;
        // A result other than the asked record counts as wrong. The one-step read must clamp, move
        // and read without another thread's move in between.
        if (platform::DbReadNumberOf(record, 1) != record)
            ++wrong;
    }
    done = true;
    mover.join();
    EXPECT_EQ(wrong, 0);
}

TEST_F(RecordDbTest, ConcurrentReadersAlwaysSeeWholeRecords) {
    // Record k holds its own number in field 1 and its name "hero<k>" in field 2; whatever the other
    // thread does with the cursor, a read returns some record's value, never a torn one.
    constexpr int Count = 50;
    std::vector<platform::RecordValues> records;
    for (int k = 1; k <= Count; ++k)
        records.push_back({{1, double(k)}, {2, Text("hero" + std::to_string(k))}});
    ASSERT_TRUE(platform::DbOpen(Build({{1, FieldType::Int}, {2, FieldType::String}}, records), Password));

    std::atomic<int> bad{0};
    auto reader = [&](int seed) {
        // GoTo and the reads are separate calls, so another thread may move the cursor between
        // them. The reads may then come from different records, and only whole values are
        // required.
        for (int i = 0; i < 3000; ++i) {
            platform::DbGoTo((i * seed) % Count + 1);
            double number = platform::DbReadNumber(1);
            Text name = platform::DbReadText(2);
            int position = platform::DbRecordNumber();
            // The number must be a whole number from 1 to Count, the name "hero" followed by 1 to
            // Count, and the position within 1 to Count.
            if (number < 1 || number > Count || number != std::floor(number) || name.rfind("hero", 0) != 0 ||
                std::stoi(name.substr(4)) < 1 || std::stoi(name.substr(4)) > Count || position < 1 ||
                position > Count)
                ++bad;
        }
    };
    // Seeds 7 and 13 walk the records in different orders, so the two threads keep moving the
    // cursor apart.
    std::thread first(reader, 7), second(reader, 13);
    first.join();
    second.join();
    EXPECT_EQ(bad, 0);
}

} // namespace
