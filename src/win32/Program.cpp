// SPDX-License-Identifier: MIT
#include "Program.h"

#include "Application.h"
#include "DiagnosticLog.h"
#include "Startup.h"
#include "Text.h"
#include "Title.h"
#include "Unit1.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct TLocalFree {
    void operator()(LPWSTR* block) const noexcept { LocalFree(block); }
};

// The one option the program reads, and the one variable: where the diagnostic log goes.
void OpenLog() {
    using namespace trajectory;
    std::vector<std::string> arguments;
    int count = 0;
    const std::unique_ptr<LPWSTR, TLocalFree> argv(CommandLineToArgvW(GetCommandLineW(), &count));
    for (int i = 1; argv != nullptr && i < count; ++i) {
        arguments.push_back(win32::Utf8FromWide(argv.get()[i]));
    }
    const std::string title = ApplicationTitle(win32::Utf8FromWide(win32::ProgramPath()));
    const wchar_t* value = _wgetenv(win32::WideFromUtf8(DiagnosticLogVariable(title)).c_str());
    const std::optional<std::string> valueUtf8 =
        value != nullptr ? std::optional(win32::Utf8FromWide(value)) : std::nullopt;
    OpenDiagnosticLog(arguments, valueUtf8 ? valueUtf8->c_str() : nullptr);
}

} // namespace

int RunProgram(HINSTANCE instance, int show) {
    OpenLog();
    return trajectory::RunProgram([&] {
        // The version 6 common controls that the manifest asks for, with the task dialog.
        INITCOMMONCONTROLSEX controls{};
        controls.dwSize = sizeof controls;
        controls.dwICC = ICC_STANDARD_CLASSES;
        InitCommonControlsEx(&controls);

        TApplication application(instance);
        int status = 1;
        // Nothing may unwind out of the program's entry either: a window that cannot be made
        // is reported like any other error, and the program then ends.
        application.Dispatch([&] {
            TForm1 form(instance);
            application.MainForm = form.Handle();
            form.Show(show);
            status = application.Run();
            application.MainForm = nullptr;
        });
        return status;
    });
}
