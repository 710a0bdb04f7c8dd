#pragma once

// Unpacks every entry of a ZIP archive into a folder, replacing files already there. Entry names
// without the UTF-8 flag are GBK. All or nothing: the entries are unpacked into a staging folder
// inside the target and moved into place only when every one is whole, so a failed archive leaves
// the folder as it was. It fails, before anything is written, when an entry's name would leave the
// folder (absolute, "..", a drive letter) or is a link, or when the entries declare more than
// MaxUnpackedSize or than the free space; an entry that inflates past its declared size fails it at
// once. Nothing is ever written outside the folder.
// 1 on success, 0 on failure, -1 when the archive is missing.

#include "platform/text/text.h"

#include <cstdint>

namespace platform {

// What an archive may unpack to in all: far above any interface pack.
inline constexpr std::uint64_t MaxUnpackedSize = 512ull << 20; // 512 MiB

int ZipExtract(const Text& archive, const Text& folder);

} // namespace platform
