// The new-project wizard on real widgets: what it lists and proposes, its messages, Back taking
// back what Next made, the pages a template adds, and what Finish writes, saves and reopens.
#include "project/explorer/NewProjectDialog.h"
#include "ExplorerTestApp.h"
#include "ide/downloads/HistoryManager.h"
#include "kit/KestLabel.h"
#include "kit/KestLineEdit.h"
#include "kit/KestMessageBox.h"
#include "kit/PathField.h"
#include "kit/SearchBox.h"
#include "kit/SpecialListItems.h"
#include "kit/tests/KitSettings.h"
#include "project/model/StandardProjectSystem.h"
#include "project/solution/ProjectTemplateExpansion.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyValue.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// Records what the wizard asks of the main window and the explorer, and does it on the
// project system as the IDE would.
class RecordingHost : public NewProjectHost {
public:
    explicit RecordingHost(ProjectSystem *system) : system(system) {}
    bool queryCloseSolution(const QString &action) override
    {
        calls << QStringLiteral("close ") + action;
        if (!allowClose)
            return false;
        system->closeSolution();
        return true;
    }
    void loadSolution(const QString &path) override
    {
        calls << QStringLiteral("load ") + QFileInfo(path).fileName();
        system->expandTemplatedProjects(path, nullptr, nullptr, nullptr);
    }
    void openDocument(const QString &path) override { calls << QStringLiteral("open ") + QFileInfo(path).fileName(); }
    void showNewProject(ProjectElement *project, bool newSolution) override
    {
        calls << QStringLiteral("show ") + project->attribute(QStringLiteral("Name"))
                     + (newSolution ? QStringLiteral(" in new solution") : QString());
    }
    bool saveSolutionFile() override
    {
        calls << QStringLiteral("save");
        return system->saveSolution(system->root());
    }
    void revealProjects() override { calls << QStringLiteral("reveal"); }
    void importAllFiles(ProjectElement *project, bool outside) override
    {
        calls << QStringLiteral("import ") + project->attribute(QStringLiteral("Name"))
                     + (outside ? QStringLiteral(" with outside files") : QString());
    }

    ProjectSystem *system;
    QStringList calls;
    bool allowClose = true;
};

struct BoxSeen {
    QString caption, heading, text;
};

// Answers the next message box with Return, from its own event loop, and tells what it said.
void answerWizardBox(BoxSeen &seen, int triesLeft = 300)
{
    QTimer::singleShot(10, [&seen, triesLeft] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<KestMessageBox *>(widget); box && box->isVisible()) {
                seen = {box->windowTitle(), box->titleLabel()->text(), box->textLabel()->text()};
                QTest::keyClick(box, Qt::Key_Return);
                return;
            }
        }
        if (triesLeft > 0)
            answerWizardBox(seen, triesLeft - 1);
    });
}

class NewProjectDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        explorerTestApp();
        setMacroSystem(&macros);
        source = write(QStringLiteral("pkg/startup.s"), "; start-up code\n");
        templatesPath = write(QStringLiteral("templates.xml"), templateText());
        system = std::make_unique<StandardProjectSystem>(templatesPath, QStringList(), QString());
        solutionsDir = dir.filePath(QStringLiteral("solutions"));
        kit.settings->findSetting(QStringLiteral("Environment/General/Solution Directory"))->setValue(solutionsDir);
        history = std::make_unique<HistoryManager>();
        host = std::make_unique<RecordingHost>(system.get());
    }
    void TearDown() override
    {
        dialog.reset();
        system.reset();
        setMacroSystem(nullptr);
    }
    QByteArray templateText() const
    {
        return "<templates><group>"
               "<project template_name=\"C\" caption=\"C Executable;;Second Caption\" type=\"Executable\""
               " description=\"A C program\">"
               "<folder name=\"Source Files\" filter=\"c;h\"><file name=\"main.c\" action=\"open\">"
               "<![CDATA[int main(void)\n{\n    return 0;\n}\n]]></file></folder>"
               "<folder name=\"System Files\"><file name=\"startup.s\" source=\"" + source.toUtf8() + "\"/></folder>"
               "<folder name=\"Unused\"><file name=\"unused.c\"><![CDATA[unused]]></file></folder>"
               "<property name=\"c_preprocessor_definitions\" value=\"RELEASE\" configuration=\"Release\"/>"
               "<configuration name=\"Debug\"/><configuration name=\"Release\"/></project>"
               "<project template_name=\"Lib\" caption=\"Library\" type=\"Library\" description=\"An archive\">"
               "<property name=\"c_preprocessor_definitions\" value=\"LIB\"/></project>"
               "<project template_name=\"Chosen\" caption=\"Chosen\" type=\"Library\" description=\"A choice\">"
               "<property name=\"c_preprocessor_definitions\" value=\"A\" choose=\"yes\"/></project>"
               "<project template_name=\"Board\" type=\"C++ Exe+\" cpu_name=\"MSP430F149\" cpu_manufacturer=\"Drevik\""
               " board_name=\"EasyWeb_EK\" board_manufacturer=\"Olimex\" description=\"Board project\"/>"
               "<project template_name=\"Chip\" type=\"Executable\" cpu_generic_name=\"MSP430G2553\""
               " cpu_manufacturer=\"Acme\" description=\"Generic chip\"/>"
               "<project template_name=\"NoCpu\" type=\"Executable\" description=\"never listed\"/>"
               "<project template_name=\"Hidden\" caption=\"Hidden\" hidden=\"\" type=\"Executable\"/>"
               "</group><configurations>"
               "<c name=\"Debug\"><s name=\"build_debug_information\" value=\"Yes\"/></c>"
               "<c name=\"Release\"><s name=\"build_debug_information\" value=\"No\"/></c>"
               "</configurations></templates>";
    }
    QString write(const QString &name, const QByteArray &text)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    NewProjectDialog &open(ProjectElement *node, int mode)
    {
        NewProjectServices services;
        services.projects = system.get();
        services.macros = &macros;
        services.settings = kit.settings.get();
        services.history = history.get();
        services.historyKind = 7;
        dialog = std::make_unique<NewProjectDialog>(nullptr, node, mode, services, host.get());
        dialog->refresh();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return *dialog;
    }
    // The row of the template described so (the first, when listed twice).
    QTreeWidgetItem *row(const char *description)
    {
        for (QTreeWidgetItemIterator it(dialog->templateList()); *it; ++it)
            if ((*it)->parent() && (*it)->text(0) == QLatin1String(description))
                return *it;
        return nullptr;
    }
    void choose(const char *description)
    {
        QTreeWidgetItem *item = row(description);
        ASSERT_NE(item, nullptr) << description;
        dialog->templateList()->setCurrentItem(item);
    }
    QStringList groups()
    {
        QStringList names;
        for (int i = 0; i < dialog->templateList()->topLevelItemCount(); ++i) {
            QTreeWidgetItem *group = dialog->templateList()->topLevelItem(i);
            QStringList children;
            for (int c = 0; c < group->childCount(); ++c)
                children << group->child(c)->text(0);
            children.sort();
            names << group->text(0) + QStringLiteral(": ") + children.join(QStringLiteral(", "));
        }
        return names;
    }
    QString title() const { return dialog->titleLabel()->text(); }
    void clickNext() { QTest::mouseClick(dialog->nextButton(), Qt::LeftButton); }

    QTemporaryDir dir;
    KitSettings kit;
    MacroSystem macros;
    QString source, templatesPath, solutionsDir;
    std::unique_ptr<StandardProjectSystem> system;
    std::unique_ptr<HistoryManager> history;
    std::unique_ptr<RecordingHost> host;
    std::unique_ptr<NewProjectDialog> dialog;
};

}  // namespace

