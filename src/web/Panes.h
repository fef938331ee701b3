// SPDX-License-Identifier: MIT
// The page's panes, as an application's: the form, the picture and the table. F6 and Shift+F6
// move the focus between them, to the first control of each; Tab and Shift+Tab go round the
// controls of the pane they are in (the form's own cycle is the form's: Unit1).
#pragma once

#include "Dom.h"
#include "TableView.h"

#include <string>

namespace trajectory::web {

// The keys of the panes, from the form's key handler: F6 and Shift+F6 between the panes, Tab
// inside the picture and the table, and in the picture the arrow keys, in the table Up and
// Down, stepping the chosen angle (Home and End: the first and the last), which step is told
// with whether the table has the focus. True where the key was theirs.
bool PaneKeyDown(const dom::TEvent& event, const std::string& key,
                 void (*stepped)(TTableView::TStep step, bool inTable));

// Moves the focus to the next pane that is shown (back: the one before); false where no other
// pane is shown, and the key is the browser's.
bool FocusNextPane(bool back);

// Tab (back: Shift+Tab) in the picture or the table: the focus goes round the controls of that
// pane. False where the focus is in neither.
bool TabInPane(bool back);

} // namespace trajectory::web
