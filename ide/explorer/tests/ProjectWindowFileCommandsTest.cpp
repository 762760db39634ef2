// The explorer's commands on a file or property row, on a copy of examples/blinklib: a property
// row edited from its dialog, the favourite properties, a file taken as one of its project's
// named files, a second look at a file, the rows opened most recently, the file's flag colour
// and the file shown in the desktop's file manager (recording stand-ins of the desktop clients
// first on the path).
#include "ide/explorer/ProjectWindow.h"

#include "core/FilePath.h"
#include "ide/commands/Actions.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/explorer/tests/ExplorerTestFixture.h"
#include "ide/shell/DockHost.h"
#include "ide/windows/PropertyValueEditors.h"
#include "kit/KestLineEdit.h"
#include "kit/KestLinearGradient.h"
#include "kit/KestPopupMenu.h"
#include "kit/KitHost.h"
#include "kit/PaletteStrip.h"
#include "kit/tests/KitSettings.h"
#include "kit/tests/KitTestApp.h"
#include "project/model/ProjectElement.h"
#include "project/model/StandardProjectSystem.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The main window as these commands see it: what they open, and the editors of property values.
class CommandHost : public QWidget, public DockHost, public KitHost {
public:
    CommandHost()
    {
        setPropertyEditorFactory([](PropertyValue *value, QWidget *parent) -> QDialog * {
            return makePropertyValueEditor(value, parent, static_cast<MacroSystem *>(nullptr));
        });
    }
    QStringList quickViewed;
    QList<std::pair<QString, QString>> opened;
    int state = Idle;
    bool quickViewFile(const QString &path) override
    {
        quickViewed << path;
        return true;
    }
    void openFileWithChoice(const QString &path, const QString &choice) override { opened.append({path, choice}); }
    int ideState() const override { return state; }
    QString currentPerspective() const override { return {}; }
    QIcon windowIcon() const override { return {}; }
    bool externalBrowserShowURL(const QString &) override { return false; }
};

// Runs `answer` on the next modal dialog; `seen` tells whether one came.
class NextModal {
public:
    explicit NextModal(std::function<void(QWidget *)> answer) : answer(std::move(answer))
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                timer.stop();
                seen = true;
                this->answer(dialog);
            }
        });
        timer.start();
    }
    std::function<void(QWidget *)> answer;
    bool seen = false;
    QTimer timer;
};

