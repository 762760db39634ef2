// The explorer inside the test main window, where the main window's build reaches it: before a
// build a modified solution is saved through the explorer, whose "Cannot save solution" box
// decides whether the build starts, and a build's end refreshes the explorer. A row's context
// menu, opened by a right click or Shift+F10, shows the main window's edit commands as that row
// allows them and sends them to the explorer.
#include "ide/explorer/ProjectWindow.h"

#include "ide/downloads/HistoryManager.h"
#include "ide/shell/SessionController.h"
#include "ide/windows/HistoryWindow.h"
#include "ide/shell/WindowFurniture.h"
#include "ide/shell/WindowGroup.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "ide/shell/tests/ShellTestSupport.h"
#include "project/build/BuildRequest.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/StandardProjectSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/shell/EditorController.h"
#include "kit/KestLabel.h"
#include "kit/KestLineEdit.h"
#include "kit/KestPopupMenu.h"
#include "kit/PathField.h"
#include "project/explorer/NewFileDialog.h"
#include "core/FilePath.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QContextMenuEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ExplorerWindows final : public TestKestWindow::TestSolutionWindows {
public:
    ExplorerWindows(const TestKestWindow &window, ProjectWindow *explorer)
        : TestSolutionWindows(window), explorer(explorer)
    {
    }
    ProjectExplorer *projectExplorer(SessionController &) override { return explorer; }

private:
    ProjectWindow *explorer;
};

class ExplorerInMainWindow : public MainWindowTest<TestKestWindow> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(work.isValid());
        QProcess copy;
        copy.start(QStringLiteral("cp"), {QStringLiteral("-r"), QStringLiteral("--"),
                                          QStringLiteral(TARVEX_SOURCE_DIR "/examples/blinklib"), work.path()});
        ASSERT_TRUE(copy.waitForFinished());
        setProjectSystem(&system);
        TestKestWindow &w = make();
        w.setDisplayEnabled(true);
        ShellContext context;
        EnvironmentSettings *settings = env->settings.get();
        ProjectSystem *projects = &system;
        context.settings = [settings] { return settings; };
        context.projects = [projects] { return projects; };
        explorer = new ProjectWindow(&w, context);
        w.sessionController().setSolutionWindows(std::make_unique<ExplorerWindows>(w, explorer));
        QString path = work.filePath(QStringLiteral("blinklib/blinklib.kxp"));
        ASSERT_TRUE(explorer->openSolution(path, nullptr));
        explorer->ensureActiveProject();
        w.activeProjectChanged(explorer->activeProject());
        w.setBuildConfiguration(QStringLiteral("Debug"));
        w.refreshState();
        env->settings->findSetting(QStringLiteral("Environment/Show Transcript On Build"))->setValue(false);
        env->settings->findSetting(QStringLiteral("Environment/Build/Save Project File On Build"))->setValue(true);
        w.buildHook = [this](ProjectElement *, const BuildRequest &) {
            ++builds;
            return 0;
        };
    }
    void TearDown() override
    {
        window->sessionController().setSolutionWindows(nullptr);
        explorer->closeSolution();
        MainWindowTest::TearDown();
        setProjectSystem(nullptr);
    }
    // Clicks the button of the next box and records its heading.
    void answer(const char *button)
    {
        QTimer::singleShot(0, [this, button] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return;
            QStringList texts;
            for (QLabel *label : box->findChildren<QLabel *>())
                texts << label->text();
            boxes << texts.join(u'|');
            for (QPushButton *b : box->findChildren<QPushButton *>())
                if (b->text() == QLatin1String(button)) {
                    b->click();
                    return;
                }
            box->close();
        });
    }

    QTemporaryDir work;
    StandardProjectSystem system{QString(), QStringList(), QString()};
    ProjectWindow *explorer = nullptr;
    int builds = 0;
    QStringList boxes;
};

