// SPDX-License-Identifier: MIT
#include "ErrorDialog.h"

#include "Accessible.h"
#include "Application.h"
#include "ErrorText.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

TErrorDialog::TErrorDialog(const QString& text, QWidget* owner) : QDialog(owner), Text(text) {
    InstallAccessibleFactory();
    setWindowTitle(Application != nullptr ? Application->Title : QString());
    setModal(true);

    auto* icon = new QLabel(this);
    const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(extent, extent));
    icon->setAlignment(Qt::AlignTop);
    icon->setAccessibleName(QStringLiteral("Error")); // what the icon says to a screen reader

    // Plain text, exactly as the message has it: never rich text, never a format.
    auto* message = new QLabel(this);
    message->setObjectName(QStringLiteral("Message"));
    message->setTextFormat(Qt::PlainText);
    const QScreen* screen = owner != nullptr && owner->screen() != nullptr
                                ? owner->screen()
                                : QGuiApplication::primaryScreen();
    const QRect room = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const QFontMetrics metrics(message->font());
    // At least five lines of the message, so that a few of its first and last ones always show.
    message->setText(Displayed(text, metrics, room.width() * 2 / 3,
                               std::max(5, room.height() / 2 / metrics.lineSpacing() - 3)));
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A screen reader gets the text as the press made it, without the marks that only order what
    // is drawn, bounded as Described says. This label is the dialog's accessible label.
    message->setAccessibleName(Described(text));

    // OK then Cancel on every desktop, so a fixed row rather than the platform's button box.
    OkButton = new QPushButton(QStringLiteral("&OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* body = new QHBoxLayout;
    body->addWidget(icon);
    body->addWidget(message, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TErrorDialog::Displayed(const QString& text, const QFontMetrics& metrics, int maxWidth,
                                int maxLines) {
    const std::u16string shown = trajectory::DialogTextShown(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                            static_cast<std::size_t>(text.size())),
        maxWidth, maxLines,
        [&metrics](std::u16string_view line) {
            return metrics.horizontalAdvance(QString(reinterpret_cast<const QChar*>(line.data()),
                                                     static_cast<qsizetype>(line.size())));
        },
        trajectory::TDirectionMarks::Isolates);
    return QString(reinterpret_cast<const QChar*>(shown.data()),
                   static_cast<qsizetype>(shown.size()));
}

QString TErrorDialog::Described(QString text) {
    text.replace(QChar(0), QChar(0x2400));
    if (text.size() <= DescriptionLimit) {
        return text;
    }
    qsizetype head = DescriptionLimit - DescriptionTail;
    qsizetype tail = text.size() - DescriptionTail;
    if (text.at(head - 1).isHighSurrogate()) {
        --head; // never half a character
    }
    if (text.at(tail).isLowSurrogate()) {
        ++tail;
    }
    return text.left(head) + QChar(0x2026) + text.mid(tail);
}

void TErrorDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
