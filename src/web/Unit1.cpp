// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include "angle_scan.h"

#include <string>

TForm1* Form1 = nullptr;

TForm1::TForm1()
    : Button1("Button1"), Edit1("Edit1"), Edit2("Edit2"), Edit3("Edit3"), Label1("Label1"),
      Label2("Label2"), Label3("Label3"), Label4("Label4"), Label5("Label5"), Label6("Label6"),
      Label7("Label7"), Label8("Label8"), Label9("Label9") {
    // The result is what a screen reader should hear after a press: a live status, read out
    // when it changes.
    Label8.Handle().call<void>("setAttribute", std::string("role"), std::string("status"));
    Label8.Handle().call<void>("setAttribute", std::string("aria-labelledby"),
                               std::string("Label7 Label8 Label9"));
}

void TForm1::Button1Click(trajectory::web::TControl* /*Sender*/) {
    const std::string edit1 = Edit1.Text();
    const std::string edit2 = Edit2.Text();
    const std::string edit3 = Edit3.Text();

    // The scan appends to what the label shows; the page is repainted only after the press, so
    // the label is set once, with whatever the scan appended, even when a fault stops it. The
    // label is set on both paths rather than from a destructor, so that an error of setting it
    // reaches the guard too.
    std::string text = Label8.Caption();
    const std::size_t before = text.size();
    const auto show = [&] {
        if (text.size() != before) {
            Label8.SetCaption(std::move(text));
        }
    };
    try {
        trajectory::AngleScan(edit1, edit2, edit3, text);
    } catch (...) {
        show();
        throw;
    }
    show();
}
