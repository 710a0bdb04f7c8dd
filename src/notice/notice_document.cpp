/*
 * Pulls the notice's values out of the fetched note text by pairs of start and end markers, and
 * builds the addresses of the note and of the database share. ReadNoticeHead and
 * ReadNoticeAdvertisements call NoticeValue once per marker pair, so a missing marker gives an
 * empty text rather than an error. The numeric fields get whatever ToInt makes of that text. The
 * hosts and the note id are read from the settings on each call, so a changed setting takes effect
 * without a restart.
 */
#include "notice/notice_document.h"

#include "platform/storage/settings.h"
#include "web/text_extract.h"
#include "web/web_request.h"

namespace notice {

using platform::Text;

// The note's rich text arrives with string escapes: a quote stands as \" and the slash of a closing
// tag as \/, so the markers below hold those backslashes.
const NoticeKey ProgramVersionKey{"版本号=", "||"};
// The site's address is the href text up to the backslash that escapes its closing quote.
const NoticeKey OfficialSiteKey{"官方网站=<a href=\\\"", "\\"};
const NoticeKey DataVersionKey{"广告数据是否更新=", "||"};
const NoticeKey AccessCodeKey{"访问密码", "||"};
const NoticeKey HeroCountKey{"英雄数量=", "||"};
const NoticeKey UpdatePromptKey{"更新提示=", "||"};
// The escaped closing span tag ends the share code that ShareCodeStart opens.
const char* const ShareCodeEnd = "<\\/span>";

// The maker ends the links with runs of different lengths; a shorter run inside a link does not end it.
const std::array<NoticeKey, 8> TextAdCaptionKeys{{
    {"文字广告位1=", "||"},
    {"文字广告位2=", "||"},
    {"文字广告位3=", "||"},
    {"文字广告位4=", "||"},
    {"文字广告位5=", "||"},
    {"文字广告位6=", "||"},
    {"文字广告位7=", "||"},
    {"文字广告位8=", "||"},
}};
// Link 2 ends at eight bars and links 3 to 8 at four, so a run of two bars inside those links
// stays part of the value.
const std::array<NoticeKey, 8> TextAdLinkKeys{{
    {"文字广告位链接1=", "||"},
    {"文字广告位链接2=", "||||||||"},
    {"文字广告位链接3=", "||||"},
    {"文字广告位链接4=", "||||"},
    {"文字广告位链接5=", "||||"},
    {"文字广告位链接6=", "||||"},
    {"文字广告位链接7=", "||||"},
    {"文字广告位链接8=", "||||"},
}};
const std::array<NoticeKey, 4> PictureAdLinkKeys{{
    {"图片广告位1=", "||"},
    {"图片广告位2=", "||"},
    {"图片广告位3=", "||"},
    {"图片广告位4=", "||"},
}};
const std::array<NoticeKey, 4> PictureAdAddressKeys{{
    {"广告位图片1=", "||"},
    {"广告位图片2=", "||"},
    {"广告位图片3=", "||"},
    {"广告位图片4=", "||"},
}};

Text NoticeDocumentUrl() {
    return "http://" + platform::Setting("NoticeHost") + "/yws/public/note/" + platform::Setting("NoticeId");
}

Text FetchNoticeDocument() {
    return web::WebRequestText(NoticeDocumentUrl());
}

Text NoticeValue(const Text& document, const Text& start, const Text& end) {
    // The match is case-sensitive, so each marker must match the note's letters exactly.
    return web::TextBetweenCaseSensitive(document, start, end);
}

Text ShareCodeStart() {
    return "https://" + platform::Setting("CloudDiskHost") + "/";
}

NoticeHead ReadNoticeHead(const Text& document) {
    NoticeHead head;
    // Each ToInt field takes the raw text between its markers, with no trimming.
    head.programVersion =
        platform::ToInt(NoticeValue(document, ProgramVersionKey.start, ProgramVersionKey.end));
    head.officialSiteUrl = NoticeValue(document, OfficialSiteKey.start, OfficialSiteKey.end);
    head.dataVersion = platform::ToInt(NoticeValue(document, DataVersionKey.start, DataVersionKey.end));
    // The share code is whatever follows the https share-site prefix, up to the closing span.
    head.shareCode = NoticeValue(document, ShareCodeStart(), ShareCodeEnd);
    head.accessCode = NoticeValue(document, AccessCodeKey.start, AccessCodeKey.end);
    head.heroCount = platform::ToInt(NoticeValue(document, HeroCountKey.start, HeroCountKey.end));
    head.updatePrompt = NoticeValue(document, UpdatePromptKey.start, UpdatePromptKey.end);
    return head;
}

NoticeAdvertisements ReadNoticeAdvertisements(const Text& document) {
    NoticeAdvertisements ads;
    // The loops follow the sizes of NoticeAdvertisements' arrays, which match the key tables: 8
    // text slots and 4 picture slots.
    for (std::size_t i = 0; i < ads.captions.size(); ++i) {
        ads.captions[i] = NoticeValue(document, TextAdCaptionKeys[i].start, TextAdCaptionKeys[i].end);
        ads.links[i] = NoticeValue(document, TextAdLinkKeys[i].start, TextAdLinkKeys[i].end);
    }
    for (std::size_t i = 0; i < ads.pictureLinks.size(); ++i) {
        ads.pictureLinks[i] = NoticeValue(document, PictureAdLinkKeys[i].start, PictureAdLinkKeys[i].end);
        ads.pictureAddresses[i] =
            NoticeValue(document, PictureAdAddressKeys[i].start, PictureAdAddressKeys[i].end);
    }
    return ads;
}

// The document shows the share over https, but the resolver expects the plain share-site prefix.
Text DatabaseShareLink(const Text& shareCode, const Text& accessCode) {
    return "http://" + platform::Setting("CloudDiskHost") + "/" + shareCode + "  访问密码 " + accessCode;
}

} // namespace notice
