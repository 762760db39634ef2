// The Build Configurations dialog on a copy of examples/helloc: a private "Shared" is added and
// combined into "Debug", "Debug" is renamed "Check", and the saved solution file names no
// "Debug" at any level while "Check" inherits "Shared" and keeps the project's own option.
// On a copy of examples/blinklib the dependency editor of Blink lists Delay checked, and
// Delay's lists Blink as a cycle.
#include "project/explorer/ConfigurationEditors.h"
#include "project/explorer/ProjectStructureEditors.h"

#include "kit/KestListView.h"
#include "kit/tests/KitTestApp.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "properties/PropertyClass.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ExampleFixture : public ::testing::Test {
protected:
    void open(const char *example, const char *file)
    {
        kitTestApp();
        ASSERT_TRUE(work.isValid());
        const QString source = QStringLiteral(TARVEX_SOURCE_DIR "/examples/") + QString::fromLatin1(example);
        QProcess copy;
        copy.start(QStringLiteral("cp"), {QStringLiteral("-r"), QStringLiteral("--"), source, work.path()});
        ASSERT_TRUE(copy.waitForFinished());
        path = work.filePath(QString::fromLatin1(example) + QLatin1Char('/') + QString::fromLatin1(file));
        system.expandTemplatedProjects(path, nullptr, nullptr, nullptr);
        ASSERT_TRUE(system.hasSolution());
    }
    void TearDown() override { system.closeSolution(); }
    ConfigurationListViewItem *rowNamed(QTreeWidgetItem *group, const QString &name)
    {
        for (int i = 0; i < group->childCount(); ++i)
            if (group->child(i)->text(0) == name)
                return dynamic_cast<ConfigurationListViewItem *>(group->child(i));
        return nullptr;
    }

    QTemporaryDir work;
    QString path;
    ProjectSystem system;
};

TEST_F(ExampleFixture, RenamedConfigurationLeavesNoOldNameInTheFile)
{
    open("helloc", "helloc.kxp");
    ProjectElement *solution = system.root();
    ProjectElement *project = system.findProject(solution, QStringLiteral("HelloC"));
    ASSERT_NE(project, nullptr);
    PropertyClass strategy(QStringLiteral("compiler_optimization_strategy"), PropertyClass::String, QString(),
                           QString(), QStringLiteral("Optimization Strategy"), QString());
    system.registerPropertyClass(&strategy);
    ProjectPropertyValue(&strategy, QStringLiteral("Debug"), project).setValue(QStringLiteral("Maximize speed"));

    ConfigurationEditor editor(nullptr, &system);
    editor.setSolution(solution);
    editor.createPrivateConfiguration();
    auto *added = rowNamed(editor.privateGroup(), QString());
    ASSERT_NE(added, nullptr);
    editor.list()->closePersistentEditor(added, 0);
    added->okRename(QStringLiteral("Shared"));
    ConfigurationListViewItem *debug = rowNamed(editor.publicGroup(), QStringLiteral("Debug"));
    ASSERT_NE(debug, nullptr);
    QTreeWidgetItem *shared = nullptr;
    for (int i = 0; i < debug->childCount(); ++i)
        if (debug->child(i)->text(0) == QLatin1String("Shared"))
            shared = debug->child(i);
    ASSERT_NE(shared, nullptr);
    editor.doubleClicked(shared);
    rowNamed(editor.publicGroup(), QStringLiteral("Debug"))->okRename(QStringLiteral("Check"));
    ASSERT_TRUE(system.saveSolution(solution));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&file));
    const QDomNodeList configurations = document.elementsByTagName(QStringLiteral("configuration"));
    bool checkInheritsShared = false;
    bool projectKeepsOption = false;
    for (int i = 0; i < configurations.size(); ++i) {
        const QDomElement element = configurations.at(i).toElement();
        EXPECT_NE(element.attribute(QStringLiteral("Name")), QStringLiteral("Debug"));
        if (element.attribute(QStringLiteral("Name")) != QLatin1String("Check"))
            continue;
        if (element.parentNode().nodeName() == QLatin1String("solution"))
            checkInheritsShared = element.attribute(QStringLiteral("inherited_configurations")) == QLatin1String("Shared");
        else
            projectKeepsOption =
                element.attribute(QStringLiteral("compiler_optimization_strategy")) == QLatin1String("Maximize speed");
    }
    EXPECT_TRUE(checkInheritsShared);
    EXPECT_TRUE(projectKeepsOption);
    EXPECT_EQ(system.propertyValue(project, &strategy, QStringLiteral("Check")), QStringLiteral("Maximize speed"));
}

QStringList listed(KestListView *list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        auto *row = dynamic_cast<KestListViewItem *>(list->topLevelItem(i));
        rows << (row->isDisabled() ? QStringLiteral("-") : QString()) + (row->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]"))
                    + row->text(0);
    }
    return rows;
}

TEST_F(ExampleFixture, BlinkDependsOnDelayWhichCannotDependOnBlink)
{
    open("blinklib", "blinklib.kxp");
    PropertyClass *dependencies = system.findPropertyClass(QStringLiteral("project_dependencies"));
    ProjectElement *blink = system.findProject(system.root(), QStringLiteral("Blink"));
    ProjectElement *delay = system.findProject(system.root(), QStringLiteral("Delay"));
    ASSERT_TRUE(blink && delay && dependencies);
    ProjectDependencyEditor editor(nullptr, &system);
    ProjectPropertyValue ofBlink(dependencies, QStringLiteral("Common"), blink);
    editor.setPropertyValue(&ofBlink);
    EXPECT_EQ(listed(editor.list()), QStringList{QStringLiteral("[x]Delay")});
    ProjectPropertyValue ofDelay(dependencies, QStringLiteral("Common"), delay);
    editor.setPropertyValue(&ofDelay);
    EXPECT_EQ(listed(editor.list()), QStringList{QStringLiteral("-[ ]Blink (would cause cycle)")});
}

} // namespace
