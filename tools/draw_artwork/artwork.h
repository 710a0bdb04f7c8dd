#pragma once

// The program's pictures, each drawn from nothing with QPainter.

#include <QImage>

namespace artwork {

QImage Background(); // 1024 x 793, the main window's background
QImage Logo();       // 163 x 108
QImage MenuButton(); // 24 x 24 picture buttons
QImage MinimiseButton();
QImage ExitButton();
QImage StartGameButton();  // 208 x 50
QImage ClearSkinsButton(); // 120 x 34
QImage SearchButton();     // 26 x 26
QImage PanelHandle();      // 36 x 63, slides the skin panel out
QImage WardHandle();       // 40 x 88
QImage AppliedMark();      // 48 x 24
QImage AdPlaceholder(int width, int height);

// The demo game folder's hero pictures, one look per hero told apart by its hue (0 to 359) and by an
// emblem chosen by `emblem`: a square icon, a skin thumbnail and a skin's large picture.
QImage HeroIcon(int hue, int emblem);                                  // 120 x 120
QImage SkinThumbnail(int hue, int emblem, int skin);                   // 140 x 240
QImage SkinSplash(const QString& name, int hue, int emblem, int skin); // 776 x 479

} // namespace artwork
