// The application object: the one place where errors of the program's handlers are caught and
// reported, in the error dialog.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QString>

#include <exception>
#include <utility>

class QPushButton;

// The modal error dialog: error icon, the text, and the buttons OK (the default) then Cancel.
class TErrorDialog : public QDialog {
    Q_OBJECT

public:
    TErrorDialog(const QString& text, QWidget* owner);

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
        } catch (const std::exception& error) {
            HandleException(QString::fromUtf8(error.what()));
        } catch (...) {
            HandleException(QString());
        }
    }

    // The dialog's text for an error message: the message, with a full stop added unless it is
    // empty or already ends with one, an empty line, and the two lines about OK and Cancel.
    static QString ErrorDialogText(QString message);

protected:
    // Shows the error dialog and returns true when the user chose OK.
    virtual bool ShowErrorDialog(const QString& text);
    // Ends the program at once with exit status 0.
    virtual void Terminate();

private:
    void HandleException(const QString& message) noexcept;
};

extern TApplication* Application;
