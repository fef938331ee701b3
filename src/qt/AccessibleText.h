// SPDX-License-Identifier: MIT
// The pieces of a text that a screen reader asks for by kind, around an offset: a character, a
// word, a sentence, a line, a paragraph or the whole text, at, before or after it.
#pragma once

#include <QAccessibleTextInterface>
#include <QAccessibleWidget>
#include <QString>

// The text as a screen reader gets it: whole, each zero (which would end it on the way there)
// as its picture (the shell's PictureZeros). A text without a zero is shared, not copied.
QString Heard(const QString& text);

// A widget that screen readers read through the text interface, which finds every kind of piece
// itself, over the whole text that the reader handed to it reads, each step moving towards an end
// of the text: Qt's own lookup (6.4 and 6.8 alike) never returns for the word or the sentence at
// the end of a text, and a question left unanswered stops the whole program.
//
// Each kind's pieces follow one another without gaps, from the start of the text: a character is
// a grapheme cluster; a word runs from the start of one to the start of the next, with what lies
// between (a screen reader's "word start"); a sentence ends after the blanks that follow it; a
// line and a paragraph end after their line break. At the end of the text there is no character,
// word or sentence, only the empty piece there; the last line and paragraph go on to the end.
// Offset -1 is the end. Before the first piece and after the last the answer is empty, at the
// start and the end; an offset outside the text is refused with -1 for both ends.
class TAccessibleText : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    // How a widget's whole text is read, as a screen reader gets it.
    using TReader = QString (*)(const QWidget& widget);

    // breaksLines: whether a line break ends a line; not in a one-line box, which shows it as a
    // picture on its line.
    TAccessibleText(QWidget* widget, QAccessible::Role role, TReader reader, bool breaksLines)
        : QAccessibleWidget(widget, role), Reader(reader), BreaksLines(breaksLines) {}

    void* interface_cast(QAccessible::InterfaceType type) override;

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType kind, int* start,
                             int* end) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType kind, int* start,
                         int* end) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType kind, int* start,
                            int* end) const override;

protected:
    // The widget's whole text.
    QString Whole() const { return Reader(*widget()); }

private:
    const TReader Reader;
    const bool BreaksLines;
};
