#pragma once

#include "core/Settings.h"
#include "properties/EnvironmentSettings.h"

#include <QTemporaryDir>

#include <memory>

// A settings object over an empty user directory, for widgets that keep their state in
// environment settings. Nothing is written back to disk.
struct KitSettings {
    QTemporaryDir home;
    std::unique_ptr<EnvironmentSettings> settings;

    KitSettings()
    {
        qputenv("TARVEX_ROOT_USER_DIR", home.path().toUtf8() + "/root");
        setRootUserDirectory(QString());
        settings = std::make_unique<EnvironmentSettings>();
        settings->setSaveEnabled(false);
        settings->defineSettings();
    }
    ~KitSettings()
    {
        settings.reset();
        setRootUserDirectory(QString());
    }
    // The text kept in the per-version settings file under `key`.
    QString stored(const QString &key) const
    {
        return settings->store(EnvironmentSettings::VersionStore)->readEntry(key, QString());
    }
};
