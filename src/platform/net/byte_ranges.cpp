/*
 * Splits a download into byte ranges, and picks where a running range is cut for a taker.
 */
#include "platform/net/byte_ranges.h"

#include <algorithm>

namespace platform::download {

std::vector<ByteRange> DivideBytes(long long total, int count, long long minimum) {
    // The size is the ceiling of total/count, at least minimum and 1. For example, total 100,
    // count 3 and minimum 10 give 34, so the ranges are 0-34, 34-68 and 68-100.
    long long size = std::max({minimum, (total + std::max(count, 1) - 1) / std::max(count, 1), 1LL});
    std::vector<ByteRange> ranges;
    long long start = 0;
    // The loop runs once even for total 0, which gives the one empty range.
    do {
        long long end = std::min(total, start + size);
        ranges.push_back(ByteRange{start, start, end});
        start = end;
    } while (start < total);
    return ranges;
}

std::optional<long long> StealPoint(const ByteRange& victim, double victimRate, double takerRate,
                                    long long minimum) {
    const long long left = victim.Left();
    if (left < 2 * minimum)
        return std::nullopt;
    // Unknown rates count as equal: the range is halved.
    double victimShare = 0.5;
    if (victimRate > 0 && takerRate > 0)
        victimShare = victimRate / (victimRate + takerRate);
    // With 1000 bytes left and rates 3 and 1, the victim keeps 750.
    long long kept = static_cast<long long>(static_cast<double>(left) * victimShare);
    kept = std::clamp(kept, minimum, left - minimum);
    return victim.next + kept;
}

} // namespace platform::download
