#pragma once

namespace bench {

// The peak resident memory of this process's own program image, in MiB; 0 when it cannot be read.
// getrusage cannot give it for a process spawned by a larger one: the kernel carries the parent's
// peak into the child's through the exec.
double PeakResidentMiB();

} // namespace bench
