// The notice reader: the document comes from the maker's public note over plain HTTP, so anyone on
// the path can write it.

#include "notice/notice_document.h"
#include "support/fuzz_support.h"

#include <vector>

using platform::Text;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Text document(reinterpret_cast<const char*>(data), size);
    notice::NoticeHead head = notice::ReadNoticeHead(document);
    notice::DatabaseShareLink(head.shareCode, head.accessCode);
    notice::NoticeAdvertisements ads = notice::ReadNoticeAdvertisements(document);

    // Every value is a piece of the document, unchanged.
    std::vector<Text> values = {head.officialSiteUrl, head.shareCode, head.accessCode, head.updatePrompt};
    values.insert(values.end(), ads.captions.begin(), ads.captions.end());
    values.insert(values.end(), ads.links.begin(), ads.links.end());
    values.insert(values.end(), ads.pictureLinks.begin(), ads.pictureLinks.end());
    values.insert(values.end(), ads.pictureAddresses.begin(), ads.pictureAddresses.end());
    for (const Text& value : values)
        FUZZ_CHECK(document.find(value) != Text::npos);
    return 0;
}
