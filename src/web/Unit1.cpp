// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include "Connections.h"
#include "Panes.h"
#include "Press.h"
#include "Unit1Layout.h"

#include <string>

using emscripten::val;
using trajectory::web::ElementById;
using trajectory::web::TControl;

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
        trajectory::web::Listen(ElementById(connection.Sender), DomEventOf(connection.Event),
                                trajectory::web::THandler::FormControlEvent, static_cast<int>(i));
    }
    trajectory::web::Listen(val::global("document"), "keydown",
                            trajectory::web::THandler::FormKeyDown);
    trajectory::web::Listen(ElementById("Form1"), "mousedown",
                            trajectory::web::THandler::FormMouseDown);
}

void TForm1::Show() {
    // The form has been live since its first frame: where the user has already put the focus
    // on one of its controls, it stays there; otherwise the first in the tab order takes it.
    const val active = val::global("document")["activeElement"];
    const val form = ElementById("Form1");
    if (active.strictlyEquals(form) || !form.call<bool>("contains", active)) {
        Edit1.Handle().call<void>("focus");
    }
}

void TForm1::ControlEvent(int connection, const val& event) {
    // The control that the event came to.
    TControl sender(event["currentTarget"]);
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
            // The picture first: it reads its width from the page, which is laid out as it
            // was until Label8 changes.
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
    val region = ElementById(turn == 0 ? "Announcement0" : "Announcement1");
    region.set("lang", std::string(language));
    region.set("textContent", turn == 0 ? text : text + "\u00a0");
    ElementById(turn == 0 ? "Announcement1" : "Announcement0").set("textContent", std::string());
}

void TForm1::TableEvent(int kind, const val& event) {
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

void TForm1::FormKeyDown(const val& event) {
    const std::string key = event["key"].as<std::string>();
    if (event["altKey"].as<bool>() || event["ctrlKey"].as<bool>() || event["metaKey"].as<bool>()) {
        return;
    }
    const auto stepped = [](trajectory::web::TTableView::TStep step, bool inTable) {
        const std::int32_t angle = Form1->Table.Stepped(step);
        if (angle >= 0) {
            Form1->Choose(angle, true, inTable);
        }
    };
    if (trajectory::web::PaneKeyDown(event, key, stepped)) {
        return;
    }
    const bool back = event["shiftKey"].as<bool>();
    if (key != "Tab") {
        return;
    }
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
}

void TForm1::FormMouseDown(const val& event) {
    const std::string tag = event["target"]["tagName"].as<std::string>();
    if (tag != "INPUT" && tag != "BUTTON") {
        event.call<void>("preventDefault");
    }
}

void TForm1::Choose(std::int32_t angle, bool speak, bool reveal) {
    Picture.HighlightAngle(angle);
    Table.Mark(angle);
    if (speak) {
        const trajectory::explain::TSentence spoken = Table.Spoken();
        Announce(spoken.Text, spoken.Language);
    }
    if (reveal) {
        Table.Reveal();
    }
}
