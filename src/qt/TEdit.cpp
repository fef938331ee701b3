// SPDX-License-Identifier: MIT
#include "TEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

// Space between the frame's contents and the text, as a line edit keeps.
constexpr int HorizontalMargin = 2;
// Only the two size hints use this; LineRect centres the text vertically in whatever height it
// gets.
constexpr int VerticalMargin = 1;

// One pointer serves every box, so a second call of Watch replaces the first watcher, and null
// means that nobody is told.
TEdit::TWatcher Watcher = nullptr;

} // namespace

TEdit::TEdit(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt sends the widget no input method events, and nothing could be
    // composed in the box.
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

void TEdit::Watch(TWatcher watcher) {
    Watcher = watcher;
}

void TEdit::setText(const QString& text) {
    Change([&] { return Line.SetText(text); });
}

void TEdit::setMaxLength(int length) {
    Change([&] { return Line.SetMaxLength(length); });
}

// Both ends of the range are valid: -5 becomes 0, and the text's size is the place after its last
// character. The false drops any selection instead of extending it.
void TEdit::setCursorPosition(qsizetype position) {
    Move(std::clamp<qsizetype>(position, 0, Line.Text().size()), false);
}

// The start becomes the anchor and the far end the cursor, so a negative length selects backwards:
// start 5 with length -2 gives anchor 5 and cursor 3.
void TEdit::setSelection(qsizetype start, qsizetype length) {
    Select(start, start + length);
}

void TEdit::selectAll() {
    Select(0, Line.Text().size());
}

// Anchor and cursor both land on the present cursor, so the selection collapses without the cursor
// moving.
void TEdit::deselect() {
    Select(Line.Cursor(), Line.Cursor());
}

void TEdit::insert(const QString& text) {
    Change([&] { return Line.ReplaceSelection(text, false); });
}

void TEdit::replace(qsizetype from, qsizetype length, const QString& text) {
    // The start is clamped first because the bound of the length depends on it. In a text of 10
    // characters, from 8 with length 5 replaces 2, and from 12 becomes 10 with length 0, a plain
    // insertion at the end.
    from = std::clamp<qsizetype>(from, 0, Line.Text().size());
    length = std::clamp<qsizetype>(length, 0, Line.Text().size() - from);
    Change([&] { return Line.Replace(from, length, text, false); });
}

void TEdit::cut() {
    if (hasSelectedText()) {
        // The copy must come first, since inserting the empty text removes the selection that copy
        // reads.
        copy();
        insert({});
    }
}

void TEdit::copy() const {
    if (hasSelectedText()) {
        QGuiApplication::clipboard()->setText(selectedText());
    }
}

void TEdit::paste() {
    const QString pasted = QGuiApplication::clipboard()->text();
    // An empty clipboard still replaces a selection, which removes it; with no selection there is
    // nothing to do, and no edit is made.
    if (!pasted.isEmpty() || hasSelectedText()) {
        insert(pasted);
    }
}

void TEdit::undo() {
    Change([&] { return Line.Undo(); });
}

void TEdit::redo() {
    Change([&] { return Line.Redo(); });
}

// The lambda returns nothing, so Change leaves the Text of the change empty and the watcher hears
// of a move only.
void TEdit::Move(qsizetype position, bool select) {
    Change([&] { Line.Move(position, select); });
}

void TEdit::Select(qsizetype anchor, qsizetype cursor) {
    Change([&] { Line.Select(anchor, cursor); });
}

// Ends every change made through Change. The watcher comes last, so whatever it asks of the box is
// answered from the new text, cursor and scroll position. A change that did nothing stops at the
// first test: no repaint, no restarted blink, no call.
void TEdit::Changed(const TEditChange& change) {
    if (!change.Text && !change.Moved && !change.Composed) {
        return;
    }
    // The view has to learn of new text before Reveal places the line and scrolls to the cursor. A
    // mere move leaves the text as it was, so the view is not told.
    if (change.Text) {
        View.Changed();
    }
    Reveal();
    RestartBlink();
    update();
    if (Watcher != nullptr) {
        Watcher(*this, change);
    }
}

void TEdit::CopyToSelection() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Platforms without a mouse selection fail the second test. With nothing selected here, the
    // selection set earlier, perhaps by another program, is left alone.
    if (hasSelectedText() && clipboard->supportsSelection()) {
        clipboard->setText(selectedText(), QClipboard::Selection);
    }
}

// -- what is shown ------------------------------------------------------------------------------

