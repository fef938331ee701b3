// SPDX-License-Identifier: MIT
// The application object: the one place where errors of the program's handlers are caught and
// reported, in the error dialog.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QString>

#include "ErrorGuard.h"

#include <exception>
#include <string_view>
#include <utility>

class QPushButton;

// The modal error dialog: error icon, the text, and the buttons OK (the default) then Cancel.
class TErrorDialog : public QDialog {
    Q_OBJECT

public:
    TErrorDialog(const QString& text, QWidget* owner);

    // The whole text, for the dialog's accessible description.
    QString text() const { return Text; }

    // What the dialog shows of a text, so that it fits on the screen with its buttons: the
    // shell's rule (trajectory::DialogTextShown) measured in the dialog's font, the user's text
    // isolated (FSI, PDI) where it could reorder the message's words.
    static QString Displayed(const QString& text, const QFontMetrics& metrics, int maxWidth,
                             int maxLines);

    // What assistive technology reads out of a text: the whole text up to DescriptionLimit
    // characters; of a longer one, the first DescriptionLimit - DescriptionTail and the last
    // DescriptionTail characters (the end of the message and the lines about OK and Cancel)
    // around a "…". A zero shows as U+2400, as on screen: the accessibility bus's strings would
    // end there.
    static constexpr qsizetype DescriptionLimit = 10000;
    static constexpr qsizetype DescriptionTail = 500;
    static QString Described(QString text);

    QPushButton* OkButton;
    QPushButton* CancelButton;

protected:
    // Tells assistive technology that an alert has opened, so that it reads the text out.
    void showEvent(QShowEvent* event) override;

private:
    QString Text;
};

class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);

    // The window that owns the error dialog.
    QWidget* MainForm = nullptr;
    // The application's title, the error dialog's title.
    QString Title;

    // Runs a handler of the program where Qt calls it. An error escaping from the handler is
    // caught here, so that no exception unwinds through Qt, and shown in the error dialog.
    // While the error dialog is open nothing runs: the dialog is modal for every path into the
    // program, an accessibility action or a queued click as much as the mouse.
    template <class Handler> void Dispatch(Handler&& handler) noexcept {
        if (!Guard.IsReporting()) {
            Guard.Run(std::forward<Handler>(handler),
                      [this](std::string_view message) { HandleException(message); });
        }
    }

protected:
    // Shows the error dialog and returns true when the user chose OK.
    virtual bool ShowErrorDialog(const QString& text);
    // Ends the program at once with exit status 0.
    virtual void Terminate();

private:
    trajectory::TErrorGuard Guard;

    void HandleException(std::string_view message) noexcept;
};

extern TApplication* Application;
