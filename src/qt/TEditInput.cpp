// SPDX-License-Identifier: MIT
// What the edit box does on a user's input: keys, input methods, the mouse, dragging and
// dropping, the focus and the context menu.
#include "TEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// How much text around the cursor an input method is offered.
constexpr qsizetype Surrounding = 512;

// Control characters such as the carriage return of Enter are not printable, so those keys are not
// typed text. Shift and the keypad modifier are not tested, so capitals and keypad digits pass.
bool Typed(const QKeyEvent* event) {
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// The row of a table that a key press matches first, or nullptr.
template <class Row, std::size_t N>
const Row* Matching(const Row (&rows)[N], const QKeyEvent* event) {
    // The search stops at the first row that matches, so when two standard keys share a shortcut
    // on a platform, their order in the table decides which one runs.
    const Row* found = std::find_if(std::begin(rows), std::end(rows),
                                    [event](const Row& row) { return event->matches(row.Key); });
    return found == std::end(rows) ? nullptr : found;
}

// A standard key that the box answers itself, so that no shortcut takes it from the box:
// either an action, or a movement of the cursor a character or a word forward or back, or to an
// end of the line, selecting on the way or not, or a removal of the text up to there. The first
// row that a key matches is the one it runs, the actions' before the movements'.
struct TKeyAction {
    // The platform's own bindings decide which key presses match a standard key, so no key codes
    // appear in the tables.
    QKeySequence::StandardKey Key;
    // A plain function pointer: the lambdas in the table capture nothing and get the box as their
    // argument.
    void (*Run)(TEdit& edit);
    bool Selects; // a selection made by a key also sets the X11 selection
};
// Line reaches to the very start or end of the text, since the box holds a single line.
enum class TReach { Character, Word, Line };
enum class TMotion { Move, Select, Remove };
struct TKeyMovement {
    QKeySequence::StandardKey Key;
    TReach Reach;
    int Direction; // +1 forward, -1 back
    TMotion Motion;
};

const TKeyAction KeyActions[] = {
    {QKeySequence::Undo, [](TEdit& edit) { edit.undo(); }, false},
    {QKeySequence::Redo, [](TEdit& edit) { edit.redo(); }, false},
    {QKeySequence::SelectAll, [](TEdit& edit) { edit.selectAll(); }, true},
    {QKeySequence::Copy, [](TEdit& edit) { edit.copy(); }, false},
    {QKeySequence::Paste, [](TEdit& edit) { edit.paste(); }, false},
    {QKeySequence::Cut, [](TEdit& edit) { edit.cut(); }, false},
};

// Plain Backspace has no row here: RunKey removes one code point for it, while a Character step
// would go over a whole cluster, such as a letter with its combining marks.
const TKeyMovement KeyMovements[] = {
    {QKeySequence::Delete, TReach::Character, +1, TMotion::Remove},
    {QKeySequence::DeleteEndOfLine, TReach::Line, +1, TMotion::Remove},
    {QKeySequence::DeleteStartOfWord, TReach::Word, -1, TMotion::Remove},
    {QKeySequence::DeleteEndOfWord, TReach::Word, +1, TMotion::Remove},
    {QKeySequence::MoveToNextChar, TReach::Character, +1, TMotion::Move},
    {QKeySequence::MoveToPreviousChar, TReach::Character, -1, TMotion::Move},
    {QKeySequence::SelectNextChar, TReach::Character, +1, TMotion::Select},
    {QKeySequence::SelectPreviousChar, TReach::Character, -1, TMotion::Select},
    {QKeySequence::MoveToNextWord, TReach::Word, +1, TMotion::Move},
    {QKeySequence::MoveToPreviousWord, TReach::Word, -1, TMotion::Move},
    {QKeySequence::SelectNextWord, TReach::Word, +1, TMotion::Select},
    {QKeySequence::SelectPreviousWord, TReach::Word, -1, TMotion::Select},
    // One line: its start and end are the block's and the document's too.
    {QKeySequence::MoveToStartOfLine, TReach::Line, -1, TMotion::Move},
    {QKeySequence::MoveToStartOfBlock, TReach::Line, -1, TMotion::Move},
    {QKeySequence::MoveToStartOfDocument, TReach::Line, -1, TMotion::Move},
    {QKeySequence::MoveToEndOfLine, TReach::Line, +1, TMotion::Move},
    {QKeySequence::MoveToEndOfBlock, TReach::Line, +1, TMotion::Move},
    {QKeySequence::MoveToEndOfDocument, TReach::Line, +1, TMotion::Move},
    {QKeySequence::SelectStartOfLine, TReach::Line, -1, TMotion::Select},
    {QKeySequence::SelectStartOfBlock, TReach::Line, -1, TMotion::Select},
    {QKeySequence::SelectStartOfDocument, TReach::Line, -1, TMotion::Select},
    {QKeySequence::SelectEndOfLine, TReach::Line, +1, TMotion::Select},
    {QKeySequence::SelectEndOfBlock, TReach::Line, +1, TMotion::Select},
    {QKeySequence::SelectEndOfDocument, TReach::Line, +1, TMotion::Select},
};

// Whether the box answers a key press itself.
bool Answers(const QKeyEvent* event) {
    return Matching(KeyActions, event) != nullptr || Matching(KeyMovements, event) != nullptr;
}

} // namespace

