// SPDX-License-Identifier: MIT
// The main of a QTest program of widgets that screen readers read: on the offscreen platform,
// with the accessibility factory installed as the program's application object installs it.
#pragma once

#include "Accessible.h"

#include <QApplication>
#include <QTest>

template <class TTest> int RunWithAccessibility(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallAccessibleFactory();
    TTest test;
    return QTest::qExec(&test, argc, argv);
}
