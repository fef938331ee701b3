// SPDX-License-Identifier: MIT
// The program entry.
#include "Program.h"

int main(int argc, char** argv) {
    return RunProgram(argc, argv);
}
