/*
 * Scans /proc/self/status for its VmHWM line, given in kB, and divides by 1024 for MiB.
 */
#include "peak_memory.h"

#include <fstream>
#include <string>

namespace bench {

double PeakResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0; // in kB
    }
    return 0;
}

} // namespace bench
