// SPDX-License-Identifier: MIT
#include "Application.h"

#include "ErrorText.h"
#include "Title.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <mutex>

TApplication* Application = nullptr;

namespace {

// The error dialog is an alert to assistive technology, its text the alert's description, so
// that a screen reader reads the error out as the dialog opens.
class TErrorDialogAccessible : public QAccessibleWidget {
public:
    explicit TErrorDialogAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description) {
            return TErrorDialog::Described(static_cast<const TErrorDialog*>(widget())->text());
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* TErrorDialogAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TErrorDialog") && object != nullptr && object->isWidgetType()) {
        return new TErrorDialogAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

} // namespace

TErrorDialog::TErrorDialog(const QString& text, QWidget* owner) : QDialog(owner), Text(text) {
    static std::once_flag factory;
    std::call_once(factory, [] { QAccessible::installFactory(TErrorDialogAccessibleFactory); });
    setWindowTitle(Application != nullptr ? Application->Title : QString());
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
    // At least five lines of the message, so that a few of its first and last ones always show.
    message->setText(Displayed(text, metrics, room.width() * 2 / 3,
                               std::max(5, room.height() / 2 / metrics.lineSpacing() - 3)));
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A screen reader gets the whole text as the press made it, without the marks that only
    // order what is drawn: a zero byte, which would end the text on its way there, as the same
    // placeholder as on the screen.
    message->setAccessibleName(QString(text).replace(QChar(0), QChar(0x2400)));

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

namespace {

// What the toolkit sees of the command line: the program's name alone, so that none of its own
// options (-style, -reverse, -qwindowtitle, ...) changes the program. It lives as long as the
// application object, as the toolkit requires.
int ToolkitArgc = 1;
char ToolkitFallbackName[] = "trajectory";
char* ToolkitArgv[] = {ToolkitFallbackName, nullptr};

int& ProgramNameOnly(int argc, char** argv) {
    ToolkitArgv[0] = argc > 0 && argv[0] != nullptr ? argv[0] : ToolkitFallbackName;
    ToolkitArgc = 1;
    return ToolkitArgc;
}

} // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(ProgramNameOnly(argc, argv), ToolkitArgv) {
    Application = this;
    // The title of every dialog: the program file's name, without folder and extension. Not the
    // toolkit's display name, which it would append to the caption of every window.
    Title = QString::fromStdString(trajectory::ApplicationTitle(
        argc > 0 && argv[0] != nullptr ? std::string_view(argv[0])
                                       : applicationFilePath().toStdString()));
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
