// SPDX-License-Identifier: MIT
#include "TLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <mutex>

namespace {

// Screen readers see a label's text as its name, like any static text.
class TLabelAccessible : public QAccessibleWidget {
public:
    explicit TLabelAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return static_cast<const TLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* TLabelAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TLabel") && object != nullptr && object->isWidgetType()) {
        return new TLabelAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

} // namespace

TLabel::TLabel(QWidget* parent) : QWidget(parent) {
    static std::once_flag factory;
    std::call_once(factory, [] { QAccessible::installFactory(TLabelAccessibleFactory); });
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
