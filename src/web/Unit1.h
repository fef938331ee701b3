// SPDX-License-Identifier: MIT
// The calculator's form on the page.
#pragma once

#include "Controls.h"

class TForm1 {
public:
    TForm1();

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

    // The press of Button1: converts the three fields and appends every qualifying launch angle
    // to Label8. Errors leave it as exceptions, with the angles found before the fault shown.
    void Button1Click(trajectory::web::TControl* Sender);
};

// The program's one form.
extern TForm1* Form1;
