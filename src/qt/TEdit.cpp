// SPDX-License-Identifier: MIT
#include "TEdit.h"

#include "Accessible.h"
#include "TEditAccessible.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLine>

#include <algorithm>

namespace {

// Space between the frame's contents and the text, as a line edit keeps.
constexpr int HorizontalMargin = 2;
constexpr int VerticalMargin = 1;
// How much text around the cursor an input method is offered.
constexpr qsizetype Surrounding = 512;

// A control character is drawn as its picture (U+2400 to U+241F, U+2421), so that it is seen
// rather than taken as a gap; every other character as it is. One UTF-16 unit for one.
QString Drawn(QStringView text) {
    QString shown = text.toString();
    for (QChar& c : shown) {
        if (c.unicode() < 0x20) {
            c = QChar(0x2400 + c.unicode());
        } else if (c.unicode() == 0x7F) {
            c = QChar(0x2421);
        }
    }
    return shown;
}

} // namespace

TEdit::TEdit(QWidget* parent) : QWidget(parent) {
    InstallAccessibleFactory();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression);
    setAttribute(Qt::WA_MacShowFocusRect);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setBackgroundRole(QPalette::Base);
    setCursor(Qt::IBeamCursor);
    setAcceptDrops(true);
}

TEdit::~TEdit() = default;

// -- the text -----------------------------------------------------------------------------------

void TEdit::setText(const QString& text) {
    Changed(Line.SetText(text));
}

void TEdit::setMaxLength(int length) {
    Changed(Line.SetMaxLength(length));
}

void TEdit::setCursorPosition(qsizetype position) {
    Move(std::clamp<qsizetype>(position, 0, Line.Text().size()), false);
}

void TEdit::setSelection(qsizetype start, qsizetype length) {
    Select(start, start + length);
}

void TEdit::selectAll() {
    Select(0, Line.Text().size());
}

void TEdit::deselect() {
    Select(Line.Cursor(), Line.Cursor());
}

void TEdit::insert(const QString& text) {
    Changed(Line.ReplaceSelection(text, false));
}

void TEdit::cut() {
    if (hasSelectedText()) {
        copy();
        insert({});
        emit textEdited(Line.Text());
    }
}

void TEdit::copy() const {
    if (hasSelectedText()) {
        QGuiApplication::clipboard()->setText(selectedText());
    }
}

void TEdit::paste() {
    const QString pasted = QGuiApplication::clipboard()->text();
    if (!pasted.isEmpty() || hasSelectedText()) {
        insert(pasted);
        emit textEdited(Line.Text());
    }
}

void TEdit::undo() {
    if (const std::optional<TLineChange> change = Line.Undo()) {
        Changed(change);
        emit textEdited(Line.Text());
    }
}

void TEdit::redo() {
    if (const std::optional<TLineChange> change = Line.Redo()) {
        Changed(change);
        emit textEdited(Line.Text());
    }
}

void TEdit::Replace(qsizetype from, qsizetype length, const QString& with, bool typed) {
    Changed(Line.Replace(from, length, with, typed));
}

void TEdit::Changed(const std::optional<TLineChange>& change) {
    if (!change) {
        return;
    }
    ViewDirty = true;
    Reveal();
    RestartBlink();
    update();
    TEditAccessible::TextChanged(this, *change);
    emit textChanged(Line.Text());
}

void TEdit::Move(qsizetype position, bool select) {
    const qsizetype oldCursor = Line.Cursor();
    const qsizetype oldAnchor = Line.Anchor();
    Line.Move(position, select);
    SelectionMoved(oldCursor, oldAnchor);
}

void TEdit::Select(qsizetype anchor, qsizetype cursor) {
    const qsizetype oldCursor = Line.Cursor();
    const qsizetype oldAnchor = Line.Anchor();
    Line.Select(anchor, cursor);
    SelectionMoved(oldCursor, oldAnchor);
}

void TEdit::SelectionMoved(qsizetype oldCursor, qsizetype oldAnchor) {
    if (Line.Cursor() == oldCursor && Line.Anchor() == oldAnchor) {
        return;
    }
    Reveal();
    RestartBlink();
    update();
    TEditAccessible::SelectionMoved(this, Line.Cursor() != oldCursor);
    if (hasSelectedText() || oldCursor != oldAnchor) {
        emit selectionChanged();
    }
}

