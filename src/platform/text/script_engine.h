#pragma once

// A JavaScript engine (Duktape: ECMAScript 5.1 with the web-compatibility functions such as
// unescape), which decodes the escaped hero names of the game site's weekly-free script
// (web/js_unescape.h). Texts go in as values, never as script source; scripts reach nothing outside
// the engine, and every call ends with an error once it has run for the engine's time limit, so no
// script holds its thread.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

struct duk_hthread;

namespace platform {

class ScriptEngine {
  public:
    static constexpr std::chrono::milliseconds DefaultTimeLimit{1000};

    explicit ScriptEngine(std::chrono::milliseconds timeLimit = DefaultTimeLimit);
    ~ScriptEngine();
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    // The value of the global function `name` called with `argument` as its one string argument,
    // converted to a string, as UTF-16 code units; nullopt when there is no such function, or it
    // throws, runs out of time or gives undefined or null.
    std::optional<std::u16string> Call(std::string_view name, std::u16string_view argument);

    // The moment after which the running call fails; the engine looks at it now and then.
    using Deadline = std::chrono::steady_clock::time_point;

  private:
    std::chrono::milliseconds m_timeLimit;
    Deadline m_deadline = Deadline::max();
    duk_hthread* m_context;
};

} // namespace platform
