// SPDX-License-Identifier: MIT
#include "TLineView.h"

#include "Unicode.h"

#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <cmath>

// Each code unit is replaced by exactly one other, so the drawn text is as long as the real one
// and positions in a layout, counted from its start, are also positions in the line.
QString Drawn(QStringView text) {
    QString shown = text.toString();
    for (QChar& c : shown) {
        c = QChar(trajectory::ControlPicture(c.unicode()));
    }
    return shown;
}

void TLineView::Place(const QFont& font, Qt::LayoutDirection direction, int width,
                      const QRect& box) {
    // Only what changes the shaping or the amount of text laid out makes the layout stale. A box
    // that merely moved does not, because LineBox is added when coordinates are converted.
    if (font != Font || direction != Direction || width != Width) {
        Font = font;
        Direction = direction;
        Width = width;
        Dirty = true;
    }
    LineBox = box;
}

// The cursor is counted from the start of the composed text, not of the line.
void TLineView::SetPreedit(const QString& text, int cursor) {
    Composed = text;
    ComposedCursor = cursor;
    Dirty = true;
}

// An upper bound, in characters, on what is laid out at once, so the cost depends on the width and
// not on the length of the text. A width of 100 gives 464; zero or less counts as 1 and gives 68.
qsizetype TLineView::Span() const {
    return 64 + 4 * static_cast<qsizetype>(std::max(Width, 1));
}

// Positions in the resulting layout count from `from`, so callers add it back to get a position in
// the line.
void TLineView::LayOut(QTextLayout& layout, qsizetype from, qsizetype to) const {
    layout.clearLayout();
    layout.setText(Drawn(QStringView(Line.Text()).mid(from, to - from)));
    layout.setFont(Font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Direction);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
}

const QTextLayout& TLineView::Visible() const {
    if (Dirty) {
        const qsizetype to = Line.Aligned(std::min(Line.Text().size(), FirstShown + Span()));
        const qsizetype cursor = Line.Cursor();
        // The composed text is shown only when the cursor lies in the part laid out; otherwise -1
        // and an empty string clear the area left by an earlier layout.
        const bool preedit = !Composed.isEmpty() && cursor >= FirstShown && cursor <= to;
        // Must come before LayOut, so that the line is built with room for the composed text.
        View.setPreeditArea(preedit ? static_cast<int>(cursor - FirstShown) : -1,
                            preedit ? Composed : QString());
        LayOut(View, FirstShown, to);
        Dirty = false;
    }
    return View;
}

qsizetype TLineView::Step(qsizetype from, int direction, QTextLayout::CursorMode mode) const {
    // Enough text around `from` for any cluster of characters or word a user types.
    const qsizetype around = mode == QTextLayout::SkipWords ? 256 : 32;
    // Aligned also clamps to the text, so the window shrinks near its ends. A word step from 1000
    // lays out 744 to 1256 and starts at 256 in it.
    const qsizetype lo = Line.Aligned(from - around);
    const qsizetype hi = Line.Aligned(from + around);
    QTextLayout layout(Drawn(QStringView(Line.Text()).mid(lo, hi - lo)), Font);
    const int local = static_cast<int>(from - lo);
    const int to = direction > 0 ? layout.nextCursorPosition(local, mode)
                                 : layout.previousCursorPosition(local, mode);
    return lo + to;
}

// Finds the first position from which the text up to `end` fits into `room`. The stretch laid out
// doubles from 32 characters until it is too wide, reaches the start of the text or comes to
// Span().
qsizetype TLineView::Fitting(qsizetype end, qreal room) const {
    // Laid out from a little before `end`, and from further back only while that all fits.
    qsizetype lo = 0;
    QTextLayout layout;
    for (qsizetype back = 32;; back *= 2) {
        lo = Line.Aligned(end - std::min(back, Span()));
        LayOut(layout, lo, end);
        if (lo == 0 || back >= Span() || layout.lineAt(0).naturalTextWidth() > room) {
            break;
        }
    }
    const QTextLine line = layout.lineAt(0);
    const qreal right = line.cursorToX(static_cast<int>(end - lo));
    // The nearest boundary may lie a little too far left, so the loop steps right until the rest
    // fits. With 32 characters of 10 pixels and a room of 38, x is 282, which gives 28; 40 pixels
    // are too many, so the result is 29.
    int p = line.xToCursor(right - room, QTextLine::CursorBetweenCharacters);
    while (p < end - lo && right - line.cursorToX(p) > room) {
        p = layout.nextCursorPosition(p);
    }
    return lo + p;
}