void TEdit::CopyToSelection() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (hasSelectedText() && clipboard->supportsSelection()) {
        clipboard->setText(selectedText(), QClipboard::Selection);
    }
}

// -- what is shown ------------------------------------------------------------------------------

void TEdit::InitFrame(QStyleOptionFrame* option) const {
    option->initFrom(this);
    option->rect = contentsRect();
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    option->features = QStyleOptionFrame::None;
}

QRect TEdit::LineRect() const {
    QStyleOptionFrame panel;
    InitFrame(&panel);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    const int height = fontMetrics().height();
    return QRect(r.x() + HorizontalMargin, r.y() + (r.height() - height + 1) / 2,
                 r.width() - 2 * HorizontalMargin, height);
}

QSize TEdit::sizeHint() const {
    ensurePolished();
    const QFontMetrics metrics(font());
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    const int h = std::max(metrics.height(), std::max(14, iconSize - 2)) + 2 * VerticalMargin;
    const int w = metrics.horizontalAdvance(QLatin1Char('x')) * 17 + 2 * HorizontalMargin;
    QStyleOptionFrame option;
    InitFrame(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(w, h), this);
}

QSize TEdit::minimumSizeHint() const {
    ensurePolished();
    const QFontMetrics metrics(font());
    const int h = metrics.height() + std::max(2 * VerticalMargin, metrics.leading());
    const int w = metrics.maxWidth() + 2 * HorizontalMargin;
    QStyleOptionFrame option;
    InitFrame(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(w, h), this);
}

qsizetype TEdit::Span() const {
    // Every character that is drawn at all takes a pixel or more: this many fill the box.
    return 64 + 4 * static_cast<qsizetype>(std::max(width(), 1));
}

void TEdit::LayOut(QTextLayout& layout, qsizetype from, qsizetype to) const {
    layout.clearLayout();
    layout.setText(Drawn(QStringView(Line.Text()).mid(from, to - from)));
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
}

const QTextLayout& TEdit::Visible() const {
    if (ViewDirty) {
        const qsizetype to = Line.Aligned(std::min(Line.Text().size(), First + Span()));
        const bool preedit = !Preedit.isEmpty() && Line.Cursor() >= First && Line.Cursor() <= to;
        View.setPreeditArea(preedit ? static_cast<int>(Line.Cursor() - First) : -1,
                            preedit ? Preedit : QString());
        LayOut(View, First, to);
        ViewDirty = false;
    }
    return View;
}

qsizetype TEdit::Step(qsizetype from, int direction, QTextLayout::CursorMode mode) const {
    // Enough text around `from` for any cluster of characters or word a user types.
    const qsizetype around = mode == QTextLayout::SkipWords ? 256 : 32;
    const qsizetype lo = Line.Aligned(from - around);
    const qsizetype hi = Line.Aligned(from + around);
    QTextLayout layout(Drawn(QStringView(Line.Text()).mid(lo, hi - lo)), font());
    const int local = static_cast<int>(from - lo);
    const int to = direction > 0 ? layout.nextCursorPosition(local, mode)
                                 : layout.previousCursorPosition(local, mode);
    return lo + to;
}

qsizetype TEdit::Fitting(qsizetype end, qreal room) const {
    // Laid out from a little before `end`, and from further back only while that all fits.
    qsizetype lo = 0;
    QTextLayout layout;
    for (qsizetype back = 32;; back *= 2) {
        lo = Line.Aligned(end - std::min(back, Span()));
        LayOut(layout, lo, end);
        if (lo == 0 || back >= Span() || layout.lineAt(0).naturalTextWidth() > room) {
            break;
        }
    }
    const QTextLine line = layout.lineAt(0);
    const qreal right = line.cursorToX(static_cast<int>(end - lo));
    int p = line.xToCursor(right - room, QTextLine::CursorBetweenCharacters);
    while (p < end - lo && right - line.cursorToX(p) > room) {
        p = layout.nextCursorPosition(p);
    }
    return lo + p;
}

