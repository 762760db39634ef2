#pragma once

#include "testing/TestFonts.h"

#include <QApplication>
#include <QStringList>

// One application object for every test of the program; never destroyed (the toolkit's own
// statics are gone by the time exit handlers would run its destructor).
inline QApplication &commandsTestApp()
{
    static int argc = 1;
    static char name[] = "commands_tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        auto *made = new QApplication(argc, argv);
        chooseTestFonts();
        return made;
    }();
    return *app;
}

// Collects the toolkit's warnings and debug messages while it lives.
class MessageCatcher {
public:
    MessageCatcher();
    ~MessageCatcher();
    QStringList warnings;
    QStringList debugs;
};
