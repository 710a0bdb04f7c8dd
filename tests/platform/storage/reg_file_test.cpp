#include "platform/storage/reg_file.h"

#include <gtest/gtest.h>

namespace {

using platform::registry::UnescapeRegistryString;

struct EscapeCase {
    const char* text; // as it follows the opening quote in the file
    QString expected;
    int end;
};

TEST(RegistryStringTest, EveryEscapeOfTheFileFormatIsResolved) {
    const EscapeCase cases[] = {
        {"plain\" rest", "plain", 6},
        {"\\a\\b\\e\\f\\n\\r\\t\\v\"", QString("\a\b") + QChar(0x1B) + "\f\n\r\t\v", 17},
        {"\\\\ \\\"\"", "\\ \"", 6},
        {"\\q\"", "q", 3},
        // Hex takes up to four digits, octal up to three; what follows is text again.
        {"\\x41\\x7f51\\x12345\"", QString("A") + QChar(0x7F51) + QChar(0x1234) + "5", 18},
        {"\\101\\0\\1234\"", QString("A") + QChar(0) + "S4", 12},
        // A backslash at the very end is kept; without a closing quote the text runs to its end.
        {"open\\", "open\\", 6},
    };
    for (const EscapeCase& c : cases) {
        int end = 0;
        EXPECT_EQ(UnescapeRegistryString(QString(c.text), end), c.expected) << c.text;
        EXPECT_EQ(end, c.end) << c.text;
    }
}

} // namespace
