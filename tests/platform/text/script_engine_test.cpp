#include "platform/text/script_engine.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace platform;
using namespace std::chrono_literals;

namespace {

struct CallCase {
    const char* function;
    std::u16string argument;
    std::optional<std::u16string> result;
};

// One engine serves every call, also past a call that failed.
TEST(ScriptEngineTest, CallsAGlobalFunctionWithTheTextAsItsValue) {
    ScriptEngine engine;
    const CallCase cases[] = {
        {"unescape", u"%u4e2d%41", u"中A"},
        // The argument is a value: what would be script in source is just text.
        {"String", u"');throw 1;//", u"');throw 1;//"},
        // Every code unit crosses unchanged: a zero, a lone surrogate, a pair.
        {"String", std::u16string(u"a\0b", 3), std::u16string(u"a\0b", 3)},
        {"String", u"\xD800x\xDFFF", u"\xD800x\xDFFF"},
        {"String", u"\U0001F600", u"\U0001F600"},
        {"encodeURIComponent", u"a b", u"a%20b"},
        {"parseInt", u"42", u"42"},
        // No such function, not a function, throws, gives undefined: nothing each.
        {"missing", u"x", std::nullopt},
        {"Math", u"x", std::nullopt},
        {"decodeURIComponent", u"%", std::nullopt},
        {"eval", u"undefined", std::nullopt},
        {"eval", u"null", std::nullopt},
        {"eval", u"'after the failures'", u"after the failures"},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.function);
        EXPECT_EQ(engine.Call(c.function, c.argument), c.result);
    }
}

// A script that never ends is stopped at the time limit, also when it catches the error, also when
// the endless part is the result's own conversion to a string; the engine serves the next call.
TEST(ScriptEngineTest, ACallEndsAtTheTimeLimit) {
    ScriptEngine engine(50ms);
    const std::u16string endless[] = {
        u"for(;;){}",
        u"for(;;){try{for(;;){}}catch(e){}}",
        u"({toString: function(){for(;;){}}})",
    };
    for (const std::u16string& script : endless) {
        SCOPED_TRACE(std::string(script.begin(), script.end()));
        EXPECT_EQ(engine.Call("eval", script), std::nullopt);
        EXPECT_EQ(engine.Call("eval", u"6 * 7"), u"42");
    }
}

} // namespace