TEST_F(ExplorerInMainWindow, AFailedSaveBeforeABuildAsksAndOnlyIgnoreLetsTheBuildStart)
{
    // The solution's directory goes away, so its file cannot be written.
    const QString directory = work.filePath(QStringLiteral("blinklib"));
    const QString away = work.filePath(QStringLiteral("away"));
    system.root()->setModified(true);
    ASSERT_TRUE(QDir().rename(directory, away));

    const struct {
        const char *button;
        int builds;
    } cases[] = {{"Cancel", 0}, {"&Overwrite", 0}, {"&Ignore", 1}};
    for (const auto &c : cases) {
        builds = 0;
        boxes.clear();
        answer(c.button);
        window->build(0);
        EXPECT_EQ(builds, c.builds) << c.button;
        ASSERT_EQ(boxes.size(), 1) << c.button;
        EXPECT_TRUE(boxes.at(0).contains(QStringLiteral("Cannot save solution"))) << boxes.at(0).toStdString();
    }

    // Back in place the save works, asks nothing and the build starts.
    ASSERT_TRUE(QDir().rename(away, directory));
    builds = 0;
    boxes.clear();
    answer("Cancel");
    window->build(0);
    QApplication::processEvents();
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(system.isSolutionModified());
}

TEST_F(ExplorerInMainWindow, TheMainWindowsNewFileJoinsTheProjectThroughTheExplorer)
{
    ProjectElement *project = explorer->activeProject();
    ASSERT_NE(project, nullptr);
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<NewFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->nameEdit()->setText(QStringLiteral("fresh"));
        dialog->accept();
    });
    window->newFileTemplates(project);
    ProjectElement *file = nullptr;
    for (ProjectElement *child : system.collectFiles(project))
        if (child->fileNameAttribute() == QLatin1String("fresh.c"))
            file = child;
    ASSERT_NE(file, nullptr) << "named from the project's directory";
    ProjectItem *row = explorer->itemOfElement(file);
    ASSERT_NE(row, nullptr) << "the explorer shows the new file";
    EXPECT_EQ(explorer->listView()->currentItem(), row);

    // The same file again through the main window's road: the explorer asks about a duplicate.
    boxes.clear();
    answer("&No");
    EXPECT_EQ(window->sessionController().projectExplorer()->addFileToProject(project, file->absoluteFilePath(QStringLiteral("Debug")), false),
              nullptr);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.at(0).contains(QStringLiteral("File already in project")));
}

// The explorer's Add New File on a folder of a project: the dialog names the folder, starts in
// the project's directory, and the file lands there on disk, under the folder in the project,
// and in an editor; a name with an extension of its own keeps it.
TEST_F(ExplorerInMainWindow, AddNewFileOnAProjectFolderMakesTheFileOnDiskInTheFolderAndOpensIt)
{
    ProjectItem *blink = explorer->findItemByNamePath({QStringLiteral("BlinkLib"), QStringLiteral("Blink")});
    ASSERT_NE(blink, nullptr);
    explorer->createFolder(blink, QStringLiteral("Sources"), QString(), QString(), false, QString());
    ProjectItem *folder = explorer->findItemByNamePath({QStringLiteral("BlinkLib"), QStringLiteral("Blink"), QStringLiteral("Sources")});
    ASSERT_NE(folder, nullptr);
    const QString projectDirectory = blink->element()->baseDirectory();
    window->connectActions();
    KestAction *command = GUIBuilder::findCommand(QStringLiteral("ProjectAddNewFileToSelection"));
    ASSERT_NE(command, nullptr);

    for (const auto &[typed, made] : {std::pair{"x", "x.c"}, std::pair{"x.h", "x.h"}}) {
        explorer->listView()->setCurrentItem(folder);
        // What the flavour's explorer tells the window when its current row changes.
        window->setSelectedProjectItem(folder->element());
        window->updateGUI();
        ASSERT_TRUE(command->isEnabled());
        QString header;
        QString location;
        QTimer::singleShot(0, [&header, &location, typed = typed] {
            auto *dialog = qobject_cast<NewFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            header = dialog->titleLabel()->text();
            location = dialog->locationField()->path();
            QTest::keyClicks(dialog->nameEdit(), QLatin1String(typed));
            dialog->button(KestDialog::Ok)->click();
            if (dialog->isVisible())
                dialog->reject();
        });
        command->activate();
        EXPECT_EQ(header, QStringLiteral("New File in Sources"));
        EXPECT_EQ(QDir(location).canonicalPath(), QDir(projectDirectory).canonicalPath());
        const QString path = QDir(projectDirectory).filePath(QLatin1String(made));
        EXPECT_TRUE(QFileInfo(path).isFile()) << made;
        ProjectElement *file = nullptr;
        for (ProjectElement *child = folder->element()->firstChildElement(); child; child = child->nextElement())
            if (child->fileNameAttribute() == QLatin1String(made))
                file = child;
        EXPECT_NE(file, nullptr) << made << " joins the folder";
        EXPECT_NE(window->editorController().findOpenEditor(FilePath(path)), nullptr) << made << " is opened";
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(projectDirectory).filePath(QStringLiteral("x.h.c"))));
}

