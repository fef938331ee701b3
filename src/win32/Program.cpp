// SPDX-License-Identifier: MIT
#include "Program.h"

#include "Application.h"
#include "Startup.h"
#include "Unit1.h"

#include <commctrl.h>

int RunProgram(HINSTANCE instance, int show) {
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
