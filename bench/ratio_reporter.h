// SPDX-License-Identifier: MIT
// Runs the registered benchmarks and reports each measured case as a ratio against a baseline
// measured in the same run, so that the figures mean something on a shared, noisy machine.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct Ratio {
    std::string measured; // benchmark name
    std::string baseline; // benchmark name
    double target;        // the ratio the case should stay at or below
    std::string counter;  // compare this user counter instead of the real time, when set
};

// Call from main() after registering the benchmarks; returns the process exit status.
int RunAndReportRatios(int argc, char** argv, const std::vector<Ratio>& ratios);

} // namespace bench
