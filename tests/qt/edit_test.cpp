// SPDX-License-Identifier: MIT
// The edit box on the offscreen platform: what a line edit gives a user, and a cost that follows
// what is shown rather than what the box holds.
#include "TEdit.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <optional>

// Drives a TEdit with synthetic keys, mouse, drag, input method and accessibility events, and
// checks its text, selection, cursor and first visible character. Qt Test calls init before each
// test function, and before each row of a data-driven one, so every case starts with a fresh
// active window, two empty boxes and the focus in the first. The second box is there to receive
// focus or to be compared with. Functions ending in _data fill the table that the function of the
// same name reads with QFETCH.
class EditTest : public QObject {
    Q_OBJECT

    std::optional<QWidget> window;
    // Both boxes are children of the window and die with it in cleanup, so these pointers are
    // valid only between init and cleanup.
    TEdit* edit = nullptr;
    TEdit* other = nullptr;

    // Sends each key with its modifiers to the first box, wherever the focus is. A letter key
    // without Shift types the small letter: Key_X gives "x".
    void Type(const QList<QKeyCombination>& keys) {
        for (const QKeyCombination key : keys) {
            QTest::keyClick(edit, key.key(), key.keyboardModifiers());
        }
    }

private slots:
    void init() {
        window.emplace();
        edit = new TEdit(&*window);
        // The narrow fixed width matters to the tests that click near an edge or expect long text
        // to scroll.
        edit->setGeometry(40, 14, 73, edit->sizeHint().height());
        other = new TEdit(&*window);
        other->setGeometry(40, 42, 73, other->sizeHint().height());
        window->resize(200, 100);
        window->show();
        window->activateWindow();
        // Focus is given only once the window is active, because QApplication::focusWidget reports
        // a widget only in the active window.
        QVERIFY(QTest::qWaitForWindowActive(&*window));
        // The mouse reason keeps this from counting as entry by keyboard, which selects the whole
        // text.
        edit->setFocus(Qt::MouseFocusReason);
    }
    void cleanup() { window.reset(); }

    void sizedLikeALineEdit() {
        QLineEdit line(&*window);
        QCOMPARE(edit->sizeHint(), line.sizeHint());
        QCOMPARE(edit->minimumSizeHint(), line.minimumSizeHint());
        QCOMPARE(edit->focusPolicy(), Qt::StrongFocus);
        QVERIFY(edit->testAttribute(Qt::WA_InputMethodEnabled));
        // Unlike QLineEdit, whose default limit is 32767 characters.
        QCOMPARE(edit->maxLength(), INT_MAX);
    }