TEST_F(NewProjectDialogTest, ListsTemplatesByGroupWithGenericAndDrevikFirst)
{
    NewProjectDialog &wizard = open(nullptr, NewProjectDialog::NewSolution);
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("New Project"));
    EXPECT_EQ(wizard.currentPage(), wizard.templatePage());
    EXPECT_EQ(title(), QStringLiteral("Select new project template"));
    EXPECT_TRUE(wizard.searchBox()->isVisible());
    // A caption lists one entry per part; a template without caption or processor, or hidden,
    // is not listed; a board template whose maker differs from the board's is listed twice.
    EXPECT_EQ(groups(), (QStringList{"Generic: A C program, A C program, A choice, An archive", "Drevik: Board project",
                                     "Acme: Generic chip", "Olimex: Board project"}));
    auto *generic = dynamic_cast<CompanyLogoListViewItem *>(wizard.templateList()->topLevelItem(0));
    ASSERT_NE(generic, nullptr);
    EXPECT_TRUE(generic->noRule());
    EXPECT_EQ(row("Board project")->text(2), QStringLiteral("EasyWeb-EK"));

    wizard.projectHeaderClicked(1);
    EXPECT_EQ(groups(), (QStringList{"Generic: A C program, A C program, A choice, An archive", "Drevik: Board project",
                                     "Acme: Generic chip"}));
    wizard.projectHeaderClicked(2);
    EXPECT_EQ(groups(), (QStringList{"(Standard Projects): A C program, A C program, A choice, An archive",
                                     "EasyWeb-EK: Board project", "Generic MSP430G2553: Generic chip"}));

    // The search keeps the rows whose texts hold it, and the groups that still hold one.
    QTest::keyClicks(wizard.searchBox()->lineEdit(), QStringLiteral("OLIMEX"));
    int visible = 0;
    for (int i = 0; i < wizard.templateList()->topLevelItemCount(); ++i)
        visible += wizard.templateList()->topLevelItem(i)->isHidden() ? 0 : 1;
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(wizard.templateList()->emptyText(), QStringLiteral("No matches"));

    // Words match in any order and across the columns; every word must be found.
    const auto shownRows = [&] {
        QStringList rows;
        for (QTreeWidgetItemIterator it(wizard.templateList()); *it; ++it)
            if ((*it)->parent() && !(*it)->isHidden() && !(*it)->parent()->isHidden())
                rows << (*it)->text(0);
        rows.removeDuplicates();
        return rows;
    };
    for (const auto &[typed, expected] : {std::pair{"project board", QStringList{"Board project"}},
                                          std::pair{"olimex board", QStringList{"Board project"}},
                                          std::pair{"olimex chip", QStringList{}}}) {
        wizard.searchBox()->lineEdit()->setText(QLatin1String(typed));
        EXPECT_EQ(shownRows(), expected) << typed;
    }
}

TEST_F(NewProjectDialogTest, AnEmptyTemplateListSaysNoPackagesInstalled)
{
    system = std::make_unique<StandardProjectSystem>(dir.filePath(QStringLiteral("none*.xml")), QStringList(), QString());
    host->system = system.get();
    NewProjectDialog &wizard = open(nullptr, NewProjectDialog::NewSolution);
    EXPECT_EQ(wizard.templateList()->topLevelItemCount(), 0);
    EXPECT_EQ(wizard.templateList()->emptyText(), QStringLiteral("No packages installed"));
    EXPECT_TRUE(wizard.templateList()->showsEmptyText());
}

TEST_F(NewProjectDialogTest, ProposesNamesAndLocationsUntilTheUserTypes)
{
    system->newSolution(QStringLiteral("Existing"), dir.filePath(QStringLiteral("existing")));
    system->newProject(system->root(), QStringLiteral("Executable_1"), dir.filePath(QStringLiteral("existing/e")),
                       QStringLiteral("Executable"));
    NewProjectDialog &wizard = open(system->root(), NewProjectDialog::AddToSolution);
    choose("Generic chip");
    EXPECT_EQ(wizard.nameField()->text(), QStringLiteral("Executable_2"));
    // In add-to-solution mode the location is not made from the name.
    EXPECT_EQ(wizard.locationField()->path(), QString());
    choose("Board project");
    EXPECT_EQ(wizard.nameField()->text(), QStringLiteral("Cpp_Exep_1"));
    QTest::keyClicks(wizard.nameField(), QStringLiteral("X"));
    choose("Generic chip");
    EXPECT_EQ(wizard.nameField()->text(), QStringLiteral("Cpp_Exep_1X"));
}

