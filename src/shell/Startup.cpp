// SPDX-License-Identifier: MIT
#include "Startup.h"

#include "Fpu.h"
#include "NumberEntry.h"
#include "RegionalFormat.h"

namespace trajectory {

int RunProgram(const std::function<int()>& runToolkit) {
    InitFloatingPoint();
    FormatSettings = ReadRegionalFormat();
    return runToolkit();
}

} // namespace trajectory
