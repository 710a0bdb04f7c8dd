#pragma once

// A JavaScript engine (Duktape: ECMAScript 5.1 with the web-compatibility functions such as
// unescape), which decodes the escaped hero names of the game site's weekly-free script by running
// the language's own unescape on them (web/js_unescape.h). Texts cross into it and back as GBK;
// scripts run with no access to anything outside the engine, since what they work on is downloaded.

#include "platform/text/text.h"

struct duk_hthread;

namespace platform {

class ScriptEngine {
  public:
    ScriptEngine();
    ~ScriptEngine();
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    // Runs script text in the global scope, so that its function declarations stay defined; false
    // when it does not compile or throws.
    bool ExecuteStatement(const Text& script);
    // The value of the global function `name` called without arguments, as text; the empty text
    // when there is no such function, it throws, or it gives undefined or null.
    Text Run(const Text& name);

  private:
    duk_hthread* m_context;
};

} // namespace platform
