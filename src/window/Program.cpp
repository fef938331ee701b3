/*
 * Sets up floating point and separators, then builds the application, icon and window, and runs
 * the event loop until exit.
 */
#include "Program.h"

#include "Application.h"
#include "Unit1.h"
#include "fpu.h"
#include "number_entry.h"

#include <QIcon>

// A linker can drop resources held in a static library; this call forces their registration before
// the icons load.
static void InitResources() {
    Q_INIT_RESOURCE(trajectory);
}

int RunProgram(int& argc, char** argv, const std::function<void(TForm1&)>& shown) {
    trajectory::InitFloatingPoint();
    trajectory::FormatSettings = trajectory::ReadRegionalFormat();

    TApplication application(argc, argv);
    InitResources();
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/trajectory-%1.png").arg(size), QSize(size, size));
    }
    application.setWindowIcon(icon);

    // Declared after the application object, so destroyed before it, as Qt widgets require.
    TForm1 form;
    Form1 = &form;
    application.MainForm = &form;
    form.show();
    // An empty std::function would throw if called.
    if (shown) {
        shown(form);
    }
    return TApplication::exec();
}
