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
    const QChar ellipsis(0x2026);
    // The fixed part, from the last empty line on, is always shown whole; only the message
    // before it is shortened, to at least the width of the fixed lines.
    qsizetype fixedAt = text.lastIndexOf(QStringLiteral("\n\n"));
    if (fixedAt < 0) {
        fixedAt = text.size();
    }
    const QString fixed = text.mid(fixedAt);
    for (const QString& line : fixed.split(QLatin1Char('\n'))) {
        maxWidth = std::max(maxWidth, metrics.horizontalAdvance(line));
    }
    QString message = text.left(fixedAt);
    // A zero byte is drawn as a visible placeholder, never as a gap.
    message.replace(QChar(0), QChar(0x2400));

    // The text between the first and the last double quote is the user's: it is drawn in
    // isolation, so that no direction mark or right-to-left letter in it reorders the words
    // around it. The message's own words are left to right whatever the user's text begins with.
    const qsizetype open = message.indexOf(QLatin1Char('"'));
    const qsizetype close = message.lastIndexOf(QLatin1Char('"'));
    const bool quoted = open >= 0 && close > open;

    QStringList lines = message.split(QLatin1Char('\n'));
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
    if (quoted) {
        const QChar lrm(0x200E), fsi(0x2068), pdi(0x2069);
        // Whether the user's text begins on the first line and ends on the last one; shortening
        // keeps both ends of a line and the first and last lines.
        const bool opensFirst = !message.left(open).contains(QLatin1Char('\n'));
        const bool closesLast = !QStringView(message).mid(close).contains(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QString& line = lines[i];
            qsizetype from = 0;
            qsizetype to = line.size();
            if (i == 0 && opensFirst) {
                from = line.indexOf(QLatin1Char('"')) + 1;
            }
            if (i == lines.size() - 1 && closesLast) {
                const qsizetype q = line.lastIndexOf(QLatin1Char('"'));
                to = q >= from ? q : to;
            }
            line = lrm + line.left(from) + fsi + line.mid(from, to - from) + pdi + line.mid(to);
        }
    }
    return lines.join(QLatin1Char('\n')) + fixed;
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
