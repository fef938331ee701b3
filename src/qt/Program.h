// SPDX-License-Identifier: MIT
// The program's start-up and event loop.
#pragma once

#include <functional>

class TForm1;

// Makes the program entry's value from the command line and runs the shell's start-up
// (StartProgram) with Qt's part: creates the application object and the window Form1, shows it
// and runs the event loop until the program ends. `shown`, when given, is called once the window
// has been shown, before the loop starts.
int RunProgram(int& argc, char** argv, const std::function<void(TForm1&)>& shown = {});
