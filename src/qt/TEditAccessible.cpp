// SPDX-License-Identifier: MIT
#include "TEditAccessible.h"

#include "TEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QTextLayout>
#include <QTextLine>

#include <algorithm>
#include <cmath>

namespace {

// The text as a screen reader gets it: whole, a zero byte (which would end it on the way there)
// as the placeholder drawn.
QString Heard(QStringView text) {
    return text.toString().replace(QChar(0), QChar(0x2400));
}

} // namespace

TEditAccessible::TEditAccessible(QWidget* widget)
    : QAccessibleWidget(widget, QAccessible::EditableText) {}

void TEditAccessible::TextChanged(TEdit* edit, const TLineChange& change) {
    if (!QAccessible::isActive()) {
        return;
    }
    const int at = static_cast<int>(change.At);
    if (!change.Removed.isEmpty()) {
        QAccessibleTextRemoveEvent event(edit, at, Heard(change.Removed));
        QAccessible::updateAccessibility(&event);
    }
    if (!change.Inserted.isEmpty()) {
        QAccessibleTextInsertEvent event(edit, at, Heard(change.Inserted));
        QAccessible::updateAccessibility(&event);
    }
    QAccessibleTextCursorEvent cursor(edit, static_cast<int>(edit->cursorPosition()));
    QAccessible::updateAccessibility(&cursor);
}

void TEditAccessible::SelectionMoved(TEdit* edit, bool cursorMoved) {
    if (!QAccessible::isActive()) {
        return;
    }
    if (cursorMoved) {
        QAccessibleTextCursorEvent event(edit, static_cast<int>(edit->cursorPosition()));
        QAccessible::updateAccessibility(&event);
    }
    QAccessibleTextSelectionEvent event(edit, static_cast<int>(edit->selectionStart()),
                                        static_cast<int>(edit->selectionEnd()));
    QAccessible::updateAccessibility(&event);
}

TEdit* TEditAccessible::Edit() const {
    return static_cast<TEdit*>(widget());
}

bool TEditAccessible::Blocked() const {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal != widget()->window();
}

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
        return Heard(Edit()->Line.Text());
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
    if (n == 0 && Edit()->hasSelectedText()) {
        *start = static_cast<int>(Edit()->selectionStart());
        *end = static_cast<int>(Edit()->selectionEnd());
    }
}

int TEditAccessible::selectionCount() const {
    return Edit()->hasSelectedText() ? 1 : 0;
}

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
    start = std::max(start, 0);
    return end < start ? QString()
                       : Heard(QStringView(Edit()->Line.Text()).mid(start, end - start));
}

int TEditAccessible::characterCount() const {
    return static_cast<int>(Edit()->Line.Text().size());
}

QRect TEditAccessible::characterRect(int offset) const {
    const TEdit* edit = Edit();
    const qsizetype local = offset - edit->First;
    const QTextLayout& layout = edit->Visible();
    if (local < 0 || local >= layout.text().size() || layout.lineCount() == 0) {
        return {};
    }
    const QTextLine line = layout.lineAt(0);
    const int at = static_cast<int>(local);
    const qreal left = line.cursorToX(at);
    const qreal right = line.cursorToX(layout.nextCursorPosition(at));
    const QRect box = edit->LineRect();
    const QRect r(static_cast<int>(box.x() + std::min(left, right)), box.y(),
                  static_cast<int>(std::abs(right - left)) + 1, box.height());
    return QRect(edit->mapToGlobal(r.topLeft()), r.size());
}

int TEditAccessible::offsetAtPoint(const QPoint& point) const {
    return static_cast<int>(Edit()->At(Edit()->mapFromGlobal(point)));
}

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
    TEdit* edit = Edit();
    const qsizetype size = edit->Line.Text().size();
    const qsizetype from = std::clamp<qsizetype>(start, 0, size);
    const qsizetype to = std::clamp<qsizetype>(end, from, size);
    edit->Replace(from, to - from, text, false);
    emit edit->textEdited(edit->Line.Text());
}