void TEdit::Reveal() {
    const qreal room = std::max(LineRect().width(), 1);
    First = Line.Aligned(std::min(First, Line.Text().size()));
    if (Line.Cursor() < First) {
        First = Line.Cursor();
    } else if (Line.Cursor() - First > Span()) {
        First = Fitting(Line.Cursor(), room);
    } else {
        QTextLayout layout;
        LayOut(layout, First, Line.Cursor());
        if (layout.lineAt(0).naturalTextWidth() > room) {
            First = Fitting(Line.Cursor(), room);
        }
    }
    // No empty room at the right while there is text hidden at the left: when one more
    // character at the left would fit, the end of the text moves to the right edge.
    if (First > 0 && Line.Text().size() - First <= Span()) {
        QTextLayout layout;
        LayOut(layout, Line.Aligned(First - 1), Line.Text().size());
        if (layout.lineAt(0).naturalTextWidth() <= room) {
            First = std::min(First, Fitting(Line.Text().size(), room));
        }
    }
    ViewDirty = true;
}

qsizetype TEdit::At(QPoint point) const {
    const QRect box = LineRect();
    const qreal x = point.x() - box.x();
    if (x < 0 && First > 0) {
        return Step(First, -1, QTextLayout::SkipCharacters); // dragging past the left edge
    }
    const QTextLayout& layout = Visible();
    if (layout.lineCount() == 0) {
        return First;
    }
    const int local = layout.lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
    return std::min(Line.Text().size(), First + local);
}

QRect TEdit::CursorRect() const {
    const QRect box = LineRect();
    const QTextLayout& layout = Visible();
    if (layout.lineCount() == 0) {
        return {};
    }
    const int local = static_cast<int>(Line.Cursor() - First);
    const qreal x = layout.lineAt(0).cursorToX(local + (Preedit.isEmpty() ? 0 : PreeditCursor));
    const int w = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    return QRect(box.x() + static_cast<int>(x) - 1, box.y(), w + 2, box.height());
}

