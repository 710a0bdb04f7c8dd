// The notice reader: the document comes from the maker's public note over plain HTTP, so anyone on
// the path can write it. Each value must be exactly the text between its markers, as the model of
// the search finds them (support/text_model.h), with case respected.

#include "notice/notice_document.h"
#include "support/fuzz_support.h"
#include "support/text_model.h"

#include <vector>

using platform::Text;

namespace {

Text Between(const Text& document, const Text& start, const Text& end) {
    return fuzz::ModelBetween(document, start, end, 0, false);
}

Text Between(const Text& document, const notice::NoticeKey& key) {
    return Between(document, key.start, key.end);
}

void CheckValues(const Text& document, const auto& values, const auto& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i)
        FUZZ_CHECK(values[i] == Between(document, keys[i]));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Text document(reinterpret_cast<const char*>(data), size);
    const notice::NoticeHead head = notice::ReadNoticeHead(document);
    notice::DatabaseShareLink(head.shareCode, head.accessCode);
    const notice::NoticeAdvertisements ads = notice::ReadNoticeAdvertisements(document);

    FUZZ_CHECK(head.programVersion == platform::ToInt(Between(document, notice::ProgramVersionKey)));
    FUZZ_CHECK(head.officialSiteUrl == Between(document, notice::OfficialSiteKey));
    FUZZ_CHECK(head.dataVersion == platform::ToInt(Between(document, notice::DataVersionKey)));
    FUZZ_CHECK(head.shareCode == Between(document, notice::ShareCodeStart(), notice::ShareCodeEnd));
    FUZZ_CHECK(head.accessCode == Between(document, notice::AccessCodeKey));
    FUZZ_CHECK(head.heroCount == platform::ToInt(Between(document, notice::HeroCountKey)));
    FUZZ_CHECK(head.updatePrompt == Between(document, notice::UpdatePromptKey));
    CheckValues(document, ads.captions, notice::TextAdCaptionKeys);
    CheckValues(document, ads.links, notice::TextAdLinkKeys);
    CheckValues(document, ads.pictureLinks, notice::PictureAdLinkKeys);
    CheckValues(document, ads.pictureAddresses, notice::PictureAdAddressKeys);
    return 0;
}
