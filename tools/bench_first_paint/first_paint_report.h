#pragma once

// The moment the first window of the process has been painted whole, reported the same way by every
// window that bench_first_paint times.

namespace bench {

// Watches the application (which must exist) for the first paint of a window. Once every widget of
// that window has painted, prints the moment (MonotonicNanoseconds) and the window's width and
// height on one line of the standard output and ends the process at once.
void ReportFirstPaint();

} // namespace bench