void TEdit::InitFrame(QStyleOptionFrame* option) const {
    option->initFrom(this);
    // This must follow initFrom, which sets the rectangle to the whole widget and would overwrite
    // the contents rectangle.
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
    // The + 1 puts an odd spare pixel above the text: a height of 20 for a font of 15 gives (20 -
    // 15 + 1) / 2 = 3 above and 2 below.
    return QRect(r.x() + HorizontalMargin, r.y() + (r.height() - height + 1) / 2,
                 r.width() - 2 * HorizontalMargin, height);
}

QSize TEdit::sizeHint() const {
    // Polishing can change the font, so it has to happen before the metrics are read.
    ensurePolished();
    const QFontMetrics metrics(font());
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    // With a small icon size of 16 the floor is max(14, 14) = 14, so a font 17 high gives 17 + 2 =
    // 19, and one 10 high gives 16.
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

// Every question about geometry passes through here, so a new font, direction or size is taken in
// before the view answers. The view is mutable so that const queries and painting can do this.
const TLineView& TEdit::Placed() const {
    View.Place(font(), layoutDirection(), width(), LineRect());
    return View;
}

void TEdit::Reveal() {
    Placed();
    View.Reveal();
}

qsizetype TEdit::cursorPositionAt(QPoint point) const {
    return Placed().At(point);
}

QRect TEdit::characterRect(qsizetype position) const {
    return Placed().CharacterRect(position);
}

int TEdit::CursorWidth() const {
    return style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
}

QRect TEdit::CursorRect() const {
    return Placed().CursorRect(CursorWidth());
}

void TEdit::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QStyleOptionFrame panel;
    InitFrame(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    // The layout holds only the visible part of the line, so line positions have first subtracted
    // before they are used in it.
    const TLineView& view = Placed();
    const QRect box = view.Box();
    const qsizetype first = view.First();
    QStyleOptionFrame contents;
    InitFrame(&contents);
    // Keeps a character that is cut by the edge of the box from being drawn over the frame.
    painter.setClipRect(style()->subElementRect(QStyle::SE_LineEditContents, &contents, this));
    const QTextLayout& layout = view.Visible();
    const qsizetype shown = layout.text().size();

    QList<QTextLayout::FormatRange> formats;
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    // With first at 1000 and 80 characters shown, a selection from 990 to 1010 becomes 0 to 10.
    // One wholly outside the visible part clamps to the same value twice, and no range is added.
    const qsizetype from = std::clamp(selectionStart() - first, qsizetype(0), shown);
    const qsizetype to = std::clamp(selectionEnd() - first, qsizetype(0), shown);
    if (to > from) {
        QTextLayout::FormatRange selection;
        selection.start = static_cast<int>(from);
        selection.length = static_cast<int>(to - from);
        selection.format.setBackground(palette().brush(group, QPalette::Highlight));
        selection.format.setForeground(palette().brush(group, QPalette::HighlightedText));
        formats << selection;
    }
    if (!view.Preedit().isEmpty() && layout.preeditAreaPosition() >= 0) {
        QTextLayout::FormatRange preedit;
        preedit.start = layout.preeditAreaPosition();
        preedit.length = static_cast<int>(view.Preedit().size());
        preedit.format.setFontUnderline(true);
        formats << preedit;
    }
    painter.setPen(palette().color(group, QPalette::Text));
    layout.draw(&painter, box.topLeft(), formats, box);
    // DropAt is -1 while no text is dragged over the box, which is below first, so no drop cursor
    // is drawn.
    if (DropAt >= first && DropAt - first <= shown) {
        layout.drawCursor(&painter, box.topLeft(), static_cast<int>(DropAt - first), CursorWidth());
    }
    if (hasFocus() && CursorShown && Line.Cursor() >= first && Line.Cursor() - first <= shown) {
        // The composed text sits in the layout at the cursor, so the input method's own cursor is
        // added: line cursor 5, first 0 and composing cursor 2 draw at 7.
        const int local = static_cast<int>(Line.Cursor() - first);
        layout.drawCursor(&painter, box.topLeft(),
                          local + (view.Preedit().isEmpty() ? 0 : view.PreeditCursor()),
                          CursorWidth());
    }
}

// Shows the cursor at once, so that it stays visible during typing, then starts a fresh half
// period: a flash time of 1000 ms toggles it every 500 ms. A flash time below 2, with which Qt
// also says not to blink, leaves the timer stopped and the cursor steady.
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
    // A narrower box could leave the cursor outside the visible part, so it is brought back into
    // view.
    Reveal();
    QWidget::resizeEvent(event);
}

void TEdit::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        Reveal();
        // The size hints are computed from the font and the style, so the surrounding layout has
        // to ask for them again.
        updateGeometry();
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}
