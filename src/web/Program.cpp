// SPDX-License-Identifier: MIT
#include "Program.h"

#include "Application.h"
#include "Dom.h"
#include "ErrorDialog.h"
#include "Startup.h"
#include "Title.h"
#include "Unit1.h"

#include <string>
#include <utility>
#include <vector>

namespace {

namespace dom = trajectory::web::dom;

// The entry's value: the page file's path (its name without the extension is the title,
// "trajectory" for trajectory.html, "calc.v2" for calc.v2.html, and "trajectory" where the
// address names no file), and the page's one option, in its address's query: "debug-log"
// writes the diagnostic log to the browser's console.
trajectory::TProgramEntry Entry() {
    std::string path = dom::CallGlobal("decodeURIComponent", dom::Address("pathname"));
    if (trajectory::ApplicationTitle(path).empty()) {
        path = "trajectory";
    }
    std::vector<std::string> arguments;
    if (dom::AddressHasParameter("debug-log")) {
        arguments.emplace_back("--debug-log=console");
    }
    return trajectory::ProgramEntry(path, std::move(arguments));
}

// Served over HTTP(S), the page can be installed and keeps working offline: its manifest and
// service worker lie beside it. Opened from disk it asks for neither.
void OfferInstalling() {
    const std::string protocol = dom::Address("protocol");
    if (protocol != "http:" && protocol != "https:") {
        return;
    }
    dom::TElement manifest = dom::CreateElement("link");
    manifest.Set("rel", "manifest");
    manifest.Set("href", "trajectory.webmanifest");
    dom::Document().Object("head").Append(manifest);
    // A refusal (a private window, a host without HTTPS) leaves the page as it is.
    dom::RegisterServiceWorker("sw.js");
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
