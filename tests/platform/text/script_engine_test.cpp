#include "platform/text/script_engine.h"

#include <gtest/gtest.h>
#include <utility>

using namespace platform;

namespace {

// One engine keeps what every statement defined, also past a statement that failed.
TEST(ScriptEngineTest, RunsWhatStatementsDefinedAndFailuresGiveTheEmptyText) {
    ScriptEngine engine;
    const std::pair<const char*, bool> statements[] = {
        {"function name(){return '中' + unescape('%u6587');}", true},
        {"function answer(){return 6 * 7;}", true},
        {"function broken(){return 'a", false},
        {"function thrower(){throw new Error('x');} function nothing(){}", true},
        {"function zero(){return 'a' + unescape('%00') + 'b';}", true},
    };
    for (const auto& [source, executes] : statements)
        EXPECT_EQ(engine.ExecuteStatement(source), executes) << source;

    const std::pair<const char*, Text> calls[] = {
        {"name", "中文"},
        {"answer", "42"},
        // Not defined, throws, returns nothing: the empty text each.
        {"broken", ""},
        {"missing", ""},
        {"thrower", ""},
        {"nothing", ""},
        // A text ends at its first zero byte.
        {"zero", "a"},
    };
    for (const auto& [function, result] : calls)
        EXPECT_EQ(engine.Run(function), result) << function;
}

} // namespace
