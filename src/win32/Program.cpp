// SPDX-License-Identifier: MIT
#include "Program.h"

#include "Application.h"
#include "Startup.h"
#include "Text.h"
#include "Unit1.h"

#include <commctrl.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The entry's value: the program file's path and the command line as the C runtime split it
// for wWinMain (-municode), without the program's name.
trajectory::TProgramEntry Entry() {
    using trajectory::win32::Utf8FromWide;
    std::vector<std::string> arguments;
    for (int i = 1; __wargv != nullptr && i < __argc; ++i) {
        arguments.push_back(Utf8FromWide(__wargv[i]));
    }
    return trajectory::ProgramEntry(Utf8FromWide(trajectory::win32::ProgramPath()),
                                    std::move(arguments));
}

} // namespace

int RunProgram(HINSTANCE instance, int show) {
    using trajectory::win32::Utf8FromWide;
    const trajectory::TProgramEntry entry = Entry();
    // The one variable the program reads: where the diagnostic log goes.
    const wchar_t* value = _wgetenv(trajectory::win32::WideFromUtf8(entry.LogVariable).c_str());
    const std::optional<std::string> valueUtf8 =
        value != nullptr ? std::optional(Utf8FromWide(value)) : std::nullopt;
    return trajectory::StartProgram(entry, valueUtf8 ? valueUtf8->c_str() : nullptr, [&] {
        // The version 6 common controls that the manifest asks for, with the task dialog.
        INITCOMMONCONTROLSEX controls{};
        controls.dwSize = sizeof controls;
        controls.dwICC = ICC_STANDARD_CLASSES;
        InitCommonControlsEx(&controls);

        TApplication application(instance, entry);
        int status = 1;
        // Nothing may unwind out of the program's entry either: a window that cannot be made
        // is reported like any other error, and the program then ends.
        application.Dispatch(trajectory::TEvent::Window, [&] {
            TForm1 form(instance);
            application.MainForm = form.Handle();
            form.Show(show);
            status = application.Run();
            application.MainForm = nullptr;
        });
        return status;
    });
}