void TEdit::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QStyleOptionFrame panel;
    InitFrame(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect box = LineRect();
    QStyleOptionFrame contents;
    InitFrame(&contents);
    painter.setClipRect(style()->subElementRect(QStyle::SE_LineEditContents, &contents, this));
    const QTextLayout& layout = Visible();
    const qsizetype shown = layout.text().size();

    QList<QTextLayout::FormatRange> formats;
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    const qsizetype from = std::clamp(selectionStart() - First, qsizetype(0), shown);
    const qsizetype to = std::clamp(selectionEnd() - First, qsizetype(0), shown);
    if (to > from) {
        QTextLayout::FormatRange selection;
        selection.start = static_cast<int>(from);
        selection.length = static_cast<int>(to - from);
        selection.format.setBackground(palette().brush(group, QPalette::Highlight));
        selection.format.setForeground(palette().brush(group, QPalette::HighlightedText));
        formats << selection;
    }
    if (!Preedit.isEmpty() && layout.preeditAreaPosition() >= 0) {
        QTextLayout::FormatRange preedit;
        preedit.start = layout.preeditAreaPosition();
        preedit.length = static_cast<int>(Preedit.size());
        preedit.format.setFontUnderline(true);
        formats << preedit;
    }
    painter.setPen(palette().color(group, QPalette::Text));
    layout.draw(&painter, box.topLeft(), formats, box);
    if (DropAt >= First && DropAt - First <= shown) {
        layout.drawCursor(&painter, box.topLeft(), static_cast<int>(DropAt - First),
                          style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
    }
    if (hasFocus() && CursorShown && Line.Cursor() >= First && Line.Cursor() - First <= shown) {
        const int local = static_cast<int>(Line.Cursor() - First);
        layout.drawCursor(&painter, box.topLeft(), local + (Preedit.isEmpty() ? 0 : PreeditCursor),
                          style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
    }
}

void TEdit::RestartBlink() {
    CursorShown = true;
    Blink.stop();
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash >= 2) {
        Blink.start(flash / 2, this);
    }
}

void TEdit::timerEvent(QTimerEvent* event) {
    if (event->timerId() == Blink.timerId()) {
        CursorShown = !CursorShown;
        update(CursorRect()); // the cursor alone, never the whole line
        return;
    }
    QWidget::timerEvent(event);
}

void TEdit::resizeEvent(QResizeEvent* event) {
    Reveal();
    QWidget::resizeEvent(event);
}

void TEdit::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        Reveal();
        updateGeometry();
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

// -- input --------------------------------------------------------------------------------------

namespace {

bool Typed(const QKeyEvent* event) {
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

constexpr auto Chars = QTextLayout::SkipCharacters;
constexpr auto Words = QTextLayout::SkipWords;

} // namespace

const TEdit::TKeyBinding TEdit::KeyBindings[] = {
    {QKeySequence::Undo, [](TEdit& e) { e.undo(); }},
    {QKeySequence::Redo, [](TEdit& e) { e.redo(); }},
    {QKeySequence::SelectAll,
     [](TEdit& e) {
         e.selectAll();
         e.CopyToSelection();
     }},
    {QKeySequence::Copy, [](TEdit& e) { e.copy(); }},
    {QKeySequence::Paste, [](TEdit& e) { e.paste(); }},
    {QKeySequence::Cut, [](TEdit& e) { e.cut(); }},
    {QKeySequence::Delete, [](TEdit& e) { e.RemoveByKey(e.Next(Chars)); }},
    {QKeySequence::DeleteEndOfLine, [](TEdit& e) { e.RemoveByKey(e.Line.Text().size()); }},
    {QKeySequence::DeleteStartOfWord, [](TEdit& e) { e.RemoveByKey(e.Previous(Words)); }},
    {QKeySequence::DeleteEndOfWord, [](TEdit& e) { e.RemoveByKey(e.Next(Words)); }},
    {QKeySequence::MoveToNextChar, [](TEdit& e) { e.MoveByKey(e.Next(Chars), false); }},
    {QKeySequence::MoveToPreviousChar, [](TEdit& e) { e.MoveByKey(e.Previous(Chars), false); }},
    {QKeySequence::SelectNextChar, [](TEdit& e) { e.MoveByKey(e.Next(Chars), true); }},
    {QKeySequence::SelectPreviousChar, [](TEdit& e) { e.MoveByKey(e.Previous(Chars), true); }},
    {QKeySequence::MoveToNextWord, [](TEdit& e) { e.MoveByKey(e.Next(Words), false); }},
    {QKeySequence::MoveToPreviousWord, [](TEdit& e) { e.MoveByKey(e.Previous(Words), false); }},
    {QKeySequence::SelectNextWord, [](TEdit& e) { e.MoveByKey(e.Next(Words), true); }},
    {QKeySequence::SelectPreviousWord, [](TEdit& e) { e.MoveByKey(e.Previous(Words), true); }},
    // One line: its start and end are the block's and the document's too.
    {QKeySequence::MoveToStartOfLine, [](TEdit& e) { e.MoveByKey(0, false); }},
    {QKeySequence::MoveToStartOfBlock, [](TEdit& e) { e.MoveByKey(0, false); }},
    {QKeySequence::MoveToStartOfDocument, [](TEdit& e) { e.MoveByKey(0, false); }},
    {QKeySequence::MoveToEndOfLine, [](TEdit& e) { e.MoveByKey(e.Line.Text().size(), false); }},
    {QKeySequence::MoveToEndOfBlock, [](TEdit& e) { e.MoveByKey(e.Line.Text().size(), false); }},
    {QKeySequence::MoveToEndOfDocument, [](TEdit& e) { e.MoveByKey(e.Line.Text().size(), false); }},
    {QKeySequence::SelectStartOfLine, [](TEdit& e) { e.MoveByKey(0, true); }},
    {QKeySequence::SelectStartOfBlock, [](TEdit& e) { e.MoveByKey(0, true); }},
    {QKeySequence::SelectStartOfDocument, [](TEdit& e) { e.MoveByKey(0, true); }},
    {QKeySequence::SelectEndOfLine, [](TEdit& e) { e.MoveByKey(e.Line.Text().size(), true); }},
    {QKeySequence::SelectEndOfBlock, [](TEdit& e) { e.MoveByKey(e.Line.Text().size(), true); }},
    {QKeySequence::SelectEndOfDocument, [](TEdit& e) { e.MoveByKey(e.Line.Text().size(), true); }},
};

const TEdit::TKeyBinding* TEdit::BindingOf(const QKeyEvent* event) {
    const auto* found =
        std::find_if(std::begin(KeyBindings), std::end(KeyBindings),
                     [event](const TKeyBinding& b) { return event->matches(b.Key); });
    return found == std::end(KeyBindings) ? nullptr : found;
}

bool TEdit::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Typed(key) || key->key() == Qt::Key_Backspace || BindingOf(key) != nullptr) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    if (const TKeyBinding* binding = BindingOf(event)) {
        binding->Act(*this);
    } else if (event->key() == Qt::Key_Backspace &&
               !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        // One code point back, as a line edit does: a combining mark goes alone.
        RemoveByKey(Line.Aligned(Line.Cursor() - 1));
    } else if (Typed(event)) {
        Changed(Line.ReplaceSelection(event->text(), true));
        emit textEdited(Line.Text());
    } else {
        event->ignore(); // Enter, Escape and the rest belong to the window
        return;
    }
    event->accept();
}

