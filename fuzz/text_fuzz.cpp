// The runtime's text operations and the extraction and conversion routines built on them, which read
// every page, script and notice: each result must keep the properties its description promises.

#include "platform/text/text.h"
#include "support/fuzz_support.h"
#include "web/charset_chains.h"
#include "web/text_extract.h"

#include <fuzzer/FuzzedDataProvider.h>

using platform::Text;

namespace {

bool IsPartOf(const Text& piece, const Text& text) {
    return text.find(piece) != Text::npos;
}

// A match found at `position` (or -1) lies inside the text and, with case respected, is `what`.
void CheckMatch(int position, const Text& text, const Text& what, bool ignoreCase) {
    if (position == -1)
        return;
    FUZZ_CHECK(position >= 1 && position - 1 + what.size() <= text.size());
    FUZZ_CHECK(ignoreCase || text.compare(static_cast<std::size_t>(position - 1), what.size(), what) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const Text what = input.ConsumeRandomLengthString(16);
    const Text other = input.ConsumeRandomLengthString(16);
    const int number = input.ConsumeIntegralInRange(-2, 300);
    const bool flag = input.ConsumeBool();
    const Text text = input.ConsumeRemainingBytesAsString();

    CheckMatch(platform::FindText(text, what, number, flag), text, what, flag);
    int last = platform::FindTextReverse(text, what, number, flag);
    CheckMatch(last, text, what, flag);
    FUZZ_CHECK(last == -1 || number <= 0 || last <= number);
    if (!what.empty())
        FUZZ_CHECK(platform::ReplaceText(text, what, what) == text);
    platform::ReplaceText(text, what, other, flag);
    for (const Text& piece : platform::SplitText(text, what))
        FUZZ_CHECK(what.empty() || IsPartOf(piece, text));
    FUZZ_CHECK(IsPartOf(platform::TrimSpaces(text), text));
    FUZZ_CHECK(platform::RemoveAllSpaces(text).size() <= text.size());
    FUZZ_CHECK(platform::ToLower(text).size() == text.size());
    FUZZ_CHECK(IsPartOf(platform::LeftText(text, number), text));
    FUZZ_CHECK(IsPartOf(platform::RightText(text, number), text));
    FUZZ_CHECK(IsPartOf(platform::MidText(text, number, static_cast<int>(what.size())), text));
    platform::ToInt(text);

    FUZZ_CHECK(IsPartOf(web::TextBetween(text, what, other, number, flag), text));
    FUZZ_CHECK(IsPartOf(web::TextBetweenCaseSensitive(text, what, other, number, flag), text));
    std::vector<Text> items;
    int count = web::CollectAllBetween(text, what, other, items,
                                       {.caseSensitive = flag, .maxLength = number, .startPosition = number});
    FUZZ_CHECK(count == static_cast<int>(items.size()));
    FUZZ_CHECK(IsPartOf(web::JsonValue(text, what), text));

    web::Utf8ToGbk(text);
    web::Utf8TextToGbk(text);
    web::WideToGbkText(text);
    web::WideToText(text, flag ? 65001 : 0);
    web::TextToWide(text, flag ? 65001 : 936);
    return 0;
}
