#pragma once

#include <QImage>

namespace platform::kit {

// The picture behind a bitmap handle of an image group; a null image for a value that is no handle
// or whose group has been emptied since. Any thread.
QImage BitmapOf(int handle);

} // namespace platform::kit
