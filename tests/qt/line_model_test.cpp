// SPDX-License-Identifier: MIT
// The edit box's line without the box: each row a run of edits from an empty line, then the
// text, the cursor, the anchor and what undo and redo can still do.
#include "TLineModel.h"

#include <QTest>

#include <optional>

namespace {

// One edit, as the box makes it on a key, a paste, a click or a call.
struct TAction {
    // The enumerators share their names with the helper functions below, so code must write
    // TAction::Type for the kind, while a bare Type("20") builds an edit.
    enum TKind { Type, Insert, Remove, Move, Extend, Select, Undo, Redo, SetText, MaxLength };
    TKind Kind = Type;
    // A and B change meaning with Kind. A is the start of a removal, the target of a move, the
    // anchor of a selection or the length limit; B is the removal's length or the selection's
    // cursor. Kinds that use neither leave them 0.
    qsizetype A = 0;
    qsizetype B = 0;
    QString Text;
};
using TActions = QList<TAction>;

TAction Type(const QString& text) {
    return {TAction::Type, 0, 0, text};
}
TAction Insert(const QString& text) {
    return {TAction::Insert, 0, 0, text};
}
TAction Remove(qsizetype from, qsizetype length) {
    return {TAction::Remove, from, length, {}};
}
TAction Move(qsizetype to) {
    return {TAction::Move, to, 0, {}};
}
TAction Extend(qsizetype to) {
    return {TAction::Extend, to, 0, {}};
}
// The anchor comes first, so Select(3, 1) selects backwards, with the cursor at 1.
TAction Select(qsizetype anchor, qsizetype cursor) {
    return {TAction::Select, anchor, cursor, {}};
}
TAction Undo() {
    return {TAction::Undo, 0, 0, {}};
}
TAction Redo() {
    return {TAction::Redo, 0, 0, {}};
}
TAction SetText(const QString& text) {
    return {TAction::SetText, 0, 0, text};
}
TAction MaxLength(qsizetype length) {
    return {TAction::MaxLength, length, 0, {}};
}

// Typing goes in one character at a time, as keys do.
std::optional<TLineChange> Apply(TLineModel& line, const TAction& step) {
    switch (step.Kind) {
    case TAction::Type: {
        // Each character overwrites the result of the one before, so Type("ab") returns only the
        // change for "b". Empty text returns nothing.
        std::optional<TLineChange> last;
        for (const QChar c : step.Text) {
            // True marks the edit as typing, which may join the typing just before it in one undo
            // step. Pastes and removals pass false and stay steps of their own.
            last = line.ReplaceSelection(QString(c), true);
        }
        return last;
    }
    case TAction::Insert:
        return line.ReplaceSelection(step.Text, false);
    case TAction::Remove:
        return line.Replace(step.A, step.B, {}, false);
    case TAction::Move:
    case TAction::Extend:
        // The flag decides whether the anchor stays behind: after Move(1), Extend(5) leaves the
        // anchor at 1 and the cursor at 5.
        line.Move(step.A, step.Kind == TAction::Extend);
        return std::nullopt;
    case TAction::Select:
        line.Select(step.A, step.B);
        return std::nullopt;
    case TAction::Undo:
        return line.Undo();
    case TAction::Redo:
        return line.Redo();
    case TAction::SetText:
        return line.SetText(step.Text);
    case TAction::MaxLength:
        return line.SetMaxLength(static_cast<int>(step.A));
    }
    return std::nullopt;
}

} // namespace

// Columns and QFETCH carry values by meta-type, so both types are declared here, at global scope,
// where the macro's template specialisation has to stand.
Q_DECLARE_METATYPE(TActions)
Q_DECLARE_METATYPE(std::optional<TLineChange>)

class LineModelTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with edits() by the _data suffix and runs edits() once for each row.
    // Values are streamed in the order of the columns, and each must have exactly its column's
    // type.
    void edits_data() {
        QTest::addColumn<TActions>("edits");
        QTest::addColumn<QString>("text");
        // The cursor and the anchor are int columns because the rows stream plain int literals;
        // edits() widens them before comparing.
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<bool>("canUndo");
        QTest::addColumn<bool>("canRedo");

        QTest::newRow("typing") << TActions{Type("20")} << "20" << 2 << 2 << true << false;
        QTest::newRow("typing undone in one step")
            << TActions{Type("9.81"), Undo()} << "" << 0 << 0 << false << true;
        QTest::newRow("typing redone in one step")
            << TActions{Type("9.81"), Undo(), Redo()} << "9.81" << 4 << 4 << true << false;
        // "1" goes in at 0 and makes "120". Undo takes out only that, leaving "20" with its own
        // step still to undo.
        QTest::newRow("typing elsewhere is a step of its own")
            << TActions{Type("20"), Move(0), Type("1"), Undo()} << "20" << 0 << 0 << true << true;
        // The cursor is back where typing stopped, yet the run is over: a matching position alone
        // must not join two steps.
        QTest::newRow("typing after a move back to the end is a step of its own")
            << TActions{Type("20"), Move(0), Move(2), Type("5"), Undo()} << "20" << 2 << 2 << true
            << true;
        QTest::newRow("a paste ends the typing before it")
            << TActions{Type("a"), Insert("bc"), Type("d"), Undo()} << "abc" << 3 << 3 << true
            << true;
        QTest::newRow("a paste and the typing before it, one step each")
            << TActions{Type("a"), Insert("bc"), Type("d"), Undo(), Undo(), Undo()} << "" << 0 << 0
            << false << true;
        // Removing "c" leaves "ab" and typing makes "abd". The first undo gives "ab", the second
        // "abc", and the typing of "abc" is still there to undo.
        QTest::newRow("a removal ends the typing before it")
            << TActions{Type("abc"), Remove(2, 1), Type("d"), Undo(), Undo()} << "abc" << 3 << 3
            << true << true;
        QTest::newRow("typing over a selection is a step, the typing after it another")
            << TActions{SetText("abc"), Select(0, 3), Type("xy"), Undo()} << "x" << 1 << 1 << true
            << true;
        // "x" replaces "bc". Undo restores the direction of the selection too, cursor 1 and anchor
        // 3, and cannot go further back because SetText is no step.
        QTest::newRow("undo puts the selection back")
            << TActions{SetText("abc"), Select(3, 1), Type("x"), Undo()} << "abc" << 1 << 3 << false
            << true;
        QTest::newRow("redo puts the cursor after the step")
            << TActions{SetText("abc"), Select(3, 1), Type("x"), Undo(), Redo()} << "ax" << 2 << 2
            << true << false;
        QTest::newRow("a new edit ends what redo could do")
            << TActions{Type("a"), Insert("b"), Undo(), Insert("c"), Redo()} << "ac" << 2 << 2
            << true << false;
        QTest::newRow("undo and redo with nothing to do")
            << TActions{SetText("abc"), Undo(), Redo()} << "abc" << 3 << 3 << false << false;
        // The text goes "1", "12", "2", back to empty, and forward again. The cursor ends at 0,
        // where the removal happened.
        QTest::newRow("undo back to the start, and redo all again")
            << TActions{Type("1"), Insert("2"), Remove(0, 1), Undo(), Undo(),
                        Undo(),    Redo(),      Redo(),       Redo()}
            << "2" << 0 << 0 << true << false;
        QTest::newRow("a selection by moving") << TActions{SetText("abc def"), Move(1), Extend(5)}
                                               << "abc def" << 5 << 1 << false << false;
        QTest::newRow("a selection backwards")
            << TActions{SetText("abc def"), Select(5, 2)} << "abc def" << 2 << 5 << false << false;
        QTest::newRow("a selection beyond the text is cut to it")
            << TActions{SetText("abc"), Select(-4, 99)} << "abc" << 3 << 0 << false << false;
        QTest::newRow("an insert replaces the selection")
            << TActions{SetText("abc def"), Select(4, 7), Insert("xyz!")} << "abc xyz!" << 8 << 8
            << true << false;
        QTest::newRow("the whole text replaced clears the history")
            << TActions{Type("ab"), SetText("30")} << "30" << 2 << 2 << false << false;
        QTest::newRow("the length limit cuts what goes in")
            << TActions{MaxLength(4), Type("12"), Insert("345")} << "1234" << 4 << 4 << true
            << false;
        // "12" fills the line, so "3" and "45" change nothing. The single undo empties the line;
        // had a refused edit been recorded, "12" would still be there.
        QTest::newRow("nothing goes into a full line, and nothing is remembered")
            << TActions{MaxLength(2), Insert("12"), Type("3"), Insert("45"), Undo()} << "" << 0 << 0
            << false << true;
        QTest::newRow("the length limit cuts the text set")
            << TActions{MaxLength(3), SetText("12345")} << "123" << 3 << 3 << false << false;
        QTest::newRow("a shorter limit cuts the text and clears the history")
            << TActions{Insert("12345"), MaxLength(2)} << "12" << 2 << 2 << false << false;
        QTest::newRow("a longer limit keeps the text and the history")
            << TActions{Insert("123"), MaxLength(3), MaxLength(10)} << "123" << 3 << 3 << true
            << false;
        // The selected text gives its room back: all three characters are replaced, so three of
        // "abcd" fit.
        QTest::newRow("a replacement within the limit")
            << TActions{MaxLength(3), Insert("123"), Select(0, 3), Insert("abcd")} << "abc" << 3
            << 3 << true << false;
        // The limit acts as 0: it cuts "1", clears the history, and then refuses "2".
        QTest::newRow("a negative limit allows nothing")
            << TActions{Insert("1"), MaxLength(-5), Insert("2")} << "" << 0 << 0 << false << false;
    }
    void edits() {
        QFETCH(TActions, edits);
        QFETCH(int, cursor);
        QFETCH(int, anchor);
        TLineModel line;
        for (const TAction& step : edits) {
            Apply(line, step);
        }
        QTEST(line.Text(), "text");
        // QCOMPARE wants both sides of one type, hence the conversion to the model's qsizetype.
        QCOMPARE(line.Cursor(), qsizetype{cursor});
        QCOMPARE(line.Anchor(), qsizetype{anchor});
        QTEST(line.CanUndo(), "canUndo");
        QTEST(line.CanRedo(), "canRedo");
        // Holds for every row, whichever way the selection runs; with nothing selected both sides
        // are empty.
        QCOMPARE(line.SelectedText(), line.Text().mid(line.SelectionStart(),
                                                      line.SelectionEnd() - line.SelectionStart()));
    }

    // What the box hears of each edit, to redraw and to tell screen readers: the last edit of
    // the row, reported as what was replaced where, or nothing.
    void changes_data() {
        QTest::addColumn<TActions>("edits");
        QTest::addColumn<std::optional<TLineChange>>("change");
        using C = std::optional<TLineChange>;

        QTest::newRow("typed") << TActions{Type("ab")} << C{{1, "", "b"}};
        QTest::newRow("over a selection")
            << TActions{SetText("abc"), Select(1, 3), Type("x")} << C{{1, "bc", "x"}};
        QTest::newRow("removed") << TActions{SetText("abc"), Remove(0, 2)} << C{{0, "ab", ""}};
        // Undo reports the reverse of the whole step: "23" was typed as two edits but leaves as
        // one removal at 1.
        QTest::newRow("undone, typing whole")
            << TActions{Insert("1"), Type("23"), Undo()} << C{{1, "23", ""}};
        QTest::newRow("redone") << TActions{SetText("abc"), Remove(1, 1), Undo(), Redo()}
                                << C{{1, "b", ""}};
        QTest::newRow("the whole text, even the same")
            << TActions{SetText("20"), SetText("20")} << C{{0, "20", "20"}};
        // The report holds what really went in, "12", not the "123" that was offered.
        QTest::newRow("cut to the limit")
            << TActions{MaxLength(2), Insert("123")} << C{{0, "", "12"}};
        QTest::newRow("nothing removed") << TActions{SetText("abc"), Remove(1, 0)} << C{};
        QTest::newRow("nothing inserted") << TActions{Insert({})} << C{};
        QTest::newRow("nothing to undo") << TActions{SetText("abc"), Undo()} << C{};
        QTest::newRow("a limit the text fits") << TActions{SetText("abc"), MaxLength(3)} << C{};
    }
    void changes() {
        QFETCH(TActions, edits);
        QFETCH(std::optional<TLineChange>, change);
        TLineModel line;
        std::optional<TLineChange> last;
        for (const TAction& step : edits) {
            // Overwritten even by an empty result, so an earlier change cannot pass for that of
            // the last edit.
            last = Apply(line, step);
        }
        // A failed QCOMPARE returns from the test, so last is known to hold a value before it is
        // read below.
        QCOMPARE(last.has_value(), change.has_value());
        if (change) {
            QCOMPARE(last->At, change->At);
            QCOMPARE(last->Removed, change->Removed);
            QCOMPARE(last->Inserted, change->Inserted);
        }
    }

    // No position falls between the two halves of a character outside the Basic Multilingual
    // Plane, and none outside the text.
    void alignedKeepsCharactersWhole() {
        TLineModel line;
        line.SetText(QStringLiteral(u"a\U0001F600b"));
        // The emoji takes two UTF-16 units, so the text is 4 long and position 2 falls between its
        // halves; it goes back to 1. Positions -1 and 5 are cut to 0 and 4.
        const qsizetype expected[] = {0, 0, 1, 1, 3, 4, 4};
        for (qsizetype position = -1; position <= 5; ++position) {
            // Positions start at -1, so the index is one ahead.
            QCOMPARE(line.Aligned(position), expected[position + 1]);
        }
    }
};

// The model needs no application object, so the test runs without a display or an event loop.
QTEST_APPLESS_MAIN(LineModelTest)

#include "line_model_test.moc"
