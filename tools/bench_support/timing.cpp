/*
 * Times a callable on the steady clock in milliseconds and takes the median by sorting a copy;
 * with an even count it is the upper middle value.
 */
#include "timing.h"

#include <algorithm>
#include <chrono>

namespace bench {

double Milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace bench
