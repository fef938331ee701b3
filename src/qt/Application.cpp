// SPDX-License-Identifier: MIT
#include "Application.h"

#include "ErrorText.h"
#include "Title.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

TApplication* Application = nullptr;

TErrorDialog::TErrorDialog(const QString& text, QWidget* owner) : QDialog(owner) {
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setModal(true);

    auto* icon = new QLabel(this);
    const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(extent, extent));
    icon->setAlignment(Qt::AlignTop);

    // Plain text, exactly as the message has it: never rich text, never a format.
    auto* message = new QLabel(this);
    message->setObjectName(QStringLiteral("Message"));
    message->setTextFormat(Qt::PlainText);
    const QScreen* screen = owner != nullptr && owner->screen() != nullptr
                                ? owner->screen()
                                : QGuiApplication::primaryScreen();
    const QRect room = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const QFontMetrics metrics(message->font());
    // At least eight lines, so that the last four (the empty line and the two about OK and
    // Cancel among them) always stay.
    message->setText(Displayed(text, metrics, room.width() * 2 / 3,
                               std::max(8, room.height() / 2 / metrics.lineSpacing())));
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);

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
    const QChar ellipsis(0x2026);
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > maxLines) {
        const qsizetype head = (maxLines - 1) / 2;
        const qsizetype tail = maxLines - 1 - head;
        lines =
            lines.mid(0, head) + QStringList{QString(ellipsis)} + lines.mid(lines.size() - tail);
    }
    // Measuring a very long line in full would take long: a line whose first few thousand
    // characters are already too wide is cut to its two ends before it is elided.
    constexpr qsizetype Probe = 4000;
    for (QString& line : lines) {
        if (line.size() > 2 * Probe &&
            metrics.horizontalAdvance(QStringView(line).left(Probe).toString()) > maxWidth) {
            line = line.left(Probe) + ellipsis + line.right(Probe);
        }
        if (metrics.horizontalAdvance(line) > maxWidth) {
            line = metrics.elidedText(line, Qt::ElideMiddle, maxWidth);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    Application = this;
    // The title of every dialog: the program file's name, without folder and extension.
    const std::string title = trajectory::ApplicationTitle(
        argc > 0 && argv[0] != nullptr ? std::string_view(argv[0])
                                       : applicationFilePath().toStdString());
    setApplicationDisplayName(QString::fromStdString(title));
}

bool TApplication::ShowErrorDialog(const QString& text) {
    TErrorDialog dialog(text, MainForm);
    return dialog.exec() == QDialog::Accepted; // Cancel, Escape and the close box reject
}

void TApplication::Terminate() {
    std::_Exit(0);
}

void TApplication::HandleException(std::string_view message) noexcept {
    try {
        const std::string text = trajectory::ErrorDialogText(message);
        if (!ShowErrorDialog(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))) {
            Terminate();
        }
    } catch (...) {
        // Not even the dialog could be built (out of memory): the report is lost, the program
        // goes on, as it would after OK.
    }
}