void TEdit::MoveByKey(qsizetype position, bool select) {
    Move(position, select);
    if (select) {
        CopyToSelection();
    }
}

void TEdit::RemoveByKey(qsizetype position) {
    if (hasSelectedText()) {
        insert({});
    } else if (position != Line.Cursor()) {
        Replace(std::min(position, Line.Cursor()), std::abs(position - Line.Cursor()), {}, false);
    }
    emit textEdited(Line.Text());
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        qsizetype from = selectionStart();
        qsizetype length = selectionEnd() - from;
        if (length == 0) {
            from = std::clamp<qsizetype>(Line.Cursor() + event->replacementStart(), 0,
                                         Line.Text().size());
            length =
                std::clamp<qsizetype>(event->replacementLength(), 0, Line.Text().size() - from);
        }
        Replace(from, length, event->commitString(), false);
        emit textEdited(Line.Text());
    }
    Preedit = event->preeditString();
    PreeditCursor = static_cast<int>(Preedit.size());
    for (const QInputMethodEvent::Attribute& a : event->attributes()) {
        if (a.type == QInputMethodEvent::Cursor) {
            PreeditCursor = a.start;
        }
    }
    ViewDirty = true;
    update();
}

QVariant TEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    // The text around the cursor only: an input method needs a little context, never megabytes.
    const qsizetype from = Line.Aligned(Line.Cursor() - Surrounding);
    const qsizetype to = Line.Aligned(Line.Cursor() + Surrounding);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return CursorRect();
    case Qt::ImAnchorRectangle:
        return CursorRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return static_cast<int>(Line.Cursor() - from);
    case Qt::ImAnchorPosition:
        return static_cast<int>(std::clamp(Line.Anchor(), from, to) - from);
    case Qt::ImSurroundingText:
        return Line.Text().mid(from, to - from);
    case Qt::ImCurrentSelection: {
        const qsizetype start = std::clamp(selectionStart(), from, to);
        return Line.Text().mid(start, std::clamp(selectionEnd(), from, to) - start);
    }
    case Qt::ImMaximumTextLength:
        return Line.MaxLength();
    case Qt::ImHints:
        return static_cast<int>(inputMethodHints());
    case Qt::ImReadOnly:
        return false;
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void TEdit::mousePressEvent(QMouseEvent* event) {
    const qsizetype at = At(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        if (!(event->modifiers() & Qt::ShiftModifier) && hasSelectedText() &&
            at >= selectionStart() && at < selectionEnd()) {
            MaybeDrag = true; // the selection stays until the mouse moves or is released
            PressedAt = event->position().toPoint();
            return;
        }
        Move(at, event->modifiers() & Qt::ShiftModifier);
        Dragging = true;
    } else if (event->button() == Qt::MiddleButton &&
               QGuiApplication::clipboard()->supportsSelection()) {
        Move(at, false);
        insert(QGuiApplication::clipboard()->text(QClipboard::Selection));
        emit textEdited(Line.Text());
    }
}

