/*
 * Checks the arithmetic of a split download. DivideBytes cuts a file into side-by-side ranges, one
 * per connection. StealPoint chooses where an idle connection may cut off the unfinished tail of a
 * busy one.
 */
#include "platform/net/byte_ranges.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using platform::download::ByteRange;
using platform::download::DivideBytes;
using platform::download::StealPoint;

// Fresh ranges have downloaded nothing, so next must equal start. The pairs are start and end,
// where each range ends where the next one starts.
std::vector<std::pair<long long, long long>> Bounds(const std::vector<ByteRange>& ranges) {
    std::vector<std::pair<long long, long long>> bounds;
    for (const ByteRange& range : ranges) {
        EXPECT_EQ(range.next, range.start);
        bounds.emplace_back(range.start, range.end);
    }
    return bounds;
}

TEST(DivideBytes, EqualRangesSideBySideOverTheWholeFile) {
    struct Case {
        long long total;
        int count;
        long long minimum;
        std::vector<std::pair<long long, long long>> expected;
    };
    // The range size is the total divided by the count, rounded up: 1001 over 5 gives 201, so the
    // last range keeps 197. Only the last range may fall below the minimum, as in 250 bytes with
    // minimum 100 giving 100, 100 and 50. Even 0 bytes give one empty range.
    const std::vector<Case> cases = {
        {1000, 5, 10, {{0, 200}, {200, 400}, {400, 600}, {600, 800}, {800, 1000}}},
        // The last range takes what is left over.
        {1001, 5, 10, {{0, 201}, {201, 402}, {402, 603}, {603, 804}, {804, 1001}}},
        // No range below the minimum: fewer ranges than connections.
        {250, 5, 100, {{0, 100}, {100, 200}, {200, 250}}},
        {50, 5, 100, {{0, 50}}},
        {0, 5, 100, {{0, 0}}},
        {1000, 1, 10, {{0, 1000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " bytes in " << c.count);
        EXPECT_EQ(Bounds(DivideBytes(c.total, c.count, c.minimum)), c.expected);
    }
}

TEST(StealPoint, TheCutLeavesBothConnectionsTheirShareByRate) {
    struct Case {
        const char* name;
        ByteRange victim;
        double victimRate, takerRate;
        std::optional<long long> cut;
    };
    // The victim keeps next up to the cut, and the taker gets the cut up to end, split by rate.
    // With 2000 bytes left and a taker three times as fast, the taker gets 1500 bytes, so the cut
    // lies at 1500. A rate of 0 on either side halves. Each part keeps the minimum of 100, so the
    // cut stays within next+100 and end-100, and with fewer than 200 bytes left there is no cut.
    const std::vector<Case> cases = {
        {"rates unknown: halves", {0, 1000, 3000}, 0, 0, 2000},
        {"one rate unknown: halves", {0, 1000, 3000}, 500, 0, 2000},
        {"equal rates: halves", {0, 1000, 3000}, 7, 7, 2000},
        // The faster taker takes the larger part, so that both should finish together.
        {"a taker three times as fast", {0, 1000, 3000}, 1, 3, 1500},
        {"a taker a third as fast", {0, 1000, 3000}, 3, 1, 2500},
        // Neither part below the minimum.
        {"a very fast taker", {0, 1000, 3000}, 1, 1000, 1100},
        {"a very slow taker", {0, 1000, 3000}, 1000, 1, 2900},
        {"too little left to share", {0, 1000, 1199}, 1, 1, std::nullopt},
        {"just enough to share", {0, 1000, 1200}, 1, 1, 1100},
        {"a finished range", {0, 3000, 3000}, 1, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<long long> cut = StealPoint(c.victim, c.victimRate, c.takerRate, 100);
        EXPECT_EQ(cut, c.cut);
        // A cut always lies strictly inside the unfinished part.
        if (cut) {
            EXPECT_GT(*cut, c.victim.next);
            EXPECT_LT(*cut, c.victim.end);
        }
    }
}

} // namespace
