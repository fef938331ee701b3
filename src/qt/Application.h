// SPDX-License-Identifier: MIT
// The application object: the one place where errors of the program's handlers are caught and
// reported, in the error dialog.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QString>

#include "errors.h"

#include <exception>
#include <string_view>
#include <utility>

class QPushButton;

// The modal error dialog: error icon, the text, and the buttons OK (the default) then Cancel.
class TErrorDialog : public QDialog {
    Q_OBJECT

public:
    TErrorDialog(const QString& text, QWidget* owner);

    // What the dialog shows of a text, so that it fits on the screen with its buttons: a line
    // wider than maxWidth is shortened in its middle, and of more than maxLines lines the first
    // and last ones are kept around a line "…". A text that fits is shown as it is.
    static QString Displayed(const QString& text, const QFontMetrics& metrics, int maxWidth,
                             int maxLines);

    QPushButton* OkButton;
    QPushButton* CancelButton;
};

class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);

    // The window that owns the error dialog.
    QWidget* MainForm = nullptr;

    // Runs a handler of the program where Qt calls it. An error escaping from the handler is
    // caught here, so that no exception unwinds through Qt, and shown in the error dialog.
    template <class Handler> void Dispatch(Handler&& handler) noexcept {
        try {
            std::forward<Handler>(handler)();
        } catch (const trajectory::Exception& error) {
            // The message may quote a field's text, zero bytes and all.
            HandleException(error.Message());
        } catch (const std::exception& error) {
            HandleException(error.what());
        } catch (...) {
            HandleException({});
        }
    }

protected:
    // Shows the error dialog and returns true when the user chose OK.
    virtual bool ShowErrorDialog(const QString& text);
    // Ends the program at once with exit status 0.
    virtual void Terminate();

private:
    void HandleException(std::string_view message) noexcept;
};

extern TApplication* Application;
