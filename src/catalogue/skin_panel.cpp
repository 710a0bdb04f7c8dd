/*
 * Slides the skin panel by rewriting its left property, driven by two timers whose value property
 * is their period: 1 runs a timer, 0 stops it. Each slide-in tick moves the panel 16 pixels left.
 * Each slide-out tick first stops a running slide-in, then moves it 16 right.
 */
#include "catalogue/skin_panel.h"

#include "catalogue/hero_list.h"
#include "catalogue/hero_page_controls.h"
#include "platform/ui/controls.h"
#include "state/program_state.h"

namespace catalogue {

namespace {

using state::MainWindow;

constexpr int Running = 1;
constexpr int Stopped = 0;
// The slide-out moves the panel only while it is beyond the first bound and until it reaches the second.
constexpr int OutStartBound = 160;
constexpr int OutBound = 1030;

int Period(const Text& timer) {
    return platform::ReadPropertyInt(MainWindow, timer, platform::PropValue);
}

void SetPeriod(const Text& timer, int period) {
    platform::WriteProperty(MainWindow, timer, platform::PropValue, period);
}

} // namespace

int SkinPanelLeft() {
    return platform::ReadPropertyInt(MainWindow, SkinPanel, platform::PropLeft);
}

void SetSkinPanelLeft(int left) {
    platform::WriteProperty(MainWindow, SkinPanel, platform::PropLeft, left);
}

void StartSkinPanelSlideIn() {
    SetPeriod(SlideInTimer, Running);
}

void SlideSkinPanelIn() {
    SetSkinPanelLeft(SkinPanelLeft() - SkinPanelStep);
    if (SkinPanelLeft() <= SkinPanelInBound)
        SetPeriod(SlideInTimer, Stopped);
}

void SlideSkinPanelOut() {
    if (Period(SlideInTimer) == Running) {
        SetPeriod(SlideInTimer, Stopped);
    } else if (SkinPanelLeft() <= OutStartBound) {
        SetPeriod(SlideOutTimer, Stopped);
    } else if (SkinPanelLeft() < OutBound) {
        SetSkinPanelLeft(SkinPanelLeft() + SkinPanelStep);
    } else {
        SetPeriod(SlideOutTimer, Stopped);
        FocusHeroList();
    }
}

void OnSkinPanelHandleClicked() {
    SetPeriod(SlideOutTimer, Running);
}

} // namespace catalogue
