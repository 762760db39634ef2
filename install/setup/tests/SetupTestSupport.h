// What the setup window tests share: the application, the process's macros with their start
// values, and a helper that acts on the next modal window once it is up.
#pragma once

#include "install/InstallMacros.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

inline QApplication &setupTestApp()
{
    static int argc = 1;
    static char name[] = "setupgui_tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        auto *made = new QApplication(argc, argv);
        InstallMacros::instance().defineDefaults(QStringLiteral("/media/disk/bin/setup"));
        return made;
    }();
    return *app;
}

// Calls `act` with the modal window as soon as one is shown (polling, as a user would wait).
inline void whenModal(std::function<void(QWidget *)> act, int triesLeft = 200)
{
    QTimer::singleShot(10, [act = std::move(act), triesLeft]() mutable {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            act(modal);
            return;
        }
        if (triesLeft > 0)
            whenModal(std::move(act), triesLeft - 1);
    });
}
