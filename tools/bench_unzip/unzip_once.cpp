// unzip_once ARCHIVE FOLDER
//
// Unpacks ARCHIVE into FOLDER with the program's extractor, prints the peak resident memory of its
// process in MiB and exits: 0 when the archive was unpacked, 1 when it was not, 2 on wrong arguments.
// bench_unzip times it as a whole process, as it times bsdtar.

#include "peak_memory.h"
#include "platform/storage/files.h"
#include "platform/storage/zip_extract.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const int result = platform::ZipExtract(platform::PathText(argv[1]), platform::PathText(argv[2]));
    std::printf("%.1f\n", bench::PeakResidentMiB());
    return result == 1 ? 0 : 1;
}
