// The reader of Wine's registry files, which the game's installer and anything else under the
// prefix may write.

#include "platform/storage/reg_file.h"
#include "support/fuzz_support.h"

#include <fstream>
#include <fuzzer/FuzzedDataProvider.h>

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
    FUZZ_CHECK(end >= 1 && end <= text.size() + 1);
    return 0;
}
