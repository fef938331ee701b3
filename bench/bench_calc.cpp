// SPDX-License-Identifier: MIT
// The cost of a press and of number entry, each against a floor measured in the same run.
#include "AngleScan.h"
#include "Fpu.h"
#include "NumberEntry.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using trajectory::Extended;

// The floor of a press: the 91 tangents and cosines it cannot do without.
void BM_TanCosFloor(benchmark::State& state) {
    for (auto _ : state) {
        for (int a = 0; a <= 90; ++a) {
            // Keeps x opaque to the optimiser. The loop bounds and PI are known at compile time,
            // so without this the tangents and cosines could be worked out in advance and the
            // floor would come out too low.
            Extended x = (a * trajectory::PI) / 180.0L;
            benchmark::DoNotOptimize(x);
            Extended t = std::tan(x);
            Extended c = std::cos(x);
            benchmark::DoNotOptimize(t);
            benchmark::DoNotOptimize(c);
        }
    }
}
BENCHMARK(BM_TanCosFloor);

void BM_Press(benchmark::State& state) {
    std::string text;
    // Reserved once before timing starts, so that putting the starting text back in each iteration
    // needs no allocation of its own.
    text.reserve(256);
    for (auto _ : state) {
        // Each press starts from the same short text. Without the reset, whatever one press leaves
        // in it would carry over into the next, and the cost would drift with the number of
        // iterations.
        text.assign("label8");
        trajectory::AngleScan("20", "30", "5", text);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_Press);

// HardTexts and HardNames run in parallel and are indexed by the benchmark argument. A new case
// needs an entry in both, a wider DenseRange on both benchmarks and a higher loop limit in main().
const std::string HardTexts[] = {std::string(255, '7'), "1e4932", "1e-9862", "0e9862"};
const char* HardNames[] = {"mantissa255", "1e4932", "1e-9862", "0e9862"};

void BM_TextToFloat(benchmark::State& state) {
    const std::string& text = HardTexts[state.range(0)];
    const trajectory::TFormatSettings settings{'.', ','};
    for (auto _ : state) {
        Extended value = 0;
        benchmark::DoNotOptimize(trajectory::TextToFloat(text, value, settings));
        benchmark::DoNotOptimize(value);
    }
    state.SetLabel(HardNames[state.range(0)]);
}
BENCHMARK(BM_TextToFloat)->DenseRange(0, 3);

void BM_Strtold(benchmark::State& state) {
    const std::string& text = HardTexts[state.range(0)];
    for (auto _ : state) {
        Extended value = std::strtold(text.c_str(), nullptr);
        benchmark::DoNotOptimize(value);
    }
    state.SetLabel(HardNames[state.range(0)]);
}
BENCHMARK(BM_Strtold)->DenseRange(0, 3);

} // namespace

int main(int argc, char** argv) {
    trajectory::InitFloatingPoint();
    std::vector<bench::Ratio> ratios = {{"BM_Press", "BM_TanCosFloor", 1.3, ""}};
    for (int i = 0; i < 4; ++i) {
        // Google Benchmark names each case after its argument, so case 2 is "BM_TextToFloat/2". A
        // ratio whose names match no case is left out of the report without a message.
        const std::string n = std::to_string(i);
        ratios.push_back({"BM_TextToFloat/" + n, "BM_Strtold/" + n, 1.0, ""});
    }
    return bench::RunAndReportRatios(argc, argv, ratios);
}
