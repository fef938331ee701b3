// SPDX-License-Identifier: MIT
#include "Application.h"

#include "Dom.h"
#include "ErrorDialog.h"

TApplication* Application = nullptr;

TApplication::TApplication(trajectory::TProgramEntry entry) : Entry(std::move(entry)) {
    Application = this;
}

trajectory::TDialogAnswer TApplication::ShowReport(const trajectory::TFault& fault) {
    trajectory::web::ShowErrorDialog(Guard.OpenReport(), Entry.Title, fault,
                                     [](unsigned report, trajectory::TDialogAnswer answer) {
                                         Application->Answer(report, answer);
                                     });
    return trajectory::TDialogAnswer::Later;
}

void TApplication::End() noexcept {
    Terminate();
}

void TApplication::Answer(unsigned report, trajectory::TDialogAnswer answer) noexcept {
    Guard.Answer(report, answer, [this] { End(); });
}

void TApplication::Terminate() noexcept {
    // A page cannot close a tab that the user opened; an installed app's window, or one that a
    // script opened, it can. Where it cannot, the page is replaced by an empty one, which ends
    // the program as surely: nothing of it runs or shows any more.
    try {
        const trajectory::web::dom::TElement window = trajectory::web::dom::Window();
        window.Call("close");
        window.Object("location").Call("replace", "about:blank");
    } catch (...) {
    }
}
