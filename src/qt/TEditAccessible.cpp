// SPDX-License-Identifier: MIT
#include "TEditAccessible.h"

#include "TEdit.h"

#include <QAccessible>
#include <QApplication>

#include <algorithm>

namespace {

// A screen reader's text of the box is the line with what an input method composes at the
// cursor, as the box draws it. Offsets in it, and positions in the line:
class TShown {
public:
    // Takes a snapshot of the box: once the box changes, its offsets are out of date, so the
    // methods below make a new one for each request.
    explicit TShown(const TEdit& edit)
        : Line(edit.text()), Preedit(edit.preeditText()), Cursor(edit.cursorPosition()) {}

    int Size() const { return static_cast<int>(Line.size() + Preedit.size()); }
    // A position of the line; the cursor is before what is composed there.
    int Offset(qsizetype position) const {
        // With the cursor at 3 and two characters composed, position 3 stays at offset 3 and
        // position 4 becomes 6.
        return static_cast<int>(position <= Cursor ? position : position + Preedit.size());
    }
    // The position of the line at an offset; inside what is composed, the cursor.
    qsizetype Position(int offset) const {
        // The inverse of Offset. With the cursor at 3 and two characters composed, offset 4 gives
        // max(3, 2) = 3 and offset 6 gives 4. Offsets outside the text are not clamped here.
        if (offset <= Cursor) {
            return offset;
        }
        return std::max(Cursor, offset - Preedit.size());
    }
    // The text from start up to end, each clamped to the text.
    QString Text(qsizetype start, qsizetype end) const {
        const QStringView line(Line);
        if (Preedit.isEmpty()) {
            return start <= 0 && end >= Line.size() ? Line // the whole line, shared
                                                    : line.mid(start, end - start).toString();
        }
        // Cuts from one piece, which begins at offset `at`, its share of start to end. For
        // "abcdef" with "XY" composed at 3, the range 2 to 6 takes "c", "XY" and "d". The end must
        // not lie before the start; text(int, int) checks that before it calls.
        const auto part = [start, end](QStringView text, qsizetype at) {
            const qsizetype from = std::clamp<qsizetype>(start - at, 0, text.size());
            return text.mid(from, std::clamp<qsizetype>(end - at, 0, text.size()) - from);
        };
        QString text;
        text.append(part(line.left(Cursor), 0));
        text.append(part(Preedit, Cursor));
        text.append(part(line.mid(Cursor), Cursor + Preedit.size()));
        return text;
    }

private:
    QString Line;
    QString Preedit;
    qsizetype Cursor;
};

// What a screen reader reads of a box: the whole text it is shown.
QString Read(const QWidget& widget) {
    // The cast is unchecked, so this function may be given only to the accessible object of a
    // TEdit.
    const TShown shown(static_cast<const TEdit&>(widget));
    return Heard(shown.Text(0, shown.Size()));
}

} // namespace

void TEditAccessible::Changed(TEdit& edit, const TEditChange& change) {
    // With no assistive technology listening, no event is built and no text is copied for one.
    if (QAccessible::isActive()) {
        Tell(edit, change, &QAccessible::updateAccessibility);
    }
}

// Replays a change as steps that each fit the text left by the step before: the old composed text
// goes, the line is edited, the new composed text comes, then the cursor is told. When "xy"
// composed after "abc" is committed as "Z", the events are: remove "xy" at 3, insert "Z" at 3,
// cursor at 4.
void TEditAccessible::Tell(TEdit& edit, const TEditChange& change,
                           QAccessible::UpdateHandler tell) {
    // The handler takes a pointer, so this lets a temporary event be passed; the event lives only
    // until the call returns.
    const auto told = [tell](QAccessibleEvent&& event) { tell(&event); };
    const qsizetype cursor = edit.cursorPosition();
    const QString preedit = edit.preeditText();
    // What is composed shows at the cursor: it leaves where it was and comes back where the
    // cursor now is, around the edit of the line.
    const bool recomposed =
        change.Text || preedit != change.PreeditBefore || cursor != change.CursorBefore;
    // Composed text begins at the cursor and nothing composed precedes it, so this line position
    // is also its offset in the shown text.
    const int before = static_cast<int>(change.CursorBefore);
    if (recomposed && !change.PreeditBefore.isEmpty()) {
        told(QAccessibleTextRemoveEvent(&edit, before, Heard(change.PreeditBefore)));
    }
    if (change.Text) {
        const int at = static_cast<int>(change.Text->At);
        // A replacement is told as a removal and then an insertion at the same place, so the
        // removal must come first.
        if (!change.Text->Removed.isEmpty()) {
            told(QAccessibleTextRemoveEvent(&edit, at, Heard(change.Text->Removed)));
        }
        if (!change.Text->Inserted.isEmpty()) {
            told(QAccessibleTextInsertEvent(&edit, at, Heard(change.Text->Inserted)));
        }
    }
    if (recomposed && !preedit.isEmpty()) {
        told(QAccessibleTextInsertEvent(&edit, static_cast<int>(cursor), Heard(preedit)));
    }
    // Where the cursor is drawn: inside what is composed, at the input method's own cursor.
    const int shownBefore =
        before + (change.PreeditBefore.isEmpty() ? 0 : change.PreeditCursorBefore);
    const int shown = static_cast<int>(cursor) + (preedit.isEmpty() ? 0 : edit.preeditCursor());
    // An edit always tells the cursor, even where it stays put, as when the character after it is
    // deleted. Without an edit, only a change of the drawn place counts.
    if (change.Text || shown != shownBefore) {
        told(QAccessibleTextCursorEvent(&edit, shown));
    }
    // The offsets go through TShown because composed text shifts whatever follows the cursor.
    // Moved also covers the anchor, so a selection that changes at its fixed end only is told too.
    if (!change.Text && change.Moved) {
        const TShown text(edit);
        told(QAccessibleTextSelectionEvent(&edit, text.Offset(edit.selectionStart()),
                                           text.Offset(edit.selectionEnd())));
    }
}

