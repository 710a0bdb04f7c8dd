#pragma once

// Narrow literals in this project are GBK; u8"..." literals are UTF-8. Tests that need UTF-8 bytes
// (what a server sends) write them as u8"..." and take them as a std::string with Utf8().

#include <string>
#include <string_view>

namespace test {

std::string Utf8(std::u8string_view text);

} // namespace test