// Tries the actions, then the movements, then Backspace, then typed text, and returns false when
// none applies. Backspace aligns the position before the cursor, so both halves of a surrogate
// pair go together; at the start of the text that position is clamped to 0, equals the cursor, and
// nothing is removed.
bool TEdit::RunKey(const QKeyEvent* event) {
    if (const TKeyAction* action = Matching(KeyActions, event)) {
        action->Run(*this);
        if (action->Selects) {
            CopyToSelection();
        }
    } else if (const TKeyMovement* movement = Matching(KeyMovements, event)) {
        // This is the target for a Line movement; a shorter reach replaces it with a step from the
        // cursor. With the cursor at 5 in "foo bar", Line gives 7 forward and 0 back, while a Word
        // step back gives 4.
        qsizetype target = movement->Direction > 0 ? Line.Text().size() : 0;
        if (movement->Reach != TReach::Line) {
            target = Placed().Step(Line.Cursor(), movement->Direction,
                                   movement->Reach == TReach::Word ? QTextLayout::SkipWords
                                                                   : QTextLayout::SkipCharacters);
        }
        // A removal goes from the cursor to the target that the matching movement would have
        // reached, so both kinds share the calculation above.
        if (movement->Motion == TMotion::Remove) {
            RemoveByKey(target);
        } else {
            MoveByKey(target, movement->Motion == TMotion::Select);
        }
    } else if (event->key() == Qt::Key_Backspace &&
               !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        // One code point back, as a line edit does: a combining mark goes alone.
        RemoveByKey(Line.Aligned(Line.Cursor() - 1));
    } else if (Typed(event)) {
        // The true marks the text as typed, which lets the model join it to the typing just before
        // it as one undo step.
        Change([&] { return Line.ReplaceSelection(event->text(), true); });
    } else {
        return false;
    }
    return true;
}

// Qt sends ShortcutOverride before it looks for a shortcut. Accepting it makes Qt deliver the
// press to the box as an ordinary key event, which keyPressEvent then handles, so a window
// shortcut on the same key does not fire. A key that RunKey should answer has to be accepted here
// too.
bool TEdit::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Typed(key) || key->key() == Qt::Key_Backspace || Answers(key)) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    if (RunKey(event)) {
        event->accept();
    } else {
        event->ignore(); // Enter, Escape and the rest belong to the window
    }
}

void TEdit::MoveByKey(qsizetype position, bool select) {
    Move(position, select);
    // A plain movement leaves the X11 selection as it was, so text selected earlier can still be
    // pasted with the middle button.
    if (select) {
        CopyToSelection();
    }
}

// A selection is removed whole and position is then ignored, whichever way the key points. Without
// one, the text between cursor and position goes: cursor 5 with position 2, or cursor 2 with
// position 5, both remove 3 characters from 2. When the two are equal, at an end of the text,
// nothing is done.
void TEdit::RemoveByKey(qsizetype position) {
    if (hasSelectedText()) {
        insert({});
    } else if (position != Line.Cursor()) {
        replace(std::min(position, Line.Cursor()), std::abs(position - Line.Cursor()), {});
    }
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString preedit = event->preeditString();
    // Without a Cursor attribute the cursor stands at the end of the composed text.
    int cursor = static_cast<int>(preedit.size());
    for (const QInputMethodEvent::Attribute& a : event->attributes()) {
        if (a.type == QInputMethodEvent::Cursor) {
            cursor = a.start;
        }
    }
    // What is committed and what is now composed, as one change.
    Change([&] {
        std::optional<TLineChange> committed;
        // An event may also only remove text, with an empty commit string and a replacement
        // length, so both are tested.
        if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
            // A selection is what the commit replaces, and the event's replacement range counts
            // only when there is none.
            qsizetype from = selectionStart();
            qsizetype length = selectionEnd() - from;
            if (length == 0) {
                // The replacement start is relative to the cursor: with the cursor at 5, a start
                // of -2 and a length of 2 replace characters 3 and 4. Both values come from the
                // input method, so they are clamped to the text before use.
                from = std::clamp<qsizetype>(Line.Cursor() + event->replacementStart(), 0,
                                             Line.Text().size());
                length =
                    std::clamp<qsizetype>(event->replacementLength(), 0, Line.Text().size() - from);
            }
            // Not marked as typed, so committed text does not join a run of typing in the undo
            // history.
            committed = Line.Replace(from, length, event->commitString(), false);
        }
        // Set on every event, even with an empty string, because that is how a composition ends.
        // The composed text stays in the view and never enters the line.
        View.SetPreedit(preedit, cursor);
        // Empty when the event only changed the composition, or when the commit left the text as
        // it was.
        return committed;
    });
}