    // Each row starts from "abc def" with the cursor at the end, then presses the keys.
    void editingKeys_data() {
        QTest::addColumn<QString>("typed"); // typed after the keys
        QTest::addColumn<QList<QKeyCombination>>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        using K = QList<QKeyCombination>;
        QTest::newRow("backspace") << "" << K{Qt::Key_Backspace} << "abc de"
                                   << "";
        QTest::newRow("home, delete") << "" << K{Qt::Key_Home, Qt::Key_Delete} << "bc def"
                                      << "";
        QTest::newRow("left, type") << "X" << K{Qt::Key_Left} << "abc deXf"
                                    << "";
        QTest::newRow("shift+left twice")
            << "" << K{Qt::SHIFT | Qt::Key_Left, Qt::SHIFT | Qt::Key_Left} << "abc def"
            << "ef";
        QTest::newRow("select a word back")
            << "" << K{Qt::CTRL | Qt::SHIFT | Qt::Key_Left} << "abc def"
            << "def";
        QTest::newRow("ctrl+a, type") << "20" << K{Qt::CTRL | Qt::Key_A} << "20"
                                      << "";
        QTest::newRow("ctrl+a, backspace") << "" << K{Qt::CTRL | Qt::Key_A, Qt::Key_Backspace} << ""
                                           << "";
        // The x and the y form one undo step, so a single Ctrl+Z takes both away.
        QTest::newRow("typing undone in one step")
            << "" << K{Qt::Key_X, Qt::Key_Y, Qt::CTRL | Qt::Key_Z} << "abc def"
            << "";
        QTest::newRow("undo, redo")
            << "" << K{Qt::Key_X, Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}
            << "abc defx"
            << "";
        // Ctrl+Shift+Left selects "def", the cut leaves "abc " with its blank, and the paste at
        // the start gives "defabc ".
        QTest::newRow("cut, end, paste")
            << ""
            << K{Qt::CTRL | Qt::SHIFT | Qt::Key_Left, Qt::CTRL | Qt::Key_X, Qt::Key_Home,
                 Qt::CTRL | Qt::Key_V}
            << "defabc "
            << "";
        QTest::newRow("home, select to the end")
            << "" << K{Qt::Key_Home, Qt::SHIFT | Qt::Key_End} << "abc def"
            << "abc def";
        // Backwards only "def" goes and the blank before it stays; forwards, in the next row, the
        // blank after "abc" goes with the word.
        QTest::newRow("a word back removed") << "" << K{Qt::CTRL | Qt::Key_Backspace} << "abc "
                                             << "";
        QTest::newRow("home, a word on removed")
            << "" << K{Qt::Key_Home, Qt::CTRL | Qt::Key_Delete} << "def"
            << "";
        // The cursor jumps from 0 to 4, past the blank, so the X lands directly before "def".
        QTest::newRow("home, a word on, type")
            << "X" << K{Qt::Key_Home, Qt::CTRL | Qt::Key_Right} << "abc Xdef"
            << "";
        QTest::newRow("enter and escape do nothing")
            << "" << K{Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape} << "abc def"
            << "";
    }
    void editingKeys() {
        QFETCH(QString, typed);
        QFETCH(QList<QKeyCombination>, keys);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        edit->setText(QStringLiteral("abc def"));
        Type(keys);
        // Typed last, so the letters show where the keys left the cursor or what they left
        // selected.
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), text);
        QCOMPARE(edit->selectedText(), selected);
    }

    void enteredByKeyboardSelectsAll() {
        other->setText(QStringLiteral("30"));
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), other);
        QCOMPARE(other->selectedText(), QStringLiteral("30"));
        // Focus goes back to the first box, so that the click below really enters the other one by
        // mouse.
        QTest::keyClick(other, Qt::Key_Backtab);
        QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(5, other->height() / 2));
        QCOMPARE(QApplication::focusWidget(), other);
        QVERIFY(!other->hasSelectedText()); // by mouse: the cursor goes where clicked
        QCOMPARE(other->cursorPosition(), 0);
    }

    void mouseSelects() {
        edit->setText(QStringLiteral("12 34"));
        const int y = edit->height() / 2;
        // The press lies left of the first character's middle and the release beyond the last
        // character, so the drag covers all five.
        QTest::mousePress(edit, Qt::LeftButton, {}, QPoint(3, y));
        QTest::mouseMove(edit, QPoint(edit->width() - 3, y));
        QTest::mouseRelease(edit, Qt::LeftButton, {}, QPoint(edit->width() - 3, y));
        QCOMPARE(edit->selectedText(), QStringLiteral("12 34"));
        QTest::mouseDClick(edit, Qt::LeftButton, {}, QPoint(4, y));
        // A double click takes the word without the blank that follows it.
        QCOMPARE(edit->selectedText(), QStringLiteral("12"));
    }

    void droppedTextGoesWhereItIsDropped() {
        edit->setText(QStringLiteral("abc"));
        QMimeData data;
        data.setText(QStringLiteral("xy"));
        // Two pixels from the left edge is before the "a", so the dropped text goes in at position
        // 0 and is left selected.
        const QPoint at(2, edit->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(edit, &enter); // Qt sends a drop only where a drag entered
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(edit, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(edit->text(), QStringLiteral("xyabc"));
        QCOMPARE(edit->selectedText(), QStringLiteral("xy"));
    }

    void noLengthLimit() {
        const QString big(3'000'000, QLatin1Char('7'));
        QApplication::clipboard()->setText(big);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text().size(), big.size());
        // Lowering the limit cuts the text already there, from three million characters to four,
        // and the box then refuses a fifth.
        edit->setMaxLength(4);
        QCOMPARE(edit->text(), QStringLiteral("7777"));
        QTest::keyClicks(edit, QStringLiteral("8"));
        QCOMPARE(edit->text(), QStringLiteral("7777"));
    }

    // Megabytes of text: the box shows the end where the cursor is, and a keystroke lays out
    // only about what is shown, whatever the text is made of. A bound no machine misses; the
    // benchmark has the ratio.
    void hugeTextShowsOnlyWhatFits_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("ten million digits") << QString(10'000'000, QLatin1Char('7'));
        // A letter and its combining marks are one grapheme cluster, so this text offers no
        // cluster boundary at which to cut it short.
        QTest::newRow("one letter under a million accents")
            << QStringLiteral("a") + QString(1'000'000, QChar(0x0301));
        QTest::newRow("a million zero-width spaces") << QString(1'000'000, QChar(0x200B));
        // Six UTF-16 units repeated, 1.2 million in all; each repetition opens a direction
        // override and closes it again.
        QTest::newRow("right-to-left and left-to-right")
            << QStringLiteral(u"\u05D0a\u202E\u05D1b\u202C").repeated(200'000);
        // Each emoji is a surrogate pair, so this is a million UTF-16 units.
        QTest::newRow("emoji") << QStringLiteral(u"\U0001F600").repeated(500'000);
    }
    void hugeTextShowsOnlyWhatFits() {
        QFETCH(QString, text);
        const qsizetype size = text.size();
        edit->setText(text);
        // setText leaves the cursor at the end, so the start must already be scrolled out of view.
        QVERIFY(edit->firstVisible() > 0);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(edit, Qt::Key_5);
            // repaint draws at once, so the timer includes the drawing after each keystroke;
            // update would only queue it and could merge several.
            edit->repaint();
        }
        // Left steps before the last of the twenty fives and Backspace removes the one before it.
        // Nineteen remain, hence size + 19 below.
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(edit->text().size(), size + 19);
        QVERIFY(edit->text().endsWith(QString(19, QLatin1Char('5'))));
        QTest::keyClick(edit, Qt::Key_Home);
        QCOMPARE(edit->firstVisible(), 0);
        QTest::keyClick(edit, Qt::Key_End);
        // Holds for the row of accents too: the first visible position may lie inside a cluster,
        // or it would have to go back to the letter at 0.
        QVERIFY(edit->firstVisible() > size - 1000);
        // An input method is offered the text around the cursor, not the megabytes.
        QVERIFY(edit->inputMethodQuery(Qt::ImSurroundingText).toString().size() < 2000);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QVERIFY(edit->text().isEmpty());
        // Removing the whole text is one undo step, and it brings back the nineteen fives as well.
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->text().size(), size + 19);
    }

    // Control characters are drawn as their pictures, a zero byte as U+2400.
    void controlCharactersAreSeen() {
        // The zero is added as a QChar so that it is a real character in the middle of the text.
        // The other box holds the pictures themselves, U+2400 for the zero and U+2409 for the tab.
        edit->setText(QStringLiteral("2") + QChar(0) + QStringLiteral("0\t"));
        other->setText(QStringLiteral(u"2\u24000\u2409"));
        // A focused box may draw a cursor, which would make the two images differ.
        edit->clearFocus();
        QCOMPARE(edit->grab().toImage(), other->grab().toImage());
    }

    void inputMethodCommitsAndPreedits() {
        edit->setText(QStringLiteral("ab"));
        QInputMethodEvent compose(QStringLiteral("\u0301"), {});
        QApplication::sendEvent(edit, &compose);
        QCOMPARE(edit->text(), QStringLiteral("ab")); // the preedit is not yet text
        QInputMethodEvent commit;
        // The start is relative to the cursor: from 2, one back is 1, and a length of 1 covers
        // just the "b". The cursor ends after the new letter, at 2 again.
        commit.setCommitString(QStringLiteral(u"\u00e9"), -1, 1); // replaces the "b"
        QApplication::sendEvent(edit, &commit);
        QCOMPARE(edit->text(), QStringLiteral(u"a\u00e9"));
        QCOMPARE(edit->inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
    }

    void screenReaderGetsTheWholeText() {
        edit->setAccessibleName(QStringLiteral("Initial speed"));
        edit->setText(QStringLiteral("2") + QChar(0) + QStringLiteral("0"));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(edit);
        QCOMPARE(a->role(), QAccessible::EditableText);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Initial speed"));
        QVERIFY(a->state().editable && a->state().focusable);
        QAccessibleTextInterface* text = a->textInterface();
        QCOMPARE(text->characterCount(), 3);
        // A screen reader gets the picture of the zero byte, one character for one, so its offsets
        // match those of the box's own text.
        QCOMPARE(text->text(0, 3), QStringLiteral(u"2\u24000"));
        QCOMPARE(a->text(QAccessible::Value), QStringLiteral(u"2\u24000"));
        text->setSelection(0, 1, 3);
        // The selection made through the interface still yields the real zero byte, not its
        // picture.
        QCOMPARE(edit->selectedText(), QString(QChar(0)) + QStringLiteral("0"));
        // Each character's rectangle on the screen, and the character at a point inside it.
        for (int i = 0; i < 3; ++i) {
            const QRect r = text->characterRect(i);
            QVERIFY(!r.isEmpty());
            // A quarter of the way in is clearly in the left half, so the result does not depend
            // on how a point near the middle is rounded.
            QCOMPARE(text->offsetAtPoint(QPoint(r.left() + r.width() / 4, r.center().y())), i);
        }
        a->editableTextInterface()->replaceText(0, 3, QStringLiteral("20"));
        QCOMPARE(edit->text(), QStringLiteral("20"));

        // While a modal dialog blocks the window, a screen reader cannot edit it either.
        QDialog dialog(&*window);
        // Set before show, because changing modality has no effect on a dialog that is already
        // visible.
        dialog.setModal(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        a->editableTextInterface()->replaceText(0, 2, QStringLiteral("7"));
        a->editableTextInterface()->insertText(0, QStringLiteral("7"));
        QCOMPARE(edit->text(), QStringLiteral("20"));
        dialog.close();
        // The same interface edits again once the dialog is closed, so the block lasts only as
        // long as the dialog.
        a->editableTextInterface()->insertText(0, QStringLiteral("1"));
        QCOMPARE(edit->text(), QStringLiteral("120"));
    }
};

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Declared after the application, so it is destroyed first and no widget it still holds
    // outlives the QApplication.
    EditTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "edit_test.moc"
