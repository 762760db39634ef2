// The debugger window base inside the test main window: refreshing only when shown and stale,
// the status texts that follow the debug signals and the IDE state, the context menu, saving
// and exporting the contents.
#include "debugger/gui/DisplayWindow.h"

#include "ide/editor/CodeEdit.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "ide/shell/tests/ShellTestSupport.h"
#include "kit/KestListView.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestStatusBar.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class CountingWindow : public DisplayWindow {
public:
    CountingWindow(QWidget *mainWindow, bool followInvalidations)
        : DisplayWindow(QStringLiteral("&Counting"), QPixmap(), QStringLiteral("CountingWindow"), mainWindow,
                        QStringLiteral("counting-window"), followInvalidations),
          list(new KestListView(this))
    {
        contentsLayout()->addWidget(list);
    }
    QString defaultDockSite(const QString &) const override { return QStringLiteral("DockBottom"); }
    void refresh() override { ++refreshes; }
    bool canSaveContents() const override { return saveable; }
    QStringList contentsAsText() const override { return text; }
    void addContextMenuItems(KestPopupMenu *menu) override { menu->addAction(QStringLiteral("&Own Item")); }
    // The file the save dialog would answer, when set; else the real dialog runs.
    QString chosenFile;
    QString askSaveFileName() override
    {
        return chosenFile.isEmpty() ? DisplayWindow::askSaveFileName() : chosenFile;
    }

    KestListView *list;
    int refreshes = 0;
    bool saveable = true;
    QStringList text;
};

class DisplayWindowTest : public MainWindowTest<TestKestWindow> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        make().show();
    }
    // A window of the main window, shown or hidden.
    CountingWindow &add(bool followInvalidations, bool visible = true)
    {
        auto *made = new CountingWindow(window.get(), followInvalidations);
        made->setVisible(visible);
        return *made;
    }
    // Cancels the save dialog once it is up, keeping its caption and name.
    static void cancelSaveDialog(QString *caption, QString *name)
    {
        QTimer::singleShot(20, [=] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return cancelSaveDialog(caption, name);
            *caption = dialog->windowTitle();
            *name = dialog->objectName();
            dialog->reject();
        });
    }
};

TEST_F(DisplayWindowTest, AHiddenWindowRefreshesOnceWhenShownAfterTwoInvalidations)
{
    CountingWindow &display = add(true, false);
    emit window->invalidateDisplayWindows();
    display.invalidate();
    EXPECT_EQ(display.refreshes, 0);
    EXPECT_FALSE(display.isValid());
    display.show();
    EXPECT_EQ(display.refreshes, 1);
    EXPECT_TRUE(display.isValid());
    // Shown again while valid: nothing to read.
    display.hide();
    display.show();
    EXPECT_EQ(display.refreshes, 1);
    // Visible: an invalidation refreshes at once.
    emit window->invalidateDisplayWindows();
    EXPECT_EQ(display.refreshes, 2);
}

TEST_F(DisplayWindowTest, OnlyWindowsThatAskFollowInvalidations)
{
    CountingWindow &following = add(true);
    CountingWindow &notFollowing = add(false);
    emit window->invalidateDisplayWindows();
    EXPECT_EQ(following.refreshes, 1);
    EXPECT_EQ(notFollowing.refreshes, 0);
    EXPECT_TRUE(notFollowing.isValid());
}

TEST_F(DisplayWindowTest, ConnectingAndDisconnectingInvalidateWithoutAStatusView)
{
    CountingWindow &hidden = add(false, false);
    CountingWindow &shown = add(false);
    emit window->onConnect();
    EXPECT_FALSE(hidden.isValid());
    EXPECT_EQ(shown.refreshes, 1);
    emit window->onDisconnect();
    EXPECT_EQ(shown.refreshes, 2);
    hidden.show();
    EXPECT_EQ(hidden.refreshes, 1);
}

TEST_F(DisplayWindowTest, StatusTextsFollowTheDebugSignals)
{
    CountingWindow &display = add(false);
    display.setStatusListView(display.list, QStringLiteral("No calls"));
    EXPECT_EQ(display.list->emptyText(), QStringLiteral("No target connection"));
    struct Case {
        std::function<void()> signal;
        bool connected;
        const char *text;
    };
    TestKestWindow &w = *window;
    const std::vector<Case> cases = {
        {[&] { emit w.onConnect(); }, true, "Not attached"},
        {[&] { emit w.startingDebugger(nullptr, QStringLiteral("Debug")); }, true, "Running..."},
        {[&] { emit w.stoppingDebugger(); }, true, "Not debugging"},
        {[&] { emit w.startingExecution(); }, true, "Running..."},
        {[&] { emit w.switchingDebugger(nullptr, QStringLiteral("Debug")); }, true, "Running..."},
        {[&] { emit w.onDisconnect(); }, false, "No connection"},
        {[&] { emit w.stoppingDebugger(); }, false, "No target connection"},
    };
    for (const Case &c : cases) {
        w.targetConnected = c.connected;
        c.signal();
        EXPECT_EQ(display.list->emptyText(), QLatin1String(c.text));
    }
}

