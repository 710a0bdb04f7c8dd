#include "platform/storage/reg_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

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

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Characters a key line spells as they are; others come escaped.
bool IsPlainKeyCharacter(unsigned char c) {
    return c >= 0x20 && c < 0x7F && c != '\\' && c != '"' && c != '[' && c != ']';
}

// A key's names joined by the file's escaped separator, in lower case: the key line's bytes that
// name it. Empty when a name holds a character the file would escape.
std::string SpelledKey(const QStringList& names) {
    std::string spelled;
    for (const QString& name : names) {
        if (!spelled.empty())
            spelled += "\\\\";
        for (QChar c : name) {
            if (c.unicode() > 0x7F || !IsPlainKeyCharacter(static_cast<unsigned char>(c.unicode())))
                return {};
            spelled += AsciiLower(static_cast<char>(c.unicode()));
        }
    }
    return spelled;
}

// Whether a key line spells a path (what follows "[Software\\Wine" in "[Software\\Wine\\Fonts] ...")
// in plain ASCII, its names separated by escaped backslashes. A path with escapes, bytes beyond
// ASCII or an empty name, which decoding drops, takes decoding.
bool IsPlainKeyPath(std::string_view raw) {
    bool nameEmpty = true;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const auto c = static_cast<unsigned char>(raw[i]);
        if (c == '\\') {
            if (nameEmpty || i + 1 == raw.size() || raw[i + 1] != '\\')
                return false;
            ++i;
            nameEmpty = true;
        } else if (IsPlainKeyCharacter(c)) {
            nameEmpty = false;
        } else {
            return false;
        }
    }
    return !nameEmpty;
}

enum class Relation { Other, Same, Below };

// How a key line's path relates to a key spelled in plain ASCII, told from the bytes where they can
// tell it: up to where the two part they spell the same names, and a plain character where they
// part stands for itself. Anything else (an escape, a byte beyond ASCII) takes decoding: none.
std::optional<Relation> RelationByBytes(std::string_view raw, std::string_view spelled) {
    std::size_t i = 0;
    while (i < raw.size() && i < spelled.size() && AsciiLower(raw[i]) == spelled[i])
        ++i;
    if (i == spelled.size()) {
        const std::string_view rest = raw.substr(i);
        if (rest.empty())
            return Relation::Same;
        if (rest.starts_with("\\\\") && IsPlainKeyPath(rest.substr(2)))
            return Relation::Below;
        if (IsPlainKeyCharacter(static_cast<unsigned char>(rest[0])))
            return Relation::Other; // the last name goes on
        return std::nullopt;
    }
    // The line's path ends early, so its names are fewer; or a character that stands for itself
    // differs, unless it follows the first backslash of a separator, which makes it an escape.
    const bool midSeparator = i > 0 && spelled[i - 1] == '\\' && spelled[i] == '\\';
    if (i == raw.size() || (!midSeparator && IsPlainKeyCharacter(static_cast<unsigned char>(raw[i]))))
        return Relation::Other;
    return std::nullopt;
}

QStringList DecodedKeyNames(std::string_view raw) {
    QString inner = QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size())) + '"';
    int end = 0;
    return KeyNames(UnescapeRegistryString(inner, end));
}

// One of the keys asked for: its names as the file compares them, and what has been read of it.
struct WantedKey {
    QStringList names; // case-folded
    std::string spelled;
    RegistryKey key;
    bool read = false; // its section has ended
};

// How the key of a line relates to a wanted key, its path decoded only when the bytes cannot tell,
// and then once for all the wanted keys.
class KeyLine {
  public:
    explicit KeyLine(std::string_view raw) : m_raw(raw) {}

    Relation To(const WantedKey& wanted) {
        if (!wanted.spelled.empty())
            if (std::optional<Relation> told = RelationByBytes(m_raw, wanted.spelled))
                return *told;
        if (!m_decoded)
            m_decoded = DecodedKeyNames(m_raw);
        if (*m_decoded == wanted.names)
            return Relation::Same;
        const bool below =
            m_decoded->size() > wanted.names.size() && m_decoded->mid(0, wanted.names.size()) == wanted.names;
        return below ? Relation::Below : Relation::Other;
    }

  private:
    std::string_view m_raw;
    std::optional<QStringList> m_decoded;
};

// The lines of a file, read in blocks through one buffer that only a line longer than a block makes
// grow: the registry is read while the first window waits to be painted, and a buffer for the whole
// of a large system.reg would cost a page fault for every 4 KiB of it.
class LineReader {
  public:
    explicit LineReader(const std::filesystem::path& file)
        : m_descriptor(open(file.c_str(), O_RDONLY | O_CLOEXEC)), m_buffer(64 * 1024) {}
    ~LineReader() {
        if (m_descriptor >= 0)
            close(m_descriptor);
    }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line without its line break (nor a CR before it), valid until the next call; false
    // at the end of the file.
    bool Next(std::string_view& line) { return Read(false, line); }
    // The same for the next line that begins with '[', a key line; the lines before it are skipped
    // with no more than a look for the bracket.
    bool NextKeyLine(std::string_view& line) { return Read(true, line); }

