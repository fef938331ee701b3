// SPDX-License-Identifier: MIT
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace bench {
namespace {

// Prints to the console as usual and, on the way, collects the figures from which
// RunAndReportRatios works out its ratios afterwards.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            // With repetitions, the median is the figure that counts; without, the single run.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") {
                continue;
            }
            // For an aggregate, benchmark_name() would end in "_median" and miss the names given
            // in Ratio, so the plain run name is the key in both cases.
            const std::string name =
                run.run_type == Run::RT_Aggregate ? run.run_name.str() : run.benchmark_name();
            // This time is in the unit the benchmark was registered with, so both sides of a ratio
            // must use the same unit.
            times[name].push_back(run.GetAdjustedRealTime());
            for (const auto& [counter, value] : run.counters) {
                // Counters share the map with the times under a joined key, such as
                // "BM_Startup/bare#peak_rss_KiB". The lookup below builds the same key.
                times[name + "#" + counter].push_back(value.value);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Every figure a name got; a name registered more than once (interleaved rounds) has several.
    std::map<std::string, std::vector<double>> times;
};

// Sorts its own copy, so the collected order stays as it was. The list must not be empty, which
// holds for the map's entries because each is created by a push_back. {3, 1, 2} gives 2 and {4, 1,
// 3, 2} gives 2.5.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int RunAndReportRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nRatios (medians where a case ran more than once):\n");
    for (const auto& r : ratios) {
        const std::string suffix = r.counter.empty() ? "" : "#" + r.counter;
        const auto m = reporter.times.find(r.measured + suffix);
        const auto b = reporter.times.find(r.baseline + suffix);
        // A baseline of zero is skipped as well, since it cannot be divided by.
        if (m == reporter.times.end() || b == reporter.times.end() || Median(b->second) <= 0) {
            continue; // filtered out of this run
        }
        const double ratio = Median(m->second) / Median(b->second);
        // A missed target only adds a mark to the line; the exit status stays 0.
        std::printf("  %s\n    against %s%s: %.3f (target at most %.2f)%s\n", r.measured.c_str(),
                    r.baseline.c_str(), r.counter.empty() ? "" : (", " + r.counter).c_str(), ratio,
                    r.target, ratio <= r.target ? "" : "  ABOVE TARGET");
    }
    return 0;
}

} // namespace bench