void TEdit::mouseMoveEvent(QMouseEvent* event) {
    if (MaybeDrag && (event->position().toPoint() - PressedAt).manhattanLength() >=
                         QApplication::startDragDistance()) {
        StartDrag();
        return;
    }
    if (Dragging && (event->buttons() & Qt::LeftButton)) {
        Move(At(event->position().toPoint()), true);
    }
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (MaybeDrag) {
            MaybeDrag = false;
            Move(At(event->position().toPoint()), false); // a click into the selection
        }
        Dragging = false;
        CopyToSelection();
    }
}

void TEdit::StartDrag() {
    MaybeDrag = false;
    const qsizetype start = selectionStart();
    const QString dragged = selectedText();
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setText(dragged);
    drag->setMimeData(mime);
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction);
    // Moved elsewhere: the text leaves the box (a move within it is the drop's business).
    if (action == Qt::MoveAction && drag->target() != this &&
        QStringView(Line.Text()).mid(start, dragged.size()) == dragged) {
        Replace(start, dragged.size(), {}, false);
        emit textEdited(Line.Text());
    }
}

void TEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasText()) {
        event->acceptProposedAction();
        DropAt = At(event->position().toPoint());
        update();
    }
}

void TEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasText()) {
        event->acceptProposedAction();
        DropAt = At(event->position().toPoint());
        update();
    }
}

void TEdit::dragLeaveEvent(QDragLeaveEvent* /*event*/) {
    DropAt = -1;
    update();
}

void TEdit::dropEvent(QDropEvent* event) {
    DropAt = -1;
    update();
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    qsizetype at = At(event->position().toPoint());
    const QString text = event->mimeData()->text();
    if (event->source() == this && event->dropAction() == Qt::MoveAction) {
        const qsizetype start = selectionStart();
        const qsizetype end = selectionEnd();
        if (at >= start && at <= end) {
            event->ignore(); // onto itself
            return;
        }
        Replace(start, end - start, {}, false);
        if (at > end) {
            at -= end - start;
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
    Move(at, false);
    insert(text);
    setSelection(at, text.size());
    emit textEdited(Line.Text());
}

void TEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const qsizetype at = At(event->position().toPoint());
    const qsizetype start = Step(std::min(at + 1, Line.Text().size()), -1, QTextLayout::SkipWords);
    qsizetype end = Step(start, +1, QTextLayout::SkipWords);
    while (end > start && Line.Text().at(end - 1).isSpace()) {
        --end;
    }
    setSelection(start, end - start);
    CopyToSelection();
}

void TEdit::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason) {
        selectAll(); // entered by keyboard
    }
    RestartBlink();
    update();
    QWidget::focusInEvent(event);
}

void TEdit::focusOutEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        deselect();
    }
    Blink.stop();
    update();
    QWidget::focusOutEvent(event);
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(tr("&Undo"), QKeySequence::Undo, this, &TEdit::undo)
        ->setEnabled(isUndoAvailable());
    menu->addAction(tr("&Redo"), QKeySequence::Redo, this, &TEdit::redo)
        ->setEnabled(isRedoAvailable());
    menu->addSeparator();
    menu->addAction(tr("Cu&t"), QKeySequence::Cut, this, &TEdit::cut)
        ->setEnabled(hasSelectedText());
    menu->addAction(tr("&Copy"), QKeySequence::Copy, this, &TEdit::copy)
        ->setEnabled(hasSelectedText());
    menu->addAction(tr("&Paste"), QKeySequence::Paste, this, &TEdit::paste)
        ->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    menu->addAction(tr("Delete"), this,
                    [this] {
                        insert({});
                        emit textEdited(Line.Text());
                    })
        ->setEnabled(hasSelectedText());
    menu->addSeparator();
    menu->addAction(tr("Select All"), QKeySequence::SelectAll, this, &TEdit::selectAll)
        ->setEnabled(!Line.Text().isEmpty());
    menu->popup(event->globalPos());
}
