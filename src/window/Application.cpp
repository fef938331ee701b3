#include "Application.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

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
    message->setText(text);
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

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    Application = this;
}

QString TApplication::ErrorDialogText(QString message) {
    if (!message.isEmpty() && !message.endsWith(QLatin1Char('.'))) {
        message += QLatin1Char('.');
    }
    return message + QStringLiteral("\n\nPress OK to ignore and risk data corruption.\n"
                                    "Press Cancel to kill the program.");
}

bool TApplication::ShowErrorDialog(const QString& text) {
    TErrorDialog dialog(text, MainForm);
    return dialog.exec() == QDialog::Accepted; // Cancel, Escape and the close box reject
}

void TApplication::Terminate() {
    std::_Exit(0);
}

void TApplication::HandleException(const QString& message) noexcept {
    try {
        if (!ShowErrorDialog(ErrorDialogText(message))) {
            Terminate();
        }
    } catch (...) {
        // Not even the dialog could be built (out of memory): the report is lost, the program
        // goes on, as it would after OK.
    }
}
