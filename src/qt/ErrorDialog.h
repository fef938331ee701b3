// SPDX-License-Identifier: MIT
// The error dialog of a failed press.
#pragma once

#include <QDialog>
#include <QFontMetrics>
#include <QString>

class QPushButton;

// The modal error dialog: error icon, the text, and the buttons OK (the default) then Cancel.
class TErrorDialog : public QDialog {
    Q_OBJECT

public:
    TErrorDialog(const QString& text, QWidget* owner);

    // The whole text.
    QString text() const { return Text; }

    // What the dialog shows of a text, so that it fits on the screen with its buttons: the
    // shell's rule (trajectory::DialogTextShown) measured in the dialog's font, the user's text
    // isolated (FSI, PDI) where it could reorder the message's words.
    static QString Displayed(const QString& text, const QFontMetrics& metrics, int maxWidth,
                             int maxLines);

    // What assistive technology reads out of a text (the message label's accessible name): the
    // whole text up to DescriptionLimit characters; of a longer one, the first DescriptionLimit -
    // DescriptionTail and the last DescriptionTail characters (the end of the message and the lines
    // about OK and Cancel) around a "…". A zero shows as U+2400, as on screen: the accessibility
    // bus's strings would end there.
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