TEST_F(ExplorerInMainWindow, EditAndAPathPropertysOpenReachTheMainWindowsEditors)
{
    ProjectItem *main = explorer->findItemByNamePath({QStringLiteral("BlinkLib"), QStringLiteral("Blink"), QStringLiteral("main.s")});
    ASSERT_NE(main, nullptr);
    const QString source = main->path();
    explorer->listView()->setCurrentItem(main);
    explorer->edit();
    EXPECT_NE(window->editorController().findOpenEditor(FilePath(source)), nullptr) << "an assembly file is edited as text";

    // A kind the file-type table does not know opens nothing.
    const QString odd = QFileInfo(source).absolutePath() + QStringLiteral("/notes.zzz");
    {
        QFile file(odd);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("notes\n");
    }
    ProjectItem *oddRow = explorer->addFileToProject(main->parent() ? static_cast<ProjectItem *>(main->parent()) : nullptr, odd, true);
    ASSERT_NE(oddRow, nullptr);
    explorer->listView()->setCurrentItem(oddRow);
    explorer->edit();
    EXPECT_EQ(window->editorController().findOpenEditor(FilePath(odd)), nullptr);

    // The project's memory map, named "$(ProjectDir)/../memory.xml", opens from its property row.
    ProjectItem *blink = static_cast<ProjectItem *>(main->parent());
    PropertyClass *map = system.findPropertyClass(QStringLiteral("linker_memory_map_file"));
    ASSERT_NE(map, nullptr);
    auto *row = new ProjectItem(blink, nullptr, blink->element(),
                                new ProjectPropertyValue(map, QStringLiteral("Common"), blink->element()));
    explorer->listView()->setCurrentItem(row);
    explorer->openFileFromProperty();
    EXPECT_NE(window->editorController().findOpenEditor(FilePath(work.filePath(QStringLiteral("blinklib/memory.xml")))),
              nullptr);
}

TEST_F(ExplorerInMainWindow, AFileRowsMenuOffersItsEditEntriesWhereverTheFocusWasAndItsCutTakesTheRow)
{
    ProjectItem *file = explorer->findItemByNamePath({QStringLiteral("BlinkLib"), QStringLiteral("Blink"), QStringLiteral("main.s")});
    ASSERT_NE(file, nullptr);
    window->connectActions();
    window->resize(900, 700);
    explorer->setGeometry(0, 0, 400, 600);
    window->show();
    QApplication::setActiveWindow(window.get());
    explorer->listView()->expandAll();
    explorer->listView()->setCurrentItem(file);

    // The focus sits on a button of the main window, which can do none of the edit commands,
    // and the commands have taken its state; the row is already the current one, so opening
    // its menu changes nothing in the tree.
    auto *button = new QPushButton(QStringLiteral("Elsewhere"), window.get());
    button->setGeometry(500, 10, 100, 30);
    button->show();
    const auto focusElsewhere = [&] {
        button->setFocus();
        ASSERT_TRUE(button->hasFocus());
        window->updateGUI();
        for (const char *name : {"EditCut", "EditCopy", "EditRemove"})
            ASSERT_FALSE(GUIBuilder::findCommand(QLatin1String(name))->isEnabled()) << name;
    };

    QStringList enabled;
    QAction *cut = nullptr;
    bool cutNow = false;
    explorer->setMenuWatcher([&](KestPopupMenu *menu) {
        enabled.clear();
        for (QAction *entry : menu->actions()) {
            const QString text = entry->text().remove(u'&');
            if (entry->isEnabled())
                enabled << text;
            if (text == QLatin1String("Cut"))
                cut = entry;
        }
        if (cutNow && cut && cut->isEnabled())
            cut->trigger();
    });

    // The tree takes the focus and Shift+F10 opens the menu at once, before the main window
    // notices the focus change.
    focusElsewhere();
    explorer->listView()->setFocus();
    QTest::keyClick(explorer->listView(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(enabled.contains(QStringLiteral("Cut"))) << enabled.join(u',').toStdString();
    EXPECT_TRUE(enabled.contains(QStringLiteral("Copy"))) << enabled.join(u',').toStdString();
    EXPECT_TRUE(enabled.contains(QStringLiteral("Remove"))) << enabled.join(u',').toStdString();

    focusElsewhere();
    cutNow = true;
    // A right click as the platform delivers it: the press, then the menu request.
    QWidget *viewport = explorer->listView()->viewport();
    const QPoint at = explorer->listView()->visualItemRect(file).center();
    QTest::mousePress(viewport, Qt::RightButton, {}, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &request);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, at);

    EXPECT_TRUE(enabled.contains(QStringLiteral("Cut"))) << enabled.join(u',').toStdString();
    EXPECT_TRUE(enabled.contains(QStringLiteral("Copy"))) << enabled.join(u',').toStdString();
    EXPECT_TRUE(enabled.contains(QStringLiteral("Remove"))) << enabled.join(u',').toStdString();
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(explorer->findItemByNamePath({QStringLiteral("BlinkLib"), QStringLiteral("Blink"), QStringLiteral("main.s")}),
              nullptr)
        << "Cut took the row out of the project";
    explorer->listView()->setCurrentItem(explorer->findItemByNamePath({QStringLiteral("BlinkLib"), QStringLiteral("Blink")}));
    EXPECT_TRUE(explorer->canPaste()) << "the cut file waits on the explorer's clipboard";
    explorer->setMenuWatcher(nullptr);
}

} // namespace

