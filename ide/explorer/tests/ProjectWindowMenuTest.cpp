// The explorer's context menus on a copy of an example solution, read as the user sees them
// (titles, entries, separators), and the commands that bring files and folders in: the stored
// names, the folder filters, the questions and messages with their texts, copying into the
// project, new and dynamic folders and linking another solution.
#include "ide/explorer/ProjectWindow.h"

#include "core/FilePath.h"
#include "ide/commands/Actions.h"
#include "kit/PathField.h"
#include "ide/commands/DropdownAction.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/explorer/tests/ExplorerTestFixture.h"
#include "ide/shell/DockHost.h"
#include "ide/windows/FileSelectorComboBox.h"
#include "kit/KestLineEdit.h"
#include "kit/KestPopupMenu.h"
#include "kit/tests/KitSettings.h"
#include "kit/tests/KitTestApp.h"
#include "project/explorer/NewFolderDialog.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectFileNames.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "project/model/StandardProjectSystem.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"
#include "properties/PropertyValueList.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

namespace {

// The main window as the explorer sees it: where a faulty linked solution is opened.
class MenuHost : public QWidget, public DockHost {
public:
    QList<std::tuple<QString, int, int>> located;
    CodeEdit *locateTextEditor(const FilePath &path, int column, int line) override
    {
        located.append({path.path(), column, line});
        return nullptr;
    }
    QList<std::pair<QString, QString>> opened;
    int state = Idle;
    void openFileWithChoice(const QString &path, const QString &choice) override { opened.append({path, choice}); }
    int ideState() const override { return state; }
};

// Answers the next modal box: records its caption and texts, then presses the button.
class AnsweredBox {
public:
    explicit AnsweredBox(const QString &button) : button(button)
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return;
            timer.stop();
            caption = box->windowTitle();
            for (QLabel *label : box->findChildren<QLabel *>())
                if (!label->text().isEmpty())
                    texts << label->text();
            for (QPushButton *b : box->findChildren<QPushButton *>())
                if (b->text() == this->button) {
                    b->click();
                    return;
                }
        });
        timer.start();
    }
    bool asked() const { return !caption.isEmpty(); }
    bool says(const QString &text) const { return texts.contains(text); }

    QString button;
    QString caption;
    QStringList texts;
    QTimer timer;
};

// A menu as read: titles as "[Title]", separators as "-", entries by command name or text,
// submenus as "Text>".
QStringList menuRows(QMenu *menu)
{
    QStringList rows;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            rows << QStringLiteral("-");
        } else if (auto *widget = qobject_cast<QWidgetAction *>(action);
                   widget && qobject_cast<QLabel *>(widget->defaultWidget())) {
            rows << u'[' + static_cast<QLabel *>(widget->defaultWidget())->text() + u']';
        } else if (action->menu()) {
            rows << action->text() + u'>';
        } else {
            rows << (qobject_cast<KestAction *>(action) ? action->objectName() : action->text());
        }
    }
    return rows;
}

class ProjectWindowMenuTest : public ExplorerTestFixture<> {
protected:
    void SetUp() override
    {
        ExplorerTestFixture::SetUp();
        if (HasFatalFailure())
            return;
        copyExample("hello");
        ASSERT_TRUE(QDir(work.path()).mkpath(QStringLiteral("targets/msp430")));
        macros.addSystemMacro(QStringLiteral("TargetsDir"), work.filePath(QStringLiteral("targets")), QString());
        installMacros();
        host = std::make_unique<MenuHost>();
        // The main window's command set, which the menus take their global entries from.
        commands = std::make_unique<Actions>(host.get());
        window = new ProjectWindow(host.get(), context(true));
        window->resize(400, 600);
        window->setMenuWatcher([this](KestPopupMenu *menu) {
            ++menus;
            shown = menuRows(menu);
            for (QAction *action : menu->actions())
                if (action->menu())
                    submenus[action->text()] = menuRows(action->menu());
            tips.clear();
            for (QAction *action : menu->actions())
                tips << menu->itemTip(action);
            // The entry the test chose, as the user would pick it from the open menu.
            if (!choose.isEmpty()) {
                for (QAction *action : menu->actions())
                    if (action->text() == choose || action->objectName() == choose) {
                        chosenEnabled = action->isEnabled();
                        if (chosenEnabled)
                            action->trigger();
                    }
                choose.clear();
            }
        });
        openSolution(window, path("blinklib/blinklib.kxp"));
        if (HasFatalFailure())
            return;
        window->setActiveConfiguration(QStringLiteral("Debug"));
        window->setActiveProjectByName(QStringLiteral("Blink"));
    }
    void TearDown() override
    {
        delete window;
        commands.reset();
        host.reset();
        ExplorerTestFixture::TearDown();
    }
    ProjectWindow *explorer() const override { return window; }
    QStringList menuOf(QTreeWidgetItem *row, int column = 0)
    {
        shown.clear();
        submenus.clear();
        window->contextMenuRequested(row, QPoint(10, 10), column);
        return shown;
    }
    QString fileText(const QString &file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    }

    std::unique_ptr<MenuHost> host;
    std::unique_ptr<Actions> commands;
    ProjectWindow *window = nullptr;
    int menus = 0;
    QStringList shown;
    QStringList tips;
    QMap<QString, QStringList> submenus;
    QString choose;
    bool chosenEnabled = false;

