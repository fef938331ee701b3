// SPDX-License-Identifier: MIT
// Static text that sizes itself to its text, has no background and never wraps.
#pragma once

#include <QString>
#include <QStringView>
#include <QWidget>

class TLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit TLabel(QWidget* parent = nullptr);

    QString text() const { return Text; }
    // Replaces the text and resizes the label to it, keeping its top-left corner.
    void setText(const QString& text);
    // The same as setText(text() + tail), at the cost of the tail alone: however long the text
    // has grown, only the part that falls inside the window is ever measured or drawn again.
    void appendText(QStringView tail);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Measured();

    QString Text;
    qreal Advance = 0; // width of Text in the label's font
};
