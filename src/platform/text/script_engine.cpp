#include "platform/text/script_engine.h"

#include "platform/text/charset.h"

#include <duktape.h>

namespace platform {
namespace {

// The engine's strings are sequences of UTF-16 code units in the ECMAScript sense; GBK input never
// holds characters outside the Basic Multilingual Plane, but a script may build anything.
std::u16string CodeUnits(duk_context* context, duk_idx_t index) {
    std::u16string units;
    duk_size_t length = duk_get_length(context, index);
    for (duk_size_t i = 0; i < length; ++i) {
        duk_codepoint_t point = duk_char_code_at(context, index, i);
        if (point > 0xFFFF) {
            point -= 0x10000;
            units += static_cast<char16_t>(0xD800 + (point >> 10));
            units += static_cast<char16_t>(0xDC00 + (point & 0x3FF));
        } else {
            units += static_cast<char16_t>(point);
        }
    }
    return units;
}

} // namespace

ScriptEngine::ScriptEngine() : m_context(duk_create_heap_default()) {}

ScriptEngine::~ScriptEngine() {
    if (m_context)
        duk_destroy_heap(m_context);
}

bool ScriptEngine::ExecuteStatement(const Text& script) {
    if (!m_context)
        return false;
    // GBK decodes to the Basic Multilingual Plane only, where UTF-8 is what Duktape reads.
    std::string source = GbkToUtf8(script);
    bool ran = duk_peval_lstring(m_context, source.data(), source.size()) == DUK_EXEC_SUCCESS;
    duk_pop(m_context);
    return ran;
}

Text ScriptEngine::Run(const Text& name) {
    if (!m_context)
        return {};
    std::string function = GbkToUtf8(name);
    duk_get_global_lstring(m_context, function.data(), function.size());
    Text result;
    if (duk_is_callable(m_context, -1) && duk_pcall(m_context, 0) == DUK_EXEC_SUCCESS &&
        !duk_is_null_or_undefined(m_context, -1)) {
        duk_safe_to_string(m_context, -1);
        std::u16string units = CodeUnits(m_context, -1);
        // A text ends at its first zero byte.
        result = BytesToText(WideToMultiByte(CodePageAnsi, units.data(), units.size(), false));
    }
    duk_pop(m_context);
    return result;
}

} // namespace platform