    // Picks the entry (by text or command name) from the row's menu; false when the menu has no
    // such entry or it is disabled.
    bool pick(QTreeWidgetItem *row, const QString &entry)
    {
        choose = entry;
        chosenEnabled = false;
        menuOf(row);
        choose.clear();
        return chosenEnabled;
    }
    bool excluded(ProjectElement *element, const char *configuration)
    {
        return system.propertyValue(element, system.findPropertyClass(QStringLiteral("build_exclude_from_build")),
                                    QLatin1String(configuration)) == QLatin1String("Yes");
    }
    void writeFile(const QString &file, const QByteArray &text)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    QStringList childNames(QTreeWidgetItem *row)
    {
        QStringList names;
        for (int i = 0; i < row->childCount(); ++i)
            names << row->child(i)->text(0);
        names.sort();
        return names;
    }
};

// A title only where an entry follows, never two section marks in a row, none first or last.
void expectTidy(const QStringList &rows, const char *what)
{
    ASSERT_FALSE(rows.isEmpty()) << what;
    EXPECT_NE(rows.first(), QStringLiteral("-")) << what;
    EXPECT_FALSE(rows.last() == QStringLiteral("-") || rows.last().startsWith(u'[')) << what << ": " << rows.join(u' ').toStdString();
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const bool mark = rows.at(i) == QStringLiteral("-") || rows.at(i).startsWith(u'[');
        const bool before = rows.at(i - 1) == QStringLiteral("-") || rows.at(i - 1).startsWith(u'[');
        EXPECT_FALSE(mark && before) << what << ": " << rows.join(u' ').toStdString();
    }
}

TEST_F(ProjectWindowMenuTest, EveryKindOfRowGetsItsMenuWithNoEmptySection)
{
    ProjectItem *solution = item({"BlinkLib"});
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    ProjectItem *delay = item({"BlinkLib", "Delay"});
    ASSERT_TRUE(solution && blink && delay);
    ProjectItem *folder = window->addFolderItem(blink, QStringLiteral("Src"), QString());
    ASSERT_NE(folder, nullptr);
    ProjectItem *file = item({"BlinkLib", "Blink", "main.s"});
    ASSERT_NE(file, nullptr);

    const QStringList top = menuOf(solution);
    expectTidy(top, "solution");
    EXPECT_TRUE(top.contains(QStringLiteral("[Build]")));
    EXPECT_TRUE(top.contains(QStringLiteral("[Solution]")));
    EXPECT_TRUE(top.contains(QStringLiteral("ProjectAddLinkToSolution")));
    EXPECT_TRUE(top.contains(QStringLiteral("EditRename")));
    EXPECT_FALSE(top.contains(QStringLiteral("EditRemove"))) << "the top solution cannot be removed";
    EXPECT_FALSE(top.contains(QStringLiteral("[Source Control]"))) << "not connected: the section stays empty";
    EXPECT_EQ(top.last(), QStringLiteral("EditProjectExplorerProperties"));
    EXPECT_TRUE(top.contains(QStringLiteral("[Properties]"))) << "a solution's section at the end reads Properties";

    const QStringList active = menuOf(blink);
    expectTidy(active, "active project");
    EXPECT_FALSE(active.contains(QStringLiteral("ProjectSetActiveProject")));
    EXPECT_TRUE(active.contains(QStringLiteral("Project Only>"))) << "Blink depends on Delay";
    EXPECT_TRUE(submenus.value(QStringLiteral("Project Only")).contains(QStringLiteral("BuildLink")));
    EXPECT_TRUE(active.contains(QStringLiteral("Debug>"))) << "an executable";
    for (const char *name : {"ProjectAddExistingFileToSelection", "ProjectNewFolder", "ImportPackageFiles", "EditCut",
                             "EditPaste", "EditRename"})
        EXPECT_TRUE(active.contains(QLatin1String(name))) << name;
    EXPECT_TRUE(active.contains(QStringLiteral("[Project Properties]")));

    const QStringList library = menuOf(delay);
    expectTidy(library, "library project");
    EXPECT_TRUE(library.contains(QStringLiteral("ProjectSetActiveProject")));
    EXPECT_TRUE(library.contains(QStringLiteral("BuildLink"))) << "no dependencies: link stands in the menu";
    EXPECT_FALSE(library.contains(QStringLiteral("Debug>"))) << "a library is not debugged";

    const QStringList folderMenu = menuOf(folder);
    expectTidy(folderMenu, "folder");
    EXPECT_TRUE(folderMenu.contains(QStringLiteral("[Folder]")));
    EXPECT_TRUE(folderMenu.contains(QStringLiteral("ProjectExcludeFromBuild")));
    EXPECT_FALSE(folderMenu.contains(QStringLiteral("CopyFileToProject"))) << "it holds no file from elsewhere";
    ASSERT_NE(window->excludeFromBuildToggle(), nullptr);
    EXPECT_FALSE(window->excludeFromBuildToggle()->isChecked());

    const QStringList fileMenu = menuOf(file);
    expectTidy(fileMenu, "file");
    EXPECT_TRUE(fileMenu.contains(QStringLiteral("Fla&g>")));
    EXPECT_TRUE(fileMenu.contains(QStringLiteral("EditCut")));
    EXPECT_TRUE(fileMenu.contains(QStringLiteral("EditRemove")));
    EXPECT_FALSE(fileMenu.contains(QStringLiteral("EditPaste")));
    EXPECT_FALSE(fileMenu.contains(QStringLiteral("EditRename")));
    EXPECT_FALSE(fileMenu.contains(QStringLiteral("CopyFileToProject"))) << "main.s lies in its project";
    EXPECT_TRUE(fileMenu.contains(QStringLiteral("[File Properties]")));

    // With the properties on top, the solution's section is named for the solution.
    setting("Environment/Project Explorer/Context Menu Properties Position", QStringLiteral("Yes"));
    const QStringList topFirst = menuOf(solution);
    expectTidy(topFirst, "solution, properties first");
    ASSERT_GE(topFirst.size(), 2);
    EXPECT_EQ(topFirst.at(0), QStringLiteral("[Solution Properties]"));
    EXPECT_EQ(topFirst.at(1), QStringLiteral("EditProjectExplorerProperties"));
    EXPECT_EQ(menuOf(blink).at(0), QStringLiteral("[Project Properties]"));
}

