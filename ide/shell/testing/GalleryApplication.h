// What the shell's galleries start with: a throw-away user directory unless one is given, the
// application in the kit's style, the installed user-interface description and settings that
// are never saved; at the end the step-file run and its verdict.
#pragma once

#include "ide/commands/GUIBuilder.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

class EnvironmentSettings;
class QWidget;

class GalleryApplication {
public:
    GalleryApplication(int &argc, char **argv);
    ~GalleryApplication();

    // False when the installed description could not be read.
    bool ready() const { return m_ready; }
    // Where the gallery's files go; removed at the end.
    QTemporaryDir home;
    EnvironmentSettings &settings() { return *m_settings; }
    // Drives the window through the step file and runs the event loop; non-zero on failure.
    int run(QWidget *window);

private:
    std::unique_ptr<QApplication> m_app;
    GUIBuilder m_builder;
    std::unique_ptr<EnvironmentSettings> m_settings;
    bool m_ready = false;
};
