#pragma once

#include "testing/TestFonts.h"

#include <QApplication>

// One application object for every widget test of the program; never destroyed, as its
// destructor at exit would meet the toolkit's statics gone.
inline QApplication &languageGuiTestApp()
{
    static int argc = 1;
    static char name[] = "languagegui_tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        auto *made = new QApplication(argc, argv);
        chooseTestFonts();
        return made;
    }();
    return *app;
}
