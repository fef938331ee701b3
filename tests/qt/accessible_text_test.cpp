// SPDX-License-Identifier: MIT
// What a screen reader gets when it asks the edit box, a label and the error dialog's message
// for a character, word, sentence, line or paragraph at, before and after an offset: the piece
// of the text, at once, wherever the offset lies (Orca's "say all" asks for the sentence at the
// end of a box, which Qt's own lookup never answers).
#include "accessible_main.h"

#include "ErrorDialog.h"
#include "TEdit.h"
#include "TLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <optional>

namespace {

// A piece of text as a screen reader receives it: the text and its ends.
struct Piece {
    QString text;
    int start = -1;
    int end = -1;
    bool operator==(const Piece&) const = default;
};

char* toString(const Piece& piece) {
    QString text = piece.text;
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QTest::toString(
        QStringLiteral("\"%1\" [%2, %3)").arg(text).arg(piece.start).arg(piece.end));
}

using Kind = QAccessible::TextBoundaryType;
using Ask = QString (QAccessibleTextInterface::*)(int, Kind, int*, int*) const;
constexpr Ask Asks[] = {&QAccessibleTextInterface::textBeforeOffset,
                        &QAccessibleTextInterface::textAtOffset,
                        &QAccessibleTextInterface::textAfterOffset};

Piece Asked(QAccessibleTextInterface* text, Ask ask, int offset, Kind kind) {
    Piece piece;
    piece.text = (text->*ask)(offset, kind, &piece.start, &piece.end);
    return piece;
}

// The three texts: typed into the box (its line break shown as a picture on its one line), a
// label's, and the message of a failed press with the dialog's closing lines.
const QString Typed = QStringLiteral("Go 20 m. Stop\n5");
const QString Label = QStringLiteral("label8 24 25 26");
const QString Message = QStringLiteral("\"x\" is an invalid float.\n\n"
                                       "Press OK to ignore and risk data corruption.\n"
                                       "Press Cancel to kill the program.");

const QList<std::pair<const char*, Kind>> Kinds = {{"character", QAccessible::CharBoundary},
                                                   {"word", QAccessible::WordBoundary},
                                                   {"sentence", QAccessible::SentenceBoundary},
                                                   {"line", QAccessible::LineBoundary},
                                                   {"paragraph", QAccessible::ParagraphBoundary}};

} // namespace

Q_DECLARE_METATYPE(Piece)

class AccessibleTextTest : public QObject {
    Q_OBJECT

    std::optional<QWidget> window;
    TEdit* edit = nullptr;
    TLabel* label = nullptr;
    std::optional<TErrorDialog> dialog;

    // The text interface of the widget a row names.
    QAccessibleTextInterface* Text(const QString& widget) {
        QObject* object = edit;
        if (widget == QLatin1String("label")) {
            object = label;
        } else if (widget == QLatin1String("dialog")) {
            object = dialog->findChild<QWidget*>(QStringLiteral("Message"));
        }
        return QAccessible::queryAccessibleInterface(object)->textInterface();
    }

    static void AddKindColumns() {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<Kind>("kind");
    }

private slots:
    void initTestCase() {
        window.emplace();
        edit = new TEdit(&*window);
        edit->setGeometry(10, 10, 120, edit->sizeHint().height());
        edit->setText(Typed);
        label = new TLabel(&*window);
        label->move(10, 50);
        label->setText(Label);
        window->resize(300, 100);
        window->show();
        dialog.emplace(trajectory::EConvertError("x", trajectory::TField::Edit1).Fault(),
                       QStringLiteral("trajectory"), &*window);
        QVERIFY(QTest::qWaitForWindowExposed(&*window));
    }
    void cleanupTestCase() {
        dialog.reset();
        window.reset();
    }

    void theTextsAreWhole() {
        for (const auto& [widget, whole] :
             {std::pair{"edit", Typed}, std::pair{"label", Label}, std::pair{"dialog", Message}}) {
            QAccessibleTextInterface* text = Text(QLatin1String(widget));
            QCOMPARE(text->text(0, text->characterCount()), whole);
        }
    }