TEST_F(NewProjectDialogTest, NewSolutionLocationFollowsTheNameUntilEdited)
{
    NewProjectDialog &wizard = open(nullptr, NewProjectDialog::NewSolution);
    choose("An archive");
    EXPECT_EQ(wizard.nameField()->text(), QStringLiteral("Library_1"));
    EXPECT_EQ(wizard.locationField()->path(), solutionsDir + QStringLiteral("/Library_1"));
    wizard.nameField()->selectAll();
    QTest::keyClicks(wizard.nameField(), QStringLiteral("Blink"));
    EXPECT_EQ(wizard.locationField()->path(), solutionsDir + QStringLiteral("/Blink"));
    QTest::keyClicks(wizard.locationField()->lineEdit(), QStringLiteral("2"));
    QTest::keyClicks(wizard.nameField(), QStringLiteral("y"));
    EXPECT_EQ(wizard.locationField()->path(), solutionsDir + QStringLiteral("/Blink2"));
}

TEST_F(NewProjectDialogTest, EmptyAndDuplicateNamesAreRefusedWithTheirMessages)
{
    system->newSolution(QStringLiteral("Existing"), dir.filePath(QStringLiteral("existing")));
    system->newProject(system->root(), QStringLiteral("App"), dir.filePath(QStringLiteral("existing/app")),
                       QStringLiteral("Executable"));
    NewProjectDialog &wizard = open(system->root(), NewProjectDialog::AddToSolution);
    choose("A C program");
    wizard.nameField()->selectAll();
    QTest::keyClick(wizard.nameField(), Qt::Key_Delete);
    BoxSeen seen;
    answerWizardBox(seen);
    clickNext();
    EXPECT_EQ(seen.caption, QStringLiteral("Kestrum"));
    EXPECT_EQ(seen.text, QStringLiteral("Please enter a name for the project"));
    EXPECT_EQ(wizard.currentPage(), wizard.templatePage());

    QTest::keyClicks(wizard.nameField(), QStringLiteral("App"));
    seen = {};
    answerWizardBox(seen);
    clickNext();
    EXPECT_EQ(seen.text, QStringLiteral("PLease select another project name as 'App' already exists in the solution"));
    EXPECT_EQ(wizard.currentPage(), wizard.templatePage());
    EXPECT_EQ(wizard.createdProject(), nullptr);
}

TEST_F(NewProjectDialogTest, BackTakesBackTheProjectAndTheNewSolution)
{
    NewProjectDialog &wizard = open(nullptr, NewProjectDialog::NewSolution);
    choose("A C program");
    clickNext();
    ASSERT_NE(wizard.createdProject(), nullptr);
    // The new solution opens only at Finish.
    EXPECT_FALSE(system->hasSolution());
    EXPECT_FALSE(QFileInfo::exists(solutionsDir + QStringLiteral("/Executable_1")));
    EXPECT_EQ(title(), QStringLiteral("Select files to add to project"));
    QTest::mouseClick(wizard.backButton(), Qt::LeftButton);
    EXPECT_EQ(wizard.currentPage(), wizard.templatePage());
    EXPECT_EQ(wizard.createdProject(), nullptr);
    EXPECT_FALSE(system->hasSolution());
    // Another template makes the project again, with its own pages.
    choose("A choice");
    clickNext();
    ASSERT_NE(wizard.createdProject(), nullptr);
    EXPECT_EQ(title(), QStringLiteral("Choose common project settings"));
    EXPECT_EQ(wizard.pageCount(), 3);
    // Cancel takes it back as well.
    wizard.reject();
    EXPECT_FALSE(system->hasSolution());
}

