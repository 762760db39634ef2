#pragma once

#include <QApplication>
#include <QStringList>

// One application object for every test of the program; never destroyed (the toolkit's own
// statics are gone by the time exit handlers would run its destructor).
inline QApplication &commandsTestApp()
{
    static int argc = 1;
    static char name[] = "commands_tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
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
