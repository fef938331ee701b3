// SPDX-License-Identifier: MIT
// The program entry of the page: the same start-up order as the desktop programs, then the
// browser's event loop, which goes on after main returns.
#include "Application.h"
#include "DiagnosticLog.h"
#include "Startup.h"
#include "Title.h"
#include "Unit1.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

using emscripten::val;
using trajectory::web::ElementById;

namespace {

// The application's title: the page file's name without its extension ("trajectory" for
// trajectory.html, "calc.v2" for calc.v2.html); "trajectory" where the address names no file.
std::string PageTitle() {
    const std::string path =
        val::global("decodeURIComponent")(val::global("location")["pathname"]).as<std::string>();
    std::string title = trajectory::ApplicationTitle(path);
    return title.empty() ? "trajectory" : title;
}

// The page's one option, in its address's query: "debug-log" writes the diagnostic log to the
// browser's console.
void OpenLog() {
    const val search = val::global("URLSearchParams").new_(val::global("location")["search"]);
    std::vector<std::string> arguments;
    if (search.call<bool>("has", std::string("debug-log"))) {
        arguments.emplace_back("--debug-log=console");
    }
    trajectory::OpenDiagnosticLog(arguments, nullptr);
}

// Served over HTTP(S), the page can be installed and keeps working offline: its manifest and
// service worker lie beside it. Opened from disk it asks for neither.
void OfferInstalling() {
    const val location = val::global("location");
    const std::string protocol = location["protocol"].as<std::string>();
    if (protocol != "http:" && protocol != "https:") {
        return;
    }
    const val document = val::global("document");
    val manifest = document.call<val>("createElement", std::string("link"));
    manifest.set("rel", std::string("manifest"));
    manifest.set("href", std::string("trajectory.webmanifest"));
    document["head"].call<void>("appendChild", manifest);
    const val navigator = val::global("navigator");
    if (navigator["serviceWorker"].isUndefined()) {
        return;
    }
    // A refusal (a private window, a host without HTTPS) leaves the page as it is.
    navigator["serviceWorker"].call<val>("register", std::string("sw.js"));
}

// -- the handlers, one a DOM event ------------------------------------------------------------

void Button1Pressed(val /*event*/) {
    Application->Dispatch([] { Form1->Button1Click(&Form1->Button1); });
}

// Tab and Shift+Tab stay inside the form, as in a window: from the last control Tab wraps to
// the first. While the error dialog is open they stay inside it. An edit box entered by the
// keyboard selects its whole text (the browser does so itself within the order).
void KeyPressed(val event) {
    Application->Dispatch([&] {
        if (event["key"].as<std::string>() != "Tab" || event["altKey"].as<bool>() ||
            event["ctrlKey"].as<bool>() || event["metaKey"].as<bool>()) {
            return;
        }
        const bool back = event["shiftKey"].as<bool>();
        const val container = ElementById("Form1");
        const val controls = container.call<val>("querySelectorAll", std::string("input, button"));
        const int count = controls["length"].as<int>();
        if (count == 0) {
            return;
        }
        const val active = val::global("document")["activeElement"];
        const val first = controls[0];
        const val last = controls[count - 1];
        const bool inside = container.call<bool>("contains", active);
        val next = val::undefined();
        if (!inside) {
            next = back ? last : first;
        } else if (!back && active.strictlyEquals(last)) {
            next = first;
        } else if (back && active.strictlyEquals(first)) {
            next = last;
        }
        if (next.isUndefined()) {
            return;
        }
        event.call<void>("preventDefault");
        next.call<void>("focus");
        if (next["tagName"].as<std::string>() == "INPUT") {
            next.call<void>("select");
        }
    });
}

// The dialog's own handlers run while the dialog is open, where the guard runs nothing: an
// error in them (out of memory) cannot be shown in another dialog, and is dropped here, so that
// nothing unwinds into the browser.
template <class Handler> void InDialog(Handler&& handler) noexcept {
    try {
        handler();
    } catch (...) {
    }
}

// The error dialog: OK goes back to the form; Cancel, the close box and Escape (the browser
// closes a modal dialog on Escape by itself) end the program.
void OkPressed(val /*event*/) {
    Application->Ignore();
}

void CancelPressed(val /*event*/) {
    Application->Terminate();
}

void DialogClosed(val event) {
    InDialog([&] {
        if (event["target"]["returnValue"].as<std::string>() != "ok") {
            Application->Terminate();
        }
    });
}

// Inside the dialog, Tab and Shift+Tab go between OK and Cancel only, and O (the access key of
// OK, with Alt or without, as in a desktop dialog) chooses OK.
void DialogKeyPressed(val event) {
    InDialog([&] {
        const std::string key = event["key"].as<std::string>();
        if (key == "o" || key == "O") {
            event.call<void>("preventDefault");
            Application->Ignore();
            return;
        }
        if (key != "Tab") {
            return;
        }
        event.call<void>("preventDefault");
        const val ok = ElementById("ErrorOK");
        const val cancel = ElementById("ErrorCancel");
        (val::global("document")["activeElement"].strictlyEquals(ok) ? cancel : ok)
            .call<void>("focus");
    });
}

// A click beside the buttons, or on the page behind the dialog, leaves the focus where it was,
// so that Enter still chooses OK.
void DialogMouseDown(val event) {
    InDialog([&] {
        if (event["target"].strictlyEquals(ElementById("ErrorDialog"))) {
            event.call<void>("preventDefault");
        }
    });
}

EMSCRIPTEN_BINDINGS(trajectory_page) {
    emscripten::function("DialogMouseDown", &DialogMouseDown);
    emscripten::function("Button1Pressed", &Button1Pressed);
    emscripten::function("KeyPressed", &KeyPressed);
    emscripten::function("OkPressed", &OkPressed);
    emscripten::function("CancelPressed", &CancelPressed);
    emscripten::function("DialogClosed", &DialogClosed);
    emscripten::function("DialogKeyPressed", &DialogKeyPressed);
}

void Listen(const val& target, const char* type, const char* handler) {
    target.call<void>("addEventListener", std::string(type), val::module_property(handler));
}

void Listen(std::string_view id, const char* type, const char* handler) {
    Listen(ElementById(id), type, handler);
}

} // namespace

int main() {
    OpenLog();
    return trajectory::RunProgram([] {
        static TApplication application(PageTitle());
        static TForm1 form;
        Form1 = &form;
        Listen("Button1", "click", "Button1Pressed");
        Listen(val::global("document"), "keydown", "KeyPressed");
        Listen("ErrorOK", "click", "OkPressed");
        Listen("ErrorCancel", "click", "CancelPressed");
        Listen("ErrorClose", "click", "CancelPressed");
        Listen("ErrorDialog", "close", "DialogClosed");
        Listen("ErrorDialog", "keydown", "DialogKeyPressed");
        Listen("ErrorDialog", "mousedown", "DialogMouseDown");
        // Where the browser did not honour the markup's autofocus (a page shown before its
        // window had the focus), the focus is put in Edit1 now.
        if (!val::global("document")["activeElement"].strictlyEquals(form.Edit1.Handle())) {
            form.Edit1.Handle().call<void>("focus");
        }
        OfferInstalling();
        return 0;
    });
}
