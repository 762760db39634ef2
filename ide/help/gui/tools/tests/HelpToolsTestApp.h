#pragma once

#include "testing/TestFonts.h"

#include <QApplication>

// One application object for the program's widget tests, measuring with the tests' own
// fixed-pitch face; never destroyed, as its destructor at exit would meet the toolkit's statics gone.
inline QApplication &helpToolsTestApp()
{
    static int argc = 1;
    static char name[] = "helptools_tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        auto *made = new QApplication(argc, argv);
        chooseTestFonts();
        return made;
    }();
    return *app;
}

// A fixture's first member, so that widgets among its members find the application.
struct HelpToolsApp {
    HelpToolsApp() { helpToolsTestApp(); }
};
