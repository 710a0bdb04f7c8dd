// gbk_literals SOURCE OUTPUT
//
// Writes a copy of a C++ source file whose narrow string and character literals hold GB18030 bytes
// instead of UTF-8 ones: every character beyond ASCII inside such a literal becomes octal escapes of
// its GB18030 bytes ("中" becomes "\326\320"). This is what GCC's -fexec-charset=GB18030 does for
// the program's own build; clang has no such option, so the fuzz build compiles converted copies.
// Comments and u8, u, U and L literals stay as they are. OUTPUT is left alone when it would not
// change, so that an incremental build recompiles only what changed. A raw string literal or code
// outside literals with characters beyond ASCII cannot be converted: the tool then fails.

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iconv.h>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

bool IsIdentifierByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The length of the UTF-8 sequence that begins with `lead`.
std::size_t SequenceLength(unsigned char lead) {
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

std::string ToGb18030(const std::string& utf8) {
    iconv_t converter = iconv_open("GB18030", "UTF-8");
    std::string output(utf8.size() * 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    char* out = output.data();
    std::size_t inLeft = utf8.size(), outLeft = output.size();
    std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1))
        throw std::runtime_error("not UTF-8: " + utf8);
    output.resize(output.size() - outLeft);
    return output;
}

std::string OctalEscapes(const std::string& bytes) {
    std::string escaped;
    for (unsigned char byte : bytes) {
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\%03o", byte);
        escaped += escape;
    }
    return escaped;
}

class Converter {
  public:
    explicit Converter(const std::string& source) : m_source(source) {}

    std::string Convert() {
        while (m_at < m_source.size()) {
            if (Next("//"))
                CopyLineComment();
            else if (Next("/*"))
                CopyUntilAfter("*/");
            else if (m_source[m_at] == '"')
                Literal('"');
            else if (m_source[m_at] == '\'' && !InNumber())
                Literal('\'');
            else if (static_cast<unsigned char>(m_source[m_at]) >= 0x80)
                throw std::runtime_error("a character beyond ASCII outside a literal or comment");
            else
                m_output += m_source[m_at++];
        }
        return m_output;
    }

  private:
    bool Next(const char* text) const {
        return m_source.compare(m_at, std::char_traits<char>::length(text), text) == 0;
    }

    // The identifier or number that ends right before the current position.
    std::string TokenBefore() const {
        std::size_t begin = m_at;
        while (begin > 0 && IsIdentifierByte(m_source[begin - 1]))
            --begin;
        return m_source.substr(begin, m_at - begin);
    }

    // A quote inside a number is a digit separator (1'000).
    bool InNumber() const {
        std::string token = TokenBefore();
        return !token.empty() && token[0] >= '0' && token[0] <= '9';
    }

    void CopyLineComment() {
        // A backslash at the end of the line continues the comment.
        while (m_at < m_source.size() && !(m_source[m_at] == '\n' && m_source[m_at - 1] != '\\'))
            m_output += m_source[m_at++];
    }

    void CopyUntilAfter(const std::string& end) {
        std::size_t found = m_source.find(end, m_at + 2);
        std::size_t stop = found == std::string::npos ? m_source.size() : found + end.size();
        m_output.append(m_source, m_at, stop - m_at);
        m_at = stop;
    }

    void Literal(char quote) {
        std::string prefix = TokenBefore();
        bool narrow = prefix != "u8" && prefix != "u" && prefix != "U" && prefix != "L" && prefix != "u8R" &&
                      prefix != "uR" && prefix != "UR" && prefix != "LR";
        if (quote == '"' && !prefix.empty() && prefix.back() == 'R')
            return RawString(narrow);
        m_output += m_source[m_at++];
        while (m_at < m_source.size() && m_source[m_at] != quote) {
            char c = m_source[m_at];
            if (c == '\\') {
                m_output.append(m_source, m_at, 2);
                m_at += 2;
            } else if (narrow && static_cast<unsigned char>(c) >= 0x80) {
                std::size_t length = SequenceLength(static_cast<unsigned char>(c));
                m_output += OctalEscapes(ToGb18030(m_source.substr(m_at, length)));
                m_at += length;
            } else {
                m_output += c;
                ++m_at;
            }
        }
        if (m_at < m_source.size())
            m_output += m_source[m_at++];
    }

    void RawString(bool narrow) {
        std::size_t open = m_source.find('(', m_at);
        if (open == std::string::npos)
            throw std::runtime_error("a raw string without its opening parenthesis");
        std::string end = ")" + m_source.substr(m_at + 1, open - m_at - 1) + "\"";
        std::size_t found = m_source.find(end, open);
        std::size_t stop = found == std::string::npos ? m_source.size() : found + end.size();
        std::string literal = m_source.substr(m_at, stop - m_at);
        for (unsigned char c : literal)
            if (narrow && c >= 0x80)
                throw std::runtime_error("a raw string with characters beyond ASCII");
        m_output += literal;
        m_at = stop;
    }

    const std::string& m_source;
    std::string m_output;
    std::size_t m_at = 0;
};

std::string ReadFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gbk_literals SOURCE OUTPUT\n");
        return 2;
    }
    std::string converted;
    try {
        converted = Converter(ReadFile(argv[1])).Convert();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
        return 1;
    }
    if (std::ifstream(argv[2]) && ReadFile(argv[2]) == converted)
        return 0;
    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    output << converted;
    return output ? 0 : 1;
}
