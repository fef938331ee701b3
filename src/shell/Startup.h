// SPDX-License-Identifier: MIT
// What the program entry knows, and the start-up order, the same under every toolkit.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace trajectory {

// What the program entry hands down, made once there: to the diagnostic log its arguments and
// variable, to the error dialog and the form the title.
struct TProgramEntry {
    // The application's title: the program file's name without folder and extension
    // (ApplicationTitle), the error dialog's title.
    std::string Title;
    // The command line in UTF-8, without the program's name.
    std::vector<std::string> Arguments;
    // The environment variable that may name the diagnostic log (DiagnosticLogVariable).
    std::string LogVariable;
};

// The entry of a program started from programPath with arguments (UTF-8, without the name).
TProgramEntry ProgramEntry(std::string_view programPath, std::vector<std::string> arguments);

// The start-up sequence: opens the diagnostic log that the entry's arguments ask for, else the
// one that logVariableValue names (the value of entry.LogVariable, null when it is not set);
// sets up the floating-point unit, then reads the user's regional number format, and only then
// hands over to the toolkit: runToolkit initialises the application object, creates the window,
// runs the event loop and returns the exit status, which StartProgram returns.
int StartProgram(const TProgramEntry& entry, const char* logVariableValue,
                 const std::function<int()>& runToolkit);

} // namespace trajectory
