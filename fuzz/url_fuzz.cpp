// The URL routines, which take apart addresses and header lines that servers send, and the cookie
// merge, which reads their cookies.

#include "platform/text/text.h"
#include "support/fuzz_support.h"
#include "web/url_parts.h"

#include <fuzzer/FuzzedDataProvider.h>

using platform::Text;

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

    FUZZ_CHECK(web::MergeCookies(cookies, returned) == cookies);
    // Spaces as the text operations see them: a byte after a lead byte is no space.
    FUZZ_CHECK(platform::RemoveAllSpaces(returned) == returned);
    return 0;
}
