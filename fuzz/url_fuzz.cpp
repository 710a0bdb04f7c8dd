// The URL routines, which take apart addresses and header lines that servers send, and the cookie
// merge, which reads their cookies.

#include "platform/text/text.h"
#include "support/fuzz_support.h"
#include "support/text_model.h"
#include "web/url_parts.h"

#include <fuzzer/FuzzedDataProvider.h>

using platform::Text;

namespace {

const Text Deleted = "=deleted";

Text NameOf(const Text& item) {
    const int equals = fuzz::ModelFind(item, "=", 1, false);
    return platform::TrimSpaces(equals == -1 ? item : item.substr(0, equals - 1));
}

// The merge as the cookie list's rules state it: the returned cookies first, as the server listed
// them, then each sent cookie whose name is not listed yet, so that no sent cookie's name appears
// twice; then every item that ends in "=deleted" is left out.
Text ModelMerge(const Text& cookies, const Text& returned) {
    std::vector<Text> merged = fuzz::ModelSplit(platform::RemoveAllSpaces(returned), ";");
    for (const Text& item : fuzz::ModelSplit(platform::RemoveAllSpaces(cookies), ";")) {
        bool listed = false;
        for (const Text& kept : merged)
            listed = listed || NameOf(kept) == NameOf(item);
        if (!listed)
            merged.push_back(item);
    }
    Text joined;
    bool first = true;
    for (const Text& item : merged) {
        if (item.ends_with(Deleted))
            continue;
        joined += (first ? "" : "; ") + item;
        first = false;
    }
    return joined;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    Text cookies = input.ConsumeRandomLengthString(64);
    Text returned = input.ConsumeRandomLengthString(64);
    const Text url = input.ConsumeRemainingBytesAsString();

    for (bool lastTwoLabels : {false, true})
        for (bool keepPort : {false, true}) {
            Text host = web::UrlHost(url, lastTwoLabels, keepPort);
            FUZZ_CHECK(platform::ToLower(host) == host);
        }
    web::UrlPort(url);
    Text path = web::UrlPath(url);
    FUZZ_CHECK(!path.empty() && path[0] == '/');
    web::ValueAfterColon(url);

    const Text expected = ModelMerge(cookies, returned);
    const Text merged = web::MergeCookies(cookies, returned);
    FUZZ_CHECK(merged == expected);
    FUZZ_CHECK(cookies == expected);
    // Spaces as the text operations see them: a byte after a lead byte is no space.
    FUZZ_CHECK(platform::RemoveAllSpaces(returned) == returned);
    return 0;
}