TEST_F(ProjectWindowMenuTest, DetailRowsAndTheSourceControlColumnGetOnlyTheirOwnEntries)
{
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    ProjectItem *file = item({"BlinkLib", "Blink", "main.s"});
    // The solution is not connected to source control: column 3 has nothing to offer.
    menus = 0;
    menuOf(file, 3);
    EXPECT_EQ(menus, 0) << "no menu at all";
    auto *outputs = new ProjectItem(blink, QStringLiteral("Output Files"), ProjectItemKind::OutputFilesGroup);
    menuOf(outputs);
    EXPECT_EQ(menus, 0) << "a heading of generated rows has no menu";
    auto *output = new ProjectItem(outputs, work.filePath(QStringLiteral("blinklib/blink/Debug/Blink.kxe")),
                                   ProjectItemKind::FilePath);
    const QStringList outputMenu = menuOf(output);
    EXPECT_EQ(outputMenu, QStringList({QStringLiteral("Select in File &Explorer")}));
    auto *configurationRow = new ProjectItem(blink, QStringLiteral("Debug"), ProjectItemKind::ConfigurationGroup);
    EXPECT_EQ(menuOf(configurationRow), QStringList({QStringLiteral("Remo&ve")}));
}

TEST_F(ProjectWindowMenuTest, AFavouritePropertyEntryIsCutAfterFortyTwoCharacters)
{
    setting("Environment/Project Explorer/Context Menu Show Favorites", QStringLiteral("Yes"));
    setting("Environment/Project Explorer/Context Menu Properties Position", QStringLiteral("Yes"));
    ProjectItem *solution = item({"BlinkLib"});
    // A text setting of the solution that each configuration may have its own value of.
    const PropertyClass *options = nullptr;
    {
        std::unique_ptr<PropertyValueList> values(system.propertyValues(solution->element(), QStringLiteral("Common")));
        for (PropertyValue *value : *values)
            if (!options && value->propertyClass()->type() == PropertyClass::String
                && value->propertyClass()->isPerConfiguration() && !value->propertyClass()->shortText().isEmpty())
                options = value->propertyClass();
    }
    ASSERT_NE(options, nullptr);
    setting("Environment/Project Explorer/Favorite Properties", options->name());
    const QString label = options->shortText() + QStringLiteral(": ");
    const struct {
        int length;
        bool whole;
    } cases[] = {{42, true}, {43, false}};
    for (const auto &c : cases) {
        const QString value(c.length - label.size(), u'x');
        system.storePropertyValue(solution->element(), options->name(), QStringLiteral("Common"), value);
        const QStringList rows = menuOf(solution);
        ASSERT_GE(rows.size(), 3) << c.length;
        const QString expected = c.whole ? label + value : (label + value).left(40) + QStringLiteral("...");
        EXPECT_EQ(rows.at(2), expected) << c.length;
        EXPECT_EQ(tips.at(2), value) << "the tip holds the whole value";
    }
    // A favourite that is not stored says so.
    system.removeStoredPropertyValue(solution->element(), options->name(), QStringLiteral("Common"));
    EXPECT_EQ(menuOf(solution).at(2), options->shortText() + KestPopupMenu::badgeMark + QStringLiteral("Not set"));
}

