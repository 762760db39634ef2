#pragma once

#include "testing/TestFonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <functional>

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

// Lets events through until the condition holds; false when it still does not after the time.
inline bool waitUntil(const std::function<bool()> &condition, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QTest::qWait(10);
    }
    return true;
}
