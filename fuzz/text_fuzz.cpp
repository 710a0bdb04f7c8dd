// The runtime's text operations and the extraction and conversion routines built on them, which read
// every page, script and notice. The searches, and the routines that walk from one match to the next,
// must give what the model of the search gives (support/text_model.h): a trail byte never starts a
// match, and only single-byte ASCII letters fold case.

#include "platform/text/text.h"
#include "support/fuzz_support.h"
#include "support/text_model.h"
#include "web/charset_chains.h"
#include "web/text_extract.h"

#include <fuzzer/FuzzedDataProvider.h>

using platform::Text;

namespace {

bool IsPartOf(const Text& piece, const Text& text) {
    return text.find(piece) != Text::npos;
}

Text WithQuotes(const Text& marker) {
    return fuzz::ModelReplace(marker, web::QuotePlaceholder, "\"", false);
}

// The scan of CollectAllBetween step by step, each search made by the model.
std::vector<Text> ModelCollect(const Text& text, const Text& start, const Text& end,
                               const web::CollectOptions& options) {
    const bool ignoreCase = !options.caseSensitive;
    std::vector<Text> items;
    for (int from = options.startPosition;;) {
        const int p = fuzz::ModelFind(text, start, from, ignoreCase);
        if (p == -1)
            return items;
        const int itemStart = p + static_cast<int>(start.size());
        const int q = fuzz::ModelFind(text, end, itemStart, ignoreCase);
        if (q == -1)
            return items;
        const Text item = platform::TrimSpaces(text.substr(itemStart - 1, q - itemStart));
        if (item.empty() || (options.maxLength != 0 && static_cast<int>(item.size()) > options.maxLength))
            return items;
        items.push_back(options.prefix + item + options.suffix);
        from = q;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const Text what = input.ConsumeRandomLengthString(16);
    const Text other = input.ConsumeRandomLengthString(16);
    const int number = input.ConsumeIntegralInRange(-2, 300);
    const int step = input.ConsumeIntegralInRange(0, 3);
    const bool flag = input.ConsumeBool();
    const Text text = input.ConsumeRemainingBytesAsString();

    FUZZ_CHECK(platform::FindText(text, what, number, flag) == fuzz::ModelFind(text, what, number, flag));
    FUZZ_CHECK(platform::FindTextReverse(text, what, number, flag) ==
               fuzz::ModelFindReverse(text, what, number, flag));
    // One cursor for a series of searches for two texts, each from a little after the last match
    // (which may be inside a character), then once more from an earlier start.
    platform::TextCursor cursor(text);
    int from = number;
    for (int search = 0; search < 8; ++search) {
        const Text& wanted = search % 2 ? other : what;
        const int found = cursor.Find(wanted, from, flag);
        FUZZ_CHECK(found == fuzz::ModelFind(text, wanted, from, flag));
        if (found == -1)
            break;
        from = found + step;
    }
    FUZZ_CHECK(cursor.Find(what, number - step, flag) == fuzz::ModelFind(text, what, number - step, flag));

    FUZZ_CHECK(platform::ReplaceText(text, what, other, flag) == fuzz::ModelReplace(text, what, other, flag));
    FUZZ_CHECK(platform::SplitText(text, what) == fuzz::ModelSplit(text, what));
    FUZZ_CHECK(IsPartOf(platform::TrimSpaces(text), text));
    FUZZ_CHECK(platform::RemoveAllSpaces(text).size() <= text.size());
    FUZZ_CHECK(platform::ToLower(text).size() == text.size());
    FUZZ_CHECK(IsPartOf(platform::LeftText(text, number), text));
    FUZZ_CHECK(IsPartOf(platform::RightText(text, number), text));
    FUZZ_CHECK(IsPartOf(platform::MidText(text, number, static_cast<int>(what.size())), text));
    platform::ToInt(text);

    const Text between = fuzz::ModelBetween(text, WithQuotes(what), WithQuotes(other), number, flag);
    FUZZ_CHECK(web::TextBetween(text, what, other, number, !flag) == between);
    FUZZ_CHECK(web::TextBetweenCaseSensitive(text, what, other, number, flag) == between);
    const web::CollectOptions options{
        .caseSensitive = flag, .maxLength = number, .prefix = other.substr(0, step), .startPosition = number};
    std::vector<Text> items;
    int count = web::CollectAllBetween(text, what, other, items, options);
    FUZZ_CHECK(items == ModelCollect(text, what, other, options));
    FUZZ_CHECK(count == static_cast<int>(items.size()));
    FUZZ_CHECK(web::JsonValue(text, what) ==
               fuzz::ModelBetween(text, WithQuotes("\"" + what + "\":\""), "\"", 0, true));

    web::Utf8ToGbk(text);
    web::Utf8TextToGbk(text);
    web::WideToGbkText(text);
    web::WideToText(text, flag ? 65001 : 0);
    web::TextToWide(text, flag ? 65001 : 936);
    return 0;
}