TEditAccessible::TEditAccessible(QWidget* widget)
    : TAccessibleText(widget, QAccessible::EditableText, &Read, false) {}

TEdit* TEditAccessible::Edit() const {
    return static_cast<TEdit*>(widget());
}

// A modal window stops the user's own input to the boxes behind it, and this holds edits by
// assistive technology to the same rule. A box inside the modal window itself is not blocked.
bool TEditAccessible::Blocked() const {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal != widget()->window();
}

void* TEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::EditableTextInterface) {
        // Qt casts the returned void pointer straight back to the interface. With several base
        // classes their addresses can differ, so the cast to this exact base must come before the
        // conversion to void.
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return TAccessibleText::interface_cast(type);
}

QString TEditAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return Whole();
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State TEditAccessible::state() const {
    QAccessible::State s = TAccessibleText::state();
    s.editable = true;
    s.selectableText = true;
    s.focusable = true;
    return s;
}

// -- QAccessibleTextInterface -------------------------------------------------------------------

void TEditAccessible::selection(int n, int* start, int* end) const {
    *start = *end = 0;
    // A box has at most one selection, number 0; any other number, or no selection, leaves both
    // ends at 0.
    if (n == 0 && Edit()->hasSelectedText()) {
        const TShown shown(*Edit());
        *start = shown.Offset(Edit()->selectionStart());
        *end = shown.Offset(Edit()->selectionEnd());
    }
}

int TEditAccessible::selectionCount() const {
    return Edit()->hasSelectedText() ? 1 : 0;
}

// There is room for one selection only, so adding one replaces what was selected.
void TEditAccessible::addSelection(int start, int end) {
    setSelection(0, start, end);
}

void TEditAccessible::removeSelection(int n) {
    if (n == 0) {
        Edit()->deselect();
    }
}

void TEditAccessible::setSelection(int n, int start, int end) {
    if (n == 0) {
        const TShown shown(*Edit());
        const qsizetype from = shown.Position(start);
        // The length is taken between line positions, not offsets. With the cursor at 3 and two
        // characters composed, offsets 1 to 6 are positions 1 to 4, a length of 3. An end before
        // the start gives a negative length and puts the cursor at the lower end.
        Edit()->setSelection(from, shown.Position(end) - from);
    }
}

int TEditAccessible::cursorPosition() const {
    const int cursor = static_cast<int>(Edit()->cursorPosition());
    // Has to agree with the cursor offset that Tell sends, which adds the composing cursor in the
    // same way.
    return Edit()->preeditText().isEmpty() ? cursor : cursor + Edit()->preeditCursor();
}

void TEditAccessible::setCursorPosition(int position) {
    Edit()->setCursorPosition(TShown(*Edit()).Position(position));
}

QString TEditAccessible::text(int start, int end) const {
    start = std::max(start, 0);
    // An end before the start gives an empty string, and an end past the text is clamped by
    // TShown.
    return end < start ? QString() : Heard(TShown(*Edit()).Text(start, end));
}

int TEditAccessible::characterCount() const {
    // Composed characters count too, so that the total matches the offsets used by the other
    // methods.
    return TShown(*Edit()).Size();
}

QRect TEditAccessible::characterRect(int offset) const {
    const QRect r = Edit()->characterRect(TShown(*Edit()).Position(offset));
    // Screen readers expect screen coordinates while the box answers in its own. An empty
    // rectangle, meaning a character not shown, is returned unmapped so that it stays empty.
    return r.isEmpty() ? r : QRect(Edit()->mapToGlobal(r.topLeft()), r.size());
}

int TEditAccessible::offsetAtPoint(const QPoint& point) const {
    // Works in the opposite direction to characterRect: screen point to box point, then line
    // position to offset.
    return TShown(*Edit()).Offset(Edit()->cursorPositionAt(Edit()->mapFromGlobal(point)));
}

void TEditAccessible::scrollToSubstring(int start, int /*end*/) {
    // Scrolls by moving the cursor, since the box brings its cursor into view after a move. The
    // user's cursor therefore moves and any selection is dropped.
    Edit()->setCursorPosition(TShown(*Edit()).Position(start));
}

QString TEditAccessible::attributes(int /*offset*/, int* start, int* end) const {
    *start = 0;
    *end = characterCount();
    return {};
}

// -- QAccessibleEditableTextInterface -----------------------------------------------------------

void TEditAccessible::deleteText(int start, int end) {
    replaceText(start, end, {});
}

void TEditAccessible::insertText(int offset, const QString& text) {
    // Equal ends give a length of 0, so nothing is removed.
    replaceText(offset, offset, text);
}

void TEditAccessible::replaceText(int start, int end, const QString& text) {
    if (Blocked()) {
        return;
    }
    const TShown shown(*Edit());
    const qsizetype from = shown.Position(std::max(start, 0));
    // Only characters of the line are removed: with two composed at cursor 3, offsets 1 to 6
    // remove 3 characters from position 1. An end before the start becomes length 0, a plain
    // insertion.
    Edit()->replace(from, std::max<qsizetype>(shown.Position(end) - from, 0), text);
}
