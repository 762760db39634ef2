// The Build object over the build engine, as a console program hosts it: a script builds,
// cleans and rebuilds the C example with the suite's own compiler, assembler and linker.
#include "cli/builder/ProjmakeBuilder.h"
#include "core/ApplicationPaths.h"
#include "project/build/BuildScript.h"
#include "project/flavours/native/VobjDiagnosticParser.h"
#include "project/model/ProjectElement.h"
#include "properties/MacroSystem.h"
#include "script/host/ScriptRunner.h"
#include "target/MSP430ProjectSystem.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(BuildScriptEndToEnd, AScriptBuildsCleansAndRebuildsARealProject)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = QStringLiteral(TARVEX_SOURCE_DIR "/examples/helloc/");
    for (const char *name : {"helloc.kxp", "memory.xml", "vectors.s", "main.c"})
        ASSERT_TRUE(QFile::copy(source + QLatin1String(name), dir.filePath(QLatin1String(name)))) << name;

    MacroSystem macros;
    setMacroSystem(&macros);
    setApplicationPaths(TARVEX_ROOT_DIR "/bin/projmake", 1);
    defineSystemMacros(QStringLiteral(TARVEX_ROOT_DIR));
    {
        MSP430ProjectSystem system{QString(), QStringList()};
        setProjectSystem(&system);
        system.expandTemplatedProjects(dir.filePath(QStringLiteral("helloc.kxp")), nullptr, nullptr, nullptr);
        MSP430ProjectSystem::upgradeElement(system.root());

        VobjDiagnosticParser parser;
        ProjmakeBuilder builder(0, false, false, false, &parser, false);
        EngineBuildScriptHost host(&system, {&builder}, &builder, BuildFlags::Quiet);
        BuildESClass build(&host);
        ScriptRunner runner([&](ESContext &context) { build.install(&context); });
        const auto run = [&](const char *text) { return runner.evaluateToString(QLatin1String(text), QString()); };

        // Nothing is active yet: a project command does not start.
        EXPECT_EQ(run("Build.buildActiveProject()"), QStringList{QStringLiteral("false")});
        EXPECT_EQ(run("Build.setActiveProject('HelloC'); Build.setBuildConfiguration('Debug');"
                      "[Build.activeProject(), Build.buildConfiguration(), Build.rebuildActiveProject()].join()"),
                  QStringList{QStringLiteral("HelloC,Debug,true")});
        const QString program = dir.filePath(QStringLiteral("HelloC Debug/HelloC.kxx"));
        EXPECT_TRUE(QFileInfo::exists(program));
        EXPECT_EQ(run("Build.cleanActiveProject()"), QStringList{QStringLiteral("true")});
        EXPECT_FALSE(QFileInfo::exists(program));
        EXPECT_EQ(run("Build.buildSolution()"), QStringList{QStringLiteral("true")});
        EXPECT_TRUE(QFileInfo::exists(program));
        EXPECT_EQ(builder.failureCount(), 0);

        // A source that does not compile fails the build.
        QFile broken(dir.filePath(QStringLiteral("main.c")));
        ASSERT_TRUE(broken.open(QIODevice::Append));
        broken.write("int broken(void) { return }\n");
        broken.close();
        // Newer than the object by more than the file system's time resolution.
        ASSERT_TRUE(broken.open(QIODevice::ReadWrite));
        broken.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
        broken.close();
        EXPECT_EQ(run("Build.buildActiveProject()"), QStringList{QStringLiteral("false")});
        // The project has no property groups, so no target processors either.
        EXPECT_EQ(run("Build.listTargetProcessors() === undefined && !Build.buildActiveProjectAllTargets()"),
                  QStringList{QStringLiteral("true")});
        system.closeSolution();
        setProjectSystem(nullptr);
    }
    setMacroSystem(nullptr);
}

} // namespace