TEST_F(NewProjectDialogTest, BackInAnOpenSolutionKeepsTheSolution)
{
    system->newSolution(QStringLiteral("Existing"), dir.filePath(QStringLiteral("existing")));
    ProjectElement *root = system->root();
    NewProjectDialog &wizard = open(root, NewProjectDialog::AddToSolution);
    choose("A C program");
    clickNext();
    ASSERT_NE(wizard.createdProject(), nullptr);
    QTest::mouseClick(wizard.backButton(), Qt::LeftButton);
    EXPECT_EQ(system->root(), root);
    EXPECT_EQ(system->findProject(root, QStringLiteral("Executable_1")), nullptr);
}

TEST_F(NewProjectDialogTest, PagesAppearOnlyWithContent)
{
    NewProjectDialog &wizard = open(nullptr, NewProjectDialog::NewSolution);
    choose("A C program");
    clickNext();
    EXPECT_EQ(title(), QStringLiteral("Select files to add to project"));
    auto *entry = dynamic_cast<NewDomProjectTemplate *>(wizard.currentTemplate());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->settingsPage(), nullptr);
    ASSERT_NE(entry->filesList(), nullptr);
    QStringList rows;
    for (QTreeWidgetItemIterator it(entry->filesList()); *it; ++it)
        rows << (*it)->text(0) + u'|' + (*it)->text(1);
    EXPECT_EQ(rows, (QStringList{"Project files|", "main.c| main.c", "startup.s| startup.s", "unused.c| unused.c"}));
    clickNext();
    EXPECT_EQ(title(), QStringLiteral("Select configurations to add to project"));
    EXPECT_TRUE(wizard.finishButton()->isVisible());
    QTest::mouseClick(wizard.backButton(), Qt::LeftButton);
    QTest::mouseClick(wizard.backButton(), Qt::LeftButton);

    // A template of valued properties alone adds no page: Next from the template page finishes.
    choose("An archive");
    clickNext();
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(solutionsDir + QStringLiteral("/Library_1/Library_1.kxp")));
}

TEST_F(NewProjectDialogTest, FinishWritesPrunesSavesRecordsAndReopens)
{
    NewProjectDialog &wizard = open(nullptr, NewProjectDialog::NewSolution);
    choose("A C program");
    clickNext();
    auto *entry = dynamic_cast<NewDomProjectTemplate *>(wizard.currentTemplate());
    ASSERT_NE(entry, nullptr);
    for (QTreeWidgetItemIterator it(entry->filesList()); *it; ++it)
        if ((*it)->text(0) == QLatin1String("unused.c"))
            static_cast<KestListViewItem *>(*it)->setChecked(false);
    entry->importAllBox()->setChecked(true);
    clickNext();
    static_cast<KestListViewItem *>(entry->configurationsList()->topLevelItem(1))->setChecked(false);
    QTest::mouseClick(wizard.finishButton(), Qt::LeftButton);
    EXPECT_EQ(wizard.result(), QDialog::Accepted);

    const QString directory = solutionsDir + QStringLiteral("/Executable_1");
    const QString solutionFile = directory + QStringLiteral("/Executable_1.kxp");
    EXPECT_EQ(read(directory + QStringLiteral("/main.c")), QByteArray("int main(void)\n{\n    return 0;\n}\n"));
    EXPECT_EQ(read(directory + QStringLiteral("/startup.s")), QByteArray("; start-up code\n"));
    EXPECT_FALSE(QFile::exists(directory + QStringLiteral("/unused.c")));
    EXPECT_EQ(host->calls, (QStringList{"open main.c", "import Executable_1 with outside files",
                                        "show Executable_1 in new solution", "save", "reveal", "close New Project",
                                        "load Executable_1.kxp"}));
    // The reopened solution: the unused folder pruned, the unticked configuration gone with the
    // project's value in it, the ticked one from its template.
    ProjectElement *project = system->findProject(system->root(), QStringLiteral("Executable_1"));
    ASSERT_NE(project, nullptr);
    EXPECT_NE(system->findFolderChild(project, QStringLiteral("Source Files")), nullptr);
    EXPECT_EQ(system->findFolderChild(project, QStringLiteral("Unused")), nullptr);
    EXPECT_EQ(system->findConfiguration(project, QStringLiteral("Release")), nullptr);
    ASSERT_NE(system->findConfiguration(system->root(), QStringLiteral("Debug")), nullptr);
    EXPECT_EQ(system->findConfiguration(system->root(), QStringLiteral("Debug"))
                  ->attribute(QStringLiteral("build_debug_information")),
              QStringLiteral("Yes"));
    ASSERT_EQ(history->links().size(), 1);
    EXPECT_EQ(history->links().first().location, solutionFile);
    EXPECT_EQ(history->links().first().title(), QStringLiteral("Executable_1"));
}

