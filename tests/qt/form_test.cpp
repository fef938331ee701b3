// SPDX-License-Identifier: MIT
// The window on the offscreen platform: layout, presses, the error dialog, keys and focus.
#include "Accessible.h"
#include "Application.h"
#include "ErrorDialog.h"
#include "ErrorReport.h"
#include "ExpectedDialog.h"
#include "NumberEntry.h"
#include "Unit1.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <new>
#include <optional>
#include <stdexcept>

namespace {

// The application object with its two ways out replaced: the dialog is answered by the test,
// and Cancel is recorded instead of ending the test program.
class TestApplication : public TApplication {
public:
    using TApplication::TApplication;

    std::function<bool(TErrorDialog&)> Answer; // decides the dialog; true for OK
    QStringList Shown;                         // the text of every dialog shown, as heard
    QList<QByteArray> Messages;                // the message of every fault shown
    int Terminated = 0;
    QObject* FailingResize = nullptr; // its next resize fails, as out of memory would

    bool notify(QObject* receiver, QEvent* event) override {
        if (receiver == FailingResize && event->type() == QEvent::Resize) {
            FailingResize = nullptr;
            throw std::bad_alloc();
        }
        return TApplication::notify(receiver, event);
    }

protected:
    bool ShowErrorDialog(const trajectory::TFault& fault) override {
        Messages << QByteArray(fault.Message.data(), static_cast<qsizetype>(fault.Message.size()));
        TErrorDialog dialog(fault, QString::fromStdString(Entry.Title), MainForm);
        const std::u16string& text = dialog.Report().AccessibleText;
        Shown << QString(reinterpret_cast<const QChar*>(text.data()),
                         static_cast<qsizetype>(text.size()));
        bool ok = true;
        QTimer::singleShot(0, &dialog, [&] {
            ok = Answer ? Answer(dialog) : true;
            dialog.done(ok ? QDialog::Accepted : QDialog::Rejected);
        });
        dialog.exec();
        return ok;
    }
    void Terminate() override { ++Terminated; }
};

TestApplication* App() {
    return static_cast<TestApplication*>(Application);
}

QString Angles(int from, int to) {
    QString text;
    for (int a = from; a <= to; ++a) {
        text += QLatin1Char(' ') + QString::number(a);
    }
    return text;
}

// The dialog's text without the marks that only order how it is drawn (LRM, FSI, PDI).
QString Unmarked(QString text) {
    for (const char16_t mark : {u'\u200E', u'\u2068', u'\u2069'}) {
        text.remove(QChar(mark));
    }
    return text;
}

const QString Trailer = QStringLiteral("\n\n") + QString::fromUtf8(expected::ClosingOk) +
                        QLatin1Char('\n') + QString::fromUtf8(expected::ClosingCancel);

QString FromUtf16(const std::u16string& text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

// The fault of a field's text that is not a number, as the conversion raises it.
trajectory::TFault Typed(const QString& typed) {
    return trajectory::EConvertError(typed.toStdString(), trajectory::TField::Edit1).Fault();
}
// The fault of an error with a message of its own.
trajectory::TFault Plain(const QString& message) {
    return trajectory::Exception(message.toStdString()).Fault();
}

// What the dialog draws of a fault, measured with metrics, for a room.
QString Displayed(const trajectory::TFault& fault, const QFontMetrics& metrics, int maxWidth,
                  int maxLines) {
    return TErrorDialog::Drawn(TErrorDialog::MakeReport(fault, {}, metrics, {maxWidth, maxLines}));
}

// The layout the tests expect, from tests/expected_layout.json.
QJsonObject ExpectedLayout() {
    QFile file(QStringLiteral(TRAJECTORY_EXPECTED_LAYOUT));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", TRAJECTORY_EXPECTED_LAYOUT);
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

QPoint Point(const QJsonValue& value) {
    return {value[0].toInt(), value[1].toInt()};
}

QSize Size(const QJsonValue& value) {
    return {value[0].toInt(), value[1].toInt()};
}

QRect Rect(const QJsonValue& value) {
    return {value[0].toInt(), value[1].toInt(), value[2].toInt(), value[3].toInt()};
}

} // namespace

class FormTest : public QObject {
    Q_OBJECT

    std::optional<TForm1> form;

    void Fill(const QString& v0, const QString& s, const QString& h) {
        form->Edit1->setText(v0);
        form->Edit2->setText(s);
        form->Edit3->setText(h);
    }
    void Press() { QTest::mouseClick(form->Button1, Qt::LeftButton); }

    // Form1's field of that name.
    QWidget* Control(const QString& name) const {
        const std::pair<const char*, QWidget*> fields[] = {
            {"Label1", form->Label1},   {"Label2", form->Label2}, {"Label3", form->Label3},
            {"Label4", form->Label4},   {"Label5", form->Label5}, {"Label6", form->Label6},
            {"Label7", form->Label7},   {"Label8", form->Label8}, {"Label9", form->Label9},
            {"Edit1", form->Edit1},     {"Edit2", form->Edit2},   {"Edit3", form->Edit3},
            {"Button1", form->Button1},
        };
        for (const auto& [field, widget] : fields) {
            if (name == QLatin1String(field)) {
                return widget;
            }
        }
        qFatal("Form1 has no field %s", qPrintable(name));
    }

    // The expected controls of one kind ("label", "edit", "button"), in the form's order.
    QList<QJsonObject> Expected(const QString& kind) const {
        QList<QJsonObject> found;
        for (const QJsonValue c : ExpectedLayout()[QStringLiteral("controls")].toArray()) {
            if (c[QStringLiteral("kind")] == kind) {
                found << c.toObject();
            }
        }
        return found;
    }

private slots:
    void init() {
        form.emplace();
        Form1 = &*form;
        App()->MainForm = &*form;
        App()->Answer = nullptr;
        App()->Shown.clear();
        App()->Messages.clear();
        App()->Terminated = 0;
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(&*form));
    }
    void cleanup() { form.reset(); }

    void layoutMatchesTheDescription() {
        const QJsonObject window = ExpectedLayout()[QStringLiteral("window")].toObject();
        QCOMPARE(form->windowTitle(), window[QStringLiteral("title")].toString());
        QCOMPARE(form->geometry(), Rect(window[QStringLiteral("client")]));
        QMap<QString, int> kinds;
        for (const QJsonValue c : ExpectedLayout()[QStringLiteral("controls")].toArray()) {
            const QString kind = c[QStringLiteral("kind")].toString();
            const QString text = c[QStringLiteral("text")].toString();
            QWidget* widget = Control(c[QStringLiteral("name")].toString());
            ++kinds[kind];
            QCOMPARE(widget->pos(), Point(c[QStringLiteral("position")]));
            if (kind == QLatin1String("label")) {
                auto* label = static_cast<TLabel*>(widget);
                QCOMPARE(label->text(), text);
                QCOMPARE(label->size(), label->sizeHint()); // sized to its own text
                QCOMPARE(label->focusPolicy(), Qt::NoFocus);
                QVERIFY(!label->autoFillBackground());
            } else if (kind == QLatin1String("edit")) {
                auto* edit = static_cast<TEdit*>(widget);
                QCOMPARE(edit->width(), c[QStringLiteral("width")].toInt());
                QCOMPARE(edit->height(), edit->sizeHint().height());
                QCOMPARE(edit->text(), text);
                QVERIFY(edit->text().isEmpty());
                QCOMPARE(edit->maxLength(), std::numeric_limits<int>::max());
            } else {
                QCOMPARE(kind, QStringLiteral("button"));
                auto* button = static_cast<QPushButton*>(widget);
                QCOMPARE(button->size(), Size(c[QStringLiteral("size")]));
                QCOMPARE(button->text(), text);
                QVERIFY(!button->isDefault());
            }
        }
        QCOMPARE(kinds, (QMap<QString, int>{{"label", 9}, {"edit", 3}, {"button", 1}}));
        // Later labels lie above earlier ones: Label9 over Label8.
        const auto children = form->children();
        QVERIFY(children.indexOf(form->Label9) > children.indexOf(form->Label8));
    }

    // The figures the layout and the window's font (DejaVu Sans, 9 points, on this platform)
    // give, written out: a size taken from the widget's own size hint would agree with anything.
    void sizesAreTheFixedFigures() {
        const QFontInfo font(form->font());
        QCOMPARE(font.family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(font.pointSize(), 9);
        const auto controls = Expected(QStringLiteral("label")) + Expected(QStringLiteral("edit"));
        QCOMPARE(controls.size(), 12);
        for (const QJsonObject& c : controls) {
            const QString name = c[QStringLiteral("name")].toString();
            QVERIFY2(c[QStringLiteral("measured")][QStringLiteral("qt")].isArray(),
                     qPrintable(name));
            QCOMPARE(Control(name)->size(),
                     Size(c[QStringLiteral("measured")][QStringLiteral("qt")]));
        }
        QCOMPARE(form->size(),
                 Rect(ExpectedLayout()[QStringLiteral("window")][QStringLiteral("client")]).size());
        Fill("20", "30", "5");
        Press();
        QCOMPARE(form->Label8->size(), QSize(342, 14));
    }

    // Label8, grown under Label9, and Label9 both stay readable where they overlap: the pixels
    // either label draws alone there are still drawn with both shown. An opaque label would
    // cover the other one's text.
    void overlappingLabelsBothShow() {
        Fill("20", "30", "5");
        Press();
        Press();
        const QRect overlap = form->Label8->geometry().intersected(form->Label9->geometry());
        QVERIFY(overlap.width() >= form->Label9->width() / 2);
        const auto grab = [&](bool eight, bool nine) {
            form->Label8->setVisible(eight);
            form->Label9->setVisible(nine);
            return form->grab(overlap).toImage().convertToFormat(QImage::Format_RGB32);
        };
        const QImage both = grab(true, true);
        const QImage alone8 = grab(true, false);
        const QImage alone9 = grab(false, true);
        const QImage neither = grab(false, false);
        form->Label8->show();
        form->Label9->show();
        for (const auto& [alone, name] :
             {std::pair{&alone8, "Label8"}, std::pair{&alone9, "Label9"}}) {
            int ink = 0;
            int lost = 0;
            for (int y = 0; y < neither.height(); ++y) {
                for (int x = 0; x < neither.width(); ++x) {
                    if (alone->pixel(x, y) != neither.pixel(x, y)) {
                        ++ink;
                        lost += both.pixel(x, y) == neither.pixel(x, y) ? 1 : 0;
                    }
                }
            }
            QVERIFY2(ink > 20, name); // some of its text lies in the overlap
            QVERIFY2(lost == 0, qPrintable(QStringLiteral("%1: %2 of %3 pixels of its text hidden")
                                               .arg(QLatin1String(name))
                                               .arg(lost)
                                               .arg(ink)));
        }
    }

    void pressAppendsTheAngles() {
        Fill("20", "30", "5");
        Press();
        const QString once = QStringLiteral("label8") + Angles(24, 36) + Angles(64, 66);
        QCOMPARE(form->Label8->text(), once);
        QCOMPARE(form->Label8->size(), form->Label8->sizeHint());
        QVERIFY(form->Label8->width() > 150); // grown to the right, into Label9
        Press();
        QCOMPARE(form->Label8->text(), once + Angles(24, 36) + Angles(64, 66));
        QVERIFY(App()->Shown.isEmpty());
    }

    // To a screen reader the window is a frame, and each press's angles (or that none passes)
    // are announced on their own, apart from Label8's whole text.
    void aPressIsAnnouncedOnItsOwn() {
        QCOMPARE(QAccessible::queryAccessibleInterface(&*form)->role(), QAccessible::Window);
        auto* announcement = form->findChild<TAnnouncement*>();
        QVERIFY(announcement != nullptr);
        QCOMPARE(QAccessible::queryAccessibleInterface(announcement)->role(),
                 QAccessible::Notification);
        const struct {
            const char* h;
            QString announced;
        } presses[] = {
            {"5", (Angles(24, 36) + Angles(64, 66)).mid(1)},
            {"0.001", QStringLiteral("No launch angle passes")},
            {"", QStringLiteral("No launch angle passes")}, // an error: its dialog speaks
        };
        for (const auto& press : presses) {
            Fill("20", "30", press.h);
            Press();
            QCOMPARE(QAccessible::queryAccessibleInterface(announcement)->text(QAccessible::Name),
                     press.announced);
        }
    }

    // Each label's text is read with its language: the Cyrillic captions as Russian, the Latin
    // ones as English.
    void labelsAreReadInTheirLanguage() {
        const std::pair<const char*, const char*> labels[] = {
            {"Label1", "en"}, {"Label2", "ru"}, {"Label3", "en"},
            {"Label4", "ru"}, {"Label5", "ru"}, {"Label6", "ru"},
            {"Label7", "ru"}, {"Label8", "en"}, {"Label9", "ru"},
        };
        for (const auto& [name, language] : labels) {
            QAccessibleTextInterface* text =
                QAccessible::queryAccessibleInterface(Control(QLatin1String(name)))
                    ->textInterface();
            QVERIFY2(text != nullptr, name);
            int start = -1;
            int end = -1;
            QCOMPARE(text->attributes(0, &start, &end),
                     QStringLiteral("language:") + QLatin1String(language) + QLatin1Char(';'));
            QCOMPARE(start, 0);
            QCOMPARE(end, text->characterCount());
            QCOMPARE(text->text(0, end),
                     static_cast<TLabel*>(Control(QLatin1String(name)))->text());
        }
    }

    void emptyPressShowsTheErrorAndOkLeavesTheWindowAlone() {
        App()->Answer = [](TErrorDialog& dialog) {
            // OK first and the default, Cancel second, the text as plain text.
            auto buttons = dialog.findChildren<QPushButton*>();
            [&] {
                QCOMPARE(buttons.size(), 2);
                QCOMPARE(dialog.OkButton->text(), QStringLiteral("&OK"));
                QCOMPARE(dialog.CancelButton->text(), QStringLiteral("Cancel"));
                QVERIFY(dialog.OkButton->isDefault());
                QVERIFY(dialog.OkButton->x() < dialog.CancelButton->x());
                QCOMPARE(dialog.windowTitle(), QStringLiteral("form_test"));
                QVERIFY(dialog.isModal());
                QCOMPARE(dialog.parentWidget(), Form1);
                auto* message = dialog.findChild<QLabel*>(QStringLiteral("Message"));
                QVERIFY(message != nullptr);
                QCOMPARE(message->textFormat(), Qt::PlainText);
            }();
            return true;
        };
        Press();
        QCOMPARE(App()->Shown, QStringList{QStringLiteral("\"\" is an invalid float.") + Trailer});
        QCOMPARE(form->Label8->text(), QStringLiteral("label8"));
        QVERIFY(form->isVisible());
        QCOMPARE(App()->Terminated, 0);
    }

    // Whatever the error and its message, the dialog adds one full stop, and only where the
    // message does not end with one.
    void everyErrorReachesTheDialogWithOneFullStop() {
        const std::pair<std::function<void()>, QString> cases[] = {
            {[] { throw trajectory::EConvertError("Ends with a stop."); }, "Ends with a stop."},
            {[] { throw trajectory::Exception(""); }, ""},
            {[] { throw trajectory::Exception("dots..."); }, "dots..."},
            {[] { throw trajectory::Exception("no stop"); }, "no stop."},
            {[] { throw std::runtime_error("other."); }, "other."},
            {[] { throw std::runtime_error(""); }, ""},
            {[] { throw 7; }, ""}, // not an error object: no message
        };
        for (const auto& [raise, message] : cases) {
            App()->Shown.clear();
            Application->Dispatch(trajectory::TEvent::Press, raise);
            QCOMPARE(App()->Shown, QStringList{message + Trailer});
        }
        QCOMPARE(App()->Terminated, 0);
    }

    // To assistive technology the dialog is a modal alert labelled by its message, which a
    // screen reader reads once as the alert's label (no description repeats it), with the
    // icon named.
    void theDialogIsAModalAlertLabelledByItsMessage() {
        QAccessible::Role role = QAccessible::NoRole;
        bool modal = false;
        QString description;
        QStringList labels;
        QStringList labelled;
        QStringList images;
        App()->Answer = [&](TErrorDialog& dialog) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&dialog);
            role = accessible->role();
            modal = accessible->state().modal;
            description = accessible->text(QAccessible::Description);
            for (const auto& [label, relation] : accessible->relations(QAccessible::Label)) {
                labels << label->text(QAccessible::Name);
                for (const auto& [target, back] : label->relations(QAccessible::Labelled)) {
                    labelled << target->text(QAccessible::Name);
                }
            }
            for (int i = 0; i < accessible->childCount(); ++i) {
                if (accessible->child(i)->role() == QAccessible::Graphic) {
                    images << accessible->child(i)->text(QAccessible::Name);
                }
            }
            return true;
        };
        Fill("<b>20</b>", "30", "5");
        Press();
        QCOMPARE(role, QAccessible::AlertMessage);
        QVERIFY(modal);
        QCOMPARE(description, QString());
        QCOMPARE(labels,
                 QStringList{QStringLiteral("\"<b>20</b>\" is an invalid float.") + Trailer});
        QCOMPARE(labelled, QStringList{QString::fromStdString(Application->Entry.Title)});
        QCOMPARE(images, QStringList{QStringLiteral("Error")});

        // Its bounds, its start and end and its placeholder are the report's (the shell's tests).
        const QString zero = QStringLiteral("\"2") + QChar(0) + QStringLiteral("0\"");
        QCOMPARE(FromUtf16(TErrorDialog(Plain(zero), {}, nullptr).Report().Description()),
                 QStringLiteral("\"2") + QChar(0x2400) + QStringLiteral("0\".") + Trailer);
    }

