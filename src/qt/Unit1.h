// SPDX-License-Identifier: MIT
// The calculator's window.
#pragma once

#include "Accessible.h"
#include "TEdit.h"
#include "TLabel.h"

#include <QPushButton>
#include <QWidget>

#include <memory>

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QPushButton* Button1;
    TEdit* Edit1;
    TEdit* Edit2;
    TEdit* Edit3;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;
    TLabel* Label8;
    TLabel* Label9;

    // The press of Button1: converts the three fields and appends every qualifying launch angle
    // to Label8. Errors leave it as exceptions, with the angles found before the fault shown.
    void Button1Click(QObject* Sender);

public slots:
    // What the layout binds Button1's press to: Qt calls it, and the application runs the
    // handler inside its error guard.
    void Button1Click();

private:
    std::unique_ptr<Ui::TForm1> Layout;
    TAnnouncement* Announcement; // what a press appended, for a screen reader
};

// The program's one window.
extern TForm1* Form1;
