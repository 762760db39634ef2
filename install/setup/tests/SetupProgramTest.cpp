// The setup program itself, started as users start it: a second start hands over to the first
// and ends at once; a bad option shows its box and ends with status 1.

#include "core/instance/SingleInstance.h"
#include "install/setup/SetupMain.h"
#include "install/setup/tests/SetupTestSupport.h"
#include "testing/QtPrinters.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QProcessEnvironment quietHome(const QTemporaryDir &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

} // namespace

TEST(SetupProgram, ASecondStartRaisesTheFirstAndEndsAtOnce)
{
    setupTestApp();
    QTemporaryDir home;
    SingleInstance first(setupInstanceId(), QString());
    if (first.isRunning())
        GTEST_SKIP() << "a setup of this version runs on this machine";
    ASSERT_TRUE(first.listen());
    QSignalSpy received(&first, &SingleInstance::messageReceived);
    QProcess setup;
    setup.setProcessEnvironment(quietHome(home));
    setup.start(QStringLiteral(SETUP_PROGRAM), {QStringLiteral("-bogus")});
    ASSERT_TRUE(setup.waitForStarted());
    for (int i = 0; i < 200 && setup.state() != QProcess::NotRunning; ++i)
        received.wait(50);
    if (setup.state() != QProcess::NotRunning)
        ASSERT_TRUE(setup.waitForFinished(10000));
    EXPECT_EQ(setup.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(setup.exitCode(), 0);
    EXPECT_EQ(received.count(), 1);
}

TEST(SetupProgram, ABadOptionEndsWithStatusOneAfterItsBox)
{
    QTemporaryDir home;
    // The step driver answers the box as a user would.
    const QString steps = home.filePath(QStringLiteral("steps"));
    QFile file(steps);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("wait 200\nkey Return\n");
    file.close();
    QProcessEnvironment env = quietHome(home);
    env.insert(QStringLiteral("TARVEX_GUI_STEPS"), steps);
    QProcess setup;
    setup.setProcessEnvironment(env);
    setup.start(QStringLiteral(SETUP_PROGRAM), {QStringLiteral("-bogus")});
    ASSERT_TRUE(setup.waitForFinished(20000));
    EXPECT_EQ(setup.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(setup.exitCode(), 1);
}
