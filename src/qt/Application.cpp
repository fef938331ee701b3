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
    ++Delivering;
    Dispatch(trajectory::TEvent::Window, [&] { handled = QApplication::notify(receiver, event); });
    --Delivering;
    while (!Presses.empty()) {
        const std::function<void()> press = std::move(Presses.front());
        Presses.erase(Presses.begin());
        Dispatch(trajectory::TEvent::Press, press);
    }
    return handled;
}

void TApplication::Press(std::function<void()> handler) {
    if (Delivering == 0) {
        Dispatch(trajectory::TEvent::Press, handler);
        return;
    }
    Presses.push_back(std::move(handler));
}

bool TApplication::ShowErrorDialog(const trajectory::TFault& fault) {
    TErrorDialog dialog(fault, QString::fromStdString(Entry.Title), MainForm);
    return dialog.exec() == QDialog::Accepted; // Cancel, Escape and the close box reject
}

void TApplication::Terminate() {
    std::_Exit(0);
}

trajectory::TDialogAnswer TApplication::ShowReport(const trajectory::TFault& fault) {
    return ShowErrorDialog(fault) ? trajectory::TDialogAnswer::Ok
                                  : trajectory::TDialogAnswer::Cancel;
}

void TApplication::End() noexcept {
    Terminate();
}
