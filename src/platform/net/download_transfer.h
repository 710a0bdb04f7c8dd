#pragma once

// The transfer of one download task into an open file, on the calling thread, over libcurl's multi
// interface. A first request (for "bytes=0-") learns the size and whether the server honours ranges
// (a 206 answer); the file is then split into byte ranges fetched over several connections at once,
// or, when the server sends the whole file (200) or no size, over that one connection. Every byte is
// written at its offset as it arrives, so memory does not grow with the file. A range that fails is
// fetched again from where it stopped (the whole file again when the server ignores ranges), a few
// times, with a growing pause between tries.

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

namespace platform::download {

struct TransferOptions {
    std::string url; // as curl takes it
    std::string referer;
    std::string proxy;                           // empty: direct
    int connections = 1;                         // at most 16 are used
    std::chrono::milliseconds connectTimeout{0}; // 0: curl's own
    std::chrono::milliseconds receiveTimeout{0}; // a connection without a byte for this long fails; 0: none
    long receiveSize = 0;                        // curl's receive buffer; 0: curl's own
    long long speedLimit = 0;                    // bytes per second shared by the connections; 0: none
};

// Counters the downloader's readers look at while the transfer runs, and its stop request.
struct TransferProgress {
    std::atomic<long long> done{0};     // bytes of the file in place
    std::atomic<long long> received{0}; // bytes received since the count was last taken
    std::atomic<bool> stop{false};
};

enum class TransferResult { Complete, Failed, Stopped };

// Complete: the file holds every byte of the resource and no more (checked against the size the
// server gave, when it gave one). `onTotalSize` is called on this thread, at most once, when the
// server's answer has told the size.
TransferResult RunTransfer(const TransferOptions& options, int file, TransferProgress& progress,
                           const std::function<void(long long total)>& onTotalSize);

} // namespace platform::download