class ProjectWindowFileCommandsTest : public ExplorerTestFixture<> {
protected:
    void SetUp() override
    {
        ExplorerTestFixture::SetUp();
        if (HasFatalFailure())
            return;
        installMacros();
        host = std::make_unique<CommandHost>();
        commands = std::make_unique<Actions>(host.get());
        window = new ProjectWindow(host.get(), context(true));
        window->resize(400, 600);
        window->setMenuWatcher([this](KestPopupMenu *menu) { menuShown(menu); });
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
    QString stored(ProjectElement *node, const char *configuration, const QString &property)
    {
        ProjectElement *settings = node->findConfiguration(QLatin1String(configuration));
        return settings ? settings->attribute(property) : QString();
    }
    // The first property row below the row (through headings); null when none.
    ProjectItem *propertyRow(QTreeWidgetItem *row, const QString &name)
    {
        for (int i = 0; i < row->childCount(); ++i) {
            auto *child = static_cast<ProjectItem *>(row->child(i));
            if (child->kind() == ProjectItemKind::Property && child->propertyValue()->propertyClass()->name() == name)
                return child;
            if (ProjectItem *found = propertyRow(child, name))
                return found;
        }
        return nullptr;
    }
    void doubleClick(QTreeWidgetItem *row)
    {
        QTreeWidget *list = window->listView();
        for (QTreeWidgetItem *up = row->parent(); up; up = up->parent())
            up->setExpanded(true);
        list->scrollToItem(row);
        const QPoint at = list->visualItemRect(row).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // The entries of the row's menu as shown: text and whether it can be chosen; submenus kept.
    QMap<QString, bool> menuOf(QTreeWidgetItem *row)
    {
        entries.clear();
        window->contextMenuRequested(row, QPoint(10, 10), 0);
        return entries;
    }
    void menuShown(KestPopupMenu *menu)
    {
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                entries[action->text()] = action->isEnabled();
            if (action->menu() && onSubmenu)
                onSubmenu(action->text(), action->menu());
        }
    }

    std::unique_ptr<CommandHost> host;
    std::unique_ptr<Actions> commands;
    ProjectWindow *window = nullptr;
    QMap<QString, bool> entries;
    std::function<void(const QString &, QMenu *)> onSubmenu;
};

TEST_F(ProjectWindowFileCommandsTest, APropertyRowIsEditedInItsDialogOnDoubleClickButNotWhileBusy)
{
    host->resize(400, 600);
    host->show();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    setting("Environment/Project Explorer/Properties Display", QStringLiteral("1"));
    PropertyClass note(QStringLiteral("project_note"), PropertyClass::String, QString(), QString(),
                       QStringLiteral("Project Note"), QString());
    system.registerPropertyClass(&note);
    ProjectItem *delay = item({"BlinkLib", "Delay"});
    ProjectElement *node = delay->element();
    system.storePropertyValue(node, note.name(), QStringLiteral("Common"), QStringLiteral("old"));
    window->updateItemProperties(delay);
    const auto row = [&] { return propertyRow(delay, note.name()); };
    ASSERT_NE(row(), nullptr);

    // The menu entry is live now.
    window->listView()->setCurrentItem(row());
    const QMap<QString, bool> menu = menuOf(row());
    ASSERT_TRUE(menu.contains(QStringLiteral("&Edit...")));
    EXPECT_TRUE(menu.value(QStringLiteral("&Edit...")));

    const struct {
        const char *what;
        int state;
        bool accept;
        bool asked;
        QString after;
    } cases[] = {
        {"cancelled", DockHost::Idle, false, true, QStringLiteral("old")},
        {"while building", DockHost::Building, true, false, QStringLiteral("old")},
        {"while debugging", DockHost::Stopped, true, false, QStringLiteral("old")},
        {"accepted", DockHost::Idle, true, true, QStringLiteral("new text")},
    };
    for (const auto &c : cases) {
        host->state = c.state;
        NextModal answer([&](QWidget *dialog) {
            auto *editor = qobject_cast<StringEditor *>(dialog);
            ASSERT_NE(editor, nullptr) << c.what;
            editor->lineEdit()->setText(QStringLiteral("new text"));
            c.accept ? editor->accept() : editor->reject();
        });
        doubleClick(row());
        QTest::qWait(50);
        EXPECT_EQ(answer.seen, c.asked) << c.what;
        EXPECT_EQ(stored(node, "Common", note.name()), c.after) << c.what;
    }
    EXPECT_TRUE(node->isModified());
    // The row shows the new value once the work queue has read the node again.
    window->processItemWork(delay, ProjectItem::UpdateProperties);
    ASSERT_NE(row(), nullptr);
    EXPECT_EQ(row()->text(0), QStringLiteral("Project Note: new text"));
    host->state = DockHost::Idle;
}

TEST_F(ProjectWindowFileCommandsTest, AFavouriteToggledTwiceComesBackAtTheEndOfTheList)
{
    setting("Environment/Project Explorer/Properties Display", QStringLiteral("1"));
    setting("Environment/Properties Windows/Favorites Grouped", QStringLiteral("Yes"));
    PropertyClass note(QStringLiteral("project_note"), PropertyClass::String, QString(), QString(),
                       QStringLiteral("Project Note"), QString());
    system.registerPropertyClass(&note);
    ProjectItem *delay = item({"BlinkLib", "Delay"});
    system.storePropertyValue(delay->element(), note.name(), QStringLiteral("Common"), QStringLiteral("x"));
    setting("Environment/Project Explorer/Favorite Properties", QStringLiteral("project_note;build_output_directory"));
    window->updateItemProperties(delay);
    ProjectItem *row = propertyRow(delay, note.name());
    ASSERT_NE(row, nullptr);
    window->listView()->setCurrentItem(row);
    EXPECT_EQ(row->sortGroup(), -3);
    EXPECT_TRUE(menuOf(row).value(QStringLiteral("Forget &Favorite")));

    window->toggleFavorite();
    EXPECT_EQ(settingText("Environment/Project Explorer/Favorite Properties"), QStringLiteral("build_output_directory"));
    EXPECT_EQ(row->sortGroup(), -2) << "the setting's change re-sorts the rows";
    EXPECT_TRUE(menuOf(row).value(QStringLiteral("Make &Favorite")));

    window->toggleFavorite();
    EXPECT_EQ(settingText("Environment/Project Explorer/Favorite Properties"),
              QStringLiteral("build_output_directory;project_note"));
    EXPECT_EQ(row->sortGroup(), -3);

    // A file row is no property: nothing changes.
    window->listView()->setCurrentItem(item({"BlinkLib", "Delay", "delay.s"}));
    window->toggleFavorite();
    EXPECT_EQ(settingText("Environment/Project Explorer/Favorite Properties"),
              QStringLiteral("build_output_directory;project_note"));
}

TEST_F(ProjectWindowFileCommandsTest, AFileBecomesItsProjectsNamedFileInTheActiveConfigurationAndCanBeUndone)
{
    ProjectItem *file = item({"BlinkLib", "Blink", "main.s"});
    ASSERT_NE(file, nullptr);
    ProjectElement *project = item({"BlinkLib", "Blink"})->element();
    // The target script is a property of the target layer; here the project system knows it.
    PropertyClass targetScript(QStringLiteral("target_script_file"), PropertyClass::FileName, QString(), QString(),
                               QStringLiteral("Target Script File"), QString());
    system.registerPropertyClass(&targetScript);
    const struct {
        // Functions rather than pointers to members: GCC 12's sanitizer build reads such a
        // pointer past the temporary it keeps it in.
        void (*command)(ProjectWindow &);
        QString property;
    } cases[] = {
        {[](ProjectWindow &w) { w.useForMemoryMap(); }, QStringLiteral("linker_memory_map_file")},
        {[](ProjectWindow &w) { w.useForSectionPlacement(); }, QStringLiteral("linker_section_placement_file")},
        {[](ProjectWindow &w) { w.useForRegisterDefinitions(); }, QStringLiteral("debug_register_definition_file")},
        {[](ProjectWindow &w) { w.useForTargetScript(); }, QStringLiteral("target_script_file")},
        {[](ProjectWindow &w) { w.useForThreadsScript(); }, QStringLiteral("debug_threads_script")},
    };
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-1);
    for (const auto &c : cases) {
        window->listView()->setCurrentItem(file);
        project->setModified(false);
        const QString common = stored(project, "Common", c.property);
        c.command(*window);
        EXPECT_EQ(stored(project, "Debug", c.property), QStringLiteral("main.s")) << c.property.toStdString();
        EXPECT_EQ(stored(project, "Common", c.property), common) << c.property.toStdString();
        EXPECT_TRUE(project->isModified()) << c.property.toStdString();
        // A project row is no file: nothing is set.
        system.removeStoredPropertyValue(project, c.property, QStringLiteral("Debug"));
        window->listView()->setCurrentItem(item({"BlinkLib", "Blink"}));
        c.command(*window);
        EXPECT_EQ(stored(project, "Debug", c.property), QString()) << c.property.toStdString();
    }
    // Without a linker-script file property, as in every project system here, a linker script
    // cannot be chosen and the placement file needs no switch.
    window->listView()->setCurrentItem(file);
    window->useForLinkerScript();
    EXPECT_EQ(stored(project, "Debug", ProjectWindow::linkerScriptSwitchName()), QString());
    // With both, the switch follows the choice.
    PropertyClass useScript(ProjectWindow::linkerScriptSwitchName(), PropertyClass::Boolean, QString(), QString(),
                            QStringLiteral("Use Linker Script"), QString());
    PropertyClass script(ProjectWindow::linkerScriptFileName(), PropertyClass::ProjFileName, QString(), QString(),
                         QStringLiteral("Linker Script File"), QString());
    system.registerPropertyClass(&useScript);
    system.registerPropertyClass(&script);
    window->useForLinkerScript();
    EXPECT_EQ(stored(project, "Debug", useScript.name()), QStringLiteral("Yes"));
    EXPECT_EQ(stored(project, "Debug", script.name()), QStringLiteral("main.s"));
    window->useForSectionPlacement();
    EXPECT_EQ(stored(project, "Debug", useScript.name()), QStringLiteral("No"));
    EXPECT_EQ(stored(project, "Debug", QStringLiteral("linker_section_placement_file")), QStringLiteral("main.s"));
    // Each value went through the project system's record of changes.
    EXPECT_TRUE(system.hasPropertyChangesSince(start));
    system.undoPropertyChanges(start);
    EXPECT_EQ(stored(project, "Debug", script.name()), QString());
    EXPECT_EQ(stored(project, "Debug", QStringLiteral("linker_section_placement_file")), QString());
}

