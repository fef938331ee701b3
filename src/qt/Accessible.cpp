// SPDX-License-Identifier: MIT
#include "Accessible.h"

#include "ErrorDialog.h"
#include "TEditAccessible.h"
#include "TLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <QList>

#include <mutex>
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

// The error dialog's message: static text named by the whole message, the label of its dialog.
class TErrorMessageAccessible : public QAccessibleWidget {
public:
    explicit TErrorMessageAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::StaticText) {}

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
        return new TLabelAccessible(widget);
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
    std::call_once(installed, [] { QAccessible::installFactory(AccessibleFor); });
}

TAnnouncement::TAnnouncement(QWidget* parent) : QWidget(parent) {
    InstallAccessibleFactory();
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void TAnnouncement::Announce(const QString& text) {
    Text = text;
    if (Text.isEmpty() || !QAccessible::isActive()) {
        return;
    }
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
