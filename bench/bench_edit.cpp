// SPDX-License-Identifier: MIT
// A huge text in the edit boxes, each figure against a baseline of the same run:
// - a keystroke to the repainted box with 10 MB in the focused Edit1, against 3 characters;
// - processor time of the idle program over 5 s with the cursor in a 10 MB box, against an empty
//   box (each a fresh process, which reports its own time after the set-up);
// - peak resident memory with 10 MB in each of the three boxes after one press (whose error
//   quotes the first box whole), against the text's own size, 30 MB in UTF-8.
#include "Application.h"
#include "ErrorDialog.h"
#include "Fpu.h"
#include "Unit1.h"
#include "child_process.h"
#include "ratio_reporter.h"

#include <QKeyEvent>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr qsizetype Huge = 10'000'000;

// Answers the error dialog as soon as it has been drawn.
class TDrawnDialogApplication : public TApplication {
public:
    using TApplication::TApplication;

protected:
    bool ShowErrorDialog(const trajectory::TFault& fault) override {
        TErrorDialog dialog(fault, QString::fromStdString(Entry.Title), MainForm);
        QTimer::singleShot(0, &dialog, [&] {
            dialog.repaint();
            dialog.accept();
        });
        dialog.exec();
        return true;
    }
};

// Shows the window and waits until it is active, so that the box can take the focus.
void ShowActive(TForm1& form) {
    form.show();
    form.activateWindow();
    for (int i = 0; i < 200 && !form.isActiveWindow(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The children: "idle N" prints the processor seconds of 5 s idle with N characters in the
// focused Edit1; "press" prints the peak resident KiB after a press with 10 MB in each box.
int Child(int argc, char** argv, const char* kind, long long size) {
    TDrawnDialogApplication application(argc, argv, trajectory::ProgramEntry(argv[0], {}));
    TForm1 form;
    Form1 = &form;
    application.MainForm = &form;
    ShowActive(form);
    const bool idle = std::strcmp(kind, "idle") == 0;
    // For the press, digits ending in a letter: the error then quotes all ten megabytes, and
    // the dialog has the most to shorten.
    QString digits(idle ? size : Huge, QLatin1Char('7'));
    if (!idle) {
        digits.back() = QLatin1Char('x');
    }
    for (TEdit* edit : {form.Edit1, form.Edit2, form.Edit3}) {
        edit->setText(digits);
        if (idle) {
            break;
        }
    }
    form.Edit1->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    if (idle) {
        const bool focused = form.Edit1->hasFocus(); // so its cursor blinks
        const double start = CpuSeconds();
        QTimer::singleShot(5000, [] { QApplication::quit(); });
        QApplication::exec();
        std::printf("%.6f %d\n", CpuSeconds() - start, focused ? 1 : 0);
    } else {
        form.Button1Click();
        QApplication::processEvents();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%ld 1\n", usage.ru_maxrss);
    }
    std::fflush(stdout);
    std::_Exit(0);
}

// Runs a child and reads the figure it prints.
bool RunChild(const std::string& kind, const std::string& size, double& figure) {
    const std::optional<bench::ChildRun> run = bench::RunSelfAsChild({kind, size});
    int focused = 0;
    return run && std::sscanf(run->output.c_str(), "%lf %d", &figure, &focused) == 2 &&
           focused == 1;
}

void BM_IdleCpu(benchmark::State& state) {
    for (auto _ : state) {
        double seconds = 0;
        if (!RunChild("idle", std::to_string(state.range(0)), seconds)) {
            state.SkipWithError("the child did not report its processor time");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_IdleCpu)
    ->Arg(0)
    ->Arg(Huge)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_PeakMemoryAfterPress(benchmark::State& state) {
    double kib = 0;
    for (auto _ : state) {
        if (!RunChild("press", "0", kib)) {
            state.SkipWithError("the child did not report its peak memory");
            return;
        }
    }
    state.counters["peak_rss_KiB"] = kib;
}
BENCHMARK(BM_PeakMemoryAfterPress)->Iterations(1)->Unit(benchmark::kMillisecond);

TForm1* Form = nullptr;

void Key(QWidget* widget, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// Each iteration types a digit and takes it back, each keystroke followed by the repaint of
// the box, so the text keeps its size.
void BM_Keystroke(benchmark::State& state) {
    TEdit* edit = Form->Edit1;
    edit->setText(QString(state.range(0), QLatin1Char('7')));
    edit->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    for (auto _ : state) {
        Key(edit, Qt::Key_5, QStringLiteral("5"));
        edit->repaint();
        Key(edit, Qt::Key_Backspace, QString());
        edit->repaint();
    }
    state.counters["chars"] = static_cast<double>(edit->text().size());
}
BENCHMARK(BM_Keystroke)->Arg(3)->Arg(Huge)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    trajectory::InitFloatingPoint();
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
        int childArgc = 1;
        return Child(childArgc, argv, argv[2], std::atoll(argv[3]));
    }
    TApplication application(argc, argv, trajectory::ProgramEntry(argv[0], {}));
    TForm1 form;
    Form = &form;
    Form1 = &form;
    application.MainForm = &form;
    ShowActive(form);

    const std::string huge = std::to_string(Huge);
    bench::Ratio memory{"BM_PeakMemoryAfterPress/iterations:1", "", 8.0, "peak_rss_KiB"};
    memory.baselineValue = 3.0 * static_cast<double>(Huge) / 1024; // the texts, in KiB
    return bench::RunAndReportRatios(argc, argv,
                                     {{"BM_Keystroke/" + huge, "BM_Keystroke/3", 3.0, ""},
                                      {"BM_IdleCpu/" + huge + "/iterations:1/manual_time",
                                       "BM_IdleCpu/0/iterations:1/manual_time", 1.5, ""},
                                      memory});
}
