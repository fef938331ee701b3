// SPDX-License-Identifier: MIT
// The line that an edit box holds, without the box: its text, the cursor and the anchor (the
// selection runs between them), the length limit, and undo and redo with typing merged into one
// step. It knows nothing of fonts, pixels or events, and links only Qt Core: the widget measures,
// draws and dispatches, and asks this model for every change to the line.
#pragma once

#include <QString>

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

// What an edit did to the text: at At, Removed was replaced by Inserted.
struct TLineChange {
    qsizetype At = 0;
    QString Removed;
    QString Inserted;
};

class TLineModel {
public:
    const QString& Text() const { return Line; }
    int MaxLength() const { return Limit; }
    qsizetype Cursor() const { return CursorAt; }
    qsizetype Anchor() const { return AnchorAt; }
    bool HasSelection() const { return CursorAt != AnchorAt; }
    qsizetype SelectionStart() const { return std::min(CursorAt, AnchorAt); }
    qsizetype SelectionEnd() const { return std::max(CursorAt, AnchorAt); }
    QString SelectedText() const;
    bool CanUndo() const { return !UndoSteps.empty(); }
    bool CanRedo() const { return !RedoSteps.empty(); }

    // The position clamped to the text, moved back off the second half of a surrogate pair so
    // that no position splits a character.
    qsizetype Aligned(qsizetype position) const;

    // Replaces the whole text, cut to the length limit: the cursor goes to its end, the
    // selection and the history are cleared. The change is reported even when the text is the
    // same.
    TLineChange SetText(const QString& text);
    // A shorter limit cuts the text as SetText does; a change is reported only then.
    std::optional<TLineChange> SetMaxLength(int length);

    // The cursor to position (within the text), the anchor with it unless select: this ends a
    // run of typing.
    void Move(qsizetype position, bool select);
    // Anchor and cursor, each clamped to the text.
    void Select(qsizetype anchor, qsizetype cursor);

    // Replaces length characters from `from` with `with`, cut to what the length limit leaves
    // room for; the cursor goes to the end of what was put in, the redo history is cleared.
    // Typed text joins the step of the typing just before it, when it goes on where that ended.
    // Nothing is reported, nor remembered, when nothing changes.
    std::optional<TLineChange> Replace(qsizetype from, qsizetype length, QString with, bool typed);
    // Replace the selection, or insert at the cursor.
    std::optional<TLineChange> ReplaceSelection(const QString& with, bool typed) {
        return Replace(SelectionStart(), SelectionEnd() - SelectionStart(), with, typed);
    }

    // Undo puts back the cursor and anchor from before the step; redo puts the cursor after it.
    std::optional<TLineChange> Undo();
    std::optional<TLineChange> Redo();

private:
    // One step of the history, with the cursor and anchor from before it.
    struct TStep {
        TLineChange Change;
        qsizetype CursorBefore = 0;
        qsizetype AnchorBefore = 0;
    };

    // Takes the latest step off `from`, makes it again (or takes it back) and puts it on `to`.
    std::optional<TLineChange> Travel(std::vector<TStep>& from, std::vector<TStep>& to, bool back);

    QString Line;
    int Limit = INT_MAX;
    qsizetype CursorAt = 0;
    qsizetype AnchorAt = 0;
    std::vector<TStep> UndoSteps; // the latest last
    std::vector<TStep> RedoSteps; // the latest undone last
    bool Typing = false;          // the last change was typed, and the next typed one may join it
};
