// SPDX-License-Identifier: MIT
// One line of editable text, with no length limit, whose cost follows what it shows rather than
// what it holds: only the part of the line inside the box is ever laid out or drawn, so that a
// box holding ten megabytes answers a keystroke and blinks its cursor as cheaply as an empty one.
// It keeps what a line edit gives a user: selection by keyboard and mouse, the clipboard and the
// X11 selection, dragging and dropping text, undo and redo, input methods, a context menu, the
// whole text for screen readers, and its whole text selected when it is entered by keyboard.
// The line itself (text, cursor, selection, history) is a TLineModel, which part of it shows a
// TLineView; the box measures, draws and dispatches. It tells whoever watches it of every change
// and knows nothing of screen readers: the accessibility layer watches it, and answers for it
// through its public functions.
#pragma once

#include "TLineModel.h"
#include "TLineView.h"

#include <QBasicTimer>
#include <QString>
#include <QWidget>

#include <optional>
#include <type_traits>

class QStyleOptionFrame;

// One change of an edit box, as its watcher hears of it. The box holds what is now; this says
// what the change did and what was before it.
struct TEditChange {
    // What the change did to the line's text, when it did anything.
    std::optional<TLineChange> Text;
    // Whether the cursor or the anchor moved, and whether what an input method composes changed.
    bool Moved = false;
    bool Composed = false;
    // The cursor, and what an input method was composing there with its own cursor, before.
    qsizetype CursorBefore = 0;
    QString PreeditBefore;
    int PreeditCursorBefore = 0;
};

class TEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText USER true)
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)
    Q_PROPERTY(QString selectedText READ selectedText)

public:
    explicit TEdit(QWidget* parent = nullptr);
    ~TEdit() override;

    QString text() const { return Line.Text(); }
    // Replaces the text: the cursor goes to its end, the selection and the undo history are
    // cleared.
    void setText(const QString& text);
    int maxLength() const { return Line.MaxLength(); }
    void setMaxLength(int length);

    qsizetype cursorPosition() const { return Line.Cursor(); }
    void setCursorPosition(qsizetype position);
    bool hasSelectedText() const { return Line.HasSelection(); }
    QString selectedText() const { return Line.SelectedText(); }
    qsizetype selectionStart() const { return Line.SelectionStart(); }
    qsizetype selectionEnd() const { return Line.SelectionEnd(); }
    // Selects length characters from start, with the cursor at the far end.
    void setSelection(qsizetype start, qsizetype length);
    void selectAll();
    void deselect();

    // Replaces the selection (or inserts at the cursor) with text, as typing or pasting does.
    void insert(const QString& text);
    // Replaces length characters from `from` (both clamped to the text) with text, as one step
    // of the undo history.
    void replace(qsizetype from, qsizetype length, const QString& text);
    void cut();
    void copy() const;
    void paste();
    void undo();
    void redo();
    bool isUndoAvailable() const { return Line.CanUndo(); }
    bool isRedoAvailable() const { return Line.CanRedo(); }

    // What an input method is composing at the cursor (drawn there, not yet text), and its
    // cursor inside that.
    QString preeditText() const { return View.Preedit(); }
    int preeditCursor() const { return View.PreeditCursor(); }

    // Who is told of every change of any box, once each, after the box has taken it in.
    using TWatcher = void (*)(TEdit& edit, const TEditChange& change);
    static void Watch(TWatcher watcher);

    // The first character shown at the left edge of the box.
    qsizetype firstVisible() const { return View.First(); }
    // The position nearest to a point of the box.
    qsizetype cursorPositionAt(QPoint point) const;
    // The rectangle of the character at position in the box; empty when it is not shown.
    QRect characterRect(qsizetype position) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Does what a key press asks of the box (the keys' tables are with the input handlers); false
    // where it asks nothing of the box.
    bool RunKey(const QKeyEvent* event);

    void InitFrame(QStyleOptionFrame* option) const;
    QRect LineRect() const;
    // The view, placed where the box now draws its line.
    const TLineView& Placed() const;
    void Reveal();
    int CursorWidth() const;
    QRect CursorRect() const;

    // Every change of the box goes through Change: `edit` changes the line (returning what it
    // did to the text, or nothing) or what is composed; then Changed redraws the box and tells
    // its watcher, unless nothing changed at all.
    template <class Edit> void Change(Edit&& edit);
    void Changed(const TEditChange& change);
    void Move(qsizetype position, bool select);
    void Select(qsizetype anchor, qsizetype cursor);
    // What the keys do: a move that selects also sets the X11 selection; a removal takes the
    // selection when there is one, else the text between the cursor and position.
    void MoveByKey(qsizetype position, bool select);
    void RemoveByKey(qsizetype position);
    void CopyToSelection() const;
    void RestartBlink();
    void StartDrag();

    TLineModel Line;
    mutable TLineView View{Line};
    bool Dragging = false;  // selecting with the mouse
    bool MaybeDrag = false; // pressed inside the selection: a drag of it may start
    QPoint PressedAt;
    qsizetype DropAt = -1; // where dragged text would go, while it is over the box
    bool CursorShown = true;
    QBasicTimer Blink;
};

template <class Edit> void TEdit::Change(Edit&& edit) {
    TEditChange change;
    change.CursorBefore = Line.Cursor();
    change.PreeditBefore = View.Preedit();
    change.PreeditCursorBefore = View.PreeditCursor();
    const qsizetype anchor = Line.Anchor();
    if constexpr (std::is_void_v<decltype(edit())>) {
        edit();
    } else {
        change.Text = edit();
    }
    change.Moved = Line.Cursor() != change.CursorBefore || Line.Anchor() != anchor;
    change.Composed = View.Preedit() != change.PreeditBefore ||
                      View.PreeditCursor() != change.PreeditCursorBefore;
    Changed(change);
}
