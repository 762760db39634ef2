// The target settings on a fresh settings file: their defaults, their page and the two
// hidden stores the options dialog never shows.
#include "properties/EnvironmentPropertyValue.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValueList.h"
#include "target/KestrumEnvironmentSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(KestrumEnvironmentSettings, FreshDefaultsAndPages)
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "target_tests";
        static char *argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("TARVEX_ROOT_USER_DIR", QFile::encodeName(home.path()));
    setRootUserDirectory(QString());
    {
        KestrumEnvironmentSettings settings;
        settings.setSaveEnabled(false);
        settings.defineSettings();
        struct Expected {
            const char *key;
            bool on;
        } const expected[] = {{"Target/Auto Connect", true},
                              {"Target/Auto Disconnect", false},
                              {"Target/Identify", true},
                              {"Target/Enable Load Verification", true},
                              {"Target/Enable Processor Check", true},
                              {"Target/Enable Differential Download", true},
                              {"Environment/Targets Window/Background Target Scan", false},
                              {"Target/Allow Program System Commands", false}};
        const PropertyValueList *page = settings.page(QStringLiteral("Debugging"));
        ASSERT_NE(page, nullptr);
        for (const Expected &e : expected) {
            PropertyValue *value = settings.findSetting(QString::fromLatin1(e.key));
            ASSERT_NE(value, nullptr) << e.key;
            EXPECT_EQ(value->toBool(), e.on) << e.key;
            EXPECT_TRUE(page->contains(value)) << e.key;
            // Group names are kept without their " Options" suffix.
            EXPECT_EQ(value->propertyClass()->group(), QStringLiteral("Target"));
        }
        EXPECT_TRUE(settings.findSetting(QStringLiteral("Environment/Targets Window/Background Target Scan"))
                        ->propertyClass()
                        ->longText()
                        .endsWith(QStringLiteral(" response.")));
        EXPECT_EQ(settings.findSetting(QStringLiteral("Target/Targets")), nullptr);
        ASSERT_NE(settings.targets(), nullptr);
        EXPECT_TRUE(settings.targets()->value().isEmpty());
        EXPECT_EQ(settings.initialisedTargets()->propertyClass()->type(), int(PropertyClass::StringList));
        for (const QString &name : settings.pageNames())
            EXPECT_FALSE(settings.page(name)->contains(settings.targets())) << name.toStdString();
    }
    setRootUserDirectory(QString());
    qunsetenv("TARVEX_ROOT_USER_DIR");
}

} // namespace
