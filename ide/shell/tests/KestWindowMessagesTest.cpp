// What a second start hands to the running window, the reload command of the project history,
// and the offer to install the packages a solution needs.

#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/editor/tests/BoxAnswerer.h"
#include "ide/packages/PackageSystem.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "properties/PropertyValue.h"
#include "ShellTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class MessageWindow : public TestKestWindow {
public:
    void loadSolution(const FilePath &path) override { calls << QStringLiteral("loadSolution ") + path.path(); }
};

using Messages = MainWindowTest<MessageWindow>;

TEST_F(Messages, TheLastExtensionDecidesWhatAMessageDoes)
{
    MessageWindow &window = make();
    const std::pair<const char *, const char *> cases[] = {
        {"/work/my.project.kxp", "loadSolution /work/my.project.kxp"},
        {"/work/blinklib.kxp", "loadSolution /work/blinklib.kxp"},
        {"/work/PROJECT.KXP", nullptr},
        {"/work/blinklib.kxp.bak", nullptr},
        {"/work/main.c", nullptr},
        {"/work/notes", nullptr},
    };
    // "/work/main.c" goes to a real editor, which reports that there is no such file.
    BoxAnswerer missingFile({QStringLiteral("OK")});
    for (auto [path, call] : cases) {
        window.calls.clear();
        window.handleMessage(QLatin1String(path));
        EXPECT_EQ(window.calls, call ? QStringList{QLatin1String(call)} : QStringList()) << path;
    }
}

TEST_F(Messages, APackageFromAnotherProcessIsConfirmedFirst)
{
    MessageWindow &window = make();
    BoxAnswerer answer({QStringLiteral("No")});
    window.handleMessage(QStringLiteral("/downloads/board.support.kxq"));
    EXPECT_EQ(answer.answered, 1);
    EXPECT_TRUE(answer.seen.contains(QStringLiteral("Install Package"))) << answer.seen.toStdString();
    EXPECT_TRUE(answer.seen.contains(QStringLiteral("/downloads/board.support.kxq")));
}

TEST_F(Messages, ProjectReloadNamesTheMostRecentSolutionOrReadsProject)
{
    MessageWindow &window = make();
    KestAction *reload = GUIBuilder::findCommand(QStringLiteral("ProjectReload"));
    ASSERT_NE(reload, nullptr);
    HistoryManager *projects = history(History::Project);
    ASSERT_NE(projects, nullptr);
    projects->clear();
    window.projectHistoryChanged();
    EXPECT_FALSE(reload->isEnabled());
    EXPECT_EQ(reload->textArgument(), QStringLiteral("Project"));

    for (auto [name, age] : {std::pair{"older", 60}, {"newest", 1}}) {
        Bookmark link(QStringLiteral("/work/%1.kxp").arg(QLatin1String(name)), -1, -1, QLatin1String(name), 7);
        link.time = QDateTime::currentDateTime().addSecs(-age);
        projects->insert(link);
    }
    window.projectHistoryChanged();
    EXPECT_TRUE(reload->isEnabled());
    EXPECT_EQ(reload->textArgument(), QStringLiteral("newest"));

    QObject::connect(projects, &HistoryManager::changed, &window, &KestWindow::projectHistoryChanged);
    projects->removeLocation(QStringLiteral("/work/newest.kxp"));
    EXPECT_EQ(reload->textArgument(), QStringLiteral("older"));
    projects->removeLocation(QStringLiteral("/work/elsewhere.kxp"));
    EXPECT_EQ(projects->items(7, 0).size(), 1);
    projects->clear();
}

TEST_F(Messages, MissingPackagesAsksToInstallThenNamesTheUnknownOnes)
{
    MessageWindow &window = make();
    QTemporaryDir dir;
    auto write = [&dir](const char *name, const char *text) {
        QFile file(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    PackageSystem packages;
    packages.setPackagesDirectory(dir.path());
    ASSERT_TRUE(packages.loadDescriptionFile(
        write("installed.xml", R"(<packages><package name="core" version="1.0" title="Core Support"/></packages>)"),
        true));
    ASSERT_TRUE(packages.loadDescriptionFile(
        write("available.xml", R"(<packages><package name="core" version="1.0" title="Core Support"/>
            <package name="board" version="2.0" title="Eval Board Support"/></packages>)"),
        false));
    window.setPackageSystem(&packages);

    BoxAnswerer answers({QStringLiteral("No"), QStringLiteral("OK")});
    window.checkSolutionPackageDependencies(
        {QStringLiteral("core"), QStringLiteral("board"), QStringLiteral("ghost"), QStringLiteral("board")});
    EXPECT_EQ(answers.answered, 2);
    const QString install = QStringLiteral(
        "This solution requires the following packages to be installed for it to work correctly:\n\n"
        "  - Eval Board Support\n\nDo you want to install the packages now?");
    const QString unknown = QStringLiteral(
        "This solution requires the following packages to be installed for it to work correctly:\n\n  - ghost");
    const qsizetype first = answers.seen.indexOf(install), second = answers.seen.indexOf(unknown);
    EXPECT_GE(first, 0) << answers.seen.toStdString();
    EXPECT_GT(second, first) << answers.seen.toStdString();
    EXPECT_TRUE(answers.seen.contains(QStringLiteral("Missing Packages")));

    env->settings->findSetting(QStringLiteral("Environment/Package/Check Solution Package Dependencies"))->setValue(false);
    BoxAnswerer none({});
    window.checkSolutionPackageDependencies({QStringLiteral("ghost")});
    EXPECT_EQ(none.answered, 0);
    window.setPackageSystem(nullptr);
}

} // namespace
