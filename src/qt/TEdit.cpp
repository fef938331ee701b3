// SPDX-License-Identifier: MIT
#include "TEdit.h"

#include <QAccessible>
#include <QAccessibleWidget>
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
#include <mutex>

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

// The text as a screen reader gets it: whole, a zero byte (which would end it on the way there)
// as the placeholder drawn.
QString Heard(QStringView text) {
    return text.toString().replace(QChar(0), QChar(0x2400));
}

} // namespace

// Screen readers see the box as editable text: its whole text, the cursor and the selection, and
// they may edit it, but not while a modal dialog (the error dialog) blocks the window.
class TEditAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit TEditAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::EditableText) {}

    TEdit* Edit() const { return static_cast<TEdit*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return Heard(Edit()->Text);
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.selectableText = true;
        s.focusable = true;
        return s;
    }

    // QAccessibleTextInterface
    void selection(int n, int* start, int* end) const override {
        *start = *end = 0;
        if (n == 0 && Edit()->hasSelectedText()) {
            *start = static_cast<int>(Edit()->selectionStart());
            *end = static_cast<int>(Edit()->selectionEnd());
        }
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int n) override {
        if (n == 0) {
            Edit()->deselect();
        }
    }
    void setSelection(int n, int start, int end) override {
        if (n == 0) {
            Edit()->setSelection(start, end - start);
        }
    }
    int cursorPosition() const override { return static_cast<int>(Edit()->Cursor); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        start = std::max(start, 0);
        return end < start ? QString() : Heard(QStringView(Edit()->Text).mid(start, end - start));
    }
    int characterCount() const override { return static_cast<int>(Edit()->Text.size()); }
    QRect characterRect(int offset) const override {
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
    int offsetAtPoint(const QPoint& point) const override {
        return static_cast<int>(Edit()->At(Edit()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int start, int /*end*/) override { Edit()->setCursorPosition(start); }
    QString attributes(int offset, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        (void)offset;
        return {};
    }

    // QAccessibleEditableTextInterface
    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        if (Blocked()) {
            return;
        }
        TEdit* edit = Edit();
        const qsizetype from = std::clamp<qsizetype>(start, 0, edit->Text.size());
        const qsizetype to = std::clamp<qsizetype>(end, from, edit->Text.size());
        edit->Replace(from, to - from, text, false);
        emit edit->textEdited(edit->Text);
    }

private:
    bool Blocked() const {
        const QWidget* modal = QApplication::activeModalWidget();
        return modal != nullptr && modal != widget()->window();
    }
};

namespace {

QAccessibleInterface* TEditAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TEdit") && object != nullptr && object->isWidgetType()) {
        return new TEditAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

} // namespace

TEdit::TEdit(QWidget* parent) : QWidget(parent) {
    static std::once_flag factory;
    std::call_once(factory, [] { QAccessible::installFactory(TEditAccessibleFactory); });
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
    const QString old = Text;
    Text = text.left(MaxLength);
    Undo.clear();
    Redo.clear();
    Typing = false;
    Cursor = Anchor = Text.size();
    Changed(0, old, Text);
}

void TEdit::setMaxLength(int length) {
    MaxLength = std::max(length, 0);
    if (Text.size() > MaxLength) {
        setText(Text);
    }
}

void TEdit::setCursorPosition(qsizetype position) {
    Move(std::clamp<qsizetype>(position, 0, Text.size()), false);
}

QString TEdit::selectedText() const {
    return Text.mid(selectionStart(), selectionEnd() - selectionStart());
}

void TEdit::setSelection(qsizetype start, qsizetype length) {
    const qsizetype oldCursor = Cursor;
    const qsizetype oldAnchor = Anchor;
    Anchor = std::clamp<qsizetype>(start, 0, Text.size());
    Cursor = std::clamp<qsizetype>(start + length, 0, Text.size());
    SelectionMoved(oldCursor, oldAnchor);
}

void TEdit::selectAll() {
    const qsizetype oldCursor = Cursor;
    const qsizetype oldAnchor = Anchor;
    Anchor = 0;
    Cursor = Text.size();
    SelectionMoved(oldCursor, oldAnchor);
}

void TEdit::deselect() {
    const qsizetype oldAnchor = Anchor;
    Anchor = Cursor;
    SelectionMoved(Cursor, oldAnchor);
}

void TEdit::insert(const QString& text) {
    Replace(selectionStart(), selectionEnd() - selectionStart(), text, false);
}

void TEdit::cut() {
    if (hasSelectedText()) {
        copy();
        insert({});
        emit textEdited(Text);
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
        emit textEdited(Text);
    }
}

void TEdit::undo() {
    if (Undo.empty()) {
        return;
    }
    TChange change = std::move(Undo.back());
    Undo.pop_back();
    Text.replace(change.At, change.Inserted.size(), change.Removed);
    Cursor = change.CursorBefore;
    Anchor = change.AnchorBefore;
    Typing = false;
    Changed(change.At, change.Inserted, change.Removed);
    Redo.push_back(std::move(change));
    emit textEdited(Text);
}

void TEdit::redo() {
    if (Redo.empty()) {
        return;
    }
    TChange change = std::move(Redo.back());
    Redo.pop_back();
    Text.replace(change.At, change.Removed.size(), change.Inserted);
    Cursor = Anchor = change.At + change.Inserted.size();
    Typing = false;
    Changed(change.At, change.Removed, change.Inserted);
    Undo.push_back(std::move(change));
    emit textEdited(Text);
}

void TEdit::Replace(qsizetype from, qsizetype length, QString with, bool typed) {
    const qsizetype room = MaxLength - (Text.size() - length);
    if (with.size() > room) {
        with.truncate(std::max<qsizetype>(room, 0));
    }
    if (length == 0 && with.isEmpty()) {
        return;
    }
    QString removed = Text.mid(from, length);
    TChange change{from, removed, with, Cursor, Anchor};
    Text.replace(from, length, with);
    // Typing goes back in one step, as far as the last thing that was not typing.
    if (typed && Typing && !Undo.empty() && removed.isEmpty() && Undo.back().Removed.isEmpty() &&
        Undo.back().At + Undo.back().Inserted.size() == from) {
        Undo.back().Inserted += with;
    } else {
        Undo.push_back(std::move(change));
    }
    Redo.clear();
    Typing = typed;
    Cursor = Anchor = from + with.size();
    Changed(from, removed, with);
}

void TEdit::Changed(qsizetype at, const QString& removed, const QString& inserted) {
    ViewDirty = true;
    Reveal();
    RestartBlink();
    update();
    if (QAccessible::isActive()) {
        if (!removed.isEmpty()) {
            QAccessibleTextRemoveEvent event(this, static_cast<int>(at), Heard(removed));
            QAccessible::updateAccessibility(&event);
        }
        if (!inserted.isEmpty()) {
            QAccessibleTextInsertEvent event(this, static_cast<int>(at), Heard(inserted));
            QAccessible::updateAccessibility(&event);
        }
        QAccessibleTextCursorEvent cursor(this, static_cast<int>(Cursor));
        QAccessible::updateAccessibility(&cursor);
    }
    emit textChanged(Text);
}

void TEdit::Move(qsizetype position, bool select) {
    const qsizetype oldCursor = Cursor;
    const qsizetype oldAnchor = Anchor;
    Cursor = position;
    if (!select) {
        Anchor = position;
    }
    Typing = false;
    SelectionMoved(oldCursor, oldAnchor);
}

void TEdit::SelectionMoved(qsizetype oldCursor, qsizetype oldAnchor) {
    if (Cursor == oldCursor && Anchor == oldAnchor) {
        return;
    }
    Reveal();
    RestartBlink();
    update();
    if (QAccessible::isActive()) {
        if (Cursor != oldCursor) {
            QAccessibleTextCursorEvent event(this, static_cast<int>(Cursor));
            QAccessible::updateAccessibility(&event);
        }
        QAccessibleTextSelectionEvent event(this, static_cast<int>(selectionStart()),
                                            static_cast<int>(selectionEnd()));
        QAccessible::updateAccessibility(&event);
    }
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

qsizetype TEdit::Aligned(qsizetype position) const {
    position = std::clamp<qsizetype>(position, 0, Text.size());
    if (position > 0 && position < Text.size() && Text.at(position).isLowSurrogate() &&
        Text.at(position - 1).isHighSurrogate()) {
        --position;
    }
    return position;
}

void TEdit::LayOut(QTextLayout& layout, qsizetype from, qsizetype to) const {
    layout.clearLayout();
    layout.setText(Drawn(QStringView(Text).mid(from, to - from)));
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
        const qsizetype to = Aligned(std::min(Text.size(), First + Span()));
        const bool preedit = !Preedit.isEmpty() && Cursor >= First && Cursor <= to;
        View.setPreeditArea(preedit ? static_cast<int>(Cursor - First) : -1,
                            preedit ? Preedit : QString());
        LayOut(View, First, to);
        ViewDirty = false;
    }
    return View;
}

qsizetype TEdit::Step(qsizetype from, int direction, QTextLayout::CursorMode mode) const {
    // Enough text around `from` for any cluster of characters or word a user types.
    const qsizetype around = mode == QTextLayout::SkipWords ? 256 : 32;
    const qsizetype lo = Aligned(from - around);
    const qsizetype hi = Aligned(from + around);
    QTextLayout layout(Drawn(QStringView(Text).mid(lo, hi - lo)), font());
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
        lo = Aligned(end - std::min(back, Span()));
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
    First = Aligned(std::min(First, Text.size()));
    if (Cursor < First) {
        First = Cursor;
    } else if (Cursor - First > Span()) {
        First = Fitting(Cursor, room);
    } else {
        QTextLayout layout;
        LayOut(layout, First, Cursor);
        if (layout.lineAt(0).naturalTextWidth() > room) {
            First = Fitting(Cursor, room);
        }
    }
    // No empty room at the right while there is text hidden at the left: when one more
    // character at the left would fit, the end of the text moves to the right edge.
    if (First > 0 && Text.size() - First <= Span()) {
        QTextLayout layout;
        LayOut(layout, Aligned(First - 1), Text.size());
        if (layout.lineAt(0).naturalTextWidth() <= room) {
            First = std::min(First, Fitting(Text.size(), room));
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
    return std::min(Text.size(), First + local);
}

QRect TEdit::CursorRect() const {
    const QRect box = LineRect();
    const QTextLayout& layout = Visible();
    if (layout.lineCount() == 0) {
        return {};
    }
    const int local = static_cast<int>(Cursor - First);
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
    if (hasFocus() && CursorShown && Cursor >= First && Cursor - First <= shown) {
        const int local = static_cast<int>(Cursor - First);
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

// The standard keys the box answers itself, so that no shortcut takes them from it.
const QKeySequence::StandardKey EditKeys[] = {
    QKeySequence::Undo,
    QKeySequence::Redo,
    QKeySequence::SelectAll,
    QKeySequence::Copy,
    QKeySequence::Paste,
    QKeySequence::Cut,
    QKeySequence::Delete,
    QKeySequence::DeleteEndOfLine,
    QKeySequence::DeleteStartOfWord,
    QKeySequence::DeleteEndOfWord,
    QKeySequence::MoveToNextChar,
    QKeySequence::MoveToPreviousChar,
    QKeySequence::SelectNextChar,
    QKeySequence::SelectPreviousChar,
    QKeySequence::MoveToNextWord,
    QKeySequence::MoveToPreviousWord,
    QKeySequence::SelectNextWord,
    QKeySequence::SelectPreviousWord,
    QKeySequence::MoveToStartOfLine,
    QKeySequence::MoveToEndOfLine,
    QKeySequence::MoveToStartOfBlock,
    QKeySequence::MoveToEndOfBlock,
    QKeySequence::MoveToStartOfDocument,
    QKeySequence::MoveToEndOfDocument,
    QKeySequence::SelectStartOfLine,
    QKeySequence::SelectEndOfLine,
    QKeySequence::SelectStartOfBlock,
    QKeySequence::SelectEndOfBlock,
    QKeySequence::SelectStartOfDocument,
    QKeySequence::SelectEndOfDocument,
};

bool Typed(const QKeyEvent* event) {
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

bool TEdit::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Typed(key) || key->key() == Qt::Key_Backspace ||
            std::any_of(std::begin(EditKeys), std::end(EditKeys),
                        [key](QKeySequence::StandardKey k) { return key->matches(k); })) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    using Key = QKeySequence;
    const auto moveTo = [&](qsizetype position, bool select) {
        Move(position, select);
        if (select) {
            CopyToSelection();
        }
    };
    const auto removeTo = [&](qsizetype position) {
        if (hasSelectedText()) {
            insert({});
        } else if (position != Cursor) {
            Replace(std::min(position, Cursor), std::abs(position - Cursor), {}, false);
        }
        emit textEdited(Text);
    };
    const auto next = [&](QTextLayout::CursorMode mode) { return Step(Cursor, +1, mode); };
    const auto previous = [&](QTextLayout::CursorMode mode) { return Step(Cursor, -1, mode); };
    constexpr auto Chars = QTextLayout::SkipCharacters;
    constexpr auto Words = QTextLayout::SkipWords;

    if (event->matches(Key::Undo)) {
        undo();
    } else if (event->matches(Key::Redo)) {
        redo();
    } else if (event->matches(Key::SelectAll)) {
        selectAll();
        CopyToSelection();
    } else if (event->matches(Key::Copy)) {
        copy();
    } else if (event->matches(Key::Paste)) {
        paste();
    } else if (event->matches(Key::Cut)) {
        cut();
    } else if (event->matches(Key::Delete)) {
        removeTo(next(Chars));
    } else if (event->matches(Key::DeleteEndOfLine)) {
        removeTo(Text.size());
    } else if (event->matches(Key::DeleteStartOfWord)) {
        removeTo(previous(Words));
    } else if (event->matches(Key::DeleteEndOfWord)) {
        removeTo(next(Words));
    } else if (event->matches(Key::MoveToNextChar)) {
        moveTo(next(Chars), false);
    } else if (event->matches(Key::MoveToPreviousChar)) {
        moveTo(previous(Chars), false);
    } else if (event->matches(Key::SelectNextChar)) {
        moveTo(next(Chars), true);
    } else if (event->matches(Key::SelectPreviousChar)) {
        moveTo(previous(Chars), true);
    } else if (event->matches(Key::MoveToNextWord)) {
        moveTo(next(Words), false);
    } else if (event->matches(Key::MoveToPreviousWord)) {
        moveTo(previous(Words), false);
    } else if (event->matches(Key::SelectNextWord)) {
        moveTo(next(Words), true);
    } else if (event->matches(Key::SelectPreviousWord)) {
        moveTo(previous(Words), true);
    } else if (event->matches(Key::MoveToStartOfLine) || event->matches(Key::MoveToStartOfBlock) ||
               event->matches(Key::MoveToStartOfDocument)) {
        moveTo(0, false);
    } else if (event->matches(Key::MoveToEndOfLine) || event->matches(Key::MoveToEndOfBlock) ||
               event->matches(Key::MoveToEndOfDocument)) {
        moveTo(Text.size(), false);
    } else if (event->matches(Key::SelectStartOfLine) || event->matches(Key::SelectStartOfBlock) ||
               event->matches(Key::SelectStartOfDocument)) {
        moveTo(0, true);
    } else if (event->matches(Key::SelectEndOfLine) || event->matches(Key::SelectEndOfBlock) ||
               event->matches(Key::SelectEndOfDocument)) {
        moveTo(Text.size(), true);
    } else if (event->key() == Qt::Key_Backspace &&
               !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        // One code point back, as a line edit does: a combining mark goes alone.
        qsizetype back = Cursor > 0 ? Cursor - 1 : 0;
        back = Aligned(back);
        removeTo(back);
    } else if (Typed(event)) {
        Replace(selectionStart(), selectionEnd() - selectionStart(), event->text(), true);
        emit textEdited(Text);
    } else {
        event->ignore(); // Enter, Escape and the rest belong to the window
        return;
    }
    event->accept();
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        qsizetype from = selectionStart();
        qsizetype length = selectionEnd() - from;
        if (length == 0) {
            from = std::clamp<qsizetype>(Cursor + event->replacementStart(), 0, Text.size());
            length = std::clamp<qsizetype>(event->replacementLength(), 0, Text.size() - from);
        }
        Replace(from, length, event->commitString(), false);
        emit textEdited(Text);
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
    const qsizetype from = Aligned(Cursor - Surrounding);
    const qsizetype to = Aligned(Cursor + Surrounding);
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
        return static_cast<int>(Cursor - from);
    case Qt::ImAnchorPosition:
        return static_cast<int>(std::clamp(Anchor, from, to) - from);
    case Qt::ImSurroundingText:
        return Text.mid(from, to - from);
    case Qt::ImCurrentSelection: {
        const qsizetype start = std::clamp(selectionStart(), from, to);
        return Text.mid(start, std::clamp(selectionEnd(), from, to) - start);
    }
    case Qt::ImMaximumTextLength:
        return MaxLength;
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
        emit textEdited(Text);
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
        QStringView(Text).mid(start, dragged.size()) == dragged) {
        Replace(start, dragged.size(), {}, false);
        emit textEdited(Text);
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
    emit textEdited(Text);
}

void TEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const qsizetype at = At(event->position().toPoint());
    const qsizetype start = Step(std::min(at + 1, Text.size()), -1, QTextLayout::SkipWords);
    qsizetype end = Step(start, +1, QTextLayout::SkipWords);
    while (end > start && Text.at(end - 1).isSpace()) {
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
                        emit textEdited(Text);
                    })
        ->setEnabled(hasSelectedText());
    menu->addSeparator();
    menu->addAction(tr("Select All"), QKeySequence::SelectAll, this, &TEdit::selectAll)
        ->setEnabled(!Text.isEmpty());
    menu->popup(event->globalPos());
}
