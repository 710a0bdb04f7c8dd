// Serves every file of a folder as a password-protected share of the stand-in cloud disk, on
// 127.0.0.1, until interrupted. Prints the CloudDiskHost setting and each share's link.
//
//   stand_in_server <folder> [port]

#include "platform/charset.h"
#include "support/stand_in_cloud_disk.h"
#include "support/stand_in_server.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Codes that stay the same from run to run, so that a demo database can hold the links.
std::uint32_t Fnv1a(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

std::string ShareCode(const std::string& fileName) {
    char code[16];
    std::snprintf(code, sizeof code, "d%08x", static_cast<unsigned>(Fnv1a(fileName)));
    return code;
}

std::string AccessCode(const std::string& fileName) {
    return std::to_string(1000 + Fnv1a("access:" + fileName) % 9000);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <folder> [port]\n", argv[0]);
        return 2;
    }
    // Block the stop signals before any thread starts, so that only sigwait below receives them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    test::StandInServer server;
    test::StandInCloudDisk disk;
    server.Add(disk);
    server.Start(argc == 3 ? std::stoi(argv[2]) : 0);
    std::printf("CloudDiskHost=%s\n", disk.Host().c_str());

    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        if (!entry.is_regular_file())
            continue;
        std::string name = entry.path().filename().string();
        std::ifstream file(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        test::Share share{ShareCode(name), AccessCode(name), name, bytes, false};
        disk.AddShare(share);
        std::printf("%s\t%s\n", name.c_str(),
                    platform::GbkToUtf8(disk.ShareLink(share.shareCode, share.accessCode)).c_str());
    }
    std::fflush(stdout);

    int received = 0;
    sigwait(&stop, &received);
    server.Stop();
    return 0;
}
