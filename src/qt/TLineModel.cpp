// SPDX-License-Identifier: MIT
#include "TLineModel.h"

#include <utility>

// Holds the edits to one line of text and hands each back as a TLineChange, so a caller can follow
// along without comparing texts. Replace puts its edits on UndoSteps together with the cursor and
// anchor from before them, and Undo and Redo both go through Travel, which carries one step from
// one stack to the other. SetText stays outside the history and empties it. Typing links one call
// to the next: it decides whether a typed insertion may extend the latest step.
QString TLineModel::SelectedText() const {
    return Line.mid(SelectionStart(), SelectionEnd() - SelectionStart());
}

qsizetype TLineModel::Aligned(qsizetype position) const {
    position = std::clamp<qsizetype>(position, 0, Line.size());
    // Both ends are left alone: at(position) needs a character there, and at(position - 1) one
    // before it.
    if (position > 0 && position < Line.size() && Line.at(position).isLowSurrogate() &&
        Line.at(position - 1).isHighSurrogate()) {
        --position;
    }
    return position;
}

TLineChange TLineModel::SetText(const QString& text) {
    // Built before Line is assigned, since Removed needs the old text and SetMaxLength passes Line
    // itself as the text.
    TLineChange change{0, Line, text.left(Limit)};
    Line = change.Inserted;
    UndoSteps.clear();
    RedoSteps.clear();
    Typing = false;
    CursorAt = AnchorAt = Line.size();
    return change;
}

std::optional<TLineChange> TLineModel::SetMaxLength(int length) {
    Limit = std::max(length, 0);
    if (Line.size() > Limit) {
        return SetText(Line);
    }
    return std::nullopt;
}

void TLineModel::Move(qsizetype position, bool select) {
    CursorAt = position;
    if (!select) {
        AnchorAt = position;
    }
    Typing = false;
}

void TLineModel::Select(qsizetype anchor, qsizetype cursor) {
    AnchorAt = std::clamp<qsizetype>(anchor, 0, Line.size());
    CursorAt = std::clamp<qsizetype>(cursor, 0, Line.size());
}

std::optional<TLineChange> TLineModel::Replace(qsizetype from, qsizetype length, QString with,
                                               bool typed) {
    // With a limit of 10, a line of 8 and 3 being replaced, room is 10 - (8 - 3) = 5, so 7 new
    // units are cut to 5.
    const qsizetype room = Limit - (Line.size() - length);
    if (with.size() > room) {
        with.truncate(std::max<qsizetype>(room, 0));
    }
    if (length == 0 && with.isEmpty()) {
        return std::nullopt;
    }
    TLineChange change{from, Line.mid(from, length), with};
    Line.replace(from, length, with);
    // Typing goes back in one step, as far as the last thing that was not typing.
    TLineChange* last = UndoSteps.empty() ? nullptr : &UndoSteps.back().Change;
    // After "a" typed at 3, a "b" typed at 4 meets 3 + 1 == 4 and the step becomes "ab" at 3,
    // still with the cursor from before the "a". A step that removed text is never joined.
    if (typed && Typing && last != nullptr && change.Removed.isEmpty() && last->Removed.isEmpty() &&
        last->At + last->Inserted.size() == from) {
        last->Inserted += with;
    } else {
        UndoSteps.push_back({change, CursorAt, AnchorAt});
    }
    RedoSteps.clear();
    Typing = typed;
    CursorAt = AnchorAt = from + with.size();
    return change;
}

std::optional<TLineChange> TLineModel::Undo() {
    return Travel(UndoSteps, RedoSteps, true);
}

std::optional<TLineChange> TLineModel::Redo() {
    return Travel(RedoSteps, UndoSteps, false);
}

std::optional<TLineChange> TLineModel::Travel(std::vector<TStep>& from, std::vector<TStep>& to,
                                              bool back) {
    if (from.empty()) {
        return std::nullopt;
    }
    TStep step = std::move(from.back());
    from.pop_back();
    const TLineChange& done = step.Change;
    // Going back swaps the two texts. The step itself stays as recorded, so it can be travelled
    // again in the other direction.
    TLineChange change = back ? TLineChange{done.At, done.Inserted, done.Removed} : done;
    Line.replace(change.At, change.Removed.size(), change.Inserted);
    CursorAt = back ? step.CursorBefore : change.At + change.Inserted.size();
    AnchorAt = back ? step.AnchorBefore : CursorAt;
    Typing = false;
    to.push_back(std::move(step));
    return change;
}
