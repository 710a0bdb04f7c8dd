#pragma once

// Work timed inside the benchmark's own process, and the middle of repeated measures.

#include <functional>
#include <vector>

namespace bench {

// How long `work` takes, in milliseconds of the steady clock.
double Milliseconds(const std::function<void()>& work);

// The middle value; 0 for none.
double Median(std::vector<double> values);

} // namespace bench
