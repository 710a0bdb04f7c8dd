/*
 * Resolves a share link through a chain of four requests that must run in this order, because each
 * step reads what the one before returned. The chain runs from the redirect, which names the share
 * page's server, through the access-code check and the share page, which yields nid, name and
 * token, to the download-file answer. One cookie list is carried through the last three requests.
 */
#include "web/share_link.h"

#include "platform/storage/settings.h"
#include "web/charset_chains.h"
#include "web/text_extract.h"
#include "web/web_request.h"

#include <vector>

namespace web {
namespace {

const Text Separator = "  访问密码 ";
// The JSON escape form of 操作成功, as the access-code check writes it.
const Text SuccessMarker = "\\u64cd\\u4f5c\\u6210\\u529f";

Text FormatErrorText(const Text& cloudDiskHost) {
    return "网盘地址错误格式" + ("http://" + cloudDiskHost + "/Xq7Tn2") + Separator + "4827";
}

} // namespace

Text ResolveShareLink(const Text& link, Text& fileName) {
    const Text cloudDiskHost = platform::Setting("CloudDiskHost");
    const Text sitePrefix = "http://" + cloudDiskHost + "/";

    std::vector<Text> pieces = platform::SplitText(link, Separator);
    if (pieces.size() < 2)
        return FormatErrorText(cloudDiskHost);
    const Text& shareUrl = pieces[0];
    const Text& accessCode = pieces[1];

    // Where the share page lives: the share URL answers with a redirect to it.
    Text sharePageAddress;
    WebRequest(shareUrl, {.location = &sharePageAddress, .noAutoRedirect = 1});
    Text server =
        "http://" + TextBetween(sharePageAddress, "http://", "." + cloudDiskHost) + "." + cloudDiskHost;

    Text shortUrl = platform::ReplaceText(shareUrl, sitePrefix, "", true);
    Text cookieList;
    // The check's returned cookies start cookieList; the two later requests send it, and
    // WebRequest writes the merged list back into it.
    Text checkAnswer = WebRequestRaw(server + "/share/verifyPassword",
                                     {.method = 1,
                                      .postText = "shorturl=" + shortUrl + "&linkpassword=" + accessCode,
                                      .returnedCookies = &cookieList});
    // The check's answer is read raw, not converted, so success is searched for in its escaped
    // form, case ignored.
    if (platform::FindText(checkAnswer, SuccessMarker, 1, true) == -1)
        return "网盘访问密码错误";

    Text returnedCookies;
    // The page is converted from UTF-8 to GBK before the name is cut out, so the file name comes
    // back in the program's encoding.
    Text sharePage = Utf8TextToGbk(platform::BytesToText(
        WebRequest(sharePageAddress, {.cookies = &cookieList, .returnedCookies = &returnedCookies})));
    Text nid = TextBetween(sharePage, "nid : '", "'");
    Text name = TextBetween(sharePage, "name : '", "'");
    Text token = TextBetween(sharePage, "download_permit_token: '", "'");
    Text shareCode = TextBetween(link, sitePrefix, " ");

    Text answer = platform::BytesToText(
        WebRequest(server + "/share/downloadfile/",
                   {.method = 1,
                    .postText = "shorturl=" + shareCode + "&nid=" + nid + "&download_permit_token=" + token,
                    .cookies = &cookieList,
                    .returnedCookies = &returnedCookies}));
    fileName = name;
    // The answer writes the URL's slashes as "\/".
    return platform::ReplaceText(JsonValue(answer, "downloadurl"), "\\", "");
}

} // namespace web
