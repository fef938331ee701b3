// SPDX-License-Identifier: MIT
#include "Startup.h"

#include "fpu.h"
#include "number_entry.h"
#include "regional_format.h"

namespace trajectory {

int RunProgram(const std::function<int()>& runToolkit) {
    InitFloatingPoint();
    FormatSettings = ReadRegionalFormat();
    return runToolkit();
}

} // namespace trajectory