// A second look at a file lands in the right editor group, activated, while the editor worked in
// stays on the left; a file already open on the left moves across.
TEST_F(ExplorerInMainWindow, QuickViewOpensTheFileInTheRightEditorGroup)
{
    TestKestWindow &w = *window;
    WindowGroup *left = w.furniture().sites.editLeftGroup;
    WindowGroup *right = w.furniture().sites.editRightGroup;
    ASSERT_TRUE(left && right);
    const QString main = QDir::cleanPath(work.filePath(QStringLiteral("blinklib/blink/main.s")));
    const QString delay = QDir::cleanPath(work.filePath(QStringLiteral("blinklib/delay/delay.s")));
    ASSERT_NE(w.openTextFile(FilePath(main), 0), nullptr);
    const auto editorOf = [&](const QString &path) {
        return dynamic_cast<QWidget *>(w.editorController().findOpenEditor(FilePath(path)));
    };
    ASSERT_EQ(enclosingWindowGroup(editorOf(main)), left);

    const auto quickView = [&](const char *names) {
        ProjectItem *row = explorer->findItemByNamePath(QString::fromLatin1(names).split(u'|'));
        ASSERT_NE(row, nullptr) << names;
        explorer->listView()->setCurrentItem(row);
        explorer->quickView();
    };
    quickView("BlinkLib|Delay|delay.s");
    QWidget *viewed = editorOf(delay);
    ASSERT_NE(viewed, nullptr);
    EXPECT_EQ(enclosingWindowGroup(viewed), right);
    EXPECT_EQ(right->currentWidget(), viewed);
    EXPECT_EQ(enclosingWindowGroup(editorOf(main)), left) << "the editor worked in stays";

    quickView("BlinkLib|Blink|main.s");
    EXPECT_EQ(enclosingWindowGroup(editorOf(main)), right);
    EXPECT_EQ(right->currentWidget(), editorOf(main));
}

