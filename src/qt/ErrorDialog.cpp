// SPDX-License-Identifier: MIT
#include "ErrorDialog.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QString FromUtf16(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

} // namespace

TErrorDialog::TErrorDialog(const trajectory::TFault& fault, const QString& title, QWidget* owner)
    : QDialog(owner) {
    setModal(true);

    auto* icon = new QLabel(this);
    const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(extent, extent));
    icon->setAlignment(Qt::AlignTop);
    icon->setAccessibleName(QStringLiteral("Error")); // what the icon says to a screen reader

    // Plain text, exactly as the message has it: never rich text, never a format.
    auto* text = new QLabel(this);
    text->setObjectName(QStringLiteral("Message"));
    text->setTextFormat(Qt::PlainText);
    const QScreen* screen = owner != nullptr && owner->screen() != nullptr
                                ? owner->screen()
                                : QGuiApplication::primaryScreen();
    const QRect room = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const QFontMetrics metrics(text->font());
    Report_ =
        MakeReport(fault, title, metrics,
                   trajectory::DialogRoom(room.width(), room.height(), metrics.lineSpacing()));
    setWindowTitle(FromUtf16(Report_.Title));
    text->setText(Drawn(Report_));
    // A screen reader gets the report's accessible text, without the marks that only order what
    // is drawn, bounded as its description is. This label is the dialog's accessible label.
    text->setAccessibleName(FromUtf16(Report_.Description()));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // OK then Cancel on every desktop, so a fixed row rather than the platform's button box.
    OkButton = new QPushButton(QStringLiteral("&OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* body = new QHBoxLayout;
    body->addWidget(icon);
    body->addWidget(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

trajectory::TErrorReport TErrorDialog::MakeReport(const trajectory::TFault& fault,
                                                  const QString& title, const QFontMetrics& metrics,
                                                  const trajectory::TRoom& room) {
    return trajectory::MakeErrorReport(
        fault,
        std::u16string(reinterpret_cast<const char16_t*>(title.utf16()),
                       static_cast<std::size_t>(title.size())),
        room, [&metrics](std::u16string_view line) {
            return metrics.horizontalAdvance(FromUtf16(line));
        });
}

QString TErrorDialog::Drawn(const trajectory::TErrorReport& report) {
    return FromUtf16(report.Text(trajectory::TDirectionMarks::Isolates));
}

void TErrorDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
