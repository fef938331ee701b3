// SPDX-License-Identifier: MIT
#include "Accessible.h"

#include "ErrorDialog.h"
#include "TEditAccessible.h"
#include "TLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>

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

QAccessibleInterface* AccessibleFor(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("TEdit")) {
        return new TEditAccessible(widget);
    }
    if (className == QLatin1String("TLabel")) {
        return new TLabelAccessible(widget);
    }
    if (className == QLatin1String("TErrorDialog")) {
        return new TErrorDialogAccessible(widget);
    }
    return nullptr;
}

} // namespace

void InstallAccessibleFactory() {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(AccessibleFor); });
}
