#include "platform/text/script_engine.h"

#include <duktape.h>

// Duktape's execution time-out check (cmake/duktape.cmake): true once the running call's deadline
// has passed. Outside a call the deadline lies at the end of time.
extern "C" duk_bool_t wardrobe_script_time_is_up(void* deadline) {
    return std::chrono::steady_clock::now() > *static_cast<const platform::ScriptEngine::Deadline*>(deadline);
}

namespace platform {
namespace {

// The engine keeps strings as CESU-8, which encodes every UTF-16 code unit on its own, lone
// surrogates included.
std::string Cesu8(std::u16string_view units) {
    std::string bytes;
    bytes.reserve(units.size() * 3);
    for (char16_t unit : units) {
        if (unit < 0x80) {
            bytes += static_cast<char>(unit);
        } else if (unit < 0x800) {
            bytes += static_cast<char>(0xC0 | unit >> 6);
            bytes += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            bytes += static_cast<char>(0xE0 | unit >> 12);
            bytes += static_cast<char>(0x80 | (unit >> 6 & 0x3F));
            bytes += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return bytes;
}

// The engine's strings are sequences of UTF-16 code units in the ECMAScript sense, though one built
// from UTF-8 may hold a character beyond the Basic Multilingual Plane as one unit of its own.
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

duk_ret_t ToString(duk_context* context, void*) {
    duk_to_string(context, -1);
    return 1;
}

} // namespace

ScriptEngine::ScriptEngine(std::chrono::milliseconds timeLimit)
    : m_timeLimit(timeLimit), m_context(duk_create_heap(nullptr, nullptr, nullptr, &m_deadline, nullptr)) {}

ScriptEngine::~ScriptEngine() {
    if (m_context)
        duk_destroy_heap(m_context);
}

std::optional<std::u16string> ScriptEngine::Call(std::string_view name, std::u16string_view argument) {
    if (!m_context)
        return std::nullopt;
    duk_get_global_lstring(m_context, name.data(), name.size());
    std::optional<std::u16string> result;
    if (duk_is_callable(m_context, -1)) {
        std::string value = Cesu8(argument);
        duk_push_lstring(m_context, value.data(), value.size());
        // The conversion to a string may run the value's own toString, within the same limit.
        m_deadline = std::chrono::steady_clock::now() + m_timeLimit;
        if (duk_pcall(m_context, 1) == DUK_EXEC_SUCCESS && !duk_is_null_or_undefined(m_context, -1) &&
            duk_safe_call(m_context, ToString, nullptr, 1, 1) == DUK_EXEC_SUCCESS)
            result = CodeUnits(m_context, -1);
        m_deadline = Deadline::max();
    }
    duk_pop(m_context);
    return result;
}

} // namespace platform