TEST_F(ProjectWindowMenuTest, AddedFilesAreStoredBelowAMacroRelativeToTheProjectOrAbsolute)
{
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    const struct {
        QString path;
        QString stored;
    } cases[] = {
        {path("blinklib/blink/src/x.c"), QStringLiteral("src/x.c")},
        {path("targets/msp430/io.h"), QStringLiteral("$(TargetsDir)/msp430/io.h")},
        {path("blinklib/delay/delay.h"), QStringLiteral("../delay/delay.h")},
        {QStringLiteral("/usr/share/tarvex-no-such/y.c"), QStringLiteral("/usr/share/tarvex-no-such/y.c")},
    };
    for (const auto &c : cases) {
        ProjectItem *row = window->addFileToProject(blink, c.path, false);
        ASSERT_NE(row, nullptr) << c.path.toStdString();
        EXPECT_EQ(row->element()->fileNameAttribute(), c.stored);
        EXPECT_EQ(window->listView()->currentItem(), row) << "the new row is current";
        EXPECT_TRUE(row->element()->isModified());
    }
    // The macro's own directory, and a directory at the project itself.
    QString result;
    EXPECT_TRUE(macroRelativeDirectory(&macros, QStringLiteral("TargetsDir"), path("targets"), result));
    EXPECT_EQ(result, QStringLiteral("$(TargetsDir)"));
    EXPECT_FALSE(macroRelativeFileName(&macros, QStringLiteral("SamplesDir"), path("targets/a.c"), result))
        << "a macro without a value holds nothing";
    EXPECT_EQ(storedDirectoryName(path("blinklib/blink"), path("blinklib/blink"), {}, nullptr), QStringLiteral("."));
}

TEST_F(ProjectWindowMenuTest, AFolderFilterTakesTheExtensionWhateverItsCase)
{
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    ProjectItem *sources = window->addFolderItem(blink, QStringLiteral("Sources"), QStringLiteral("c;h"));
    ProjectItem *wild = window->addFolderItem(blink, QStringLiteral("Wild"), QStringLiteral("*.s"));
    ASSERT_TRUE(sources && wild);
    ProjectItem *upper = window->addFileToProject(blink, path("blinklib/blink/X.C"), false);
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->element()->parentElement(), sources->element()) << "c;h takes X.C";
    EXPECT_EQ(upper->parent(), sources);
    ProjectItem *assembly = window->addFileToProject(blink, path("blinklib/blink/more.s"), false);
    ASSERT_NE(assembly, nullptr);
    EXPECT_EQ(assembly->element()->parentElement(), blink->element()) << "a pattern is no extension";
    // Added into a folder, a file stays there whatever the filters.
    ProjectItem *inWild = window->addFileToProject(wild, path("blinklib/blink/w.c"), false);
    ASSERT_NE(inWild, nullptr);
    EXPECT_EQ(inWild->element()->parentElement(), wild->element());
    EXPECT_TRUE(folderFilterTakes(QStringLiteral("c,h"), QStringLiteral("a.h")));
    EXPECT_FALSE(folderFilterTakes(QStringLiteral("c;h"), QStringLiteral("makefile")));
}

