#pragma once

// The skin panel 英雄皮肤底部框架 slides in from beyond the window's right edge over the hero list when
// a hero is picked, and back out when its handle is clicked: 16 pixels a tick of one of two timers.
// Its left and the two timers' periods are the whole state of the slide.

namespace catalogue {

// The panel's left: 1100 out at start, 1036 out after a slide-out, 172 open. Every position a timer
// ticks at is 12 more than a multiple of 16, so the slides stop on these exactly.
inline constexpr int SkinPanelOpenLeft = 172;
// The panel counts as in at this left or less: a slide-in stops there.
inline constexpr int SkinPanelInBound = 180;
inline constexpr int SkinPanelStep = 16;

int SkinPanelLeft();
void SetSkinPanelLeft(int left);
// Sets the slide-in timer going (period 1 ms).
void StartSkinPanelSlideIn();

// The tick of 英雄皮肤列表展开: one step in, and the timer stops once the panel is in.
void SlideSkinPanelIn();
// The tick of 英雄皮肤列表收起: first stops a running slide-in (so a slide-out wins), then steps out
// until the panel is out, where the timer stops and the hero list gets the focus.
void SlideSkinPanelOut();
void OnSkinPanelHandleClicked();

} // namespace catalogue
