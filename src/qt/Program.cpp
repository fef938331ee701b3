// SPDX-License-Identifier: MIT
#include "Program.h"

#include "Application.h"
#include "Startup.h"
#include "Unit1.h"

#include <QEvent>
#include <QIcon>

static void InitResources() {
    Q_INIT_RESOURCE(trajectory);
}

namespace {

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/trajectory-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

// Gives the application its icon once the window has painted its first frame: decoding the six
// images takes a few milliseconds that would otherwise delay that frame.
class TIconAfterFirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                qApp, [] { QApplication::setWindowIcon(ProgramIcon()); }, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

int RunProgram(int& argc, char** argv, const std::function<void(TForm1&)>& shown) {
    return trajectory::RunProgram([&] {
        TApplication application(argc, argv);
        QGuiApplication::setDesktopFileName(QStringLiteral("org.trajectory.Trajectory"));
        InitResources();

        TForm1 form;
        Form1 = &form;
        application.MainForm = &form;
        TIconAfterFirstPaint icon;
        form.installEventFilter(&icon);
        form.show();
        if (shown) {
            shown(form);
        }
        return TApplication::exec();
    });
}
