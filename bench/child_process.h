// SPDX-License-Identifier: MIT
// Runs this benchmark program again as a child, so that each figure comes from a fresh process.
#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct ChildRun {
    std::int64_t spawnedNs = 0; // SteadyNs() just before the child was started
    std::string output;         // everything the child wrote to its standard output
    rusage usage{};             // the child's own resource use, peak memory among it
};

// Nanoseconds of the steady clock, the clock that a child uses to report a moment.
std::int64_t SteadyNs();

// Starts /proc/self/exe with "--child" followed by args, its standard error to /dev/null,
// reads its standard output until it ends, and waits for it. Nothing when the child could not
// be started or did not exit with status 0.
std::optional<ChildRun> RunSelfAsChild(const std::vector<std::string>& args);

} // namespace bench
