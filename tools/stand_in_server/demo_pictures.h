#pragma once

// The advertisement and preview pictures of a demo run, drawn at run time so that no picture is
// copied from anywhere. Needs a QGuiApplication for the caption's font.

#include "demo_content.h"

#include <string>

namespace demo {

// JPEG bytes of the picture's size: a diagonal gradient of its colour with its caption in the middle.
std::string DrawPicture(const PictureRecipe& definition);

} // namespace demo
