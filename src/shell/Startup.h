// SPDX-License-Identifier: MIT
// The program's start-up order, the same under every toolkit.
#pragma once

#include <functional>

namespace trajectory {

// Sets up the floating-point unit, then reads the user's regional number format, and only then
// hands over to the toolkit: runToolkit initialises the application object, creates the window,
// runs the event loop and returns the exit status, which RunProgram returns.
int RunProgram(const std::function<int()>& runToolkit);

} // namespace trajectory
