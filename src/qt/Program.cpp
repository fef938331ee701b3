// SPDX-License-Identifier: MIT
#include "Program.h"

#include "Application.h"
#include "Startup.h"
#include "Unit1.h"

#include <QEvent>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

QtMessageHandler QtHandler = nullptr;

// Qt reports a start it cannot make (no display, no windowing plug-in) as a fatal message and
// would then abort, leaving a core. The message is printed as Qt prints it, and the program
// ends with status 1 instead.
void StartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (QtHandler != nullptr) {
        QtHandler(type, context, text);
    }
    if (type == QtFatalMsg) {
        std::fflush(stderr);
        std::_Exit(1);
    }
}

} // namespace

int RunProgram(int& argc, char** argv, const std::function<void(TForm1&)>& shown) {
    const trajectory::TProgramEntry entry =
        trajectory::ProgramEntry(argc > 0 && argv[0] != nullptr ? argv[0] : "",
                                 std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    // The one variable the program reads: where the diagnostic log goes.
    return trajectory::StartProgram(entry, std::getenv(entry.LogVariable.c_str()), [&] {
        QtHandler = qInstallMessageHandler(StartupMessage);
        TApplication application(argc, argv, entry);
        qInstallMessageHandler(QtHandler);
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
