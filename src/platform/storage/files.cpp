#include "platform/storage/files.h"

#include "platform/text/charset.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

// "C:" and the like: the drive folders of the Wine prefix, when there is one.
std::filesystem::path DriveFolder(char letter) {
    const char* prefix = std::getenv("WINEPREFIX");
    const char* home = std::getenv("HOME");
    std::filesystem::path wine = prefix && *prefix ? prefix : home ? std::filesystem::path(home) / ".wine" : "";
    if (wine.empty())
        return {};
    auto drive = wine / "dosdevices" / std::string{static_cast<char>(std::tolower(letter)), ':'};
    std::error_code error;
    return std::filesystem::exists(drive, error) ? drive : std::filesystem::path();
}

} // namespace

std::filesystem::path NativePath(const Text& path) {
    // Converted first: a GBK trail byte may equal the backslash, a UTF-8 byte never does.
    std::string utf8 = GbkToUtf8(path);
    std::string native;
    for (char c : utf8) {
        char separator = c == '\\' ? '/' : c;
        if (separator == '/' && !native.empty() && native.back() == '/')
            continue; // "dir\" + "\name" is one separator, as on Windows
        native += separator;
    }
    if (native.size() >= 2 && std::isalpha(static_cast<unsigned char>(native[0])) && native[1] == ':') {
        auto drive = DriveFolder(native[0]);
        if (!drive.empty())
            return drive / native.substr(native.size() > 2 && native[2] == '/' ? 3 : 2);
    }
    return std::filesystem::path(native);
}

Text PathText(const std::filesystem::path& path) { return Utf8ToGbkText(path.string()); }

bool FileExists(const Text& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(NativePath(path), error);
}

bool RemoveFile(const Text& path) {
    std::error_code error;
    return std::filesystem::remove(NativePath(path), error) && !error;
}

Bytes ReadWholeFile(const Text& path) {
    std::ifstream file(NativePath(path), std::ios::binary);
    if (!file)
        return Bytes();
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool WriteWholeFile(const Text& path, const Bytes& bytes) {
    // Written beside the target and renamed over it, so a reader never sees half a file.
    auto target = NativePath(path);
    auto temporary = target;
    temporary += ".writing";
    std::error_code error;
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file || !file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !file.flush()) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, target, error);
    if (!error)
        return true;
    std::filesystem::remove(temporary, error);
    return false;
}

} // namespace platform