TEST_F(ProjectWindowFileCommandsTest, QuickViewHandsOnlyAFilesPathToTheSecondLookGroup)
{
    const struct {
        QStringList row;
        bool viewed;
    } cases[] = {
        {{"BlinkLib", "Blink", "main.s"}, true},
        {{"BlinkLib", "Blink"}, false},
        {{"BlinkLib"}, false},
    };
    for (const auto &c : cases) {
        host->quickViewed.clear();
        window->listView()->setCurrentItem(item(c.row));
        window->quickView();
        EXPECT_EQ(host->quickViewed, c.viewed ? QStringList{path("blinklib/blink/main.s")} : QStringList())
            << c.row.join(u'/').toStdString();
    }
}

TEST_F(ProjectWindowFileCommandsTest, OpenedFilesAreRememberedMostRecentFirstUntilTheirRowsGo)
{
    ProjectItem *main = item({"BlinkLib", "Blink", "main.s"});
    ProjectItem *delay = item({"BlinkLib", "Delay", "delay.s"});
    ASSERT_TRUE(main && delay);
    for (ProjectItem *row : {main, delay, main}) {
        window->listView()->setCurrentItem(row);
        window->open();
    }
    EXPECT_EQ(window->recentItems().items(), (QList<ProjectItem *>{main, delay}));
    EXPECT_EQ(window->findFileItem(path("blinklib/delay/delay.s")), delay);
    EXPECT_EQ(window->findFileItem(path("blinklib/nothing.s")), nullptr);
    EXPECT_EQ(window->recentItems().items().first(), main) << "a look-up leaves the order";

    // A row taken out of the tree leaves the list; undone, the file is found in the tree again.
    window->listView()->setCurrentItem(delay);
    window->removeSelectedItem();
    EXPECT_EQ(window->recentItems().items(), (QList<ProjectItem *>{main}));
    window->undo();
    ProjectItem *back = item({"BlinkLib", "Delay", "delay.s"});
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(window->findFileItem(path("blinklib/delay/delay.s")), back);

    // A synchronised dynamic folder drops its old rows from the list.
    ASSERT_TRUE(QDir().mkpath(path("blinklib/blink/shared")));
    QFile made(path("blinklib/blink/shared/a.s"));
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    window->listView()->setCurrentItem(item({"BlinkLib", "Blink"}));
    window->createFolder(item({"BlinkLib", "Blink"}), QStringLiteral("Shared"), path("blinklib/blink/shared"),
                         QStringLiteral("*.*"), false, QString());
    ProjectItem *shared = item({"BlinkLib", "Blink", "Shared"});
    ASSERT_NE(shared, nullptr);
    ProjectItem *a = item({"BlinkLib", "Blink", "Shared", "a.s"});
    ASSERT_NE(a, nullptr);
    window->listView()->setCurrentItem(a);
    window->open();
    EXPECT_TRUE(window->recentItems().contains(a));
    window->listView()->setCurrentItem(shared);
    window->reloadDynamicFolder();
    EXPECT_EQ(window->recentItems().items(), (QList<ProjectItem *>{main}));

    window->closeSolutionView();
    EXPECT_TRUE(window->recentItems().items().isEmpty());
}

