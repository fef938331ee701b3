// SPDX-License-Identifier: MIT
#include "TLabel.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

TLabel::TLabel(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::setText(const QString& text) {
    Text = text;
    Advance = QFontMetricsF(font()).horizontalAdvance(Text);
    Measured();
}

void TLabel::appendText(QStringView tail) {
    if (tail.isEmpty()) {
        return;
    }
    Text.append(tail);
    Advance += QFontMetricsF(font()).horizontalAdvance(tail.toString());
    Measured();
}

void TLabel::Measured() {
    resize(sizeHint());
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

QSize TLabel::sizeHint() const {
    const QFontMetricsF metrics(font());
    return QSize(static_cast<int>(std::ceil(Advance)),
                 static_cast<int>(std::ceil(metrics.height())));
}

void TLabel::paintEvent(QPaintEvent* event) {
    const QFontMetricsF metrics(font());
    // Draw the text up to the right edge of what is being painted, and a few characters more
    // so that a glyph cut by the edge is drawn whole; the rest lies outside.
    const qreal right = event->rect().right() + 1;
    qsizetype shown = 0;
    for (qreal x = 0; shown < Text.size() && x <= right; ++shown) {
        x += metrics.horizontalAdvance(Text.at(shown));
    }
    shown = std::min(Text.size(), shown + 4);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QPointF(0, metrics.ascent()), QStringView(Text).left(shown).toString());
}

void TLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        setText(Text);
    }
    QWidget::changeEvent(event);
}
