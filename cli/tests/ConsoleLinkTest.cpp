// The console programs run on build machines without a display: none of them may pull in the
// GUI toolkit, which would also drag in its display and bus libraries; and each carries only
// its own code.
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace {

const char *const consolePrograms[] = {
    "mccomp", "has",      "mclink",     "mclist",   "hex",      "mcarch",    "mcdriver",
    "compdrv", "projmake", "tgtrun",    "bundletool", "index",  "estest",    "filecopy",
    "filedelete", "fileperm", "digestlist", "tagcopy", "regdefgen", "jsrun",
};

TEST(ConsoleLinkTest, ConsoleProgramsLinkNoGuiToolkit)
{
    for (const char *program : consolePrograms) {
        SCOPED_TRACE(program);
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {QStringLiteral(TARVEX_ROOT_DIR "/bin/") + QLatin1String(program)});
        ASSERT_TRUE(ldd.waitForFinished(60000));
        ASSERT_EQ(ldd.exitCode(), 0) << ldd.readAllStandardError().constData();
        const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        for (const char *gui : {"libQt6Gui", "libQt6Widgets", "libQt6DBus", "libX11", "libGL"})
            EXPECT_FALSE(libraries.contains(QLatin1String(gui))) << gui << " in\n" << qPrintable(libraries);
    }
}

// The programs of cli/ link a library each: none carries a sibling's entry function, nor so
// the sibling's code.
TEST(ConsoleLinkTest, CliProgramsCarryNoSiblingsCode)
{
    const char *const programs[] = {"projmake", "compdrv", "tgtrun", "bundletool"};
    for (const char *program : programs) {
        SCOPED_TRACE(program);
        QProcess nm;
        nm.start(QStringLiteral("nm"), {QStringLiteral(TARVEX_ROOT_DIR "/bin/") + QLatin1String(program)});
        ASSERT_TRUE(nm.waitForFinished(60000));
        ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().constData();
        const QString symbols = QString::fromLocal8Bit(nm.readAllStandardOutput());
        for (const char *other : programs)
            EXPECT_EQ(symbols.contains(QLatin1String(other) + QLatin1String("Main")), other == program) << other;
    }
}

} // namespace
