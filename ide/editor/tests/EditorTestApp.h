#pragma once

#include <QApplication>

// One application object for every widget test of the program; never destroyed, since at exit
// its destructor would meet the toolkit's own statics already gone.
inline QApplication &editorTestApp()
{
    static int argc = 1;
    static char name[] = "editor_tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}
