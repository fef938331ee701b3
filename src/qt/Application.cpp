// SPDX-License-Identifier: MIT
#include "Application.h"

#include "Accessible.h"
#include "ErrorDialog.h"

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

TApplication::TApplication(int& argc, char** argv, trajectory::TProgramEntry entry)
    : QApplication(ProgramNameOnly(argc, argv), ToolkitArgv), Entry(std::move(entry)) {
    Application = this;
    InstallAccessibleFactory();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    Dispatch(trajectory::TEvent::Window, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

bool TApplication::ShowErrorDialog(std::string_view message) {
    TErrorDialog dialog(message, QString::fromStdString(Entry.Title), MainForm);
    return dialog.exec() == QDialog::Accepted; // Cancel, Escape and the close box reject
}

void TApplication::Terminate() {
    std::_Exit(0);
}

trajectory::TDialogAnswer TApplication::HandleException(std::string_view message) {
    return ShowErrorDialog(message) ? trajectory::TDialogAnswer::Ok
                                    : trajectory::TDialogAnswer::Cancel;
}
