#include "platform/storage/ini.h"

#include "platform/storage/files.h"
#include "platform/text/charset.h"

#include <vector>

namespace platform {
namespace {

struct IniLine {
    Text text;
    Text section; // the section the line belongs to
    Text key;     // empty for section headers, comments and blank lines
};

Text TrimLine(const Text& line) {
    Text trimmed = TrimSpaces(line);
    while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == '\t'))
        trimmed = TrimSpaces(trimmed.substr(0, trimmed.size() - 1));
    return trimmed;
}

// The file's lines, cut at every LF byte. A byte of 0x80 or above takes the byte after it as its
// trail, but never a line end: the lines are cut by bytes before any of them is read by characters,
// so a broken character spoils only its own line. An empty piece after the last LF is no line.
std::vector<Text> Lines(const Text& text) {
    std::vector<Text> lines;
    for (std::size_t from = 0; from < text.size();) {
        std::size_t end = text.find('\n', from);
        if (end == Text::npos)
            end = text.size();
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

// Notepad saves UTF-8 with this mark in front; a file without it is GBK, the program's own texts.
const std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

struct IniFile {
    std::vector<IniLine> lines;
    bool utf8 = false; // the file began with the byte-order mark; written back the same way
};

IniFile ReadIni(const Text& file) {
    const Bytes content = ReadWholeFile(file);
    IniFile ini;
    ini.utf8 = content.starts_with(Utf8ByteOrderMark);
    const Text text =
        ini.utf8 ? Utf8ToGbkText(std::string_view(content).substr(Utf8ByteOrderMark.size())) : content;
    Text section;
    for (const Text& raw : Lines(text)) {
        Text line = TrimLine(raw);
        IniLine parsed{line, section, Text()};
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = TrimSpaces(line.substr(1, line.size() - 2));
            parsed.section = section;
        } else if (int equals = FindText(line, "="); equals > 1 && line.front() != ';') {
            parsed.key = TrimSpaces(LeftText(line, equals - 1));
        }
        ini.lines.push_back(parsed);
    }
    return ini;
}

bool SameName(const Text& a, const Text& b) {
    return ToLower(a) == ToLower(b);
}

bool IsSectionHeader(const IniLine& line) {
    return line.key.empty() && !line.text.empty() && line.text.front() == '[';
}

bool WriteIni(const Text& file, const IniFile& ini) {
    Text content;
    for (const IniLine& line : ini.lines)
        content += line.text + "\r\n";
    return WriteWholeFile(file, ini.utf8 ? std::string(Utf8ByteOrderMark) + GbkToUtf8(content) : content);
}

// A value ends at a zero byte, as every text does.
Text ValueOf(const IniLine& line) {
    int equals = FindText(line.text, "=");
    return TrimSpaces(BytesToText(MidText(line.text, equals + 1, TextLength(line.text) - equals)));
}

} // namespace

Text ReadIniText(const Text& file, const Text& section, const Text& key) {
    for (const IniLine& line : ReadIni(file).lines) {
        if (!line.key.empty() && SameName(line.section, section) && SameName(line.key, key))
            return ValueOf(line);
    }
    return Text();
}

bool WriteIniText(const Text& file, const Text& section, const Text& key, const Text& value) {
    IniFile ini = ReadIni(file);
    std::vector<IniLine>& lines = ini.lines;
    IniLine entry{key + "=" + value, section, key};
    bool sectionFound = false;
    std::size_t insertAt = lines.size(); // after the section's last line with content
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!SameName(lines[i].section, section))
            continue;
        if (IsSectionHeader(lines[i])) {
            if (!sectionFound)
                insertAt = i + 1;
            sectionFound = true;
        } else if (sectionFound && !lines[i].key.empty() && SameName(lines[i].key, key)) {
            lines[i] = entry;
            return WriteIni(file, ini);
        } else if (sectionFound && !lines[i].text.empty()) {
            insertAt = i + 1;
        }
    }
    if (sectionFound) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
    } else {
        lines.push_back(IniLine{"[" + section + "]", section, Text()});
        lines.push_back(entry);
    }
    return WriteIni(file, ini);
}

} // namespace platform
