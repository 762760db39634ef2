#pragma once

#include "testing/TestFonts.h"

#include <QApplication>

// One application object for every widget test of the program, measuring with the tests' own
// fixed-pitch face. It is never destroyed: run at exit, its destructor would meet the toolkit's
// own statics already gone.
inline QApplication &kitTestApp()
{
    static int argc = 1;
    static char name[] = "kit_tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        auto *made = new QApplication(argc, argv);
        chooseTestFonts();
        return made;
    }();
    return *app;
}
