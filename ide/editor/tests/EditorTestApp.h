#pragma once

#include "testing/TestFonts.h"

#include <QApplication>

// One application object for every widget test of the program, measuring with the tests' own
// fixed-pitch face; never destroyed, since at exit its destructor would meet the toolkit's own
// statics already gone.
inline QApplication &editorTestApp()
{
    static int argc = 1;
    static char name[] = "editor_tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        auto *made = new QApplication(argc, argv);
        chooseTestFonts();
        return made;
    }();
    return *app;
}
