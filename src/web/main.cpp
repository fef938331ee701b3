// SPDX-License-Identifier: MIT
// The program entry of the page, and the program's one way in for every event of the page: each
// listener calls DomEvent with its handler, which runs inside the application's error guard,
// once, as the handler's kind of event.
#include "Application.h"
#include "Controls.h"
#include "ErrorDialog.h"
#include "ErrorGuard.h"
#include "Program.h"
#include "Unit1.h"

#include <emscripten/bind.h>

#include <array>
#include <cstddef>

namespace {

using trajectory::web::THandler;
// The page's event, which each handler reads (trajectory::TEvent is the guard's kind of event).
using TPageEvent = trajectory::web::dom::TEvent;

// How the guard runs a handler.
enum class TKind {
    Press,  // a layout's connection: refused while a report is open
    Window, // every other event of the form, the picture and the table
    Dialog, // the open report's own dialog: an error there is dropped
};

struct TEntry {
    THandler Handler;
    TKind Kind;
    void (*Run)(int argument, const TPageEvent& event);
};

namespace web = trajectory::web;

// Every handler, in the order of THandler.
constexpr TEntry Entries[] = {
    {THandler::FormControlEvent, TKind::Press, &TForm1::ControlEvent},
    {THandler::FormKeyDown, TKind::Window, [](int, const TPageEvent& e) { Form1->FormKeyDown(e); }},
    {THandler::FormMouseDown, TKind::Window,
     [](int, const TPageEvent& e) { Form1->FormMouseDown(e); }},
    {THandler::PicturePointerMoved, TKind::Window,
     [](int, const TPageEvent& e) { Form1->Picture.PointerMoved(e); }},
    {THandler::PicturePointerLeft, TKind::Window,
     [](int, const TPageEvent& e) { Form1->Picture.PointerLeft(e); }},
    {THandler::PagePointerDown, TKind::Window,
     [](int, const TPageEvent& e) { Form1->Picture.PointerDown(e); }},
    {THandler::PictureSaveClicked, TKind::Window,
     [](int, const TPageEvent& e) { Form1->Picture.SaveClicked(e); }},
    {THandler::PictureResized, TKind::Window,
     [](int, const TPageEvent& e) { Form1->Picture.Resized(e); }},
    {THandler::PictureSameScaleChanged, TKind::Window,
     [](int, const TPageEvent& e) { Form1->Picture.SameScaleChanged(e); }},
    {THandler::TableEvent, TKind::Window,
     [](int kind, const TPageEvent& e) { Form1->TableEvent(kind, e); }},
    {THandler::ErrorDialogOk, TKind::Dialog,
     [](int, const TPageEvent& e) { web::ErrorDialogOk(e); }},
    {THandler::ErrorDialogCancel, TKind::Dialog,
     [](int, const TPageEvent& e) { web::ErrorDialogCancel(e); }},
    {THandler::ErrorDialogClosed, TKind::Dialog,
     [](int, const TPageEvent& e) { web::ErrorDialogClosed(e); }},
    {THandler::ErrorDialogKeyDown, TKind::Dialog,
     [](int, const TPageEvent& e) { web::ErrorDialogKeyDown(e); }},
    {THandler::ErrorDialogMouseDown, TKind::Dialog,
     [](int, const TPageEvent& e) { web::ErrorDialogMouseDown(e); }},
};

constexpr bool EveryHandlerInItsPlace() {
    for (std::size_t i = 0; i < std::size(Entries); ++i) {
        if (static_cast<std::size_t>(Entries[i].Handler) != i) {
            return false;
        }
    }
    return static_cast<std::size_t>(THandler::ErrorDialogMouseDown) + 1 == std::size(Entries);
}
static_assert(EveryHandlerInItsPlace(), "a handler without its entry, or out of THandler's order");

// What the browser calls for every event that the program listens to.
void DomEvent(int handler, int argument, const TPageEvent& event) {
    if (handler < 0 || static_cast<std::size_t>(handler) >= std::size(Entries)) {
        return;
    }
    const TEntry& entry = Entries[static_cast<std::size_t>(handler)];
    const auto run = [&] { entry.Run(argument, event); };
    switch (entry.Kind) {
    case TKind::Press:
        Application->Dispatch(trajectory::TEvent::Press, run);
        break;
    case TKind::Window:
        Application->Dispatch(trajectory::TEvent::Window, run);
        break;
    case TKind::Dialog:
        trajectory::TErrorGuard::RunInDialog(run);
        break;
    }
}

} // namespace

EMSCRIPTEN_BINDINGS(trajectory_page) {
    emscripten::function(trajectory::web::dom::EventEntryName,
                         &trajectory::web::dom::EventEntry<&DomEvent>);
}

int main() {
    return RunProgram();
}
