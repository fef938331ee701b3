// SPDX-License-Identifier: MIT
#include "Application.h"

#include "ErrorDialog.h"
#include "ErrorText.h"
#include "Title.h"

#include <cstdlib>

TApplication* Application = nullptr;

namespace {

// What the toolkit sees of the command line: the program's name alone, so that none of its own
// options (-style, -reverse, -qwindowtitle, ...) changes the program. It lives as long as the
// application object, as the toolkit requires.
int ToolkitArgc = 1;
char ToolkitFallbackName[] = "trajectory";
char* ToolkitArgv[] = {ToolkitFallbackName, nullptr};

int& ProgramNameOnly(int argc, char** argv) {
    ToolkitArgv[0] = argc > 0 && argv[0] != nullptr ? argv[0] : ToolkitFallbackName;
    ToolkitArgc = 1;
    return ToolkitArgc;
}

} // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(ProgramNameOnly(argc, argv), ToolkitArgv) {
    Application = this;
    // The title of every dialog: the program file's name, without folder and extension. Not the
    // toolkit's display name, which it would append to the caption of every window.
    Title = QString::fromStdString(trajectory::ApplicationTitle(
        argc > 0 && argv[0] != nullptr ? std::string_view(argv[0])
                                       : applicationFilePath().toStdString()));
}

bool TApplication::ShowErrorDialog(const QString& text) {
    TErrorDialog dialog(text, MainForm);
    return dialog.exec() == QDialog::Accepted; // Cancel, Escape and the close box reject
}

void TApplication::Terminate() {
    std::_Exit(0);
}

trajectory::TDialogAnswer TApplication::HandleException(std::string_view message) {
    const std::string text = trajectory::ErrorDialogText(message);
    return ShowErrorDialog(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))
               ? trajectory::TDialogAnswer::Ok
               : trajectory::TDialogAnswer::Cancel;
}
