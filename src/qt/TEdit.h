// SPDX-License-Identifier: MIT
// One line of editable text, with no length limit, whose cost follows what it shows rather than
// what it holds: only the part of the line inside the box is ever laid out or drawn, so that a
// box holding ten megabytes answers a keystroke and blinks its cursor as cheaply as an empty one.
// It keeps what a line edit gives a user: selection by keyboard and mouse, the clipboard and the
// X11 selection, dragging and dropping text, undo and redo, input methods, a context menu, the
// whole text for screen readers, and its whole text selected when it is entered by keyboard.
// The line itself (text, cursor, selection, history) is a TLineModel, which part of it shows a
// TLineView; the box measures, draws and dispatches. Its screen readers' interface,
// TEditAccessible, works through the box's public functions.
#pragma once

#include "TLineModel.h"
#include "TLineView.h"

#include <QBasicTimer>
#include <QString>
#include <QWidget>

class QStyleOptionFrame;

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

    // Each change to the line goes through one of these, which redraw the box and tell screen
    // readers.
    void Move(qsizetype position, bool select);
    void Select(qsizetype anchor, qsizetype cursor);
    void Replace(qsizetype from, qsizetype length, const QString& with, bool typed);
    void Changed(const std::optional<TLineChange>& change);
    void SelectionMoved(qsizetype oldCursor, qsizetype oldAnchor);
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
