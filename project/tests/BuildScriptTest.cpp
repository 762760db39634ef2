// The Build object: its twenty methods and their help, the commands it hands its host, and
// the target processors of the active project's "Target" group.
#include "ProjectTestSupport.h"

#include "project/build/BuildScript.h"
#include "project/model/PropertyGroups.h"
#include "script/host/ScriptRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class RecordingHost : public BuildScriptHost {
public:
    bool build(int action) override
    {
        actions.push_back(action);
        if (system && project)
            if (PropertyValueGroupClass *group = system->propertyGroupEntry(project, QStringLiteral("Common"),
                                                                           QStringLiteral("Target")))
                targets.append(system->groupPropertyValue(project, QStringLiteral("Common"), group));
        return actions.size() != failing;
    }
    QString buildConfiguration() override { return configuration; }
    void setBuildConfiguration(const QString &name) override { configuration = name; }
    QString activeProjectName() override { return project ? QStringLiteral("P") : QString(); }
    void setActiveProject(const QString &name) override { requested.append(name); }
    ProjectElement *activeProject() override { return project; }
    ProjectSystem *projectSystem() override { return system; }

    ProjectSystem *system = nullptr;
    ProjectElement *project = nullptr;
    QString configuration = QStringLiteral("Debug");
    std::vector<int> actions;
    QStringList targets;
    QStringList requested;
    std::size_t failing = 0; // the build that fails, counted from 1; 0 for none
};

class BuildScriptTest : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        host.system = system.get();
        host.project = project;
    }
    void useGroups()
    {
        const QString path = dir.filePath(QStringLiteral("groups.xml"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<propertyGroups>\n"
                   "  <group name=\"Target\" default=\"F149\">\n"
                   "    <groupEntry name=\"F149\"/><groupEntry name=\"F1611\"/><groupEntry name=\"F5529\"/>\n"
                   "  </group>\n"
                   "</propertyGroups>\n");
        file.close();
        store(project, "Common", QStringLiteral("property_groups_file_path"), path);
    }
    QStringList run(const QString &text) { return runner.evaluateToString(text, QString()); }

    QTemporaryDir dir;
    RecordingHost host;
    BuildESClass build{&host};
    ScriptRunner runner{[this](ESContext &context) { build.install(&context); }};
};

TEST_F(BuildScriptTest, BuildCommandsGoToTheHostWithTheirActionNumbers)
{
    const char *const methods[] = {"buildSolution", "cleanSolution", "rebuildSolution", "batchBuildSolution",
                                   "batchCleanSolution", "batchRebuildSolution", "buildActiveProject",
                                   "cleanActiveProject", "rebuildActiveProject", "batchBuildActiveProject",
                                   "batchCleanActiveProject", "batchRebuildActiveProject"};
    for (const char *method : methods)
        EXPECT_EQ(run(QStringLiteral("Build.") + QLatin1String(method) + QStringLiteral("()")),
                  QStringList{QStringLiteral("true")})
            << method;
    EXPECT_EQ(host.actions, (std::vector<int>{0, 2, 1, 3, 5, 4, 7, 9, 8, 10, 12, 11}));
    host.failing = 13;
    EXPECT_EQ(run(QStringLiteral("Build.buildSolution()")), QStringList{QStringLiteral("false")});
}

TEST_F(BuildScriptTest, ConfigurationAndActiveProject)
{
    EXPECT_EQ(run(QStringLiteral("Build.buildConfiguration()")), QStringList{QStringLiteral("Debug")});
    run(QStringLiteral("Build.setBuildConfiguration(7)"));
    EXPECT_EQ(host.configuration, QStringLiteral("7"));
    EXPECT_EQ(run(QStringLiteral("Build.activeProject()")), QStringList{QStringLiteral("P")});
    run(QStringLiteral("Build.setActiveProject('Other'); Build.setActiveProject('')"));
    EXPECT_EQ(host.requested, (QStringList{QStringLiteral("Other"), QString()}));
}

