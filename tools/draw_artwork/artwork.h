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

} // namespace artwork
