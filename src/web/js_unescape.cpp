#include "web/js_unescape.h"

#include "platform/text/charset.h"
#include "platform/text/script_engine.h"
#include "platform/text/script_literal.h"

namespace web {
namespace {

// Line ends and apostrophes travel through the decoding as placeholders, as they would through the
// string literal of a script.
const Text LineEnd = "\r\n";
const Text LineEndPlaceholder = "{$}";
const Text Apostrophe = "'";
const Text ApostrophePlaceholder = "’";

} // namespace

Text JsUnescape(const Text& text) {
    using platform::ReplaceText;

    Text prepared = ReplaceText(text, LineEnd, LineEndPlaceholder);
    if (!prepared.empty() && prepared[0] == '\r')
        prepared.erase(0, 1);
    prepared = ReplaceText(prepared, "\\u", "%u");
    prepared = ReplaceText(prepared, Apostrophe, ApostrophePlaceholder);

    // The text is the body of a string literal whose value goes to the engine's unescape; the literal
    // is read here, so nothing of the text is ever compiled.
    std::u16string body = platform::MultiByteToWide(platform::CodePageAnsi, prepared.data(), prepared.size());
    std::optional<std::u16string> literal = platform::ScriptStringLiteralValue(body);
    if (!literal)
        return {};
    platform::ScriptEngine engine;
    std::optional<std::u16string> unescaped = engine.Call("unescape", *literal);
    if (!unescaped)
        return {};
    // A text ends at its first zero byte.
    Text decoded = platform::BytesToText(
        platform::WideToMultiByte(platform::CodePageAnsi, unescaped->data(), unescaped->size(), false));

    decoded = ReplaceText(decoded, ApostrophePlaceholder, Apostrophe);
    return ReplaceText(decoded, LineEndPlaceholder, LineEnd);
}

} // namespace web
