// SPDX-License-Identifier: MIT
// Start-up to the first painted window, and peak memory, of the calculator against a bare
// Qt Widgets window with the same thirteen controls. Each run is a fresh process; the child
// reports the moment its window first receives a paint event and exits.
#include "Program.h"
#include "Unit1.h"
#include "child_process.h"
#include "ratio_reporter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Writes the time of the first paint of the watched window to standard output and ends.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            static_cast<QWidget*>(watched)->removeEventFilter(this);
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    std::printf("%lld\n", static_cast<long long>(bench::SteadyNs()));
                    std::fflush(stdout);
                    std::_Exit(0);
                },
                Qt::QueuedConnection); // after the paint is done
        }
        return false;
    }
};

int Calculator(int argc, char** argv) {
    FirstPaint watcher;
    return RunProgram(argc, argv, [&](TForm1& form) { form.installEventFilter(&watcher); });
}

int BareWindow(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Form1");
    window.setGeometry(254, 132, 236, 263);
    const char* labels[][3] = {
        {"V0=    ", "6", "17"},  {"м/с   ", "121", "14"}, {"S=    ", "6", "45"},
        {"м     ", "121", "45"}, {"Н =    ", "6", "79"},  {"м     ", "120", "79"},
        {"А =    ", "8", "135"}, {"label8", "40", "136"}, {"град       ", "176", "135"}};
    for (const auto& l : labels) {
        auto* label = new QLabel(QString::fromUtf8(l[0]), &window);
        label->move(std::atoi(l[1]), std::atoi(l[2]));
    }
    for (int top : {14, 42, 72}) {
        (new QLineEdit(&window))->setGeometry(40, top, 73, 21);
    }
    (new QPushButton(QString::fromUtf8("Траксель"), &window))->setGeometry(36, 179, 172, 42);
    FirstPaint watcher;
    window.installEventFilter(&watcher);
    window.show();
    return QApplication::exec();
}

void BM_Startup(benchmark::State& state, const char* kind) {
    double peakKiB = 0;
    for (auto _ : state) {
        const std::optional<bench::ChildRun> run = bench::RunSelfAsChild({kind});
        if (!run) {
            state.SkipWithError("the child did not report its first paint");
            return;
        }
        const std::int64_t painted = std::atoll(run->output.c_str());
        state.SetIterationTime(static_cast<double>(painted - run->spawnedNs) * 1e-9);
        peakKiB += static_cast<double>(run->usage.ru_maxrss);
    }
    state.counters["peak_rss_KiB"] =
        benchmark::Counter(peakKiB, benchmark::Counter::kAvgIterations);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        int childArgc = 1;
        return std::strcmp(argv[2], "calculator") == 0 ? Calculator(childArgc, argv)
                                                       : BareWindow(childArgc, argv);
    }
    // Interleaved, so that both see the same machine load.
    for (int round = 0; round < 3; ++round) {
        benchmark::RegisterBenchmark("BM_Startup/bare", BM_Startup, "bare")
            ->UseManualTime()
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_Startup/calculator", BM_Startup, "calculator")
            ->UseManualTime()
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
    }
    return bench::RunAndReportRatios(
        argc, argv,
        {{"BM_Startup/calculator/iterations:10/manual_time",
          "BM_Startup/bare/iterations:10/manual_time", 1.15, ""},
         {"BM_Startup/calculator/iterations:10/manual_time",
          "BM_Startup/bare/iterations:10/manual_time", 1.15, "peak_rss_KiB"}});
}