    // Each row: a widget, a kind of piece and an offset (its text's start, one in the middle,
    // its end), and the pieces before, at and after that offset.
    void piecesAroundAnOffset_data() {
        AddKindColumns();
        QTest::addColumn<int>("offset");
        QTest::addColumn<Piece>("before");
        QTest::addColumn<Piece>("at");
        QTest::addColumn<Piece>("after");
        const auto row = [](const QString& name, const char* widget, Kind kind, int offset,
                            const Piece& before, const Piece& at, const Piece& after) {
            QTest::newRow(qPrintable(name))
                << QString::fromLatin1(widget) << kind << offset << before << at << after;
        };
        const auto C = QAccessible::CharBoundary;
        const auto W = QAccessible::WordBoundary;
        const auto S = QAccessible::SentenceBoundary;
        const auto L = QAccessible::LineBoundary;
        const auto P = QAccessible::ParagraphBoundary;
        const Piece atStart{QString(), 0, 0};
        const auto piece = [](const char* text, int start, int end) {
            return Piece{QString::fromUtf8(text), start, end};
        };

        // "Go 20 m. Stop\n5", 15 units. A word runs to the next one's start; the box's line
        // break ends a sentence but not its one line.
        const Piece typedEnd{QString(), 15, 15};
        const Piece typed{Typed, 0, 15};
        const Piece firstSentence = piece("Go 20 m. ", 0, 9);
        const Piece stop = piece("Stop\n", 9, 14);
        const Piece five = piece("5", 14, 15);
        row("edit, character, start", "edit", C, 0, atStart, piece("G", 0, 1), piece("o", 1, 2));
        row("edit, character, middle", "edit", C, 4, piece("2", 3, 4), piece("0", 4, 5),
            piece(" ", 5, 6));
        row("edit, character, end", "edit", C, 15, five, typedEnd, typedEnd);
        row("edit, word, start", "edit", W, 0, atStart, piece("Go ", 0, 3), piece("20 ", 3, 6));
        row("edit, word, middle", "edit", W, 7, piece("20 ", 3, 6), piece("m. ", 6, 9), stop);
        row("edit, word, end", "edit", W, 15, five, typedEnd, typedEnd);
        row("edit, sentence, start", "edit", S, 0, atStart, firstSentence, stop);
        row("edit, sentence, middle", "edit", S, 11, firstSentence, stop, five);
        row("edit, sentence, end", "edit", S, 15, five, typedEnd, typedEnd);
        // "label8 24 25 26", 15 units: one sentence on one line.
        const Piece labelEnd{QString(), 15, 15};
        const Piece labelled{Label, 0, 15};
        row("label, character, start", "label", C, 0, atStart, piece("l", 0, 1), piece("a", 1, 2));
        row("label, character, middle", "label", C, 8, piece("2", 7, 8), piece("4", 8, 9),
            piece(" ", 9, 10));
        row("label, character, end", "label", C, 15, piece("6", 14, 15), labelEnd, labelEnd);
        row("label, word, start", "label", W, 0, atStart, piece("label8 ", 0, 7),
            piece("24 ", 7, 10));
        row("label, word, middle", "label", W, 9, piece("label8 ", 0, 7), piece("24 ", 7, 10),
            piece("25 ", 10, 13));
        row("label, word, end", "label", W, 15, piece("26", 13, 15), labelEnd, labelEnd);
        row("label, sentence, start", "label", S, 0, atStart, labelled, labelEnd);
        row("label, sentence, middle", "label", S, 8, atStart, labelled, labelEnd);
        row("label, sentence, end", "label", S, 15, labelled, labelEnd, labelEnd);
        // One line, to the end of the text: the box's and the label's.
        for (const auto& [kind, name] : {std::pair{L, "line"}, std::pair{P, "paragraph"}}) {
            for (const auto& [offset, where] :
                 {std::pair{0, "start"}, std::pair{13, "middle"}, std::pair{15, "end"}}) {
                row(QStringLiteral("edit, %1, %2").arg(name, where), "edit", kind, offset, atStart,
                    typed, typedEnd);
                row(QStringLiteral("label, %1, %2").arg(name, where), "label", kind, offset,
                    atStart, labelled, labelEnd);
            }
        }

        // The message: 104 units on four lines, the second empty; each line a sentence.
        const Piece first = piece("\"x\" is an invalid float.\n", 0, 25);
        const Piece empty = piece("\n", 25, 26);
        const Piece ok = piece("Press OK to ignore and risk data corruption.\n", 26, 71);
        const Piece cancel = piece("Press Cancel to kill the program.", 71, 104);
        const Piece messageEnd{QString(), 104, 104};
        row("dialog, character, start", "dialog", C, 0, atStart, piece("\"", 0, 1),
            piece("x", 1, 2));
        row("dialog, character, middle", "dialog", C, 50, piece("r", 49, 50), piece("i", 50, 51),
            piece("s", 51, 52));
        row("dialog, character, end", "dialog", C, 104, piece(".", 103, 104), messageEnd,
            messageEnd);
        // What comes before the first word is a piece of its own.
        row("dialog, word, start", "dialog", W, 0, atStart, piece("\"", 0, 1), piece("x\" ", 1, 4));
        row("dialog, word, middle", "dialog", W, 50, piece("and ", 45, 49), piece("risk ", 49, 54),
            piece("data ", 54, 59));
        row("dialog, word, end", "dialog", W, 104, piece("program.", 96, 104), messageEnd,
            messageEnd);
        row("dialog, sentence, start", "dialog", S, 0, atStart, first, empty);
        row("dialog, sentence, middle", "dialog", S, 50, empty, ok, cancel);
        row("dialog, sentence, end", "dialog", S, 104, cancel, messageEnd, messageEnd);
        for (const auto& [kind, name] : {std::pair{L, "line"}, std::pair{P, "paragraph"}}) {
            const QString prefix = QStringLiteral("dialog, %1, ").arg(name);
            row(prefix + QLatin1String("start"), "dialog", kind, 0, atStart, first, empty);
            row(prefix + QLatin1String("middle"), "dialog", kind, 50, empty, ok, cancel);
            row(prefix + QLatin1String("empty line"), "dialog", kind, 25, first, empty, ok);
            row(prefix + QLatin1String("end"), "dialog", kind, 104, ok, cancel, messageEnd);
        }
    }
    void piecesAroundAnOffset() {
        QFETCH(QString, widget);
        QFETCH(Kind, kind);
        QFETCH(int, offset);
        QFETCH(Piece, before);
        QFETCH(Piece, at);
        QFETCH(Piece, after);
        QAccessibleTextInterface* text = Text(widget);
        QCOMPARE(Asked(text, &QAccessibleTextInterface::textBeforeOffset, offset, kind), before);
        QCOMPARE(Asked(text, &QAccessibleTextInterface::textAtOffset, offset, kind), at);
        QCOMPARE(Asked(text, &QAccessibleTextInterface::textAfterOffset, offset, kind), after);
    }

