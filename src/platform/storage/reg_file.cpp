#include "platform/storage/reg_file.h"

#include <fstream>
#include <optional>
#include <utility>

namespace platform::registry {
namespace {

constexpr int TypeText = 1;
constexpr int TypeDword = 4;
constexpr int TypeBinary = 3;

int HexDigit(QChar c) {
    if (c >= '0' && c <= '9')
        return c.unicode() - '0';
    if (c >= 'a' && c <= 'f')
        return c.unicode() - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c.unicode() - 'A' + 10;
    return -1;
}

// The character a letter escape such as \n stands for; none for other escapes.
std::optional<QChar> ControlEscape(QChar letter) {
    static const std::pair<char, char> escapes[] = {{'a', '\a'}, {'b', '\b'}, {'e', '\x1B'}, {'f', '\f'},
                                                    {'n', '\n'}, {'r', '\r'}, {'t', '\t'},   {'v', '\v'}};
    for (auto [name, control] : escapes)
        if (letter == QLatin1Char(name))
            return QChar(control);
    return std::nullopt;
}

Bytes Utf16Data(const QString& text) {
    Bytes data;
    for (QChar c : text) {
        data.push_back(static_cast<char>(c.unicode() & 0xFF));
        data.push_back(static_cast<char>(c.unicode() >> 8));
    }
    data.append(2, '\0');
    return data;
}

QStringList KeyNames(const QString& path) {
    QStringList names;
    for (const QString& name : path.split('\\', Qt::SkipEmptyParts))
        names << name.toCaseFolded();
    return names;
}

// "[Software\\Wine] 1700000000": the key's names, or none for a line that is no key.
bool ParseKeyLine(const QString& line, QStringList& names) {
    int close = line.lastIndexOf(']');
    if (!line.startsWith('[') || close < 0)
        return false;
    QString path;
    QString inner = line.mid(1, close - 1) + '"';
    int end = 0;
    path = UnescapeRegistryString(inner, end);
    names = KeyNames(path);
    return true;
}

// hex bytes "01,ff,..." (already joined across continued lines).
Bytes ParseHex(const QString& text) {
    Bytes data;
    for (const QString& part : text.split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        int byte = part.trimmed().toInt(&ok, 16);
        if (ok)
            data.push_back(static_cast<char>(byte));
    }
    return data;
}

bool ParseData(const QString& text, RegistryValue& value) {
    if (text.startsWith('"')) {
        int end = 0;
        value = {TypeText, Utf16Data(UnescapeRegistryString(text.mid(1), end))};
        return true;
    }
    if (text.startsWith("str(")) {
        int close = text.indexOf("):\"");
        if (close < 0)
            return false;
        int end = 0;
        value = {text.mid(4, close - 4).toInt(nullptr, 16),
                 Utf16Data(UnescapeRegistryString(text.mid(close + 3), end))};
        return true;
    }
    if (text.startsWith("dword:")) {
        unsigned number = text.mid(6).trimmed().toUInt(nullptr, 16);
        Bytes data;
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<char>((number >> (8 * i)) & 0xFF));
        value = {TypeDword, data};
        return true;
    }
    if (text.startsWith("hex:")) {
        value = {TypeBinary, ParseHex(text.mid(4))};
        return true;
    }
    if (text.startsWith("hex(")) {
        int close = text.indexOf("):");
        if (close < 0)
            return false;
        value = {text.mid(4, close - 4).toInt(nullptr, 16), ParseHex(text.mid(close + 2))};
        return true;
    }
    return false;
}

// "name"=data or @=data.
void ParseValueLine(const QString& line, std::map<QString, RegistryValue>& values) {
    QString name;
    int rest = 0;
    if (line.startsWith('@')) {
        rest = 1;
    } else {
        int end = 0;
        name = UnescapeRegistryString(line.mid(1), end);
        rest = end + 1;
    }
    if (rest >= line.size() || line[rest] != '=')
        return;
    RegistryValue value;
    if (ParseData(line.mid(rest + 1), value))
        values[name.toCaseFolded()] = std::move(value);
}

} // namespace

QString UnescapeRegistryString(const QString& text, int& end) {
    QString result;
    int i = 0;
    for (; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            result += text[i];
            continue;
        }
        QChar c = text[++i];
        if (std::optional<QChar> control = ControlEscape(c)) {
            result += *control;
        } else if (c == 'x') {
            // Up to four hex digits: one UTF-16 code unit.
            unsigned unit = 0;
            int digits = 0;
            while (digits < 4 && i + 1 < text.size() && HexDigit(text[i + 1]) >= 0) {
                unit = unit * 16 + static_cast<unsigned>(HexDigit(text[++i]));
                ++digits;
            }
            result += QChar(static_cast<char16_t>(unit));
        } else if (c >= '0' && c <= '7') {
            unsigned unit = static_cast<unsigned>(c.unicode() - '0');
            for (int digits = 1;
                 digits < 3 && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7'; ++digits)
                unit = unit * 8 + static_cast<unsigned>(text[++i].unicode() - '0');
            result += QChar(static_cast<char16_t>(unit));
        } else {
            result += c; // \\ and \" among them
        }
    }
    end = i + 1;
    return result;
}

RegistryKey ReadRegistryKey(const std::filesystem::path& file, const QStringList& path) {
    RegistryKey key;
    std::ifstream in(file, std::ios::binary);
    QStringList wanted;
    for (const QString& name : path)
        wanted << name.toCaseFolded();
    bool inKey = false;
    std::string raw;
    QString pending; // a value whose hex data continues on the next lines
    while (std::getline(in, raw)) {
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        // Wine escapes what is not ASCII, but a hand-edited file may hold UTF-8.
        QString line = QString::fromUtf8(raw);
        if (!pending.isEmpty()) {
            pending += line.trimmed();
        } else if (line.startsWith('[')) {
            QStringList names;
            if (!ParseKeyLine(line, names))
                continue;
            if (inKey)
                break; // the key's section has ended
            inKey = names == wanted;
            if (inKey || (names.size() > wanted.size() && names.mid(0, wanted.size()) == wanted))
                key.exists = true;
            continue;
        } else if (inKey && (line.startsWith('"') || line.startsWith('@'))) {
            pending = line;
        } else {
            continue;
        }
        if (pending.endsWith('\\')) {
            pending.chop(1);
            continue;
        }
        ParseValueLine(pending, key.values);
        pending.clear();
    }
    return key;
}

} // namespace platform::registry
