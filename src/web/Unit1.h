// SPDX-License-Identifier: MIT
// The calculator's form on the page.
#pragma once

#include "Controls.h"
#include "Dom.h"
#include "PictureView.h"
#include "TableView.h"

#include <cstdint>
#include <string>
#include <string_view>

class TForm1 {
public:
    // Finds the controls in the page's markup and binds the layout's connections to their
    // handlers, and Tab to the form's own handling.
    TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Puts the focus in Edit1, where the browser did not honour the markup's autofocus (a page
    // shown before its window had the focus).
    void Show();

    trajectory::web::TButton Button1;
    trajectory::web::TEdit Edit1;
    trajectory::web::TEdit Edit2;
    trajectory::web::TEdit Edit3;
    trajectory::web::TLabel Label1;
    trajectory::web::TLabel Label2;
    trajectory::web::TLabel Label3;
    trajectory::web::TLabel Label4;
    trajectory::web::TLabel Label5;
    trajectory::web::TLabel Label6;
    trajectory::web::TLabel Label7;
    trajectory::web::TLabel Label8;
    trajectory::web::TLabel Label9;
    // Beside the form: the picture of the last press, and under it its table.
    trajectory::web::TPictureView Picture;
    trajectory::web::TTableView Table;

    // The press of Button1: converts the three fields and appends every qualifying launch angle
    // to Label8. Errors leave it as exceptions, with the angles found before the fault shown.
    void Button1Click(trajectory::web::TControl* Sender);

    // Tab and Shift+Tab stay inside the form, as in a window: from the last control Tab wraps
    // to the first. An edit box entered by the keyboard selects its whole text (the browser
    // does so itself within the order). F6 and Shift+F6 go to the next and the previous of the
    // page's panes (the form, the picture, the table), inside which Tab goes round; in the
    // picture the arrow keys, and in the table Up and Down, step the chosen angle, Home and End
    // to the first and the last: said through the live status in the table, as the picture's
    // value in the picture.
    void FormKeyDown(const trajectory::web::dom::TEvent& event);

    // A press of the mouse on the form beside its edit boxes and button (a label, the form's
    // ground) leaves the focus where it was, as in a window: labels take no focus.
    void FormMouseDown(const trajectory::web::dom::TEvent& event);

    // The event of the layout's connection number `connection`: its handler, for the control
    // that the event came to.
    static void ControlEvent(int connection, const trajectory::web::dom::TEvent& event);

    // Has a screen reader say text once (the page's live status), in the language of the tag;
    // an empty text says nothing.
    static void Announce(const std::string& text, std::string_view language = "en");

    // The table's event of that kind: a row clicked chooses its angle; the clipboard's answer
    // that it took the table is said.
    void TableEvent(int kind, const trajectory::web::dom::TEvent& event);

    // Highlights an angle's path, marks its row and makes it the picture's value; speak: its
    // figures are said through the live status, reveal: its row is brought into view.
    void Choose(std::int32_t angle, bool speak, bool reveal);
};

// The program's one form.
extern TForm1* Form1;