// A dynamic folder read again deletes its rows: the edits made on them are forgotten, so undo
// reaches no deleted row and puts no old row back among the new ones.
TEST_F(ProjectWindowFileCommandsTest, ReadingADynamicFolderAgainForgetsTheEditsBelowIt)
{
    ASSERT_TRUE(QDir().mkpath(path("blinklib/blink/shared/sub")));
    for (const char *name : {"blinklib/blink/shared/a.s", "blinklib/blink/shared/sub/b.s"}) {
        QFile made(path(name));
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    window->createFolder(item({"BlinkLib", "Blink"}), QStringLiteral("Shared"), path("blinklib/blink/shared"),
                         QStringLiteral("*.*"), true, QString());
    ProjectItem *shared = item({"BlinkLib", "Blink", "Shared"});
    ASSERT_NE(shared, nullptr);
    ProjectItem *b = item({"BlinkLib", "Blink", "Shared", "sub", "b.s"});
    ASSERT_NE(b, nullptr);
    window->listView()->setCurrentItem(b);
    window->removeSelectedItem();
    ASSERT_EQ(item({"BlinkLib", "Blink", "Shared", "sub", "b.s"}), nullptr);
    const int before = int(window->editHistory().undoRecords().size());
    ASSERT_GE(before, 2);

    window->listView()->setCurrentItem(shared);
    window->reloadDynamicFolder();
    // The removal under the folder is forgotten; the folder's own creation is not.
    EXPECT_EQ(int(window->editHistory().undoRecords().size()), before - 1);
    ASSERT_NE(item({"BlinkLib", "Blink", "Shared", "sub", "b.s"}), nullptr);
    window->undo();
    EXPECT_EQ(item({"BlinkLib", "Blink", "Shared"}), nullptr);
    window->redo();
    EXPECT_NE(item({"BlinkLib", "Blink", "Shared", "sub", "b.s"}), nullptr);
}

TEST_F(ProjectWindowFileCommandsTest, TheTreeFollowsTheActiveEditorRecentRowsFirstThenTheActiveProject)
{
    // delay.s shows twice: in its own project and, added, in the active one.
    ProjectItem *own = item({"BlinkLib", "Delay", "delay.s"});
    ProjectItem *main = item({"BlinkLib", "Blink", "main.s"});
    ASSERT_TRUE(own && main);
    ProjectItem *added = window->addFileToProject(item({"BlinkLib", "Blink"}), path("blinklib/delay/delay.s"), true);
    ASSERT_NE(added, nullptr);
    ASSERT_NE(added, own);
    ASSERT_EQ(added->path(), own->path());

    // Not among the recent rows: the active project's row is taken and becomes recent.
    window->listView()->setCurrentItem(main);
    window->syncToFile(path("blinklib/delay/delay.s"));
    EXPECT_EQ(window->listView()->currentItem(), added);
    EXPECT_EQ(window->recentItems().items(), (QList<ProjectItem *>{added}));

    // A row opened since is found first, though it lies outside the active project.
    window->listView()->setCurrentItem(own);
    window->open();
    window->listView()->setCurrentItem(main);
    window->syncToFile(path("blinklib/delay/delay.s"));
    EXPECT_EQ(window->listView()->currentItem(), own);
    EXPECT_EQ(window->recentItems().items(), (QList<ProjectItem *>{own, added})) << "a recent row keeps the order";

    // A file no row shows, or no file, leaves the tree as it is.
    for (const QString &other : {path("blinklib/memory.xml"), QString()}) {
        window->syncToFile(other);
        EXPECT_EQ(window->listView()->currentItem(), own) << other.toStdString();
    }
    EXPECT_EQ(window->recentItems().items(), (QList<ProjectItem *>{own, added}));
}

TEST_F(ProjectWindowFileCommandsTest, AFlagChosenInTheMenuShowsAsTheRowsSwatch)
{
    ProjectItem *file = item({"BlinkLib", "Blink", "main.s"});
    ASSERT_NE(file, nullptr);
    window->listView()->setCurrentItem(file);
    const qint64 plain = file->iconPixmap().cacheKey();
    // The colour is picked from the strip in the menu's "Fla&g" submenu, as the user does.
    const auto pickFlag = [&](const QString &label) {
        onSubmenu = [&](const QString &text, QMenu *submenu) {
            if (text != QStringLiteral("Fla&g"))
                return;
            for (QAction *action : submenu->actions())
                if (auto *widget = qobject_cast<QWidgetAction *>(action))
                    if (auto *strip = qobject_cast<PaletteStrip *>(widget->defaultWidget()))
                        if (QToolButton *button = strip->button(label))
                            button->click();
        };
        menuOf(file);
        onSubmenu = nullptr;
    };
    pickFlag(QStringLiteral("Red"));
    EXPECT_EQ(stored(file->element(), "Common", QStringLiteral("file_flag")), QStringLiteral("Red"));
    EXPECT_EQ(file->iconPixmap().cacheKey(), fillSwatch(colorIdForName(QStringLiteral("Red"))).cacheKey());
    pickFlag(QStringLiteral("Clear"));
    EXPECT_EQ(stored(file->element(), "Common", QStringLiteral("file_flag")), QString());
    EXPECT_EQ(file->iconPixmap().cacheKey(), plain) << "the file's own icon again";
    // A text that names no palette colour shows no swatch.
    window->setFlag(QStringLiteral("#ff0000"));
    EXPECT_EQ(file->iconPixmap().cacheKey(), plain);
    // A solution's flag shows the same way.
    ProjectItem *solution = item({"BlinkLib"});
    system.storePropertyValue(solution->element(), QStringLiteral("solution_flag"), QStringLiteral("Common"),
                              QStringLiteral("Blue"));
    EXPECT_EQ(solution->iconPixmap().cacheKey(), fillSwatch(colorIdForName(QStringLiteral("Blue"))).cacheKey());
}

TEST_F(ProjectWindowFileCommandsTest, SelectInFileExplorerHandsEachPathToTheDesktopAsOneArgument)
{
    // Stand-ins for the desktop's clients record their arguments, one per line.
    const QString bin = path("bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    const auto standIn = [&](const char *name, int status) {
        const QString file = bin + u'/' + QLatin1String(name);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QByteArray("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done >> \"$0.log\"\nexit ")
                  + QByteArray::number(status) + "\n");
        out.close();
        ASSERT_TRUE(QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner));
        QFile::remove(file + QStringLiteral(".log"));
    };
    const auto logOf = [&](const char *name) {
        QFile in(bin + u'/' + QLatin1String(name) + QStringLiteral(".log"));
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    };
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ':' + oldPath);
    const QString odd = path("blinklib/blink/my file,$(x);.s");
    {
        QFile out(odd);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }
    ProjectItem *row = window->addFileToProject(item({"BlinkLib", "Blink"}), odd, true);
    ASSERT_NE(row, nullptr);
    const QString url = QString::fromLatin1(QUrl::fromLocalFile(odd).toEncoded()).replace(u',', QStringLiteral("%2C"));
    const QString showItems = QStringLiteral("[--session]\n[--print-reply]\n[--reply-timeout=3000]\n"
                                             "[--dest=org.freedesktop.FileManager1]\n[/org/freedesktop/FileManager1]\n"
                                             "[org.freedesktop.FileManager1.ShowItems]\n[array:string:")
                              + url + QStringLiteral("]\n[string:]\n");
    const struct {
        const char *what;
        int fileManager;
        QString xdgOpen;
    } cases[] = {
        {"the file manager selects it", 0, QString()},
        {"no file manager: the directory opens", 1, u'[' + path("blinklib/blink") + QStringLiteral("]\n")},
    };
    for (const auto &c : cases) {
        standIn("dbus-send", c.fileManager);
        standIn("xdg-open", 0);
        window->listView()->setCurrentItem(row);
        ASSERT_TRUE(menuOf(row).value(QStringLiteral("Select in File &Explorer"))) << c.what;
        window->openInExplorer();
        EXPECT_EQ(logOf("dbus-send"), showItems) << c.what;
        QTRY_COMPARE_WITH_TIMEOUT(logOf("xdg-open"), c.xdgOpen, 5000);
        QTest::qWait(c.xdgOpen.isEmpty() ? 200 : 0);
        EXPECT_EQ(logOf("xdg-open"), c.xdgOpen) << c.what;
    }
    qputenv("PATH", oldPath);
}

} // namespace
