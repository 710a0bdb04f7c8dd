// The reader of Wine's registry files, which the game's installer and anything else under the
// prefix may write. A string the file format escapes must read back as the text it was made from,
// and an unescaping ends exactly past the first quote that no backslash escapes.

#include "platform/storage/reg_file.h"
#include "support/fuzz_support.h"

#include <cstdio>
#include <fstream>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

// The text written as the file format writes a string: the quote and the backslash escaped, line
// ends and other controls as letter or octal escapes, and what is beyond ASCII as \x with four hex
// digits, each escape in the longest form the reader takes, so that no character after it extends it.
QString Escaped(const QString& text) {
    static const std::pair<char16_t, const char*> letters[] = {{'\a', "\\a"}, {'\b', "\\b"}, {'\x1B', "\\e"},
                                                               {'\f', "\\f"}, {'\n', "\\n"}, {'\r', "\\r"},
                                                               {'\t', "\\t"}, {'\v', "\\v"}};
    QString escaped;
    for (QChar c : text) {
        const char16_t unit = c.unicode();
        const char* letter = nullptr;
        for (auto [control, escape] : letters)
            letter = unit == control ? escape : letter;
        char buffer[8];
        if (unit == '\\' || unit == '"') {
            escaped += QChar('\\');
            escaped += c;
        } else if (letter) {
            escaped += QLatin1String(letter);
        } else if (unit < 0x20) {
            std::snprintf(buffer, sizeof buffer, "\\%03o", static_cast<unsigned>(unit));
            escaped += QLatin1String(buffer);
        } else if (unit > 0x7E) {
            std::snprintf(buffer, sizeof buffer, "\\x%04x", static_cast<unsigned>(unit));
            escaped += QLatin1String(buffer);
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Where the string that `text` begins ends: one past its first quote that no backslash escapes, or
// one past the text's end.
int StringEnd(const QString& text) {
    int i = 0;
    while (i < text.size() && text[i] != '"')
        i += text[i] == '\\' && i + 1 < text.size() ? 2 : 1;
    return i + 1;
}

platform::Bytes Utf16WithZero(const QString& text) {
    platform::Bytes data;
    for (QChar c : text) {
        data.push_back(static_cast<char>(c.unicode() & 0xFF));
        data.push_back(static_cast<char>(c.unicode() >> 8));
    }
    return data.append(2, '\0');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    QStringList path;
    for (int level = input.ConsumeIntegralInRange(0, 4); level > 0; --level)
        path << QString::fromStdString(input.ConsumeRandomLengthString(12));
    const std::string content = input.ConsumeRemainingBytesAsString();

    const std::filesystem::path file = fuzz::ScratchFolder() / "system.reg";
    std::ofstream(file, std::ios::binary) << content;
    platform::registry::ReadRegistryKey(file, {path, {"Software", "Wow6432Node", "Tencent", "LOL"}});

    const QString text = QString::fromStdString(content);
    int end = -1;
    platform::registry::UnescapeRegistryString(text, end);
    FUZZ_CHECK(end == StringEnd(text));

    const QString escaped = Escaped(text);
    FUZZ_CHECK(platform::registry::UnescapeRegistryString(escaped + "\"" + text, end) == text);
    FUZZ_CHECK(end == escaped.size() + 1);

    // The same string as a value in a file, read through the whole reader.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << "WINE REGISTRY Version 2\n[Software\\\\Tencent\\\\LOL] 1700000000\n\"InstallPath\"=\""
        << escaped.toStdString() << "\"\n";
    platform::registry::RegistryKey key =
        platform::registry::ReadRegistryKey(file, {{"Software", "Tencent", "LOL"}});
    FUZZ_CHECK(key.exists && key.values["installpath"].type == 1);
    FUZZ_CHECK(key.values["installpath"].data == Utf16WithZero(text));
    return 0;
}
