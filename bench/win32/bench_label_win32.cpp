// SPDX-License-Identifier: MIT
// A press through the Windows form, with Label8's resize and repaint, when Label8 already holds
// what 5,000 presses left, against the same press on the fresh "label8": both measured here in
// the same run and interleaved, so that the ratio means something on a shared machine.
//
//   bench_label_win32.exe [REPETITIONS]
#include "Application.h"
#include "Text.h"
#include "Unit1.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double Seconds(LONGLONG ticks) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Handles whatever is waiting, so that no earlier paint is counted in a press.
void Settle() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// One press of Button1 as Windows delivers it, then the paint it causes; milliseconds.
double Press(TForm1& form) {
    Settle();
    LARGE_INTEGER before, after;
    QueryPerformanceCounter(&before);
    SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(form.Button1), BN_CLICKED),
                 reinterpret_cast<LPARAM>(form.Button1));
    RedrawWindow(form.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    QueryPerformanceCounter(&after);
    return Seconds(after.QuadPart - before.QuadPart) * 1000.0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const int repetitions = argc > 1 ? std::max(1, _wtoi(argv[1])) : 200;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    TApplication application(instance, trajectory::ProgramEntry("bench_label_win32", {}));
    TForm1 form(instance);
    application.MainForm = form.Handle();
    form.Show(SW_SHOWNOACTIVATE);
    SetWindowTextW(form.Edit1, L"20");
    SetWindowTextW(form.Edit2, L"30");
    SetWindowTextW(form.Edit3, L"5");

    // What 5,000 presses with these fields leave in Label8.
    form.Label8.SetText(L"label8");
    for (int i = 0; i < 5000; ++i) {
        SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(form.Button1), BN_CLICKED),
                     reinterpret_cast<LPARAM>(form.Button1));
    }
    const std::wstring after5000 = trajectory::win32::WindowText(form.Label8.Handle);

    std::vector<double> fresh, full;
    for (int i = 0; i < repetitions; ++i) {
        // Each press from its own starting text, set (and painted) before it is timed.
        const bool isFresh = i % 2 == 0;
        form.Label8.SetText(isFresh ? std::wstring(L"label8") : after5000);
        (isFresh ? fresh : full).push_back(Press(form));
    }
    const double freshMs = Median(fresh), fullMs = Median(full);
    std::printf("Label8 holding 5,000 presses (%zu characters) against the fresh label8, under "
                "Wine\n",
                after5000.size());
    std::printf("  a press on the fresh label:        %8.3f ms (median of %zu)\n", freshMs,
                fresh.size());
    std::printf("  a press after 5,000 presses:       %8.3f ms (median of %zu)\n", fullMs,
                full.size());
    std::printf("  ratio (target at most 1.2):        %8.2f\n", fullMs / freshMs);
    return 0;
}
