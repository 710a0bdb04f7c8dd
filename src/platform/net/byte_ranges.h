#pragma once

// How a file's bytes are shared among the connections of a download: ranges that never overlap and
// together cover the file, each written from its start onward by one connection at a time. A
// connection that has finished its range takes over the far part of the range with the most bytes
// left; the connection running that range stops where the taken part begins.

#include <optional>
#include <vector>

namespace platform::download {

struct ByteRange {
    long long start = 0;
    long long next = 0; // the next byte to write
    long long end = -1; // one past the last byte; -1 while the size is unknown

    bool Complete() const { return end >= 0 && next >= end; }
    // Bytes still to come; 0 while the end is unknown.
    long long Left() const { return end >= 0 ? end - next : 0; }
};

// `total` bytes in `count` ranges of equal size (the last one shorter), none smaller than `minimum`
// unless the file itself is; an empty file is one empty range.
std::vector<ByteRange> DivideBytes(long long total, int count, long long minimum);

// Where `victim` is cut for a connection taking over its far part: the cut is beyond the victim's
// next byte, and the two parts are sized so that both connections should finish together at their
// rates (bytes per second; 0 when not yet known, which counts as equal). None when either part
// would be smaller than `minimum`.
std::optional<long long> StealPoint(const ByteRange& victim, double victimRate, double takerRate,
                                    long long minimum);

} // namespace platform::download
