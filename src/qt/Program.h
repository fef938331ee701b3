// SPDX-License-Identifier: MIT
// The program's start-up and event loop.
#pragma once

#include <functional>

class TForm1;

// Sets up the floating-point unit and reads the regional number format, then creates the
// application object and the window Form1, shows it and runs the event loop until the program
// ends. `shown`, when given, is called once the window has been shown, before the loop starts.
int RunProgram(int& argc, char** argv, const std::function<void(TForm1&)>& shown = {});
