// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include "Connections.h"
#include "Panes.h"
#include "Press.h"
#include "Unit1Layout.h"

#include <string>
#include <vector>

using trajectory::web::TControl;
using trajectory::web::dom::TElement;
using trajectory::web::dom::TEvent;

namespace dom = trajectory::web::dom;

TForm1* Form1 = nullptr;

namespace {

namespace layout = trajectory::layout;

// The handlers that the layout's connections may name, and each connection's handler.
constexpr trajectory::THandler<void (TForm1::*)(TControl* Sender)> Handlers[] = {
    {"Button1Click", &TForm1::Button1Click},
};
static_assert(trajectory::EveryConnectionHasItsHandler(layout::Connections, Handlers),
              "the layout names a handler that TForm1 does not have (Handlers)");
constexpr auto Bound = trajectory::HandlersOf(layout::Connections, Handlers);

// The DOM event that is the layout's event.
const char* DomEventOf(layout::TEvent event) {
    switch (event) {
    case layout::TEvent::Clicked:
        return "click";
    }
    return "";
}

} // namespace

TForm1::TForm1()
    : Button1("Button1"), Edit1("Edit1"), Edit2("Edit2"), Edit3("Edit3"), Label1("Label1"),
      Label2("Label2"), Label3("Label3"), Label4("Label4"), Label5("Label5"), Label6("Label6"),
      Label7("Label7"), Label8("Label8"), Label9("Label9"), Picture(Table),
      Table(Picture.ReaderLanguage()) {
    for (std::size_t i = 0; i < layout::Connections.size(); ++i) {
        const layout::TConnection& connection = layout::Connections[i];
        trajectory::web::Listen(dom::ElementById(connection.Sender), DomEventOf(connection.Event),
                                trajectory::web::THandler::FormControlEvent, static_cast<int>(i));
    }
    trajectory::web::Listen(dom::Document(), "keydown", trajectory::web::THandler::FormKeyDown);
    trajectory::web::Listen(dom::ElementById("Form1"), "mousedown",
                            trajectory::web::THandler::FormMouseDown);
}

void TForm1::Show() {
    // The form has been live since its first frame: where the user has already put the focus
    // on one of its controls, it stays there; otherwise the first in the tab order takes it.
    const TElement active = dom::ActiveElement();
    const TElement form = dom::ElementById("Form1");
    if (active.Is(form) || !form.Contains(active)) {
        Edit1.Handle().Call("focus");
    }
}

void TForm1::ControlEvent(int connection, const TEvent& event) {
    // The control that the event came to.
    TControl sender(event.CurrentTarget());
    (Form1->*Bound.at(static_cast<std::size_t>(connection)))(&sender);
}

void TForm1::Button1Click(TControl* /*Sender*/) {
    const std::string edit1 = Edit1.Text();
    const std::string edit2 = Edit2.Text();
    const std::string edit3 = Edit3.Text();

    trajectory::TPressFound found;
    trajectory::ScanAndAppend(
        edit1, edit2, edit3,
        [this, &found](const std::string& appended) {
            // The picture first: where it measures its width (as it is first shown), the page
            // is laid out as it was until Label8 changes.
            Picture.Show(found);
            Table.Show(found);
            Label8.AppendCaption(appended);
            Announce(trajectory::PressAnnouncement(appended, found.Stopped()));
        },
        &found);
}

void TForm1::Announce(const std::string& text, std::string_view language) {
    if (text.empty()) {
        return;
    }
    // Two live regions in turn, the other one emptied, so that each announcement is a whole new
    // text in its region (a browser reports what changes in a region's text, and a text equal to
    // the one it held is no change). The second region's text ends in a no-break space, which no
    // voice speaks: a screen reader drops an insertion equal to the one it last presented (Orca
    // does), and a press that appends what the last one did is still heard.
    static int turn = 0;
    turn = 1 - turn;
    TElement region = dom::ElementById(turn == 0 ? "Announcement0" : "Announcement1");
    region.Set("lang", std::string(language));
    region.SetText(turn == 0 ? text : text + "\u00a0");
    dom::ElementById(turn == 0 ? "Announcement1" : "Announcement0").SetText(std::string());
}

void TForm1::TableEvent(int kind, const TEvent& event) {
    if (kind == trajectory::web::TTableView::Copied) {
        const trajectory::explain::TSentence said = Table.CopiedSentence();
        Announce(said.Text, said.Language);
        return;
    }
    const std::int32_t angle = Table.Event(kind, event);
    if (angle >= 0) {
        Choose(angle, false, false);
    }
}

void TForm1::FormKeyDown(const TEvent& event) {
    const std::string key = event.Key();
    if (event.Flag("altKey") || event.Flag("ctrlKey") || event.Flag("metaKey")) {
        return;
    }
    const auto stepped = [](trajectory::web::TTableView::TStep step, bool inTable) {
        const std::int32_t angle = Form1->Table.Stepped(step);
        // In the picture, a slider, its value says the step.
        if (angle >= 0) {
            Form1->Choose(angle, inTable, inTable);
        }
    };
    if (trajectory::web::PaneKeyDown(event, key, stepped)) {
        return;
    }
    const bool back = event.Flag("shiftKey");
    if (key != "Tab") {
        return;
    }
    const TElement container = dom::ElementById("Form1");
    const std::vector<TElement> controls = container.Query("input, button");
    if (controls.empty()) {
        return;
    }
    const TElement active = dom::ActiveElement();
    const TElement& first = controls.front();
    const TElement& last = controls.back();
    const bool inside = container.Contains(active);
    TElement next;
    if (!inside) {
        next = back ? last : first;
    } else if (!back && active.Is(last)) {
        next = first;
    } else if (back && active.Is(first)) {
        next = last;
    }
    if (!next.Exists()) {
        return;
    }
    event.PreventDefault();
    next.Call("focus");
    if (next.Tag() == "INPUT") {
        next.Call("select");
    }
}

void TForm1::FormMouseDown(const TEvent& event) {
    const std::string tag = event.Target().Tag();
    if (tag != "INPUT" && tag != "BUTTON") {
        event.PreventDefault();
    }
}

void TForm1::Choose(std::int32_t angle, bool speak, bool reveal) {
    Table.Mark(angle);
    Picture.HighlightAngle(angle);
    if (speak) {
        const trajectory::explain::TSentence spoken = Table.Spoken();
        Announce(spoken.Text, spoken.Language);
    }
    if (reveal) {
        Table.Reveal();
    }
}
