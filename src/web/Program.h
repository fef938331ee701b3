// SPDX-License-Identifier: MIT
// The page's start-up.
#pragma once

// Makes the program entry's value from the page's address and runs the shell's start-up
// (StartProgram) with the page's part: creates the application object and the form Form1,
// puts the focus in it and offers the page for installing; returns the exit status of main.
// The browser's event loop goes on after it returns.
int RunProgram();
