// SPDX-License-Identifier: MIT
#include "Accessible.h"

#include "AccessibleText.h"
#include "ErrorDialog.h"
#include "Language.h"
#include "TEdit.h"
#include "TEditAccessible.h"
#include "TLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <QList>
#include <QPoint>
#include <QRect>

#include <mutex>
#include <string_view>
#include <utility>

namespace {

// The window is a frame to assistive technology, so that a screen reader announces its title as
// a window's (a plain widget would be a filler).
class TFormAccessible : public QAccessibleWidget {
public:
    explicit TFormAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}
};

// An announcement: a notification named by its text, shown only to assistive technology.
class TAnnouncementAccessible : public QAccessibleWidget {
public:
    explicit TAnnouncementAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return static_cast<const TAnnouncement*>(widget())->text();
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = false; // never drawn, but there for a screen reader
        state.offscreen = false;
        return state;
    }
};

// Static text to assistive technology: named by its text, and read through the text interface
// with the language of that text as its one attribute, so that a screen reader can tell the
// Cyrillic captions (Russian) from the English texts.
class TStaticTextAccessible : public TAccessibleText {
public:
    TStaticTextAccessible(QWidget* widget, TReader shown)
        : TAccessibleText(widget, QAccessible::StaticText, shown, true) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return Whole();
        }
        return QAccessibleWidget::text(t);
    }

    QString text(int startOffset, int endOffset) const override {
        return Whole().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Whole().size()); }
    QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override {
        const QString shown = Whole();
        *startOffset = 0;
        *endOffset = static_cast<int>(shown.size());
        const std::string_view language = trajectory::TextLanguage(
            std::u16string_view(reinterpret_cast<const char16_t*>(shown.utf16()),
                                static_cast<std::size_t>(shown.size())));
        if (language.empty()) {
            return QString();
        }
        return QStringLiteral("language:") +
               QString::fromLatin1(language.data(), static_cast<qsizetype>(language.size())) +
               QLatin1Char(';');
    }

    // Static text: no selection, no caret, nothing to scroll to.
    void selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int /*startOffset*/, int /*endOffset*/) override {}
    void removeSelection(int /*selectionIndex*/) override {}
    void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override {}
    QRect characterRect(int /*offset*/) const override { return QRect(); }
    int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}
};

// A label shows its text; the error dialog's message is read as its accessible name says it.
QString LabelText(const QWidget& label) {
    return static_cast<const TLabel&>(label).text();
}

QString MessageText(const QWidget& message) {
    return message.accessibleName();
}

// The error dialog is a modal alert to assistive technology, labelled by its message, so that a
// screen reader reads the message once as the dialog opens (as the alert's label, not again as
// its description) and shows it on the braille line with the alert.
class TErrorDialogAccessible : public QAccessibleWidget {
public:
    explicit TErrorDialogAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::AlertMessage) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.modal = true;
        return state;
    }

    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto found = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Label) != 0) {
            if (auto* message = widget()->findChild<QWidget*>(QStringLiteral("Message"))) {
                if (QAccessibleInterface* label = QAccessible::queryAccessibleInterface(message)) {
                    found.append({label, QAccessible::Label});
                }
            }
        }
        return found;
    }
};

// The error dialog's message: static text named by the whole message (its accessible name, as
// the report describes it), the label of its dialog.
class TErrorMessageAccessible : public TStaticTextAccessible {
public:
    explicit TErrorMessageAccessible(QWidget* widget)
        : TStaticTextAccessible(widget, &MessageText) {}

    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto found = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Labelled) != 0) {
            if (QAccessibleInterface* dialog =
                    QAccessible::queryAccessibleInterface(widget()->window())) {
                found.append({dialog, QAccessible::Labelled});
            }
        }
        return found;
    }
};

QAccessibleInterface* AccessibleFor(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("TForm1")) {
        return new TFormAccessible(widget);
    }
    if (className == QLatin1String("TAnnouncement")) {
        return new TAnnouncementAccessible(widget);
    }
    if (className == QLatin1String("TEdit")) {
        return new TEditAccessible(widget);
    }
    if (className == QLatin1String("TLabel")) {
        return new TStaticTextAccessible(widget, &LabelText);
    }
    if (className == QLatin1String("TErrorDialog")) {
        return new TErrorDialogAccessible(widget);
    }
    if (className == QLatin1String("QLabel") && widget->objectName() == QLatin1String("Message") &&
        qobject_cast<TErrorDialog*>(widget->window()) != nullptr) {
        return new TErrorMessageAccessible(widget);
    }
    return nullptr;
}

} // namespace

void InstallAccessibleFactory() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        QAccessible::installFactory(AccessibleFor);
        TEdit::Watch(&TEditAccessible::Changed);
    });
}

TAnnouncement::TAnnouncement(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void TAnnouncement::Announce(const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    Text = text;
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
