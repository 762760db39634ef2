// Environment settings for the debugger tests: the real catalogue over settings files in a
// temporary user directory, so a test can switch display settings and see the effect.
#pragma once

#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "debugger_tests";
            static char *argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
        ASSERT_TRUE(home.isValid());
        const QByteArray base = QFile::encodeName(home.path());
        qputenv("HOME", base);
        qputenv("XDG_CONFIG_HOME", base + "/config");
        qputenv("XDG_DATA_HOME", base + "/data");
        qputenv("TARVEX_ROOT_USER_DIR", base + "/root");
        setRootUserDirectory(QString());
        settings = std::make_unique<EnvironmentSettings>();
        settings->setSaveEnabled(false);
        settings->defineSettings();
    }

    void TearDown() override
    {
        settings.reset();
        setRootUserDirectory(QString());
    }

    void set(EnvironmentSettings::SettingId id, const char *text)
    {
        settings->setting(id)->setValue(QString::fromUtf8(text));
    }

    QTemporaryDir home;
    std::unique_ptr<EnvironmentSettings> settings;
};