QVariant TEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    // The text around the cursor only: an input method needs a little context, never megabytes.
    const qsizetype from = Line.Aligned(Line.Cursor() - Surrounding);
    // The answers below must share this window, as positions are counted from its start. With the
    // cursor at 2000 in a long text it runs from 1488 to 2512, and the cursor is reported at 512.
    const qsizetype to = Line.Aligned(Line.Cursor() + Surrounding);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
        return CursorRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return static_cast<int>(Line.Cursor() - from);
    case Qt::ImAnchorPosition:
        // An anchor outside the window is reported at its nearer edge, so that it remains a valid
        // position in the surrounding text.
        return static_cast<int>(std::clamp(Line.Anchor(), from, to) - from);
    case Qt::ImSurroundingText:
        return Line.Text().mid(from, to - from);
    case Qt::ImCurrentSelection: {
        // The selection is cut to the same window; after "select all" in a huge text only the part
        // near the cursor is copied.
        const qsizetype start = std::clamp(selectionStart(), from, to);
        return Line.Text().mid(start, std::clamp(selectionEnd(), from, to) - start);
    }
    case Qt::ImMaximumTextLength:
        return Line.MaxLength();
    case Qt::ImHints:
        return static_cast<int>(inputMethodHints());
    case Qt::ImReadOnly:
        return false;
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void TEdit::mousePressEvent(QMouseEvent* event) {
    const qsizetype at = cursorPositionAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        // A press on selected text may begin a drag or be a simple click, so nothing moves yet.
        // With Shift it extends the selection instead.
        if (!(event->modifiers() & Qt::ShiftModifier) && hasSelectedText() &&
            at >= selectionStart() && at < selectionEnd()) {
            MaybeDrag = true; // the selection stays until the mouse moves or is released
            PressedAt = event->position().toPoint();
            return;
        }
        // With Shift the anchor stays and the selection runs to the click; without it the anchor
        // comes along and any selection ends.
        Move(at, event->modifiers() & Qt::ShiftModifier);
        Dragging = true;
    } else if (event->button() == Qt::MiddleButton &&
               QGuiApplication::clipboard()->supportsSelection()) {
        // Moving first drops the selection, so the pasted text goes in at the click and does not
        // replace what was selected.
        Move(at, false);
        insert(QGuiApplication::clipboard()->text(QClipboard::Selection));
    }
}

void TEdit::mouseMoveEvent(QMouseEvent* event) {
    // Until the mouse has gone the platform's drag distance from the press, a small tremble of the
    // hand still counts as a click. Dragging is not set by such a press, so the selection does not
    // change meanwhile.
    if (MaybeDrag && (event->position().toPoint() - PressedAt).manhattanLength() >=
                         QApplication::startDragDistance()) {
        StartDrag();
        return;
    }
    if (Dragging && (event->buttons() & Qt::LeftButton)) {
        Move(cursorPositionAt(event->position().toPoint()), true);
    }
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Still set only if no drag began, as StartDrag clears it; the selection that the press
        // had kept is now dropped.
        if (MaybeDrag) {
            MaybeDrag = false;
            Move(cursorPositionAt(event->position().toPoint()),
                 false); // a click into the selection
        }
        Dragging = false;
        CopyToSelection();
    }
}

