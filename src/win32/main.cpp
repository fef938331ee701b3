// SPDX-License-Identifier: MIT
// The program entry.
#include "Program.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int show) {
    return RunProgram(instance, show);
}
