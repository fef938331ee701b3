// SPDX-License-Identifier: MIT
// Screen readers see the edit box as editable text: its whole text, with what an input method is
// composing where the box shows it, the cursor and the selection; they are told of each change,
// and they may edit it, but not while a modal dialog (the error dialog) blocks the window.
#pragma once

#include "AccessibleText.h"

class TEdit;
struct TEditChange;

class TEditAccessible : public TAccessibleText, public QAccessibleEditableTextInterface {
public:
    explicit TEditAccessible(QWidget* widget);

    // The boxes' watcher: tells screen readers of a change of a box, when one listens.
    static void Changed(TEdit& edit, const TEditChange& change);
    // Hands `tell` each event that says what a change did to a box's text as a screen reader
    // reads it, to its cursor and to its selection, in order.
    static void Tell(TEdit& edit, const TEditChange& change, QAccessible::UpdateHandler tell);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface
    void selection(int n, int* start, int* end) const override;
    int selectionCount() const override;
    void addSelection(int start, int end) override;
    void removeSelection(int n) override;
    void setSelection(int n, int start, int end) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int start, int end) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int start, int end) override;
    QString attributes(int offset, int* start, int* end) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int start, int end) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int start, int end, const QString& text) override;

private:
    TEdit* Edit() const;
    bool Blocked() const;
};
