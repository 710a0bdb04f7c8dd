#pragma once

// Unpacks every entry of a ZIP archive into a folder, replacing files already there. Entry names
// without the UTF-8 flag are GBK. An entry whose name would leave the folder (absolute, "..", a drive
// letter) fails the whole archive, and nothing of it is written outside the folder.
// 1 on success, 0 on failure, -1 when the archive is missing.

#include "platform/text/text.h"

namespace platform {

int ZipExtract(const Text& archive, const Text& folder);

} // namespace platform