void TEdit::StartDrag() {
    // Cleared before exec, which handles events until the drop, so that further mouse moves do not
    // start a second drag.
    MaybeDrag = false;
    // Start and text are remembered now, because the line or the selection may be different once
    // exec returns.
    const qsizetype start = selectionStart();
    const QString dragged = selectedText();
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setText(dragged);
    drag->setMimeData(mime);
    // The drag takes ownership of the MIME data, and Qt deletes the drag object itself after the
    // drop. The text is removed below only if it still stands at its old place, so a change made
    // during the drag does not cost other text.
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction);
    // Moved elsewhere: the text leaves the box (a move within it is the drop's business).
    if (action == Qt::MoveAction && drag->target() != this &&
        QStringView(Line.Text()).mid(start, dragged.size()) == dragged) {
        replace(start, dragged.size(), {});
    }
}

void TEdit::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event); // entering is the first move over the box
}

void TEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasText()) {
        event->acceptProposedAction();
        // The position where a drop would put the text; -1 while nothing is dragged over the box.
        DropAt = cursorPositionAt(event->position().toPoint());
        update();
    }
}

void TEdit::dragLeaveEvent(QDragLeaveEvent* /*event*/) {
    DropAt = -1;
    update();
}

void TEdit::dropEvent(QDropEvent* event) {
    // Reset before any early return, so that no drop mark remains after a refused drop.
    DropAt = -1;
    update();
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    qsizetype at = cursorPositionAt(event->position().toPoint());
    const QString text = event->mimeData()->text();
    if (event->source() == this && event->dropAction() == Qt::MoveAction) {
        const qsizetype start = selectionStart();
        const qsizetype end = selectionEnd();
        // Both edges count as the selection itself: dropped there, the text would end up where it
        // already is.
        if (at >= start && at <= end) {
            event->ignore(); // onto itself
            return;
        }
        // The old text goes before the new is put in, so a target behind it shifts left. Dragging
        // "bc" in "abcdef" to 5 leaves "adef", the target becomes 3, and the result is "adebcf".
        replace(start, end - start, {});
        if (at > end) {
            at -= end - start;
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
    // Ends any selection, for example that of a copy dragged within the box, which insert would
    // otherwise replace.
    Move(at, false);
    insert(text);
    setSelection(at, text.size());
}

void TEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const qsizetype at = cursorPositionAt(event->position().toPoint());
    const TLineView& view = Placed();
    // Stepping back from one position after the click keeps a click before a word's first letter
    // in that word. In "foo bar", a click at 4 steps back from 5 to 4; from 4 itself it would go
    // to 0.
    const qsizetype start =
        view.Step(std::min(at + 1, Line.Text().size()), -1, QTextLayout::SkipWords);
    qsizetype end = view.Step(start, +1, QTextLayout::SkipWords);
    // A word step forward also passes the spaces after the word: in "foo bar" it goes from 0 to 4,
    // and the end is drawn back to 3. The bound at start ends the loop when there are only spaces.
    while (end > start && Line.Text().at(end - 1).isSpace()) {
        --end;
    }
    setSelection(start, end - start);
    CopyToSelection();
}

void TEdit::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    // Focus gained by a mouse click selects nothing here, since the press sets the cursor itself.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason) {
        selectAll(); // entered by keyboard
    }
    RestartBlink();
    update();
    QWidget::focusInEvent(event);
}

void TEdit::focusOutEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    // The selection outlives a switch to another window or the opening of a popup; without the
    // latter, the context menu would find nothing to cut or copy.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        deselect();
    }
    Blink.stop();
    update();
    QWidget::focusOutEvent(event);
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    auto* menu = new QMenu(this);
    // popup() returns at once while the menu is still open, so the menu cannot live on the stack
    // and deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Whether each entry is enabled is settled once, as the menu is built, not while it is open.
    menu->addAction(tr("&Undo"), QKeySequence::Undo, this, &TEdit::undo)
        ->setEnabled(isUndoAvailable());
    menu->addAction(tr("&Redo"), QKeySequence::Redo, this, &TEdit::redo)
        ->setEnabled(isRedoAvailable());
    menu->addSeparator();
    menu->addAction(tr("Cu&t"), QKeySequence::Cut, this, &TEdit::cut)
        ->setEnabled(hasSelectedText());
    menu->addAction(tr("&Copy"), QKeySequence::Copy, this, &TEdit::copy)
        ->setEnabled(hasSelectedText());
    menu->addAction(tr("&Paste"), QKeySequence::Paste, this, &TEdit::paste)
        ->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    // Inserting an empty string replaces the selection with nothing.
    menu->addAction(tr("Delete"), this, [this] { insert({}); })->setEnabled(hasSelectedText());
    menu->addSeparator();
    menu->addAction(tr("Select All"), QKeySequence::SelectAll, this, &TEdit::selectAll)
        ->setEnabled(!Line.Text().isEmpty());
    menu->popup(event->globalPos());
}