TEST_F(ProjectWindowMenuTest, AFileAlreadyInTheProjectAsksAboutADuplicate)
{
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    const QString main = path("blinklib/blink/main.s");
    EXPECT_EQ(window->addFileToProject(blink, main, true), nullptr) << "a quiet call adds nothing";
    {
        AnsweredBox no(QStringLiteral("&No"));
        EXPECT_EQ(window->addFileToProject(blink, main, false), nullptr);
        ASSERT_TRUE(no.asked());
        EXPECT_EQ(no.caption, QStringLiteral("Project System"));
        EXPECT_TRUE(no.says(QStringLiteral("File already in project")));
        EXPECT_TRUE(no.says(QStringLiteral("The file ") + main
                            + QStringLiteral(" is already in the project.\n\nDo you wish to duplicate this file in the project?")));
    }
    AnsweredBox yes(QStringLiteral("&Yes"));
    ProjectItem *copy = window->addFileToProject(blink, main, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(system.collectFiles(blink->element()).size(), 2);
}

TEST_F(ProjectWindowMenuTest, NewFoldersRefuseATakenNameAndADynamicFolderAtTheProjectStoresADot)
{
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    QList<ProjectItem *> added;
    QObject::connect(window, &ProjectWindow::itemAdded, [&added](QTreeWidgetItem *, ProjectItem *row) { added << row; });
    window->createFolder(blink, QStringLiteral("Src"), QString(), QString(), false, QString());
    ProjectItem *src = item({"BlinkLib", "Blink", "Src"});
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(added, QList<ProjectItem *>({src})) << "the addition is reported once, for undo";
    EXPECT_EQ(window->listView()->currentItem(), src);
    {
        AnsweredBox ok(QStringLiteral("OK"));
        window->createFolder(blink, QStringLiteral("Src"), QString(), QString(), false, QString());
        ASSERT_TRUE(ok.asked());
        EXPECT_EQ(ok.caption, QStringLiteral("Project System"));
        EXPECT_TRUE(ok.says(QStringLiteral("Folder Name in use")));
        EXPECT_TRUE(ok.says(QStringLiteral("The selected folder name is already in the project.")));
    }
    EXPECT_EQ(system.collectFiles(blink->element()).size(), 1);
    EXPECT_EQ(added.size(), 1);

    window->createFolder(blink, QStringLiteral("Here"), path("blinklib/blink"), QStringLiteral("*.s"), false, QString());
    ProjectItem *here = item({"BlinkLib", "Blink", "Here"});
    ASSERT_NE(here, nullptr);
    EXPECT_TRUE(system.isDynamicFolder(here->element()));
    EXPECT_EQ(here->element()->attribute(QStringLiteral("path")), QStringLiteral("."));
    EXPECT_EQ(here->element()->attribute(QStringLiteral("filter")), QStringLiteral("*.s"));
    EXPECT_EQ(here->element()->attribute(QStringLiteral("recurse")), QStringLiteral("No"));
    ASSERT_EQ(here->childCount(), 1) << "the folder shows the files it takes";
    EXPECT_EQ(here->child(0)->text(0), QStringLiteral("main.s"));
    const QStringList rows = menuOf(here);
    EXPECT_TRUE(rows.contains(QStringLiteral("[Dynamic Folder]")));
    EXPECT_TRUE(rows.contains(QStringLiteral("ImportDynamicFolder")));
    EXPECT_FALSE(rows.contains(QStringLiteral("EditCut"))) << "a dynamic folder has no item section";
    const QStringList inside = menuOf(here->child(0));
    expectTidy(inside, "file in a dynamic folder");
    EXPECT_FALSE(inside.contains(QStringLiteral("ProjectExcludeFromBuild")));
    EXPECT_FALSE(inside.contains(QStringLiteral("EditRemove")));
}

TEST_F(ProjectWindowMenuTest, TheNewFolderDialogStartsWithAPlainNewFolder)
{
    NewFolderDialog dialog(nullptr);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("NewFolderDialog"));
    EXPECT_EQ(dialog.folderName(), QStringLiteral("New Folder"));
    EXPECT_TRUE(dialog.sourceFolder().isEmpty());
    EXPECT_TRUE(dialog.filterSpecification().isEmpty());
    EXPECT_TRUE(dialog.excludeSpecification().isEmpty());
    EXPECT_FALSE(dialog.recurse());
    EXPECT_EQ(dialog.sourceField()->widget()->objectName(), QStringLiteral("NewDynamicFolderDir:flat"));
    EXPECT_TRUE(dialog.sourceField()->path().isEmpty());
    EXPECT_EQ(dialog.filterField()->description(), QStringLiteral("Example: *.c;*.cpp"));

    // Through the command, on the current project: a typed name, accepted.
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    window->listView()->setCurrentItem(blink);
    window->updateActions();
    KestAction *command = GUIBuilder::findCommand(QStringLiteral("ProjectNewFolder"));
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isEnabled());
    EXPECT_TRUE(window->folderDropdown()->isEnabled());
    QTimer::singleShot(0, [] {
        auto *shownDialog = qobject_cast<NewFolderDialog *>(QApplication::activeModalWidget());
        if (!shownDialog)
            return;
        shownDialog->nameField()->setText(QStringLiteral("Drivers"));
        shownDialog->accept();
    });
    command->activate();
    EXPECT_NE(item({"BlinkLib", "Blink", "Drivers"}), nullptr);
    // Cancelled, nothing is made.
    window->listView()->setCurrentItem(blink);
    QTimer::singleShot(0, [] {
        if (QWidget *shownDialog = QApplication::activeModalWidget())
            static_cast<QDialog *>(shownDialog)->reject();
    });
    window->folderDropdown()->activate();
    EXPECT_EQ(item({"BlinkLib", "Blink", "New Folder"}), nullptr);
}

