#pragma once

// The transfer of one download task into its part file, on the calling thread, over libcurl's multi
// interface. A first request (for "bytes=0-") learns the size and whether the server honours ranges
// (a 206 answer); the file is then divided into byte ranges fetched over several connections at once,
// and a connection that has finished its range takes over part of the range with the most bytes left
// (byte_ranges.h), so that a slow connection does not hold up the end. When the server sends the
// whole file (200) it comes over that one connection. Every byte is written at its offset as it
// arrives, so memory does not grow with the file. A file larger than the free space of its folder is
// refused before a byte of it is written. A connection below a least rate for the receive time-out is
// given up, and a range that fails is fetched again from where it stopped (the whole file again when
// the server ignores ranges): at once as long as its tries make progress, each bringing a least amount
// or the rest of the range, and after a few tries in a row without progress the task fails.

#include "platform/net/part_file.h"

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
    std::chrono::milliseconds receiveTimeout{0}; // a connection that stalls for this long fails; 0: none
    long long speedLimit = 0;                    // bytes per second shared by the connections; 0: none
};

// Counters the downloader's readers look at while the transfer runs, and its stop request.
struct TransferProgress {
    std::atomic<long long> done{0};     // bytes of the file in place
    std::atomic<long long> received{0}; // bytes received since the count was last taken
    std::atomic<bool> stop{false};
};

enum class TransferResult { Complete, Failed, Stopped };

// Complete: the file holds every byte of the resource and no more, checked against the size the
// server gave, or, without one, against an end the answer marks itself (chunked, or HTTP/2 and
// later); an answer that only the closing of its connection ends is refused, since a cut one would
// look whole. `onTotalSize` is called on this thread, at most once, when the server has told the size.
TransferResult RunTransfer(const TransferOptions& options, PartFile& file, TransferProgress& progress,
                           const std::function<void(long long total)>& onTotalSize);

} // namespace platform::download
