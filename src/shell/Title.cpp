// SPDX-License-Identifier: MIT
#include "Title.h"

namespace trajectory {

// Narrows one view, cutting the folder first so that a dot in a folder's name is never taken for
// the extension's: "/a.d/run" gives "run".
std::string ApplicationTitle(std::string_view programPath) {
    std::string_view name = programPath;
    if (const auto slash = name.find_last_of("/\\"); slash != name.npos) {
        name.remove_prefix(slash + 1);
    }
    if (const auto dot = name.rfind('.'); dot != name.npos && dot > 0) {
        name = name.substr(0, dot);
    }
    return std::string(name);
}

} // namespace trajectory