// Choosing a new solution closes nothing, and neither do the pages after it: the open solution
// is closed (with its questions) only at Finish, and a refusal then keeps the wizard open with
// the old solution as it was.
TEST_F(NewProjectDialogTest, AskingModeClosesTheSolutionOnlyAtFinish)
{
    system->newSolution(QStringLiteral("Existing"), dir.filePath(QStringLiteral("existing")));
    ProjectElement *root = system->root();
    NewProjectDialog &wizard = open(root, NewProjectDialog::AskUser);
    EXPECT_EQ(wizard.currentPage(), wizard.modePage());
    EXPECT_EQ(title(), QStringLiteral("Create new project"));
    EXPECT_FALSE(wizard.searchBox()->isVisible());
    QTest::mouseClick(wizard.newSolutionButton(), Qt::LeftButton);
    EXPECT_EQ(wizard.currentPage(), wizard.templatePage());
    EXPECT_TRUE(host->calls.isEmpty());
    EXPECT_EQ(system->root(), root);
    EXPECT_EQ(wizard.parentNode(), nullptr);

    choose("A C program");
    clickNext();
    clickNext();
    EXPECT_EQ(title(), QStringLiteral("Select configurations to add to project"));
    EXPECT_TRUE(host->calls.isEmpty());
    EXPECT_EQ(system->root(), root);
    EXPECT_EQ(system->findProject(root, QStringLiteral("Executable_1")), nullptr);
    EXPECT_FALSE(QFileInfo::exists(solutionsDir + QStringLiteral("/Executable_1")));

    host->allowClose = false;
    QTest::mouseClick(wizard.finishButton(), Qt::LeftButton);
    EXPECT_EQ(host->calls, QStringList{"close Close"});
    EXPECT_TRUE(wizard.isVisible());
    EXPECT_EQ(system->root(), root);
    EXPECT_FALSE(QFileInfo::exists(solutionsDir + QStringLiteral("/Executable_1")));

    host->allowClose = true;
    host->calls.clear();
    QTest::mouseClick(wizard.finishButton(), Qt::LeftButton);
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(host->calls.value(0), QStringLiteral("close Close"));
    EXPECT_EQ(host->calls.value(host->calls.size() - 1), QStringLiteral("load Executable_1.kxp"));
    EXPECT_EQ(system->solutionFilePath(), solutionsDir + QStringLiteral("/Executable_1/Executable_1.kxp"));
    EXPECT_NE(system->findProject(system->root(), QStringLiteral("Executable_1")), nullptr);
    EXPECT_TRUE(QFileInfo::exists(solutionsDir + QStringLiteral("/Executable_1/main.c")));
}

