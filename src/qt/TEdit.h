// SPDX-License-Identifier: MIT
// One line of editable text, with no length limit, whose cost follows what it shows rather than
// what it holds: only the part of the line inside the box is ever laid out or drawn, so that a
// box holding ten megabytes answers a keystroke and blinks its cursor as cheaply as an empty one.
// It keeps what a line edit gives a user: selection by keyboard and mouse, the clipboard and the
// X11 selection, dragging and dropping text, undo and redo, input methods, a context menu, the
// whole text for screen readers, and its whole text selected when it is entered by keyboard.
#pragma once

#include <QBasicTimer>
#include <QString>
#include <QTextLayout>
#include <QWidget>

#include <climits>
#include <vector>

class QStyleOptionFrame;

class TEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)
    Q_PROPERTY(QString selectedText READ selectedText)

public:
    explicit TEdit(QWidget* parent = nullptr);
    ~TEdit() override;

    QString text() const { return Text; }
    // Replaces the text: the cursor goes to its end, the selection and the undo history are
    // cleared.
    void setText(const QString& text);
    int maxLength() const { return MaxLength; }
    void setMaxLength(int length);

    qsizetype cursorPosition() const { return Cursor; }
    void setCursorPosition(qsizetype position);
    bool hasSelectedText() const { return Cursor != Anchor; }
    QString selectedText() const;
    qsizetype selectionStart() const { return std::min(Cursor, Anchor); }
    qsizetype selectionEnd() const { return std::max(Cursor, Anchor); }
    // Selects length characters from start, with the cursor at the far end.
    void setSelection(qsizetype start, qsizetype length);
    void selectAll();
    void deselect();

    // Replaces the selection (or inserts at the cursor) with text, as typing or pasting does.
    void insert(const QString& text);
    void cut();
    void copy() const;
    void paste();
    void undo();
    void redo();
    bool isUndoAvailable() const { return !Undo.empty(); }
    bool isRedoAvailable() const { return !Redo.empty(); }

    // The first character shown at the left edge of the box.
    qsizetype firstVisible() const { return First; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void textChanged(const QString& text);
    void textEdited(const QString& text);
    void selectionChanged();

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
    friend class TEditAccessible;

    // One step of the undo history: at At, Removed was replaced by Inserted.
    struct TChange {
        qsizetype At;
        QString Removed;
        QString Inserted;
        qsizetype CursorBefore;
        qsizetype AnchorBefore;
    };

    void InitFrame(QStyleOptionFrame* option) const;
    QRect LineRect() const;
    // The characters from..to as they are drawn, laid out on one line.
    void LayOut(QTextLayout& layout, qsizetype from, qsizetype to) const;
    // The layout of what the box shows, from First on.
    const QTextLayout& Visible() const;
    qsizetype Span() const;
    qsizetype Aligned(qsizetype position) const;
    // The cursor position one character or word away from `from`.
    qsizetype Step(qsizetype from, int direction, QTextLayout::CursorMode mode) const;
    // The first position from which the text up to `end` fits into `room` pixels.
    qsizetype Fitting(qsizetype end, qreal room) const;
    // The character under a point of the widget.
    qsizetype At(QPoint point) const;
    QRect CursorRect() const;
    void Reveal();

    void Move(qsizetype position, bool select);
    void Replace(qsizetype from, qsizetype length, QString with, bool typed);
    void Changed(qsizetype at, const QString& removed, const QString& inserted);
    void SelectionMoved(qsizetype oldCursor, qsizetype oldAnchor);
    void CopyToSelection() const;
    void RestartBlink();
    void StartDrag();

    QString Text;
    int MaxLength = INT_MAX;
    qsizetype Cursor = 0;
    qsizetype Anchor = 0;
    qsizetype First = 0;
    QString Preedit;
    int PreeditCursor = 0;
    std::vector<TChange> Undo;
    std::vector<TChange> Redo;
    bool Typing = false;    // the last change was typed, and the next typed one joins it
    bool Dragging = false;  // selecting with the mouse
    bool MaybeDrag = false; // pressed inside the selection: a drag of it may start
    QPoint PressedAt;
    qsizetype DropAt = -1; // where dragged text would go, while it is over the box
    bool CursorShown = true;
    QBasicTimer Blink;
    mutable QTextLayout View;
    mutable bool ViewDirty = true;
};
