// SPDX-License-Identifier: MIT
// The program's start-up and message loop.
#pragma once

#include <windows.h>

// Makes the program entry's value and runs the shell's start-up (StartProgram) with the Windows
// part: creates the application object and the window Form1, shows it and runs the message
// loop until the program ends; returns the exit status.
int RunProgram(HINSTANCE instance, int show);
