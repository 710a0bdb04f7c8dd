// The fuzz build compiles copies of the sources whose narrow literals fuzz/gbk_literals.cpp turned
// into GB18030 bytes. These literals hold the cases it must get right; a copy made wrongly fails to
// compile here.

#include <string_view>

namespace {

using namespace std::string_view_literals;

static_assert("中文"sv == "\xD6\xD0\xCE\xC4"sv);
// A second byte equal to the backslash must not escape the closing quote.
static_assert("乗"sv == "\x81\x5C"sv);
static_assert('\'' == 0x27 && "a'中'b"sv == "a'\xD6\xD0'b"sv);
static_assert(u8"中"sv == u8"\xE4\xB8\xAD"sv);
static_assert(u"中"sv == u"\x4E2D"sv);
static_assert(1'000 == 1000);
// A comment's quote (") or apostrophe (don't) starts no literal, and a literal's "//" no comment.
static_assert("//中"sv == "//\xD6\xD0"sv);
/* the same in a block: " ' */ static_assert("中"sv.size() == 2);

} // namespace
