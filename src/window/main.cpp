// The program entry: the floating-point and regional settings first, then the application
// object, the window, and the event loop.
#include "Application.h"
#include "Unit1.h"
#include "fpu.h"
#include "number_entry.h"

#include <QIcon>

int main(int argc, char** argv) {
    trajectory::InitFloatingPoint();
    trajectory::FormatSettings = trajectory::ReadRegionalFormat();

    TApplication application(argc, argv);
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/trajectory-%1.png").arg(size), QSize(size, size));
    }
    application.setWindowIcon(icon);

    TForm1 form;
    Form1 = &form;
    application.MainForm = &form;
    form.show();
    return application.exec();
}