TEST_F(BuildScriptTest, MethodsLengthsAndHelp)
{
    EXPECT_EQ(run(QStringLiteral("var n = 0; for (var m in { buildSolution: 0, cleanSolution: 0, rebuildSolution: 0, "
                                 "batchBuildSolution: 0, batchCleanSolution: 0, batchRebuildSolution: 0, "
                                 "buildActiveProject: 0, cleanActiveProject: 0, rebuildActiveProject: 0, "
                                 "batchBuildActiveProject: 0, batchCleanActiveProject: 0, batchRebuildActiveProject: 0, "
                                 "buildConfiguration: 0, setBuildConfiguration: 0, activeProject: 0, "
                                 "setActiveProject: 0, listTargetProcessors: 0, targetProcessor: 0, "
                                 "setTargetProcessor: 0, buildActiveProjectAllTargets: 0 }) "
                                 "if (typeof Build[m] == 'function') ++n; n")),
              QStringList{QStringLiteral("20")});
    EXPECT_EQ(run(QStringLiteral("Build.targetProcessor.length + ' ' + Build.setTargetProcessor.length + ' ' "
                                 "+ Build.buildSolution.length")),
              QStringList{QStringLiteral("1 1 0")});
    EXPECT_EQ(run(QStringLiteral("Build.activeProject.help")),
              QStringList{QStringLiteral("<b>Build.activeProject(project)</b> returns the active project.")});
    EXPECT_EQ(run(QStringLiteral("Build.buildActiveProjectAllTargets.help")),
              QStringList{QStringLiteral("<b>Build.buildActiveProjectAllTargets()</b> builds the current active project "
                                         "for all target processors.")});
}

TEST_F(BuildScriptTest, WithoutATargetGroupThereAreNoTargetProcessors)
{
    EXPECT_EQ(run(QStringLiteral("Build.listTargetProcessors() === undefined && Build.targetProcessor() === undefined")),
              QStringList{QStringLiteral("true")});
    run(QStringLiteral("Build.setTargetProcessor('F149')"));
    EXPECT_EQ(run(QStringLiteral("Build.buildActiveProjectAllTargets()")), QStringList{QStringLiteral("false")});
    EXPECT_TRUE(host.actions.empty());
    host.project = nullptr;
    EXPECT_EQ(run(QStringLiteral("Build.listTargetProcessors() === undefined")), QStringList{QStringLiteral("true")});
}

TEST_F(BuildScriptTest, TargetProcessorsOfTheGroup)
{
    useGroups();
    EXPECT_EQ(run(QStringLiteral("Build.listTargetProcessors().join()")), QStringList{QStringLiteral("F149,F1611,F5529")});
    EXPECT_EQ(run(QStringLiteral("Build.targetProcessor()")), QStringList{QStringLiteral("F149")});
    run(QStringLiteral("Build.setTargetProcessor('F5529')"));
    EXPECT_EQ(run(QStringLiteral("Build.targetProcessor()")), QStringList{QStringLiteral("F5529")});

    // Every target in turn; the target the project had comes back.
    EXPECT_EQ(run(QStringLiteral("Build.buildActiveProjectAllTargets()")), QStringList{QStringLiteral("true")});
    EXPECT_EQ(host.targets, (QStringList{QStringLiteral("F149"), QStringLiteral("F1611"), QStringLiteral("F5529")}));
    EXPECT_EQ(host.actions, (std::vector<int>{7, 7, 7}));

    // The second build fails: two builds, false, and the target as it was.
    host.actions.clear();
    host.targets.clear();
    host.failing = 2;
    run(QStringLiteral("Build.setTargetProcessor('F149')"));
    EXPECT_EQ(run(QStringLiteral("Build.buildActiveProjectAllTargets()")), QStringList{QStringLiteral("false")});
    EXPECT_EQ(host.targets, (QStringList{QStringLiteral("F149"), QStringLiteral("F1611")}));
    EXPECT_EQ(run(QStringLiteral("Build.targetProcessor()")), QStringList{QStringLiteral("F149")});
}

} // namespace
