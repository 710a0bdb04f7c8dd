// The check of the file name that the cloud disk reports for a download: a name it passes lands in
// the download folder itself, under a name of its own.

#include "downloads/start_download.h"
#include "platform/storage/files.h"
#include "support/fuzz_support.h"

using platform::Text;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Text name(reinterpret_cast<const char*>(data), size);
    if (!downloads::IsSafeDownloadName(name))
        return 0;
    const std::filesystem::path path = platform::NativePath("/games/Game\\" + name);
    FUZZ_CHECK(path.parent_path() == "/games/Game");
    FUZZ_CHECK(path.filename() != "." && path.filename() != "..");
    FUZZ_CHECK(path.filename().string().find(':') == std::string::npos);
    return 0;
}
