// Unescaping the hero names of the game site's weekly-free script. No text may run as script or
// hold the thread; a text with nothing to decode comes back as it is; and the string literal is read
// exactly as the script engine's own compiler reads it.

#include "platform/text/charset.h"
#include "platform/text/script_engine.h"
#include "platform/text/script_literal.h"
#include "support/fuzz_support.h"
#include "web/js_unescape.h"

#include <string>

using platform::Text;

namespace {

// Nothing in it that the decoding would change: no escape, percent sign, line end, placeholder or
// right quotation mark, no zero byte (a text ends there), and only bytes that make GBK characters.
bool HasNothingToDecode(const Text& text) {
    if (text.find_first_of(std::string("\\%\r\n\0", 5)) != Text::npos || text.find("{$}") != Text::npos ||
        text.find("’") != Text::npos)
        return false;
    return platform::Utf8ToGbkText(platform::GbkToUtf8(text)) == text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Text text(reinterpret_cast<const char*>(data), size);
    Text decoded = web::JsUnescape(text);
    if (HasNothingToDecode(text))
        FUZZ_CHECK(decoded == text);

    // The same bytes as UTF-16 code units make a literal's body; without an apostrophe nothing in it
    // can end the literal early, so the engine may compile it from source for comparison.
    std::u16string body;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        body += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    if (body.find(u'\'') == std::u16string::npos) {
        static platform::ScriptEngine engine;
        FUZZ_CHECK(platform::ScriptStringLiteralValue(body) == engine.Call("eval", u"'" + body + u"'"));
    }
    return 0;
}
