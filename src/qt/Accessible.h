// SPDX-License-Identifier: MIT
// What screen readers see of the program's own widgets, through one factory for all of them.
#pragma once

#include <QString>
#include <QWidget>

// Has Qt's accessibility answer TForm1, TEdit, TLabel, TErrorDialog and TAnnouncement with their
// own interfaces, and screen readers told of every change of an edit box. The application calls
// it as it starts, before any of those widgets is made; it installs the factory once a process.
void InstallAccessibleFactory();

// What a screen reader is told of a change away from the focus (what a press appended to Label8).
// Qt 6.4 has no announcement event, and Orca presents a label's changes only where the focus is;
// a notification that shows itself it reads wherever it is. So a window keeps one of these, never
// drawn: its name is the last announcement, and each announcement shows it to assistive
// technology again.
class TAnnouncement : public QWidget {
    Q_OBJECT

public:
    explicit TAnnouncement(QWidget* parent);

    QString text() const { return Text; }
    // Says text once; an empty text says nothing.
    void Announce(const QString& text);

private:
    QString Text;
};
