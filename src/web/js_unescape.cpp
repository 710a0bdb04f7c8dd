#include "web/js_unescape.h"

#include "platform/text/script_engine.h"

namespace web {
namespace {

// Line ends and apostrophes would end the string literal the text is placed in, so they travel
// through the script as placeholders.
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

    platform::ScriptEngine engine;
    engine.ExecuteStatement("function xx(){var x='" + prepared + "';return unescape(x);}");
    Text decoded = engine.Run("xx");

    decoded = ReplaceText(decoded, ApostrophePlaceholder, Apostrophe);
    return ReplaceText(decoded, LineEndPlaceholder, LineEnd);
}

} // namespace web
