#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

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
            times[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int RunAndReportRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-44s %-30s %8s %8s\n", "measured", "against", "ratio", "target");
    for (const auto& r : ratios) {
        const auto m = reporter.times.find(r.measured);
        const auto b = reporter.times.find(r.baseline);
        if (m == reporter.times.end() || b == reporter.times.end() || b->second <= 0) {
            continue; // filtered out of this run
        }
        const double ratio = m->second / b->second;
        std::printf("%-44s %-30s %8.3f %8.2f %s\n", r.measured.c_str(), r.baseline.c_str(), ratio,
                    r.target, ratio <= r.target ? "" : "ABOVE TARGET");
    }
    return 0;
}

} // namespace bench
