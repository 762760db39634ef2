#pragma once

#include <QApplication>

// One application object for every widget test of the program.
inline QApplication &kitTestApp()
{
    static int argc = 1;
    static char name[] = "kit_tests";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}
