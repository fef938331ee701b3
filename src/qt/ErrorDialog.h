// SPDX-License-Identifier: MIT
// The error dialog of a failed press.
#pragma once

#include "ErrorReport.h"

#include <QDialog>
#include <QFontMetrics>
#include <QString>

class QPushButton;

// The modal error dialog: error icon, the text, and the buttons OK (the default) then Cancel.
// It draws the shell's report of the error, measured in its own font for the room its screen
// gives.
class TErrorDialog : public QDialog {
    Q_OBJECT

public:
    TErrorDialog(const trajectory::TFault& fault, const QString& title, QWidget* owner);

    const trajectory::TErrorReport& Report() const noexcept { return Report_; }

    // The report of a fault, measured with metrics, for a room.
    static trajectory::TErrorReport MakeReport(const trajectory::TFault& fault,
                                               const QString& title, const QFontMetrics& metrics,
                                               const trajectory::TRoom& room);
    // The text that the dialog draws of a report: its lines, the user's text between FSI and
    // PDI where it could reorder the message's words.
    static QString Drawn(const trajectory::TErrorReport& report);

    QPushButton* OkButton;
    QPushButton* CancelButton;

protected:
    // Tells assistive technology that an alert has opened, so that it reads the text out.
    void showEvent(QShowEvent* event) override;

private:
    trajectory::TErrorReport Report_;
};
