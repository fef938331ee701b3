// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include "Press.h"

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

    trajectory::ScanAndAppend(edit1, edit2, edit3, [this](const std::string& appended) {
        if (!appended.empty()) {
            Label8.SetCaption(Label8.Caption() + appended);
        }
    });
}