TEST_F(DisplayWindowTest, ShowStatusTellsTheConnectionAndTheIdeState)
{
    CountingWindow &display = add(false);
    display.showStatus(); // no status view: nothing to change
    display.setStatusListView(display.list, QStringLiteral("No calls"));
    struct Case {
        bool connected;
        int state;
        const char *text;
    };
    for (const Case &c : {Case{false, 3, "No target connection"}, Case{true, 2, "Running..."},
                          Case{true, 3, "No calls"}, Case{true, 0, "Not debugging"}, Case{true, 1, "Not debugging"}}) {
        window->targetConnected = c.connected;
        window->setState(c.state);
        display.showStatus();
        EXPECT_EQ(display.list->emptyText(), QLatin1String(c.text)) << c.state;
    }
}

TEST_F(DisplayWindowTest, ContextMenuHasTheWindowsItemsFirstAndSavingOnlyWhereOffered)
{
    CountingWindow &display = add(false);
    const auto texts = [&] {
        KestPopupMenu menu(&display, QStringLiteral("display-popup"));
        display.fillContextMenu(&menu);
        QStringList result;
        for (QAction *action : menu.actions())
            result << action->text();
        return result;
    };
    EXPECT_EQ(texts(), (QStringList{"&Own Item", "&Refresh", "&Save To File", "&Export To Kest"}));
    display.saveable = false;
    EXPECT_EQ(texts(), (QStringList{"&Own Item", "&Refresh"}));
}

TEST_F(DisplayWindowTest, TheSaveDialogIsTheToolkitsAndCancellingWritesNothing)
{
    CountingWindow &display = add(false);
    display.text = {QStringLiteral("first")};
    QString caption, name;
    cancelSaveDialog(&caption, &name);
    display.saveToFile();
    EXPECT_EQ(caption, QStringLiteral("Save Display As"));
    EXPECT_EQ(name, QStringLiteral("save-display"));
    EXPECT_TRUE(window->furniture().statusBarWidget->specialText().isEmpty());
}

TEST_F(DisplayWindowTest, SaveToFileWritesEveryLineEndedAndReportsAFileThatCannotBeWritten)
{
    CountingWindow &display = add(false);
    display.text = {QStringLiteral("first"), QString(), QStringLiteral("third")};
    QTemporaryDir dir;
    display.chosenFile = dir.filePath(QStringLiteral("display.txt"));
    display.saveToFile();
    QFile written(display.chosenFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("first\n\nthird\n"));

    display.chosenFile = dir.filePath(QStringLiteral("no/such/dir/display.txt"));
    display.saveToFile();
    EXPECT_FALSE(QFile::exists(display.chosenFile));
    EXPECT_EQ(window->furniture().statusBarWidget->specialText(), QStringLiteral("Cannot write ") + display.chosenFile);
    EXPECT_EQ(window->furniture().statusBarWidget->kind(), KestStatusBar::Error);
}

TEST_F(DisplayWindowTest, ExportOpensAnUntitledEditorOnlyWithLines)
{
    CountingWindow &display = add(false);
    const qsizetype before = window->editorController().codeEditors().size();
    display.exportToKest();
    EXPECT_EQ(window->editorController().codeEditors().size(), before);
    display.text = {QStringLiteral("PC 0x1c00"), QStringLiteral("SP 0x2400")};
    display.exportToKest();
    const QList<CodeEdit *> editors = window->editorController().codeEditors();
    ASSERT_EQ(editors.size(), before + 1);
    CodeEdit *exported = nullptr;
    for (CodeEdit *editor : editors)
        if (editor->fileName().fileName().startsWith(QLatin1String("File")))
            exported = editor;
    ASSERT_NE(exported, nullptr);
    ASSERT_EQ(exported->lineCount(), 2);
    EXPECT_EQ(exported->buffer().lineText(0), QStringLiteral("PC 0x1c00"));
    EXPECT_EQ(exported->buffer().lineText(1), QStringLiteral("SP 0x2400"));
}

} // namespace
