#pragma once

// The notice that the program's maker publishes as a public note and edits to steer every running
// copy: versions, the website, the database's share link, the hero count, the update prompt and the
// advertisements. The note reaches us as escaped rich text, and each value is the text between a
// fixed start marker and a fixed end marker that match that escaped form byte for byte.

#include "platform/text/text.h"

#include <array>

namespace notice {

struct NoticeKey {
    const char* start;
    const char* end;
};

// The values read before the version check, in the order they are read.
struct NoticeHead {
    int programVersion = 0;
    platform::Text officialSiteUrl;
    int dataVersion = 0;
    platform::Text shareCode;
    platform::Text accessCode;
    int heroCount = 0;
    platform::Text updatePrompt;
};

// The values of the advertisement step.
struct NoticeAdvertisements {
    std::array<platform::Text, 8> captions;
    std::array<platform::Text, 8> links;
    std::array<platform::Text, 4> pictureLinks;
    std::array<platform::Text, 4> pictureAddresses;
};

extern const NoticeKey ProgramVersionKey;
extern const NoticeKey OfficialSiteKey;
extern const NoticeKey DataVersionKey;
extern const NoticeKey AccessCodeKey;
extern const NoticeKey HeroCountKey;
extern const NoticeKey UpdatePromptKey;
// The share code's end marker; its start marker carries the cloud disk's host (ShareCodeStart).
extern const char* const ShareCodeEnd;
extern const std::array<NoticeKey, 8> TextAdCaptionKeys;
extern const std::array<NoticeKey, 8> TextAdLinkKeys;
extern const std::array<NoticeKey, 4> PictureAdLinkKeys;
extern const std::array<NoticeKey, 4> PictureAdAddressKeys;

// "http://" + NoticeHost + "/yws/public/note/" + NoticeId.
platform::Text NoticeDocumentUrl();
// The document as a GBK text; empty when it cannot be fetched.
platform::Text FetchNoticeDocument();

// The text between the first start marker of the document and the next end marker, unchanged;
// empty when either is missing.
platform::Text NoticeValue(const platform::Text& document, const platform::Text& start,
                           const platform::Text& end);
// The share address over the secure scheme: "https://" + CloudDiskHost + "/".
platform::Text ShareCodeStart();

NoticeHead ReadNoticeHead(const platform::Text& document);
NoticeAdvertisements ReadNoticeAdvertisements(const platform::Text& document);

// "http://" + CloudDiskHost + "/" + share code + "  访问密码 " + access code.
platform::Text DatabaseShareLink(const platform::Text& shareCode, const platform::Text& accessCode);

} // namespace notice
