#pragma once

// How much of a response body the program reads into memory. Far above any page, script, notice or
// picture it fetches; a longer body counts as a failed request, so that an endless answer cannot take
// the memory.

#include <cstddef>

namespace platform {

inline constexpr std::size_t MaxResponseBody = 16u << 20; // 16 MiB

} // namespace platform
