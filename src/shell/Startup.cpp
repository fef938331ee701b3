// SPDX-License-Identifier: MIT
#include "Startup.h"

#include "DiagnosticLog.h"
#include "Fpu.h"
#include "NumberEntry.h"
#include "RegionalFormat.h"
#include "Title.h"

#include <utility>

namespace trajectory {

TProgramEntry ProgramEntry(std::string_view programPath, std::vector<std::string> arguments) {
    std::string title = ApplicationTitle(programPath);
    // Made before the return moves title away: read after that move, the title could no longer be
    // relied on to name the variable.
    std::string variable = DiagnosticLogVariable(title);
    return {std::move(title), std::move(arguments), std::move(variable)};
}

int StartProgram(const TProgramEntry& entry, const char* logVariableValue,
                 const std::function<int()>& runToolkit) {
    OpenDiagnosticLog(entry.Arguments, logVariableValue);
    InitFloatingPoint();
    // Replaces the shared settings whole, before runToolkit, so that code the toolkit runs finds
    // the user's format from its first call.
    FormatSettings = ReadRegionalFormat();
    return runToolkit();
}

} // namespace trajectory
