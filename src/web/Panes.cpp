// SPDX-License-Identifier: MIT
#include "Panes.h"

#include "Dom.h"

#include <string>
#include <vector>

namespace trajectory::web {

namespace {

using dom::TElement;

// In the order F6 goes through them; the table lies inside the picture's area, so that the two
// stay together beside the form, and is a pane of its own.
constexpr const char* Panes[] = {"Form1", "PictureArea", "TableArea"};
constexpr int PaneCount = 3;

// The pane that an element is in, the innermost; -1 for none.
int PaneOf(const TElement& element) {
    for (int i = PaneCount - 1; i >= 0; --i) {
        const TElement pane = dom::ElementById(Panes[i]);
        if (pane.Exists() && pane.Contains(element)) {
            return i;
        }
    }
    return -1;
}

// The controls of a pane that the keyboard reaches, in the page's order: those shown, and of
// the picture's area not the table's.
std::vector<TElement> ControlsOf(int pane) {
    std::vector<TElement> controls;
    const TElement container = dom::ElementById(Panes[pane]);
    if (!container.Exists()) {
        return controls;
    }
    for (const TElement& control : container.Query("input, button, a[href], [tabindex]")) {
        if (control.Number("tabIndex") >= 0 && !control.Flag("disabled") && control.Drawn() &&
            PaneOf(control) == pane) {
            controls.push_back(control);
        }
    }
    return controls;
}

void Focus(const TElement& control) {
    control.Call("focus");
    if (control.Tag() == "INPUT") {
        control.Call("select");
    }
}

} // namespace

bool FocusNextPane(bool back) {
    const int current = PaneOf(dom::ActiveElement());
    // From no pane (the page's body), the first (back: the last) is the next.
    const int from = current >= 0 ? current : (back ? 0 : PaneCount - 1);
    const int tries = current >= 0 ? PaneCount - 1 : PaneCount;
    for (int k = 1; k <= tries; ++k) {
        const int pane = (from + (back ? PaneCount - k : k)) % PaneCount;
        const std::vector<TElement> controls = ControlsOf(pane);
        if (controls.empty()) {
            continue;
        }
        Focus(controls.front());
        return true;
    }
    return false;
}

bool TabInPane(bool back) {
    const TElement active = dom::ActiveElement();
    const int pane = PaneOf(active);
    if (pane <= 0) {
        return false;
    }
    const std::vector<TElement> controls = ControlsOf(pane);
    const auto count = static_cast<int>(controls.size());
    int at = -1;
    for (int i = 0; i < count; ++i) {
        if (controls[static_cast<std::size_t>(i)].Is(active)) {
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

bool PaneKeyDown(const dom::TEvent& event, const std::string& key,
                 void (*stepped)(TTableView::TStep step, bool inTable)) {
    const bool back = event.Flag("shiftKey");
    if (key == "F6") {
        if (FocusNextPane(back)) {
            event.PreventDefault();
        }
        return true;
    }
    if (key == "Tab") {
        if (TabInPane(back)) {
            event.PreventDefault();
            return true;
        }
        return false;
    }
    const TElement focused = dom::ActiveElement();
    const bool inPicture = focused.Is(dom::ElementById("PictureDrawing"));
    const bool inTable = focused.Is(dom::ElementById("PressTable"));
    if (!(inPicture || inTable) || back) {
        return false;
    }
    using TStep = TTableView::TStep;
    // In the table Up and Down go through the rows (Left and Right scroll a table wider than
    // its room); in the picture, a slider, Left and Down step to the angle before, Right and Up
    // to the next.
    const bool previous = inTable ? key == "ArrowUp" : key == "ArrowLeft" || key == "ArrowDown";
    const bool next = inTable ? key == "ArrowDown" : key == "ArrowRight" || key == "ArrowUp";
    if (!previous && !next && key != "Home" && key != "End") {
        return false;
    }
    event.PreventDefault();
    stepped(previous        ? TStep::Previous
            : next          ? TStep::Next
            : key == "Home" ? TStep::First
                            : TStep::Last,
            inTable);
    return true;
}

} // namespace trajectory::web