  private:
    // m_begin is always where a line begins. Fill moves the buffer's contents, so every pointer
    // into it is taken anew after a call.
    bool Read(bool keyLine, std::string_view& line) {
        for (;;) {
            const char* begin = m_buffer.data() + m_begin;
            const char* end = m_buffer.data() + m_end;
            if (keyLine) {
                const char* key = KeyLineIn(begin, end);
                if (!key) {
                    // Keep only the last line, which may go on in the next block.
                    if (const void* lastBreak = memrchr(begin, '\n', static_cast<std::size_t>(end - begin)))
                        m_begin = Offset(static_cast<const char*>(lastBreak) + 1);
                    if (Fill())
                        continue;
                    return false;
                }
                begin = key;
                m_begin = Offset(key);
            }
            if (const void* lineEnd = memchr(begin, '\n', static_cast<std::size_t>(end - begin))) {
                m_begin = Offset(static_cast<const char*>(lineEnd) + 1);
                line = WithoutCr(begin, static_cast<const char*>(lineEnd));
                return true;
            }
            if (Fill())
                continue;
            // The file's last line, which has no line break.
            if (m_begin == m_end)
                return false;
            line = WithoutCr(m_buffer.data() + m_begin, m_buffer.data() + m_end);
            m_begin = m_end;
            return true;
        }
    }

    std::size_t Offset(const char* at) const { return static_cast<std::size_t>(at - m_buffer.data()); }

    static std::string_view WithoutCr(const char* begin, const char* end) {
        std::string_view line(begin, static_cast<std::size_t>(end - begin));
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        return line;
    }

    // The first '[' in [begin, end) that begins a line.
    static const char* KeyLineIn(const char* begin, const char* end) {
        for (const char* at = begin; at < end; ++at) {
            at = static_cast<const char*>(memchr(at, '[', static_cast<std::size_t>(end - at)));
            if (!at)
                return nullptr;
            if (at == begin || at[-1] == '\n')
                return at;
        }
        return nullptr;
    }

    // Moves what is left of the block to the front and reads more behind it; false at the end of the
    // file or on an error, which ends the reading like the end of the file.
    bool Fill() {
        if (m_descriptor < 0 || m_done)
            return false;
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
        if (m_end == m_buffer.size())
            m_buffer.resize(m_buffer.size() * 2);
        ssize_t count = 0;
        do
            count = read(m_descriptor, m_buffer.data() + m_end, m_buffer.size() - m_end);
        while (count < 0 && errno == EINTR);
        if (count <= 0) {
            m_done = true;
            return false;
        }
        m_end += static_cast<std::size_t>(count);
        return true;
    }

    int m_descriptor;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0, m_end = 0; // the part of the buffer not yet returned
    bool m_done = false;
};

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

RegistryKey ReadRegistryKey(const std::filesystem::path& file, const std::vector<QStringList>& paths) {
    std::vector<WantedKey> wanted;
    for (const QStringList& path : paths) {
        WantedKey key;
        for (const QString& name : path)
            key.names << name.toCaseFolded();
        key.spelled = SpelledKey(key.names);
        wanted.push_back(std::move(key));
    }
    LineReader lines(file);
    WantedKey* section = nullptr; // the wanted key whose values the lines are
    QString pending;              // a value whose hex data continues on the next lines
    std::string_view line;
    // Outside a wanted key's section only key lines matter. Once the first choice has been read
    // whole, the others no longer do.
    while (!(wanted.empty() || wanted.front().read) &&
           (section ? lines.Next(line) : lines.NextKeyLine(line))) {
        if (!pending.isEmpty()) {
            // Wine escapes what is not ASCII, but a hand-edited file may hold UTF-8.
            pending += QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())).trimmed();
        } else if (line.starts_with('[')) {
            const std::size_t close = line.rfind(']');
            if (close == std::string_view::npos)
                continue;
            if (section)
                section->read = true;
            section = nullptr;
            KeyLine key(line.substr(1, close - 1));
            for (WantedKey& candidate : wanted) {
                const Relation relation = candidate.read ? Relation::Other : key.To(candidate);
                if (relation != Relation::Other)
                    candidate.key.exists = true;
                if (relation == Relation::Same)
                    section = &candidate;
            }
            continue;
        } else if (section && (line.starts_with('"') || line.starts_with('@'))) {
            pending = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
        } else {
            continue;
        }
        if (pending.endsWith('\\')) {
            pending.chop(1);
            continue;
        }
        ParseValueLine(pending, section->key.values);
        pending.clear();
    }
    for (WantedKey& candidate : wanted)
        if (candidate.key.exists)
            return std::move(candidate.key);
    return {};
}

} // namespace platform::registry