    // Offset -1 is the end of the text; an offset past the end, or below -1, is refused.
    void offsetsOutsideTheText_data() {
        AddKindColumns();
        for (const char* widget : {"edit", "label", "dialog"}) {
            for (const auto& [name, kind] : Kinds) {
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(widget, name)))
                    << QString::fromLatin1(widget) << kind;
            }
        }
    }
    void offsetsOutsideTheText() {
        QFETCH(QString, widget);
        QFETCH(Kind, kind);
        QAccessibleTextInterface* text = Text(widget);
        const int size = text->characterCount();
        const Piece refused;
        for (const Ask ask : Asks) {
            QCOMPARE(Asked(text, ask, -1, kind), Asked(text, ask, size, kind));
            QCOMPARE(Asked(text, ask, size + 1, kind), refused);
            QCOMPARE(Asked(text, ask, -2, kind), refused);
        }
    }

    // However long the text, the pieces at its end are answered; an empty box has only the
    // empty piece.
    void aLongAndAnEmptyText_data() {
        AddKindColumns();
        for (const auto& [name, kind] : Kinds) {
            QTest::newRow(name) << QStringLiteral("edit") << kind;
        }
    }
    void aLongAndAnEmptyText() {
        QFETCH(Kind, kind);
        QAccessibleTextInterface* text = Text(QStringLiteral("edit"));
        const bool lines =
            kind == QAccessible::LineBoundary || kind == QAccessible::ParagraphBoundary;
        const int size = 1'000'000;
        edit->setText(QString(size, QLatin1Char('7')));
        const Piece end{QString(), size, size};
        const Piece all{edit->text(), 0, size};
        const Piece none{QString(), 0, 0};
        const Piece last{QStringLiteral("7"), size - 1, size};
        const Piece before = lines ? none : kind == QAccessible::CharBoundary ? last : all;
        QCOMPARE(Asked(text, &QAccessibleTextInterface::textAtOffset, -1, kind), lines ? all : end);
        QCOMPARE(Asked(text, &QAccessibleTextInterface::textBeforeOffset, -1, kind), before);
        edit->setText(QString());
        for (const int offset : {0, -1}) {
            for (const Ask ask : Asks) {
                QCOMPARE(Asked(text, ask, offset, kind), none);
            }
        }
        edit->setText(Typed);
    }
};

int main(int argc, char** argv) {
    return RunWithAccessibility<AccessibleTextTest>(argc, argv);
}

#include "accessible_text_test.moc"
