// SPDX-License-Identifier: MIT
#include "Program.h"

#include "Application.h"
#include "ErrorDialog.h"
#include "Startup.h"
#include "Title.h"
#include "Unit1.h"

#include <emscripten/val.h>

#include <string>
#include <utility>
#include <vector>

using emscripten::val;

namespace {

// The entry's value: the page file's path (its name without the extension is the title,
// "trajectory" for trajectory.html, "calc.v2" for calc.v2.html, and "trajectory" where the
// address names no file), and the page's one option, in its address's query: "debug-log"
// writes the diagnostic log to the browser's console.
trajectory::TProgramEntry Entry() {
    std::string path =
        val::global("decodeURIComponent")(val::global("location")["pathname"]).as<std::string>();
    if (trajectory::ApplicationTitle(path).empty()) {
        path = "trajectory";
    }
    const val search = val::global("URLSearchParams").new_(val::global("location")["search"]);
    std::vector<std::string> arguments;
    if (search.call<bool>("has", std::string("debug-log"))) {
        arguments.emplace_back("--debug-log=console");
    }
    return trajectory::ProgramEntry(path, std::move(arguments));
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

} // namespace

int RunProgram() {
    static const trajectory::TProgramEntry entry = Entry();
    // The page reads no environment.
    return trajectory::StartProgram(entry, nullptr, [] {
        static TApplication application(entry);
        static TForm1 form;
        Form1 = &form;
        trajectory::web::ListenToErrorDialog();
        form.Show();
        OfferInstalling();
        return 0;
    });
}