TEST_F(ProjectWindowMenuTest, CopyingIntoTheProjectIsCheckedAndNeverEmptiesTheFileItself)
{
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    ASSERT_TRUE(QDir().mkpath(path("shared")));
    {
        QFile file(path("shared/util.s"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("; shared\n");
    }
    ProjectItem *util = window->addFileToProject(blink, path("shared/util.s"), false);
    ASSERT_NE(util, nullptr);
    EXPECT_EQ(util->element()->fileNameAttribute(), QStringLiteral("../../shared/util.s"));
    EXPECT_TRUE(menuOf(util).contains(QStringLiteral("CopyFileToProject"))) << "a file from elsewhere";
    EXPECT_TRUE(menuOf(blink).size() > 0);
    window->listView()->setCurrentItem(util);
    window->copyFileLocally();
    EXPECT_EQ(util->element()->fileNameAttribute(), QStringLiteral("util.s"));
    EXPECT_EQ(fileText(path("blinklib/blink/util.s")), QStringLiteral("; shared\n"));
    EXPECT_FALSE(menuOf(util).contains(QStringLiteral("CopyFileToProject")));

    // A file named by a path that leads back to itself: copied onto itself it would be emptied.
    ProjectElement *main = item({"BlinkLib", "Blink", "main.s"})->element();
    const QString before = fileText(path("blinklib/blink/main.s"));
    ASSERT_FALSE(before.isEmpty());
    main->setFileName(QStringLiteral("../blink/main.s"), true);
    window->copyFileIntoProjectDirectory(main);
    EXPECT_EQ(fileText(path("blinklib/blink/main.s")), before);
    EXPECT_EQ(main->fileNameAttribute(), QStringLiteral("main.s"));

    // A file that cannot be read.
    ProjectElement *gone = system.addFile(blink->element(), QStringLiteral("../../shared/gone.s"));
    {
        AnsweredBox ok(QStringLiteral("OK"));
        window->copyFileIntoProjectDirectory(gone);
        ASSERT_TRUE(ok.asked());
        EXPECT_TRUE(ok.says(QStringLiteral("Open Failed")));
        EXPECT_TRUE(ok.says(QStringLiteral("Failed to open '") + path("shared/gone.s") + u'\''));
    }
    EXPECT_EQ(gone->fileNameAttribute(), QStringLiteral("../../shared/gone.s")) << "nothing changes";

    // The destination exists and replacing it is declined: the local file may be used instead.
    {
        QFile other(path("shared/main.s"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("; other\n");
    }
    ProjectElement *twin = system.addFile(blink->element(), QStringLiteral("../../shared/main.s"));
    {
        AnsweredBox yes(QStringLiteral("&Yes"));
        window->copyFileIntoProjectDirectory(twin);
        ASSERT_TRUE(yes.asked());
        EXPECT_TRUE(yes.says(QStringLiteral("Import file")));
        EXPECT_TRUE(yes.says(QStringLiteral("Do you wish to import the existing local file?")));
    }
    EXPECT_EQ(twin->fileNameAttribute(), QStringLiteral("main.s"));
    EXPECT_EQ(fileText(path("blinklib/blink/main.s")), before) << "the declined replacement left it alone";
}

TEST_F(ProjectWindowMenuTest, ImportingPackageFilesAsksFirst)
{
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    ASSERT_TRUE(QDir().mkpath(path("targets/msp430/inc")));
    {
        QFile file(path("targets/msp430/io.h"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#define IO 1\n");
    }
    ProjectItem *header = window->addFileToProject(blink, path("targets/msp430/io.h"), false);
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(header->element()->fileNameAttribute(), QStringLiteral("$(TargetsDir)/msp430/io.h"));
    window->listView()->setCurrentItem(blink);
    {
        AnsweredBox no(QStringLiteral("&No"));
        window->importPackageFiles();
        ASSERT_TRUE(no.asked());
        EXPECT_EQ(no.caption, QStringLiteral("Project System"));
        EXPECT_TRUE(no.says(QStringLiteral("Import Files")));
        EXPECT_TRUE(no.says(QStringLiteral("The action will copy non-local files into the project directory and modify "
                                           "the project to break links to the packages directory.\n\nAre you sure you "
                                           "wish to do this?")));
    }
    EXPECT_EQ(header->element()->fileNameAttribute(), QStringLiteral("$(TargetsDir)/msp430/io.h"));
    window->listView()->setCurrentItem(blink);
    {
        AnsweredBox yes(QStringLiteral("&Yes"));
        window->importPackageFiles();
        EXPECT_TRUE(yes.asked());
    }
    EXPECT_EQ(header->element()->fileNameAttribute(), QStringLiteral("io.h"));
    EXPECT_EQ(fileText(path("blinklib/blink/io.h")), QStringLiteral("#define IO 1\n"));
}

TEST_F(ProjectWindowMenuTest, APathPropertyBelowThePackagesIsImportedIntoTheProject)
{
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    PropertyClass *map = system.findPropertyClass(QStringLiteral("linker_memory_map_file"));
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->type() == PropertyClass::FileName || map->type() == PropertyClass::ProjFileName);
    {
        QFile file(path("targets/msp430/board.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<Root/>\n");
    }
    system.storePropertyValue(blink->element(), map->name(), QStringLiteral("Common"),
                              QStringLiteral("$(TargetsDir)/msp430/board.xml"));
    // The property's row offers to open and to import the file.
    auto *row = new ProjectItem(blink, nullptr, blink->element(),
                                new ProjectPropertyValue(map, QStringLiteral("Common"), blink->element()));
    const QStringList rows = menuOf(row);
    expectTidy(rows, "path property");
    EXPECT_TRUE(rows.contains(QStringLiteral("&Import")));
    EXPECT_TRUE(rows.contains(QStringLiteral("Make &Favorite")));
    window->listView()->setCurrentItem(row);
    window->importFileFromProperty();
    EXPECT_EQ(system.propertyValue(blink->element(), map, QStringLiteral("Common")),
              QStringLiteral("$(ProjectDir)/board.xml"));
    EXPECT_EQ(fileText(path("blinklib/blink/board.xml")), QStringLiteral("<Root/>\n"));
}

TEST_F(ProjectWindowMenuTest, ImportingADynamicFolderMakesItRegularWithItsFilesLocal)
{
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    ASSERT_TRUE(QDir().mkpath(path("shared")));
    {
        QFile file(path("shared/util.s"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("; util\n");
    }
    window->createFolder(blink, QStringLiteral("Shared"), path("shared"), QStringLiteral("*.s"), false, QString());
    ProjectItem *shared = item({"BlinkLib", "Blink", "Shared"});
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->element()->attribute(QStringLiteral("path")), QStringLiteral("../../shared"));
    window->listView()->setCurrentItem(shared);
    window->importDynamicFolder();
    EXPECT_FALSE(system.isDynamicFolder(shared->element()));
    const QList<ProjectElement *> files = system.collectFiles(shared->element());
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.at(0)->fileNameAttribute(), QStringLiteral("util.s"));
    EXPECT_EQ(fileText(path("blinklib/blink/util.s")), QStringLiteral("; util\n"));
}

TEST_F(ProjectWindowMenuTest, LinkingASolutionShowsItAndAFaultyOneOpensAtItsLine)
{
    QStringList captions;
    QString answer = path("hello/hello.kxp");
    window->setOpenFileChooser([&captions, &answer](const QString &caption, const QString &, const QString &filter) {
        captions << caption << filter;
        return answer;
    });
    window->listView()->setCurrentItem(item({"BlinkLib"}));
    window->importSolution();
    EXPECT_EQ(captions, QStringList({QStringLiteral("Insert Link To Existing Solution"),
                                     QStringLiteral("Solution Files (*.kxp)")}));
    ProjectItem *hello = item({"BlinkLib", "Hello"});
    ASSERT_NE(hello, nullptr) << window->rowsText().toStdString();
    EXPECT_EQ(hello->kind(), ProjectItemKind::Solution);
    EXPECT_TRUE(hello->element()->isImported());
    EXPECT_TRUE(system.root()->isModified()) << "the link is saved with the solution";
    EXPECT_TRUE(menuOf(hello).contains(QStringLiteral("EditRemove"))) << "a linked solution can be removed";
    const int rows = item({"BlinkLib"})->childCount();
    window->listView()->setCurrentItem(item({"BlinkLib"}));
    window->importSolution();
    EXPECT_EQ(item({"BlinkLib"})->childCount(), rows) << "the same link is not shown twice";

    answer = path("broken.kxp");
    {
        QFile file(answer);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<solution Name=\"B\">\n  <project Name=\"P\">\n  </projectx>\n</solution>\n");
    }
    window->listView()->setCurrentItem(item({"BlinkLib"}));
    AnsweredBox ok(QStringLiteral("OK"));
    window->importSolution();
    ASSERT_TRUE(ok.asked());
    EXPECT_TRUE(ok.says(QStringLiteral("Can't load project file")));
    ASSERT_EQ(host->located.size(), 1);
    EXPECT_EQ(std::get<0>(host->located.at(0)), QDir::cleanPath(answer));
    EXPECT_EQ(std::get<2>(host->located.at(0)), 3) << "the caret on the faulty line";
    EXPECT_EQ(item({"BlinkLib"})->childCount(), rows);
}

} // namespace

TEST_F(ProjectWindowMenuTest, ExcludingAFileTakesItOutOfTheActiveConfigurationAndIncludingBringsItBack)
{
    ProjectItem *file = item({"BlinkLib", "Blink", "main.s"});
    ASSERT_NE(file, nullptr);
    ProjectElement *element = file->element();
    ASSERT_TRUE(pick(file, QStringLiteral("ProjectExcludeFromBuild")));
    EXPECT_TRUE(excluded(element, "Debug"));
    EXPECT_FALSE(excluded(element, "Release")) << "only the active configuration";
    EXPECT_TRUE(element->isModified());
    menuOf(file);
    EXPECT_TRUE(window->excludeFromBuildToggle()->isChecked()) << "the next menu shows the file excluded";

    ASSERT_TRUE(pick(file, QStringLiteral("ProjectExcludeFromBuild")));
    EXPECT_FALSE(excluded(element, "Debug"));
    menuOf(file);
    EXPECT_FALSE(window->excludeFromBuildToggle()->isChecked());

    // A folder takes its files with it.
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    ProjectItem *folder = window->addFolderItem(blink, QStringLiteral("Src"), QString());
    ASSERT_NE(folder, nullptr);
    ASSERT_TRUE(pick(folder, QStringLiteral("ProjectExcludeFromBuild")));
    EXPECT_TRUE(excluded(folder->element(), "Debug"));
    EXPECT_TRUE(window->isBuildExcluded(folder->element()));
}

TEST_F(ProjectWindowMenuTest, SynchronizingADynamicFolderFollowsTheDiskAndConvertingKeepsItsFiles)
{
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    ASSERT_TRUE(QDir().mkpath(path("shared/sub")));
    writeFile(path("shared/a.s"), "; a\n");
    writeFile(path("shared/b.s"), "; b\n");
    writeFile(path("shared/sub/c.s"), "; c\n");
    writeFile(path("other.s"), "; other\n");
    window->createFolder(blink, QStringLiteral("Shared"), path("shared"), QStringLiteral("*.s"), true, QString());
    ProjectItem *shared = item({"BlinkLib", "Blink", "Shared"});
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(childNames(shared), (QStringList{"a.s", "b.s", "sub"}));
    // A file added by hand below the folder, its configuration settings, and the disk changing.
    ASSERT_NE(window->addFileToProject(shared, path("other.s"), true), nullptr);
    system.storePropertyValue(shared->element(), QStringLiteral("build_exclude_from_build"), QStringLiteral("Debug"),
                              QStringLiteral("Yes"));
    ASSERT_TRUE(QFile::remove(path("shared/a.s")));
    writeFile(path("shared/d.s"), "; d\n");
    writeFile(path("shared/sub/e.s"), "; e\n");

    ASSERT_TRUE(pick(shared, QStringLiteral("&Synchronize with Disk")));
    shared = item({"BlinkLib", "Blink", "Shared"});
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(childNames(shared), (QStringList{"b.s", "d.s", "sub"})) << "the hand-added file is gone";
    EXPECT_EQ(childNames(item({"BlinkLib", "Blink", "Shared", "sub"})), (QStringList{"c.s", "e.s"}));
    EXPECT_TRUE(system.isDynamicFolder(shared->element()));
    EXPECT_EQ(shared->element()->attribute(QStringLiteral("path")), QStringLiteral("../../shared"));
    EXPECT_TRUE(excluded(shared->element(), "Debug")) << "its settings stay";
    for (int i = 0; i < shared->childCount(); ++i)
        EXPECT_FALSE(shared->child(i)->flags() & Qt::ItemIsDragEnabled) << shared->child(i)->text(0).toStdString();

    ASSERT_TRUE(pick(shared, QStringLiteral("&Convert to Regular Folder")));
    EXPECT_FALSE(system.isDynamicFolder(shared->element()));
    EXPECT_FALSE(system.isDynamicFolder(item({"BlinkLib", "Blink", "Shared", "sub"})->element()))
        << "the subdirectory's folder is regular too";
    EXPECT_EQ(system.collectFiles(shared->element()).size(), 4);
    EXPECT_EQ(childNames(shared), (QStringList{"b.s", "d.s", "sub"}));
    // A regular folder has no synchronizing: the menu no longer offers it.
    EXPECT_FALSE(pick(shared, QStringLiteral("&Synchronize with Disk")));
}

TEST_F(ProjectWindowMenuTest, DoubleClickAndReturnOpenFilesAndActivateProjectsWhenTheIdeIsIdle)
{
    host->resize(400, 600);
    host->show();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    QTreeWidget *list = window->listView();
    ProjectItem *file = item({"BlinkLib", "Blink", "main.s"});
    ProjectItem *delay = item({"BlinkLib", "Delay"});
    ASSERT_TRUE(file && delay);
    item({"BlinkLib"})->setExpanded(true);
    item({"BlinkLib", "Blink"})->setExpanded(true);
    const auto doubleClick = [&](QTreeWidgetItem *row, Qt::KeyboardModifiers state) {
        list->scrollToItem(row);
        const QPoint at = list->visualItemRect(row).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, state, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, state, at);
    };

    doubleClick(file, Qt::NoModifier);
    ASSERT_EQ(host->opened.size(), 1);
    EXPECT_EQ(host->opened.at(0).first, path("blinklib/blink/main.s"));

    // The element's open action decides how the file opens.
    system.storePropertyValue(file->element(), QStringLiteral("file_open_with"), QStringLiteral("Common"),
                              QStringLiteral("Binary Editor"));
    list->setCurrentItem(file);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(host->opened.size(), 2);
    EXPECT_EQ(host->opened.at(1).second, QStringLiteral("Binary Editor"));

    // A project row becomes active, not while the IDE builds or debugs.
    host->state = DockHost::Building;
    doubleClick(delay, Qt::NoModifier);
    EXPECT_EQ(window->activeProjectName(), QStringLiteral("Blink"));
    list->setCurrentItem(delay);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(window->activeProjectName(), QStringLiteral("Blink"));
    EXPECT_EQ(host->opened.size(), 2) << "Return on a project opens nothing";
    host->state = DockHost::Idle;
    doubleClick(delay, Qt::NoModifier);
    EXPECT_EQ(window->activeProjectName(), QStringLiteral("Delay"));

    // Shift alone is Return with Shift: the external editor, started with the path as one word
    // and no shell between; Control with Shift is a plain double click.
    const QString editor = path("editor.sh");
    writeFile(editor, "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > \"$0-args\"\n");
    ASSERT_TRUE(QFile::setPermissions(editor, QFile::permissions(editor) | QFile::ExeOwner));
    const QString spaced = path("my file;$(x).s");
    writeFile(spaced, "; spaced\n");
    ProjectItem *odd = window->addFileToProject(item({"BlinkLib", "Blink"}), spaced, true);
    ASSERT_NE(odd, nullptr);
    setting("Environment/Project Explorer/External Editor", QLatin1Char(' ') + editor + QStringLiteral(" -n "));
    const qsizetype before = host->opened.size();
    doubleClick(odd, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(host->opened.size(), before + 1);
    doubleClick(odd, Qt::ShiftModifier);
    EXPECT_EQ(host->opened.size(), before + 1) << "the external editor, not the IDE, opens it";
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(editor + QStringLiteral("-args")), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(fileText(editor + QStringLiteral("-args")),
                              QStringLiteral("[-n]\n[") + spaced + QStringLiteral("]\n"), 5000);
}

TEST_F(ProjectWindowMenuTest, AFlagIsStoredInCommonAndClearTakesItAway)
{
    ProjectItem *file = item({"BlinkLib", "Blink", "main.s"});
    ASSERT_NE(file, nullptr);
    window->listView()->setCurrentItem(file);
    const auto stored = [&] {
        ProjectElement *common = file->element()->findConfiguration(QStringLiteral("Common"));
        return common ? common->attribute(QStringLiteral("file_flag")) : QString();
    };
    window->setFlag(QStringLiteral("#ff0000"));
    EXPECT_EQ(stored(), QStringLiteral("#ff0000"));
    EXPECT_TRUE(file->element()->isModified());
    window->setFlag(QStringLiteral("Clear"));
    EXPECT_EQ(stored(), QString());
    EXPECT_EQ(file->element()->findConfiguration(QStringLiteral("Common")), nullptr) << "the emptied configuration goes";
}
