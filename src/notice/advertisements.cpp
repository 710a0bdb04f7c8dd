/*
 * Fills the eight text-advertisement labels and the four picture advertisements from the notice
 * document, and opens their links in the browser when clicked. LoadAdvertisements stores every
 * caption and link in shared program state before it fetches any picture, so the links are set
 * while the slower picture fetches run one after another. RegisterAdvertisementRoutines binds each
 * handler by number. Each handler turns its number into a control name, or into an index of the
 * link tables.
 */
#include "notice/advertisements.h"

#include "notice/notice_document.h"
#include "platform/net/http_fetch.h"
#include "platform/ui/controls.h"
#include "platform/ui/desktop.h"
#include "state/program_state.h"

namespace notice {

using platform::Text;

namespace {

constexpr int TextAdCount = 8;
constexpr int PictureAdCount = 4;
// 0x00BBGGRR: blue while the mouse is over a label, red otherwise.
constexpr int HoverColour = 0xFF0000;
constexpr int RestColour = 0x0000FF;

// Control names are the prefix plus the decimal number; for example, 3 gives 广告位3.
Text AdLabel(int number) {
    return "广告位" + platform::ToText(static_cast<long long>(number));
}
Text PictureAd(int number) {
    return "图片广告" + platform::ToText(static_cast<long long>(number));
}

// The number must be 1 to 4, because links[number - 1] is used unchecked.
state::SharedText& PictureAdLink(int number) {
    static state::SharedText* const links[PictureAdCount] = {&state::PictureAd1Link, &state::PictureAd2Link,
                                                             &state::PictureAd3Link, &state::PictureAd4Link};
    return *links[number - 1];
}

} // namespace

void LoadAdvertisements(const Text& noticeDocument) {
    const NoticeAdvertisements ads = ReadNoticeAdvertisements(noticeDocument);
    // Label n takes caption n - 1 and link n - 1 of the document's arrays, so numbering from 1 and
    // indexing from 0 line up.
    for (int n = 1; n <= TextAdCount; ++n) {
        platform::WriteProperty(state::MainWindow, AdLabel(n), platform::PropValue, ads.captions[n - 1]);
        state::TextAdLinks[n - 1] = ads.links[n - 1];
    }
    for (int n = 1; n <= PictureAdCount; ++n)
        PictureAdLink(n) = ads.pictureLinks[n - 1];
    // A picture that cannot be fetched still replaces the placeholder, with nothing.
    for (int n = 1; n <= PictureAdCount; ++n)
        platform::WriteProperty(state::MainWindow, PictureAd(n), platform::PropPicture,
                                platform::HttpReadFile(ads.pictureAddresses[n - 1]));
}

// The number must be 1 to 8; AdLabel builds the name from it as given.
void OnAdLabelMouseEnter(int number) {
    platform::WriteProperty(state::MainWindow, AdLabel(number), platform::PropTextColour, HoverColour);
}

void OnAdLabelMouseLeave(int number) {
    platform::WriteProperty(state::MainWindow, AdLabel(number), platform::PropTextColour, RestColour);
}

void OnAdLabelClicked(int number) {
    platform::WriteProperty(state::MainWindow, AdLabel(number), platform::PropTextColour, RestColour);
    // TextAdLinks is indexed unchecked, so the number must be 1 to 8.
    platform::OpenUrl(state::TextAdLinks[number - 1].Get());
}

void OnPictureAdClicked(int number) {
    platform::OpenUrl(PictureAdLink(number).Get());
}

// Names are built as prefix, number and event; for example, OnAdLabel5Clicked or
// OnPictureAd2Clicked. Each lambda captures n by value, so it keeps its own number after the loop
// moves on.
void RegisterAdvertisementRoutines() {
    for (int n = 1; n <= TextAdCount; ++n) {
        const Text prefix = "OnAdLabel" + platform::ToText(static_cast<long long>(n));
        platform::RegisterRoutine(prefix + "MouseEnter",
                                  [n](const platform::EventArgs&) { OnAdLabelMouseEnter(n); });
        platform::RegisterRoutine(prefix + "MouseLeave",
                                  [n](const platform::EventArgs&) { OnAdLabelMouseLeave(n); });
        platform::RegisterRoutine(prefix + "Clicked",
                                  [n](const platform::EventArgs&) { OnAdLabelClicked(n); });
    }
    for (int n = 1; n <= PictureAdCount; ++n)
        platform::RegisterRoutine("OnPictureAd" + platform::ToText(static_cast<long long>(n)) + "Clicked",
                                  [n](const platform::EventArgs&) { OnPictureAdClicked(n); });
}

} // namespace notice
