// SPDX-License-Identifier: MIT
// Which part of an edit box's line is shown, and where on the screen its characters are. Only
// the characters that can reach the box are ever laid out: from the first one shown (`First`),
// as many as could fill the box if each took a pixel, so that the cost of a keystroke, a blink
// or a click follows the box's width and never the line's length.
#pragma once

#include "TLineModel.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QTextLayout>

// The text as it is drawn: each control character as its picture (the shell's ControlPicture),
// so that it is seen rather than taken as a gap. One UTF-16 unit for one, so that positions in
// the drawn text are positions in the line.
QString Drawn(QStringView text);

class TLineView {
public:
    explicit TLineView(const TLineModel& line) : Line(line) {}

    // Where the line is drawn: in `font` and `direction`, in a box `width` pixels wide whose
    // line of text is `box` (in the box's coordinates). Called before each use, so that the view
    // never works with a stale font or size; it lays out again only when one has changed.
    void Place(const QFont& font, Qt::LayoutDirection direction, int width, const QRect& box);
    QRect Box() const { return LineBox; }

    // The first character shown at the left edge of the box.
    qsizetype First() const { return FirstShown; }
    // What an input method is composing at the cursor, and its cursor inside that.
    const QString& Preedit() const { return Composed; }
    int PreeditCursor() const { return ComposedCursor; }
    void SetPreedit(const QString& text, int cursor);

    // The line changed: what is shown is laid out again when next asked for.
    void Changed() { Dirty = true; }
    // Moves First so that the cursor shows, leaving no empty room at the right while there is
    // text hidden at the left.
    void Reveal();

    // The layout of what the box shows, from First on, with the preedit text at the cursor.
    const QTextLayout& Visible() const;
    // The cursor position one character or word away from `from`.
    qsizetype Step(qsizetype from, int direction, QTextLayout::CursorMode mode) const;
    // The position nearest to a point of the box (a point left of the box's text, where text is
    // hidden at the left, is the character before the first one shown).
    qsizetype At(QPoint point) const;
    // The cursor's rectangle in the box, `cursorWidth` wide and a pixel more at each side;
    // empty when nothing is laid out.
    QRect CursorRect(int cursorWidth) const;
    // The rectangle of the character at `position` in the box; empty when it is not shown.
    QRect CharacterRect(qsizetype position) const;

private:
    // How many characters from First are laid out: every character that is drawn at all takes a
    // pixel or more, so this many fill the box.
    qsizetype Span() const;
    // The characters from..to as they are drawn, laid out on one line.
    void LayOut(QTextLayout& layout, qsizetype from, qsizetype to) const;
    // The first position from which the text up to `end` fits into `room` pixels.
    qsizetype Fitting(qsizetype end, qreal room) const;

    const TLineModel& Line;
    QFont Font;
    Qt::LayoutDirection Direction = Qt::LeftToRight;
    int Width = 0;
    QRect LineBox;
    qsizetype FirstShown = 0;
    QString Composed;
    int ComposedCursor = 0;
    mutable QTextLayout View;
    mutable bool Dirty = true;
};
