// SPDX-License-Identifier: MIT
// Screen readers see the edit box as editable text: its whole text, the cursor and the
// selection, and they may edit it, but not while a modal dialog (the error dialog) blocks the
// window.
#pragma once

#include "AccessibleText.h"

#include <QAccessibleWidget>

class TEdit;

class TEditAccessible : public QAccessibleWidget,
                        public TAccessibleText,
                        public QAccessibleEditableTextInterface {
public:
    explicit TEditAccessible(QWidget* widget);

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

protected:
    bool BreaksLines() const override { return false; }

private:
    TEdit* Edit() const;
    bool Blocked() const;
};
