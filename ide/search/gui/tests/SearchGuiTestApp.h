#pragma once

#include "core/Settings.h"
#include "properties/EnvironmentSettings.h"
#include "testing/TestFonts.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

// One application object for every widget test of the program; never destroyed, as its
// destructor at exit would meet the toolkit's statics already gone.
inline QApplication &searchGuiTestApp()
{
    static int argc = 1;
    static char name[] = "searchgui_tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        auto *made = new QApplication(argc, argv);
        chooseTestFonts();
        return made;
    }();
    return *app;
}

// Settings over an empty user directory; nothing is written back.
struct SearchSettings {
    QTemporaryDir home;
    std::unique_ptr<EnvironmentSettings> settings;

    SearchSettings()
    {
        searchGuiTestApp();
        setRootUserDirectory(home.path());
        settings = std::make_unique<EnvironmentSettings>();
        settings->setSaveEnabled(false);
        settings->defineSettings();
    }
    ~SearchSettings()
    {
        settings.reset();
        setRootUserDirectory(QString());
    }
    EnvironmentPropertyValue *value(const char *key) const { return settings->catalogueSetting(QLatin1String(key)); }
};
