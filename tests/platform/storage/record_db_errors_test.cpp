/*
 * Checks that misuse of the record database ends the program with a runtime error. Each call runs
 * in a death-test child process that has the runtime started and every message box answered at
 * once. The child must exit with status 255 and print the expected message on standard error.
 * Before each test the fixture builds one record with a text field 1 and an int field 24, which
 * leaves fields 0, 2, 66 and 99 undeclared. After each test it closes the database.
 */
#include "platform/storage/files.h"
#include "platform/storage/record_db.h"
#include "platform/storage/record_db_builder.h"
#include "platform/ui/dialogs.h"
#include "support/qt_runtime.h"
#include "support/temporary_program_directory.h"
#include "support/utf8_literal.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

using platform::FieldType;
using platform::Text;
using testing::HasSubstr;

// The call in a child process with the runtime up and the error box answered at once; a runtime error
// ends the child with -1 (exit status 255) after the box, whose text goes to the standard error. A
// child that deadlocks is ended by the alarm, which fails the expectation.
void InChild(const std::function<void()>& call) {
    ::alarm(30);
    // The answerer returns 1 for every box, so the child never waits on a user before it exits.
    test::StartQtRuntime();
    platform::SetMessageBoxAnswerer([](const Text&, int, const Text&) { return 1; });
    call();
}

// An exit code of -1 reaches the parent as status 255, because only the low eight bits of an exit
// code are kept.
const auto EndsWithRuntimeError = testing::ExitedWithCode(255);

class RecordDbErrorsTest : public testing::Test {
  protected:
    void SetUp() override {
        // The threadsafe style re-executes the test binary for each death test instead of forking
        // the running process. That matters once a child starts threads, as the worker test does.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ASSERT_TRUE(platform::BuildRecordDatabase(m_folder.Path() / "sj.edb", "514230",
                                                  {{1, FieldType::String}, {24, FieldType::Int}},
                                                  {{{1, Text("青岚剑客")}, {24, 1.0}}}));
    }
    // The open database is shared by all Db calls, so closing it here keeps one test's file from
    // reaching the next.
    void TearDown() override { platform::DbClose(); }

    bool Open() { return platform::DbOpen(platform::PathText(m_folder.Path() / "sj.edb"), "514230"); }

    test::TemporaryProgramDirectory m_folder;
};

TEST_F(RecordDbErrorsTest, ReadingOrWritingWithoutAnOpenDatabaseIsARuntimeError) {
    const auto notOpen = HasSubstr(test::Utf8(u8"记录数据库尚未打开"));
    // No Open was called, so even a field that exists fails.
    EXPECT_EXIT(InChild([] { platform::DbReadField(1); }), EndsWithRuntimeError, notOpen);
    EXPECT_EXIT(InChild([] { platform::DbReadText(1); }), EndsWithRuntimeError, notOpen);
    EXPECT_EXIT(InChild([] { platform::DbWriteField(24, 0); }), EndsWithRuntimeError, notOpen);
}

TEST_F(RecordDbErrorsTest, AFieldThatDoesNotExistIsARuntimeError) {
    ASSERT_TRUE(Open());
    // The message names the missing field's number, for reads and writes alike.
    EXPECT_EXIT(InChild([] { platform::DbReadField(2); }), EndsWithRuntimeError,
                HasSubstr(test::Utf8(u8"没有字段 2")));
    EXPECT_EXIT(InChild([] { platform::DbReadNumber(0); }), EndsWithRuntimeError,
                HasSubstr(test::Utf8(u8"没有字段 0")));
    EXPECT_EXIT(InChild([] { platform::DbWriteField(66, 1); }), EndsWithRuntimeError,
                HasSubstr(test::Utf8(u8"没有字段 66")));
}

TEST_F(RecordDbErrorsTest, AValueOfTheWrongTypeIsARuntimeError) {
    ASSERT_TRUE(Open());
    const auto wrongType = HasSubstr(test::Utf8(u8"的值类型不符"));
    // Field 1 holds text and field 24 a number, so each call crosses the types. Writing a number
    // into the text field fails too.
    EXPECT_EXIT(InChild([] { platform::DbReadNumber(1); }), EndsWithRuntimeError, wrongType);
    EXPECT_EXIT(InChild([] { platform::DbReadText(24); }), EndsWithRuntimeError, wrongType);
    EXPECT_EXIT(InChild([] { platform::DbWriteField(1, 3); }), EndsWithRuntimeError, wrongType);
    // The right types read fine in the same state.
    EXPECT_EQ(platform::DbReadText(1), "青岚剑客");
    EXPECT_EQ(platform::DbReadNumber(24), 1);
}

TEST_F(RecordDbErrorsTest, TheOneStepAccessesOfAGivenRecordRaiseTheSameErrors) {
    // The ...Of calls take a record number before the field, and before Open they fail like the
    // cursor calls.
    EXPECT_EXIT(InChild([] { platform::DbReadNumberOf(1, 24); }), EndsWithRuntimeError,
                HasSubstr(test::Utf8(u8"记录数据库尚未打开")));
    ASSERT_TRUE(Open());
    const auto wrongType = HasSubstr(test::Utf8(u8"的值类型不符"));
    EXPECT_EXIT(InChild([] { platform::DbReadTextOf(1, 24); }), EndsWithRuntimeError, wrongType);
    EXPECT_EXIT(InChild([] { platform::DbReadNumberOf(1, 1); }), EndsWithRuntimeError, wrongType);
    EXPECT_EXIT(InChild([] { platform::DbWriteFieldOf(1, 1, 3); }), EndsWithRuntimeError, wrongType);
    EXPECT_EXIT(InChild([] { platform::DbReadFieldOf(1, 2); }), EndsWithRuntimeError,
                HasSubstr(test::Utf8(u8"没有字段 2")));
}

TEST_F(RecordDbErrorsTest, ARuntimeErrorOnAWorkerDoesNotDeadlockAgainstTheDatabaseLock) {
    ASSERT_TRUE(Open());
    // The worker's error box is shown by the UI thread; the UI thread keeps reading meanwhile.
    EXPECT_EXIT(InChild([] {
                    // The worker's error box must be shown by the UI thread while that thread
                    // keeps taking the database for its own reads.
                    std::thread worker([] { platform::DbReadField(99); });
                    // Record 1 holds a name, so this condition stays false and the pump keeps
                    // reading until the worker's error ends the child. If the two threads
                    // deadlocked, the alarm would end the child instead, with another status.
                    test::PumpUntil([] { return platform::DbReadText(1).empty(); }, 20000);
                    worker.join();
                }),
                EndsWithRuntimeError, HasSubstr(test::Utf8(u8"没有字段 99")));
}

} // namespace
