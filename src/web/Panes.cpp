// SPDX-License-Identifier: MIT
#include "Panes.h"

#include "Controls.h"

#include <string>
#include <vector>

namespace trajectory::web {

namespace {

// In the order F6 goes through them; the table lies inside the picture's area, so that the two
// stay together beside the form, and is a pane of its own.
constexpr const char* Panes[] = {"Form1", "PictureArea", "TableArea"};
constexpr int PaneCount = 3;

// The pane that an element is in, the innermost; -1 for none.
int PaneOf(const val& element) {
    for (int i = PaneCount - 1; i >= 0; --i) {
        const val pane = ElementById(Panes[i]);
        if (!pane.isNull() && pane.call<bool>("contains", element)) {
            return i;
        }
    }
    return -1;
}

// The controls of a pane that the keyboard reaches, in the page's order: those shown, and of
// the picture's area not the table's.
std::vector<val> ControlsOf(int pane) {
    std::vector<val> controls;
    const val container = ElementById(Panes[pane]);
    if (container.isNull()) {
        return controls;
    }
    const val all =
        container.call<val>("querySelectorAll", std::string("input, button, a[href], [tabindex]"));
    const int count = all["length"].as<int>();
    for (int i = 0; i < count; ++i) {
        const val control = all[i];
        if (control["tabIndex"].as<int>() >= 0 && !control["disabled"].as<bool>() &&
            control.call<val>("getClientRects")["length"].as<int>() > 0 &&
            PaneOf(control) == pane) {
            controls.push_back(control);
        }
    }
    return controls;
}

void Focus(const val& control) {
    control.call<void>("focus");
    if (control["tagName"].as<std::string>() == "INPUT") {
        control.call<void>("select");
    }
}

} // namespace

bool FocusNextPane(bool back) {
    const int current = PaneOf(val::global("document")["activeElement"]);
    // From no pane (the page's body), the first (back: the last) is the next.
    const int from = current >= 0 ? current : (back ? 0 : PaneCount - 1);
    const int tries = current >= 0 ? PaneCount - 1 : PaneCount;
    for (int k = 1; k <= tries; ++k) {
        const int pane = (from + (back ? PaneCount - k : k)) % PaneCount;
        const std::vector<val> controls = ControlsOf(pane);
        if (controls.empty()) {
            continue;
        }
        Focus(controls.front());
        return true;
    }
    return false;
}

bool TabInPane(bool back) {
    const val active = val::global("document")["activeElement"];
    const int pane = PaneOf(active);
    if (pane <= 0) {
        return false;
    }
    const std::vector<val> controls = ControlsOf(pane);
    const auto count = static_cast<int>(controls.size());
    int at = -1;
    for (int i = 0; i < count; ++i) {
        if (controls[static_cast<std::size_t>(i)].strictlyEquals(active)) {
            at = i;
        }
    }
    if (count == 0) {
        return false;
    }
    const int next = at < 0 ? 0 : (at + (back ? count - 1 : 1)) % count;
    Focus(controls[static_cast<std::size_t>(next)]);
    return true;
}

bool PaneKeyDown(const val& event, const std::string& key,
                 void (*stepped)(TTableView::TStep step, bool inTable)) {
    const bool back = event["shiftKey"].as<bool>();
    if (key == "F6") {
        if (FocusNextPane(back)) {
            event.call<void>("preventDefault");
        }
        return true;
    }
    if (key == "Tab") {
        if (TabInPane(back)) {
            event.call<void>("preventDefault");
            return true;
        }
        return false;
    }
    const val focused = val::global("document")["activeElement"];
    const bool inPicture = focused.strictlyEquals(ElementById("PictureDrawing"));
    const bool inTable = focused.strictlyEquals(ElementById("PressTable"));
    if (!(inPicture || inTable) || back) {
        return false;
    }
    using TStep = TTableView::TStep;
    // Left and Right scroll a table wider than its room.
    const bool previous = key == "ArrowUp" || (inPicture && key == "ArrowLeft");
    const bool next = key == "ArrowDown" || (inPicture && key == "ArrowRight");
    if (!previous && !next && key != "Home" && key != "End") {
        return false;
    }
    event.call<void>("preventDefault");
    stepped(previous        ? TStep::Previous
            : next          ? TStep::Next
            : key == "Home" ? TStep::First
                            : TStep::Last,
            inTable);
    return true;
}

} // namespace trajectory::web