    void faultKeepsTheAnglesFoundBeforeIt() {
        Fill("1e155", "1e306", "1e307");
        Press();
        QCOMPARE(App()->Shown, QStringList{QStringLiteral("Floating point overflow.") + Trailer});
        QCOMPARE(form->Label8->text(), QStringLiteral("label8") + Angles(1, 84));
    }

    void fieldTextIsShownExactlyAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("per-cent") << QStringLiteral("%s%d%1%n");
        QTest::newRow("markup") << QStringLiteral("<b>x</b>&amp;");
        QTest::newRow("cyrillic") << QStringLiteral(u"\u0434\u0432\u0430");
    }
    void fieldTextIsShownExactlyAsTyped() {
        QFETCH(QString, typed);
        Fill(typed, "30", "5");
        QString shown;
        App()->Answer = [&](TErrorDialog& dialog) {
            shown = dialog.findChild<QLabel*>(QStringLiteral("Message"))->text();
            return true;
        };
        Press();
        QCOMPARE(Unmarked(shown),
                 QLatin1Char('"') + typed + QStringLiteral("\" is an invalid float.") + Trailer);
    }

    // An error of Label8's append itself (out of memory; here thrown where the label takes
    // its new size) reaches the dialog like any other, and the program goes on.
    void anErrorOfTheAppendReachesTheDialog() {
        Fill("20", "30", "5");
        App()->FailingResize = form->Label8;
        Press();
        QVERIFY(App()->FailingResize == nullptr);
        QCOMPARE(App()->Shown.size(), 1);
        QVERIFY(App()->Shown.first().endsWith(Trailer));
        QCOMPARE(App()->Terminated, 0);
        Press(); // and the next press works
        QVERIFY(form->Label8->text().endsWith(Angles(24, 36) + Angles(64, 66)));
    }

    void cancelEndsTheProgram() {
        App()->Answer = [](TErrorDialog&) { return false; };
        form->Button1Click(); // the slot Qt calls
        QCOMPARE(App()->Terminated, 1);
        App()->Terminated = 0;
    }

    void escapeAndCloseBoxAreCancel() {
        bool viaEscape = true;
        App()->Answer = [&](TErrorDialog& dialog) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            viaEscape = dialog.result() == QDialog::Rejected && !dialog.isVisible();
            return false;
        };
        form->Button1Click();
        QVERIFY(viaEscape);
        QCOMPARE(App()->Terminated, 1);
        App()->Terminated = 0;
    }

    void altOChoosesOk() {
        bool viaAltO = false;
        App()->Answer = [&](TErrorDialog& dialog) {
            dialog.activateWindow();
            if (QTest::qWaitForWindowActive(&dialog)) {
                // Only Alt+O is OK's access key: O alone or with another modifier is nothing.
                for (const auto modifiers :
                     {Qt::KeyboardModifiers(Qt::NoModifier),
                      Qt::KeyboardModifiers(Qt::ShiftModifier),
                      Qt::KeyboardModifiers(Qt::ControlModifier),
                      Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)}) {
                    QTest::keyClick(dialog.windowHandle(), Qt::Key_O, modifiers);
                }
                QTest::qWait(300); // longer than a mnemonic's click takes
                viaAltO = dialog.isVisible();
                QTest::keyClick(dialog.windowHandle(), Qt::Key_O, Qt::AltModifier);
                // A mnemonic clicks the button as a user would see it, a moment later.
                viaAltO = viaAltO && QTest::qWaitFor([&] { return !dialog.isVisible(); }, 2000);
            }
            viaAltO = viaAltO && dialog.result() == QDialog::Accepted;
            return true;
        };
        form->Button1Click();
        QVERIFY(viaAltO);
        QCOMPARE(App()->Terminated, 0);
    }

    void resizingMovesNothing() {
        QList<QRect> before;
        for (auto* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            before << w->geometry();
        }
        form->resize(600, 500);
        QTest::qWait(10);
        QList<QRect> after;
        for (auto* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            after << w->geometry();
        }
        QCOMPARE(after, before);
    }

    void keyboard() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&*form));
        QCOMPARE(QApplication::focusWidget(), form->Edit1);

        // Tab cycles the three boxes and the button; Shift+Tab goes back.
        QList<QWidget*> order;
        for (const QJsonValue name : ExpectedLayout()[QStringLiteral("tab_order")].toArray()) {
            order << Control(name.toString());
        }
        QCOMPARE(order.size(), 4);
        QCOMPARE(QApplication::focusWidget(), order.first());
        for (qsizetype i = 1; i <= order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i % order.size()]);
        }
        QTest::keyClick(form->Edit1, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), order.last());

        // A box entered by keyboard selects its whole text.
        form->Edit2->setText("30");
        form->Edit1->setFocus();
        QTest::keyClick(form->Edit1, Qt::Key_Tab);
        QCOMPARE(form->Edit2->selectedText(), QStringLiteral("30"));

        // Enter in a box and Escape anywhere press nothing; Enter and Space on the button do.
        Fill("20", "10", "8");
        QSignalSpy clicks(form->Button1, &QPushButton::clicked);
        for (auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(form->Edit1, key);
        }
        QTest::keyClick(form->Button1, Qt::Key_Escape);
        QCOMPARE(clicks.count(), 0);
        form->Button1->setFocus();
        QTest::keyClick(form->Button1, Qt::Key_Return);
        QTest::keyClick(form->Button1, Qt::Key_Enter);
        QTest::keyClick(form->Button1, Qt::Key_Space);
        QCOMPARE(clicks.count(), 3);
        QCOMPARE(form->Label8->text(),
                 QStringLiteral("label8") + Angles(8, 46) + Angles(8, 46) + Angles(8, 46));
    }

    // Hostile field texts: each press ends in the result or the invalid-number dialog, quickly,
    // with the dialog on the screen, and the next press works.
    void badInputIsReportedAndTheProgramGoesOn_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result"); // what the press appends, when it is a number
        QTest::newRow("a million characters") << QString(1'000'000, QLatin1Char('7')) << QString();
        QTest::newRow("a million blanks around 20")
            << QString(500'000, QLatin1Char(' ')) + "20" + QString(500'000, QLatin1Char(' '))
            << Angles(24, 36) + Angles(64, 66);
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "20" << QString();
        QTest::newRow("control characters")
            << QStringLiteral("\t\r\n20\x01\x1f") << Angles(24, 36) + Angles(64, 66);
        QTest::newRow("zero byte inside") << QStringLiteral("2") + QChar(0) + "0" << QString();
        QTest::newRow("right-to-left marks") << QStringLiteral(u"\u200F20\u202E") << QString();
        QTest::newRow("many lines") << QStringLiteral("1\n").repeated(5000) << QString();
    }
    void badInputIsReportedAndTheProgramGoesOn() {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        Fill(typed, "30", "5");
        QCOMPARE(form->Edit1->text(), typed); // no length limit, no filter
        bool fits = false;
        QString shown;
        QString heard; // what a screen reader gets
        App()->Answer = [&](TErrorDialog& dialog) {
            dialog.show();
            const QRect screen = dialog.screen()->availableGeometry();
            fits = screen.contains(dialog.frameGeometry()) && dialog.OkButton->isVisible() &&
                   dialog.CancelButton->isVisible();
            auto* message = dialog.findChild<QLabel*>(QStringLiteral("Message"));
            shown = message->text();
            heard = QAccessible::queryAccessibleInterface(message)->text(QAccessible::Name);
            return true;
        };
        QElapsedTimer timer;
        timer.start();
        Press();
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        if (result.isEmpty()) {
            QCOMPARE(App()->Shown.size(), 1);
            // The error's own message is exact; only what the dialog shows may be shortened.
            QCOMPARE(App()->Messages.first(),
                     '"' + typed.toUtf8() + QByteArrayLiteral("\" is an invalid float"));
            const QString exact = QLatin1Char('"') + QString::fromUtf8(typed.toUtf8()) +
                                  QStringLiteral("\" is an invalid float.") + Trailer;
            // Unmarked for a screen reader, a zero byte as the placeholder drawn, whole up to
            // the report's bound, beyond it its start and end.
            const QString placeheld = QString(exact).replace(QChar(0), QChar(0x2400));
            QCOMPARE(App()->Shown.first(), placeheld);
            QVERIFY(fits);
            QVERIFY(shown.endsWith(Trailer));
            constexpr auto Limit =
                static_cast<qsizetype>(trajectory::TErrorReport::DescriptionLimit);
            constexpr auto Tail = static_cast<qsizetype>(trajectory::TErrorReport::DescriptionTail);
            if (placeheld.size() <= Limit) {
                QCOMPARE(heard, placeheld);
            } else {
                QCOMPARE(heard,
                         placeheld.left(Limit - Tail) + QChar(0x2026) + placeheld.right(Tail));
            }
            if (typed.size() < 100) {
                QCOMPARE(Unmarked(shown), placeheld); // fits: shown whole
            }
            QCOMPARE(form->Label8->text(), QStringLiteral("label8"));
        } else {
            QVERIFY(App()->Shown.isEmpty());
            QCOMPARE(form->Label8->text(), QStringLiteral("label8") + result);
        }
        Fill("20", "10", "8");
        Press();
        QVERIFY(form->Label8->text().endsWith(Angles(8, 46)));
    }

    void displayedTextIsShortenedOnlyWhenItDoesNotFit() {
        const QFontMetrics metrics(QApplication::font());
        const QString fits = QStringLiteral("\"%s\" is an invalid float");
        QCOMPARE(Unmarked(Displayed(Typed(QStringLiteral("%s")), metrics, 2000, 10)),
                 fits + QLatin1Char('.') + Trailer);
        const QString wide = QString(5000, QLatin1Char('x')) + QStringLiteral("END");
        const QString shortened = Displayed(Plain(wide), metrics, 300, 10).split('\n').first();
        const int fixedWidth = metrics.horizontalAdvance(Trailer.split('\n').at(2));
        QVERIFY(metrics.horizontalAdvance(shortened) <= std::max(300, fixedWidth));
        QVERIFY(shortened.startsWith(QLatin1Char('x')) &&
                shortened.endsWith(QStringLiteral("END.")));
        QVERIFY(shortened.contains(QChar(0x2026)));
        const QString tall = QStringLiteral("a\n").repeated(100) + QStringLiteral("last");
        const QStringList lines = Displayed(Plain(tall), metrics, 300, 9).split('\n');
        QCOMPARE(lines.size(), 9 + 3);
        QCOMPARE(lines.first(), QStringLiteral("a"));
        QCOMPARE(lines.at(4), QString(QChar(0x2026)));
        QCOMPARE(lines.at(8), QStringLiteral("last."));
    }

    void fixedLinesAreNeverShortened() {
        const QFontMetrics metrics(QApplication::font());
        const QStringList lines =
            Displayed(Typed(QString(300, QLatin1Char('7'))), metrics, 100, 5).split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.mid(1), Trailer.split('\n').mid(1));
        QVERIFY(lines.first().contains(QChar(0x2026)));
        // The message may use the width the fixed lines take anyway.
        const int fixedWidth = metrics.horizontalAdvance(QString::fromUtf8(expected::ClosingOk));
        QVERIFY(metrics.horizontalAdvance(lines.first()) <= fixedWidth);
        QVERIFY(metrics.horizontalAdvance(lines.first()) > fixedWidth - metrics.maxWidth() * 2);
    }

    // The user's text cannot reorder the dialog's words: drawn, "\u202Eabc" looks exactly like
    // "cba" would, and a right-to-left word leaves the line left to right.
    void userTextIsDrawnInIsolation_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("looksLike");
        QTest::newRow("right-to-left override") << QStringLiteral(u"\u202Eabc") << "cba";
        QTest::newRow("override over lines")
            << QStringLiteral(u"\u202Eab\nc\u202E") << QStringLiteral("ba\nc");
        QTest::newRow("embedding left open") << QStringLiteral(u"\u202Bx") << "x";
    }
    void userTextIsDrawnInIsolation() {
        QFETCH(QString, typed);
        QFETCH(QString, looksLike);
        const auto drawn = [](const QString& field) {
            QLabel label;
            label.setTextFormat(Qt::PlainText);
            label.setText(Displayed(Typed(field), QFontMetrics(label.font()), 2000, 20));
            label.resize(label.sizeHint());
            return label.grab().toImage();
        };
        QCOMPARE(drawn(typed), drawn(looksLike));
        // A right-to-left word is set apart, not the line: it starts at the left.
        const QString hebrew = QStringLiteral(u"\u05E9\u05DC\u05D5\u05DD");
        const QString line = Displayed(Typed(hebrew), QFontMetrics(QApplication::font()), 2000, 20)
                                 .split('\n')
                                 .first();
        QCOMPARE(line, QStringLiteral(u"\u200E\"\u2068") + hebrew +
                           QStringLiteral(u"\u2069\" is an invalid float."));
    }

    // While the error dialog is open a press by any path runs nothing: a click, the slot a
    // screen reader's action ends in, a queued click.
    void noPressRunsWhileTheDialogIsOpen() {
        Fill("20", "30", "");
        int answered = 0;
        App()->Answer = [&](TErrorDialog&) {
            if (++answered == 1) {
                Fill("20", "30", "5");
                form->Button1->click();
                form->Button1Click();
                QMetaObject::invokeMethod(form->Button1, &QPushButton::click, Qt::QueuedConnection);
                QTest::qWait(20);
            }
            return true;
        };
        form->Button1Click();
        QCOMPARE(answered, 1);
        QCOMPARE(App()->Shown.size(), 1);
        QCOMPARE(form->Label8->text(), QStringLiteral("label8"));
        Press(); // and after it the next press works
        QCOMPARE(form->Label8->text(), QStringLiteral("label8") + Angles(24, 36) + Angles(64, 66));
    }

    void closingTheWindowEndsTheLoop() {
        QVERIFY(QApplication::quitOnLastWindowClosed());
        QSignalSpy quit(qApp, &QCoreApplication::aboutToQuit);
        QTimer::singleShot(0, &*form, [&] { form->close(); });
        QTimer::singleShot(2000, qApp, [] { QCoreApplication::exit(1); }); // a safety net
        QCOMPARE(QApplication::exec(), 0);
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    trajectory::FormatSettings = {};
    TestApplication app(argc, argv, trajectory::ProgramEntry(argv[0], {}));
    FormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "form_test.moc"
