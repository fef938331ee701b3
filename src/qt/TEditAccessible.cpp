// SPDX-License-Identifier: MIT
#include "TEditAccessible.h"

#include "TEdit.h"

#include <QApplication>

#include <algorithm>

// Answers assistive technology by turning each request into a call on the edit box, so it holds no
// copy of the text, cursor or selection that could go stale. One object serves both the text and
// the editable text interface, which interface_cast hands out. Deletion and insertion both end in
// replaceText, the one place where a modal dialog stops an edit.
TEditAccessible::TEditAccessible(QWidget* widget)
    : QAccessibleWidget(widget, QAccessible::EditableText) {}

// Unchecked, so the object must be created for a TEdit only.
TEdit* TEditAccessible::Edit() const {
    return static_cast<TEdit*>(widget());
}

// Requests from assistive technology do not pass through the input events that a modal dialog
// holds back, so the dialog is looked for here. A box inside that dialog is not blocked.
bool TEditAccessible::Blocked() const {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal != widget()->window();
}

// The casts matter: each base lies at its own address in the object, and a plain this would point
// to the wrong one.
void* TEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString TEditAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return Heard(Edit()->text());
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State TEditAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    s.selectableText = true;
    s.focusable = true;
    return s;
}

// -- QAccessibleTextInterface -------------------------------------------------------------------

void TEditAccessible::selection(int n, int* start, int* end) const {
    *start = *end = 0;
    // There is at most one selection, number 0; other numbers get the empty range.
    if (n == 0 && Edit()->hasSelectedText()) {
        *start = static_cast<int>(Edit()->selectionStart());
        *end = static_cast<int>(Edit()->selectionEnd());
    }
}

int TEditAccessible::selectionCount() const {
    return Edit()->hasSelectedText() ? 1 : 0;
}

// Replaces the present selection, as the box holds only one.
void TEditAccessible::addSelection(int start, int end) {
    setSelection(0, start, end);
}

void TEditAccessible::removeSelection(int n) {
    if (n == 0) {
        Edit()->deselect();
    }
}

void TEditAccessible::setSelection(int n, int start, int end) {
    if (n == 0) {
        // From an end to a length: 3 to 7 becomes 3 and 4.
        Edit()->setSelection(start, end - start);
    }
}

int TEditAccessible::cursorPosition() const {
    return static_cast<int>(Edit()->cursorPosition());
}

void TEditAccessible::setCursorPosition(int position) {
    Edit()->setCursorPosition(position);
}

QString TEditAccessible::text(int start, int end) const {
    // For "hello", -2 to 3 gives "hel"; an end past the text is cut by mid.
    start = std::max(start, 0);
    return end < start ? QString() : Heard(QStringView(Edit()->text()).mid(start, end - start));
}

int TEditAccessible::characterCount() const {
    return static_cast<int>(Edit()->text().size());
}

QRect TEditAccessible::characterRect(int offset) const {
    const QRect r = Edit()->characterRect(offset);
    // An empty rectangle stays as it is, so a hidden character gets no place on the screen.
    return r.isEmpty() ? r : QRect(Edit()->mapToGlobal(r.topLeft()), r.size());
}

int TEditAccessible::offsetAtPoint(const QPoint& point) const {
    return static_cast<int>(Edit()->cursorPositionAt(Edit()->mapFromGlobal(point)));
}

// The box scrolls by following its cursor, so the cursor moves too.
void TEditAccessible::scrollToSubstring(int start, int /*end*/) {
    Edit()->setCursorPosition(start);
}

QString TEditAccessible::attributes(int /*offset*/, int* start, int* end) const {
    *start = 0;
    *end = characterCount();
    return {};
}

// -- QAccessibleEditableTextInterface -----------------------------------------------------------

void TEditAccessible::deleteText(int start, int end) {
    replaceText(start, end, {});
}

void TEditAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void TEditAccessible::replaceText(int start, int end, const QString& text) {
    if (Blocked()) {
        return;
    }
    // A range of -3 to 2 replaces the first 2 characters; an end before the start inserts. The box
    // clamps the upper side.
    const qsizetype from = std::max(start, 0);
    Edit()->replace(from, std::max<qsizetype>(end - from, 0), text);
}
