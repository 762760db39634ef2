// The three commands that put the IDE back into a known state: nothing happens without a Yes or
// while a build runs; the window reset removes only the layout keys; the options reset empties
// both stores; removing all user data deletes the per-version directory and nothing above the
// root user directory. The restart itself is the program entry's (tests of kestrum).

#include "core/Settings.h"
#include "ide/editor/tests/BoxAnswerer.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "ide/shell/SessionController.h"
#include "properties/EnvironmentSettings.h"
#include "testing/QtPrinters.h"
#include "ShellTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ResetFixture : public MainWindowTest<TestKestWindow> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        SessionController::setRestartRequested(false);
        for (int index : {EnvironmentSettings::RootStore, EnvironmentSettings::VersionStore})
            for (const char *key : keys)
                env->settings->store(index)->writeEntry(QLatin1String(key), QStringLiteral("x"));
        make();
    }
    void TearDown() override
    {
        SessionController::setRestartRequested(false);
        // A command that ends the run leaves the application quitting, which ends every later
        // modal loop at once; a loop of its own clears that for the next test.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        MainWindowTest::TearDown();
    }
    QStringList storedKeys(int index) const { return env->settings->store(index)->entries().keys(); }
    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }

    static constexpr const char *keys[] = {
        "Environment/Main Window/State",        "Environment/Main Window/Geometry",
        "Environment/HUD List",                 "Environment/Build Log/Perspectives/Debug/State",
        "Environment/Build/Keep Going On Error", "Environment/Main Windowless",
        "Text Editor/Perspectives",             "environment/Main Window/State",
    };
};

struct Command {
    const char *heading;
    const char *slot;
};

const Command commands[] = {
    {"Removing All User Data", "removeAllUserDataClicked"},
    {"Restoring Default Environment Options", "restoreDefaultEnvironmentSettingsClicked"},
    {"Restoring Default Window Settings", "restoreDefaultWindowSettingsClicked"},
};

// The slots are protected; the test reaches them by name, as the command wiring does.
void run(KestWindow &window, const char *slot)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(&window, slot)) << slot;
}

} // namespace

TEST_F(ResetFixture, NoOrEscapeChangesNothing)
{
    const QStringList before = storedKeys(EnvironmentSettings::VersionStore);
    for (const Command &command : commands) {
        for (const char *answer : {"No", "(Escape)"}) {
            BoxAnswerer boxes({QLatin1String(answer)});
            run(*window, command.slot);
            EXPECT_EQ(boxes.answered, 1) << command.heading << answer;
            EXPECT_TRUE(boxes.seen.contains(QLatin1String(command.heading))) << boxes.seen.toStdString();
            EXPECT_EQ(storedKeys(EnvironmentSettings::VersionStore), before) << command.heading << answer;
            EXPECT_FALSE(SessionController::restartRequested());
        }
    }
}

TEST_F(ResetFixture, ABuildInProgressRefusesUnderTheCommandsHeading)
{
    const QStringList before = storedKeys(EnvironmentSettings::VersionStore);
    window->statusControl->recordState(KestWindow::Building);
    for (const Command &command : commands) {
        BoxAnswerer boxes({QStringLiteral("Yes"), QStringLiteral("OK")});
        run(*window, command.slot);
        EXPECT_EQ(boxes.answered, 2) << command.heading;
        EXPECT_TRUE(boxes.seen.contains(QLatin1String(command.heading) + QStringLiteral("|You cannot exit or close a solution while building.")))
            << boxes.seen.toStdString();
        EXPECT_EQ(storedKeys(EnvironmentSettings::VersionStore), before) << command.heading;
        EXPECT_FALSE(SessionController::restartRequested());
    }
    window->statusControl->recordState(KestWindow::Idle);
}

TEST_F(ResetFixture, TheWindowResetRemovesOnlyTheLayoutFromBothStores)
{
    BoxAnswerer boxes({QStringLiteral("Yes"), QStringLiteral("OK")});
    run(*window, "restoreDefaultWindowSettingsClicked");
    EXPECT_EQ(boxes.answered, 2);
    EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Restarting Kestrum for MSP430|Kestrum for MSP430 will now restart"))) << boxes.seen.toStdString();
    const QStringList kept = sorted({QStringLiteral("Environment/Build/Keep Going On Error"),
                                     QStringLiteral("Environment/Main Windowless"), QStringLiteral("Text Editor/Perspectives"),
                                     QStringLiteral("environment/Main Window/State")});
    EXPECT_EQ(storedKeys(EnvironmentSettings::VersionStore), kept);
    EXPECT_EQ(storedKeys(EnvironmentSettings::RootStore), kept);
    EXPECT_TRUE(SessionController::restartRequested());
}

TEST_F(ResetFixture, TheOptionsResetEmptiesBothStoresAndRestarts)
{
    BoxAnswerer boxes({QStringLiteral("Yes"), QStringLiteral("OK")});
    run(*window, "restoreDefaultEnvironmentSettingsClicked");
    EXPECT_EQ(boxes.answered, 2);
    EXPECT_EQ(storedKeys(EnvironmentSettings::VersionStore), QStringList());
    EXPECT_EQ(storedKeys(EnvironmentSettings::RootStore), QStringList());
    EXPECT_TRUE(SessionController::restartRequested());
}

TEST_F(ResetFixture, RemovingAllUserDataStopsAtTheRootUserDirectory)
{
    const QString version = userSettingsDirectory();
    const QString root = rootUserDirectory();
    ASSERT_TRUE(version.startsWith(root + u'/')) << version.toStdString();
    ASSERT_TRUE(QDir().mkpath(version + QStringLiteral("/packages/targets")));
    for (const char *name : {"/settings.xml", "/.hidden", "/packages/targets/a.js"}) {
        QFile file(version + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    BoxAnswerer boxes({QStringLiteral("Yes"), QStringLiteral("OK")});
    run(*window, "removeAllUserDataClicked");
    EXPECT_EQ(boxes.answered, 2);
    EXPECT_TRUE(boxes.seen.contains(QStringLiteral("Shutting down Kestrum for MSP430|Kestrum for MSP430 will now shut down"))) << boxes.seen.toStdString();
    EXPECT_FALSE(QFileInfo::exists(version));
    // The product's folder emptied with it goes; the root, although empty now, stays.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(version).path()));
    EXPECT_TRUE(QFileInfo(root).isDir());
    EXPECT_FALSE(SessionController::restartRequested());
    // Nothing writes the per-version settings back afterwards.
    env->settings->saveSettings();
    EXPECT_FALSE(QFileInfo::exists(version));
}
