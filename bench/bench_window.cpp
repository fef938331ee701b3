// SPDX-License-Identifier: MIT
// A press through the window, with the label's resize and repaint, when Label8 already holds what
// 5,000 presses left, against the same press on the fresh "label8".
#include "Application.h"
#include "Fpu.h"
#include "Unit1.h"
#include "ratio_reporter.h"

#include <QLabel>

#include <benchmark/benchmark.h>

namespace {

TForm1* Form = nullptr;
QString Fresh = QStringLiteral("label8");
QString After5000;

// Each iteration is one press and the repaint that follows it. The fresh case goes back to
// "label8" before every press; the long one just goes on pressing, as a user would, so its text
// only grows from the 5,000 presses' text on.
void Press(benchmark::State& state, bool fresh) {
    Form->Edit1->setText("20");
    Form->Edit2->setText("30");
    Form->Edit3->setText("5");
    Form->Label8->setText(fresh ? Fresh : After5000);
    for (auto _ : state) {
        state.PauseTiming();
        if (fresh) {
            Form->Label8->setText(Fresh);
        }
        state.ResumeTiming();
        Form->Button1Click(Form->Button1);
        Form->Label8->repaint();
    }
    state.counters["chars"] = static_cast<double>(Form->Label8->text().size());
}

void BM_PressFresh(benchmark::State& state) {
    Press(state, true);
}
void BM_PressAfter5000(benchmark::State& state) {
    Press(state, false);
}
BENCHMARK(BM_PressFresh);
BENCHMARK(BM_PressAfter5000);

// What a plain QLabel would cost for the same text: it lays out and draws the whole of it.
void QLabelPress(benchmark::State& state, const QString& start) {
    QLabel label(Form);
    label.move(40, 136);
    label.show();
    const QString tail = QStringLiteral(" 24 25 26 27 28 29 30 31 32 33 34 35 36 64 65 66");
    for (auto _ : state) {
        state.PauseTiming();
        label.setText(start);
        state.ResumeTiming();
        label.setText(label.text() + tail);
        label.adjustSize();
        label.repaint();
    }
}
void BM_QLabelFresh(benchmark::State& state) {
    QLabelPress(state, Fresh);
}
void BM_QLabelAfter5000(benchmark::State& state) {
    QLabelPress(state, After5000);
}
BENCHMARK(BM_QLabelFresh);
BENCHMARK(BM_QLabelAfter5000)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    trajectory::InitFloatingPoint();
    TApplication application(argc, argv, trajectory::ProgramEntry(argv[0], {}));
    TForm1 form;
    Form = &form;
    application.MainForm = &form;
    form.show();
    QApplication::processEvents();

    // The text 5,000 presses of 20 / 30 / 5 leave.
    form.Edit1->setText("20");
    form.Edit2->setText("30");
    form.Edit3->setText("5");
    for (int i = 0; i < 5000; ++i) {
        form.Button1Click(form.Button1);
    }
    After5000 = form.Label8->text();
    std::printf("Label8 after 5,000 presses: %lld characters\n",
                static_cast<long long>(After5000.size()));

    return bench::RunAndReportRatios(
        argc, argv,
        {{"BM_PressAfter5000", "BM_PressFresh", 2.0, ""},
         // What a plain QLabel would cost: shown to compare, not a figure of this program.
         {"BM_QLabelAfter5000/iterations:20", "BM_QLabelFresh", std::nullopt, ""}});
}
