// The one application object of the language windows' widget tests.
#pragma once

#include "testing/TestFonts.h"

#include <QApplication>

// Never destroyed, as its destructor at exit would meet the toolkit's statics gone.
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