// Open With on a file row offers the main window's tools for the row's element; on a row of a
// history window, for a copy of its link, so the tools that need a location (the desktop's
// browser) apply there and the chosen tool opens the link's file. Afterwards the explorer's
// rows have their element back.
TEST_F(ExplorerInMainWindow, OpenWithOffersTheWindowsToolsForTheFileRowOrTheHistoryLink)
{
    TestKestWindow &w = *window;
    w.resize(900, 700);
    w.show();
    // As kestrum's explorer does: the current row is what the tools act on.
    QObject::connect(explorer, &ProjectWindow::currentElementChanged, &w, [&w](ProjectElement *element) {
        if (element)
            w.setSelectedProjectItem(element);
    });
    const QString main = QDir::cleanPath(work.filePath(QStringLiteral("blinklib/blink/main.s")));
    const QString delay = QDir::cleanPath(work.filePath(QStringLiteral("blinklib/delay/delay.s")));
    const auto isOpen = [&](const QString &path) { return w.editorController().findOpenEditor(FilePath(path)) != nullptr; };

    // The enabled tools of a menu's "Open With" submenu; the named one is run.
    const auto enabledTools = [](QMenu *menu, const QString &entry, const char *run) {
        QStringList enabled;
        for (QAction *action : menu->actions()) {
            if (action->text() != entry || !action->menu())
                continue;
            for (QAction *tool : action->menu()->actions())
                if (tool->isEnabled())
                    enabled << tool->objectName();
            for (QAction *tool : action->menu()->actions())
                if (run && tool->objectName() == QLatin1String(run))
                    tool->trigger();
        }
        return enabled;
    };

    const char *runTool = "Tool.CodeEditor";
    QStringList fromRow;
    explorer->setMenuWatcher([&](KestPopupMenu *menu) { fromRow = enabledTools(menu, QStringLiteral("Open Wit&h"), runTool); });
    ProjectItem *file = explorer->findItemByNamePath({QStringLiteral("BlinkLib"), QStringLiteral("Blink"), QStringLiteral("main.s")});
    ASSERT_NE(file, nullptr);
    explorer->listView()->expandAll();
    const auto openRowMenu = [&] {
        explorer->listView()->setCurrentItem(file);
        const QPoint at = explorer->listView()->visualItemRect(file).center();
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, explorer->listView()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(explorer->listView()->viewport(), &request);
    };
    openRowMenu();
    EXPECT_TRUE(fromRow.contains(QStringLiteral("Tool.CodeEditor"))) << fromRow.join(u',').toStdString();
    EXPECT_TRUE(fromRow.contains(QStringLiteral("Tool.BinaryEditor")));
    EXPECT_FALSE(fromRow.contains(QStringLiteral("Tool.SystemWebBrowser"))) << "a node is no location";
    EXPECT_TRUE(isOpen(main)) << "the code editor tool opened the row's file";

    // A history row holding a plain path.
    HistoryManager store;
    auto *history = new HistoryWindow(QStringLiteral("Recent Files"), QPixmap(), QStringLiteral("FileHistoryWindow"), &w,
                                      QStringLiteral("$ide_file_history_window"), &store, nullptr);
    Bookmark link(delay, 3, -1, QStringLiteral("delay"), Bookmark::None);
    link.time = QDateTime::currentDateTime();
    store.insert(link);
    history->setColumns({1, 3}, {0}, BookmarkQuery{0, 1, 0});
    history->resize(300, 200);
    history->show();
    history->updateHistory();
    QTreeWidgetItem *row = history->list()->topLevelItem(0);
    if (row && !HistoryListView::linkOf(row))
        row = row->child(0);
    ASSERT_NE(row, nullptr);
    history->list()->setCurrentItem(row);
    QStringList entries, fromLink;
    auto *poll = new QTimer(&w);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *menu = qobject_cast<QMenu *>(top); menu && menu->isVisible() && !menu->actions().isEmpty()
                                                         && menu->actions().first()->text() == QLatin1String("&Open")) {
                poll->stop();
                for (QAction *action : menu->actions())
                    if (!action->isSeparator())
                        entries << action->text();
                fromLink = enabledTools(menu, QStringLiteral("Open Wit&h"), runTool);
                menu->close();
                return;
            }
    });
    poll->start();
    history->contextMenuRequested(history->list()->visualItemRect(row).center());
    EXPECT_EQ(entries, (QStringList{"&Open", "&Edit...", "Open Wit&h", "&Remove", "Remove &All", "Remove &Unpinned"}));
    EXPECT_TRUE(fromLink.contains(QStringLiteral("Tool.CodeEditor"))) << fromLink.join(u',').toStdString();
    EXPECT_TRUE(fromLink.contains(QStringLiteral("Tool.SystemWebBrowser"))) << "a file address is a location";
    EXPECT_FALSE(fromLink.contains(QStringLiteral("Tool.Preprocessor"))) << "preprocessing needs a node";
    EXPECT_TRUE(isOpen(delay)) << "the code editor tool opened the link's file";
    EXPECT_EQ(store.links().size(), 1) << "the store's link is left as it was";
    EXPECT_EQ(store.links().first().location, delay);

    // The row's menu again: its element, not the link.
    runTool = nullptr;
    openRowMenu();
    EXPECT_FALSE(fromRow.contains(QStringLiteral("Tool.SystemWebBrowser"))) << fromRow.join(u',').toStdString();
    EXPECT_TRUE(fromRow.contains(QStringLiteral("Tool.CodeEditor")));
    explorer->setMenuWatcher(nullptr);
    delete history;
}
