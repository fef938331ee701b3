// SPDX-License-Identifier: MIT
// The text of the error dialog.
#pragma once

#include <string>
#include <string_view>

namespace trajectory {

// The dialog's text for an error message (UTF-8): the message, with a full stop added unless it
// is empty or already ends with one, an empty line, then "Press OK to ignore and risk data
// corruption." and "Press Cancel to kill the program." on lines of their own. Lines end in "\n".
std::string ErrorDialogText(std::string_view message);

} // namespace trajectory
