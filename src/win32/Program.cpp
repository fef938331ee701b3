// SPDX-License-Identifier: MIT
#include "Program.h"

#include "Application.h"
#include "DiagnosticLog.h"
#include "Startup.h"
#include "Text.h"
#include "Title.h"
#include "Unit1.h"

#include <commctrl.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// The one option the program reads, and the one variable: where the diagnostic log goes.
void OpenLog() {
    using namespace trajectory;
    // The command line as the C runtime split it for wWinMain (-municode), without the
    // program's name.
    std::vector<std::string> arguments;
    for (int i = 1; __wargv != nullptr && i < __argc; ++i) {
        arguments.push_back(win32::Utf8FromWide(__wargv[i]));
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