// The template page gives its search field the focus: the mode page's button that led there is
// hidden, and the focus fell to Cancel, where a typed blank cancelled the wizard.
TEST_F(NewProjectDialogTest, TheTemplatePageTakesTheTypingIntoItsSearch)
{
    system->newSolution(QStringLiteral("Existing"), dir.filePath(QStringLiteral("existing")));
    NewProjectDialog &wizard = open(system->root(), NewProjectDialog::AskUser);
    QApplication::setActiveWindow(&wizard);
    EXPECT_EQ(QApplication::focusWidget(), wizard.newSolutionButton());
    QTest::keyClick(wizard.newSolutionButton(), Qt::Key_Space);
    ASSERT_EQ(wizard.currentPage(), wizard.templatePage());
    EXPECT_EQ(QApplication::focusWidget(), wizard.searchBox()->lineEdit());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("A C program"));
    EXPECT_TRUE(wizard.isVisible());
    EXPECT_EQ(wizard.searchBox()->lineEdit()->text(), QStringLiteral("A C program"));
}

// Cancel (or Escape) on the last page of a new solution leaves the open solution open, as it was,
// and writes nothing.
TEST_F(NewProjectDialogTest, CancelFromANewSolutionKeepsTheOldOneAndWritesNothing)
{
    for (const bool escape : {false, true}) {
        system->newSolution(QStringLiteral("Existing"), dir.filePath(QStringLiteral("existing")));
        ASSERT_TRUE(system->saveSolution(system->root()));
        ProjectElement *root = system->root();
        const QString existing = system->solutionFilePath();
        host->calls.clear();
        NewProjectDialog &wizard = open(system->root(), NewProjectDialog::AskUser);
        QTest::mouseClick(wizard.newSolutionButton(), Qt::LeftButton);
        choose("A C program");
        QTest::keyClick(wizard.nameField(), Qt::Key_Return);
        ASSERT_NE(wizard.createdProject(), nullptr) << "Return on the template page goes on";
        const QString made = solutionsDir + QStringLiteral("/Executable_1");
        QTest::keyClick(&wizard, Qt::Key_Return);
        EXPECT_EQ(title(), QStringLiteral("Select configurations to add to project"));
        EXPECT_EQ(system->root(), root) << "the open solution was closed before Finish";
        EXPECT_FALSE(QFileInfo::exists(made));
        if (escape)
            QTest::keyClick(&wizard, Qt::Key_Escape);
        else
            QTest::mouseClick(wizard.cancelButton(), Qt::LeftButton);
        EXPECT_EQ(wizard.result(), QDialog::Rejected);
        EXPECT_TRUE(host->calls.isEmpty()) << host->calls.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(system->root(), root);
        EXPECT_EQ(system->solutionFilePath(), existing);
        EXPECT_EQ(system->findProject(root, QStringLiteral("Executable_1")), nullptr);
        EXPECT_FALSE(QFileInfo::exists(made)) << "the new solution's folder is left";
        EXPECT_TRUE(QFileInfo::exists(solutionsDir) == false || QDir(solutionsDir).isEmpty());
        system->closeSolution();
    }
}

TEST_F(NewProjectDialogTest, AFileNameOutsideTheProjectIsRefusedAndNamed)
{
    const QString victim = write(QStringLiteral("solutions/victim.c"), "keep\n");
    templatesPath = write(QStringLiteral("templates.xml"),
                          "<t><project template_name=\"Bad\" caption=\"Bad\" type=\"Executable\" description=\"Escapes\">"
                          "<file name=\"../victim.c\"><![CDATA[overwritten]]></file>"
                          "<file name=\"good.c\"><![CDATA[good]]></file></project></t>");
    NewProjectDialog &wizard = open(nullptr, NewProjectDialog::NewSolution);
    choose("Escapes");
    clickNext();
    BoxSeen seen;
    answerWizardBox(seen);
    QTest::mouseClick(wizard.finishButton(), Qt::LeftButton);
    EXPECT_EQ(seen.caption, QStringLiteral("Kestrum"));
    EXPECT_TRUE(seen.text.contains(QLatin1String("'../victim.c'"))) << seen.text.toStdString();
    EXPECT_EQ(read(victim), QByteArray("keep\n"));
    EXPECT_EQ(read(solutionsDir + QStringLiteral("/Executable_1/good.c")), QByteArray("good"));
}
