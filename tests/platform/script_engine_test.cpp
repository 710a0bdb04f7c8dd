/*
 * Tests ScriptEngine: statements define script functions, and Run calls one by name and returns
 * its result as text. Any failure gives the empty text.
 */
#include "platform/script_engine.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(ScriptEngineTest, RunsAFunctionThatAStatementDefined) {
    ScriptEngine engine;
    EXPECT_TRUE(engine.ExecuteStatement("function name(){return '中' + unescape('%u6587');}"));
    EXPECT_TRUE(engine.ExecuteStatement("function answer(){return 6 * 7;}"));
    // A function's result comes back as text, a number included, so 6 * 7 gives "42".
    EXPECT_EQ(engine.Run("name"), "中文");
    EXPECT_EQ(engine.Run("answer"), "42");
}

TEST(ScriptEngineTest, FailuresGiveTheEmptyText) {
    ScriptEngine engine;
    // The unterminated string literal makes the statement fail, and no function named broken
    // exists afterwards.
    EXPECT_FALSE(engine.ExecuteStatement("function broken(){return 'a"));
    EXPECT_EQ(engine.Run("broken"), "");
    EXPECT_EQ(engine.Run("missing"), "");
    // One statement may define several functions. A thrown error and a function that returns
    // nothing both give the empty text, as a missing function does.
    EXPECT_TRUE(engine.ExecuteStatement("function thrower(){throw new Error('x');} function nothing(){}"));
    EXPECT_EQ(engine.Run("thrower"), "");
    EXPECT_EQ(engine.Run("nothing"), "");
}

TEST(ScriptEngineTest, ATextEndsAtItsFirstZeroByte) {
    ScriptEngine engine;
    // The zero byte from unescape('%00') ends the returned text, so only "a" comes back.
    EXPECT_TRUE(engine.ExecuteStatement("function f(){return 'a' + unescape('%00') + 'b';}"));
    EXPECT_EQ(engine.Run("f"), "a");
}

} // namespace
