// SPDX-License-Identifier: MIT
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace bench {
namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            // With repetitions, the median is the figure that counts; without, the single run.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") {
                continue;
            }
            const std::string name =
                run.run_type == Run::RT_Aggregate ? run.run_name.str() : run.benchmark_name();
            times[name].push_back(run.GetAdjustedRealTime());
            for (const auto& [counter, value] : run.counters) {
                times[name + "#" + counter].push_back(value.value);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Every figure a name got; a name registered more than once (interleaved rounds) has several.
    std::map<std::string, std::vector<double>> times;
};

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
        if (m == reporter.times.end()) {
            continue; // filtered out of this run
        }
        double baseline = r.baselineValue;
        std::string against = r.baseline;
        if (baseline <= 0) {
            const auto b = reporter.times.find(r.baseline + suffix);
            if (b == reporter.times.end() || Median(b->second) <= 0) {
                continue;
            }
            baseline = Median(b->second);
        } else {
            char text[64];
            std::snprintf(text, sizeof text, "a fixed %.0f", baseline);
            against = text;
        }
        const double ratio = Median(m->second) / baseline;
        std::string target = "no target";
        if (r.target > 0) {
            char text[64];
            std::snprintf(text, sizeof text, "target at most %.2f", r.target);
            target = text;
        }
        std::printf("  %s\n    against %s%s: %.3f (%s)%s\n", r.measured.c_str(), against.c_str(),
                    r.counter.empty() ? "" : (", " + r.counter).c_str(), ratio, target.c_str(),
                    r.target <= 0 || ratio <= r.target ? "" : "  ABOVE TARGET");
    }
    return 0;
}

} // namespace bench