// Chooses the first character shown so that the cursor is in view, and keeps the old one where it
// can, so the text does not jump on each move.
void TLineView::Reveal() {
    const qreal room = std::max(LineBox.width(), 1);
    const qsizetype cursor = Line.Cursor();
    const qsizetype size = Line.Text().size();
    // The text may have become shorter than the old first position.
    qsizetype first = Line.Aligned(std::min(FirstShown, size));
    if (cursor < first) {
        first = cursor;
    } else if (cursor - first > Span()) {
        first = Fitting(cursor, room);
    } else {
        QTextLayout layout;
        LayOut(layout, first, cursor);
        if (layout.lineAt(0).naturalTextWidth() > room) {
            first = Fitting(cursor, room);
        }
    }
    // No empty room at the right while there is text hidden at the left: when one more
    // character at the left would fit, the end of the text moves to the right edge.
    if (first > 0 && size - first <= Span()) {
        QTextLayout layout;
        LayOut(layout, Line.Aligned(first - 1), size);
        if (layout.lineAt(0).naturalTextWidth() <= room) {
            first = std::min(first, Fitting(size, room));
        }
    }
    FirstShown = first;
    // Set even if the first position is the same, since the text or the cursor may have changed.
    Dirty = true;
}

qsizetype TLineView::At(QPoint point) const {
    const qreal x = point.x() - LineBox.x();
    if (x < 0 && FirstShown > 0) {
        return Step(FirstShown, -1, QTextLayout::SkipCharacters); // dragging past the left edge
    }
    const QTextLayout& layout = Visible();
    if (layout.lineCount() == 0) {
        return FirstShown;
    }
    const int local = layout.lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
    // Past the right end of the text this gives its last position.
    return std::min(Line.Text().size(), FirstShown + local);
}

QRect TLineView::CursorRect(int cursorWidth) const {
    const QTextLayout& layout = Visible();
    if (layout.lineCount() == 0) {
        return {};
    }
    const int local = static_cast<int>(Line.Cursor() - FirstShown);
    // While composing, the cursor stands inside the composed text, which the layout holds at the
    // line's cursor.
    const qreal x = layout.lineAt(0).cursorToX(local + (Composed.isEmpty() ? 0 : ComposedCursor));
    // One pixel wider on each side than the cursor itself.
    return QRect(LineBox.x() + static_cast<int>(x) - 1, LineBox.y(), cursorWidth + 2,
                 LineBox.height());
}

QRect TLineView::CharacterRect(qsizetype position) const {
    const qsizetype local = position - FirstShown;
    const QTextLayout& layout = Visible();
    // A position scrolled out of view or past the end has no rectangle.
    if (local < 0 || local >= layout.text().size() || layout.lineCount() == 0) {
        return {};
    }
    const QTextLine line = layout.lineAt(0);
    const int at = static_cast<int>(local);
    const qreal left = line.cursorToX(at);
    // The next cursor position, not at + 1, so a surrogate pair or a letter with its marks is
    // measured whole. In right-to-left text it lies to the left, hence the minimum and the
    // absolute value below.
    const qreal right = line.cursorToX(layout.nextCursorPosition(at));
    return QRect(static_cast<int>(LineBox.x() + std::min(left, right)), LineBox.y(),
                 static_cast<int>(std::abs(right - left)) + 1, LineBox.height());
}
