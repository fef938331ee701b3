// SPDX-License-Identifier: MIT
// The page's start-up.
#pragma once

// Opens the diagnostic log where the address asks for it, sets up the floating-point unit and
// reads the regional number format, then creates the application object and the form Form1,
// puts the focus in it and offers the page for installing; returns the exit status of main.
// The browser's event loop goes on after it returns.
int RunProgram();
