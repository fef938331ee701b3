// SPDX-License-Identifier: MIT
#include "ErrorText.h"

namespace trajectory {

std::string ErrorDialogText(std::string_view message) {
    constexpr std::string_view Trailer =
        "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
    std::string text;
    text.reserve(message.size() + 1 + Trailer.size());
    text += message;
    if (!message.empty() && message.back() != '.') {
        text += '.';
    }
    text += Trailer;
    return text;
}

} // namespace trajectory
