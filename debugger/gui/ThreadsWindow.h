// The threads window: the threads, tasks or queues of the debugged program as the project's own
// threads script describes them. The script runs in an interpreter per project, reads the
// target through the IDE's script objects and fills the list through the global "Threads";
// choosing a thread shows the call stack rebuilt from its saved registers.
#pragma once

#include "debugger/gui/DisplayWindow.h"
#include "ide/shell/DebugWindows.h"
#include "ide/shell/ShellContext.h"
#include "kit/KestListViewItem.h"

#include <QSet>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ESContext;
class ESValue;
class KestAction;
class KestListView;
class SymbolicDebuggerInterface;

// A thread row: its number or its saved registers (in the debugger's register order), and the
// order it was added in, which column 0 sorts by.
class ThreadsWindowListViewItem : public KestListViewItem {
public:
    ThreadsWindowListViewItem(QTreeWidget *parent, QTreeWidgetItem *after);
    ThreadsWindowListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after);

    int compare(const QTreeWidgetItem *other, int column, bool ascending) const override;
    // The state icon of column 0 follows the text of column 2.
    void updateIcon();

    int threadNumber = 0;
    std::vector<std::uint64_t> registers; // empty when none
    unsigned ordinal = 0;
};

class ThreadsWindow : public DisplayWindow, public ThreadsWindowInterface {
    Q_OBJECT
    // What scripted runs read: each row's column texts joined with " | ", rows joined with "; ".
    Q_PROPERTY(QString rowsText READ rowsText)
    Q_PROPERTY(QString columnsText READ columnsText)
public:
    using Installer = std::function<void(ESContext *context)>;
    // Runs the script text in the interpreter until this many polls; a runaway script stops.
    static constexpr int pollLimit = 1000000;

    // The installer puts the IDE's script objects into each interpreter the window makes.
    ThreadsWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName, QWidget *mainWindow,
                  const QString &objectName, ShellContext context, Installer installHostObjects);
    ~ThreadsWindow() override;

    QString defaultDockSite(const QString &perspective) const override;
    KestListView *listView() const { return list; }
    KestAction *reloadAction() const { return reloadCommand; }
    KestAction *refreshAction() const { return refreshCommand; }
    KestAction *editAction() const { return editCommand; }
    QString rowsText() const;
    QString columnsText() const;
    // The script path of the current project; empty when none.
    QString scriptPath() const;
    ThreadsWindowListViewItem *selectedThread() const { return selected; }
    // What the script's gettls answers for the selected thread (or null); 0 without one.
    unsigned threadLocalStorage() override;
    // What the script's getname answers for an address; empty without one.
    QString threadName(unsigned address) override;
    // Columns that sort by number, one bit per column.
    static std::uint32_t numericColumns();
    void addContextMenuItems(KestPopupMenu *menu) override;

    // ThreadsWindowInterface.
    void invalidate() override { DisplayWindow::invalidate(); }
    void clearThreads() override;

public slots:
    void start(ProjectElement *project, const QString &configuration) override;
    void switched(ProjectElement *project, const QString &configuration) override;
    // The project's context by its key; a new one takes the script path and the maximum number
    // of threads (0 for no limit) given here.
    void switchedTo(const QString &key, const QString &path, int maximum);
    void refresh() override;
    // The end of a session: every project's interpreter goes.
    void reset() override;
    void reload();
    void switchToThread();
    void editScript();

private:
    struct ScriptContext;
    class ScriptObject;
    class PollingContext;
    friend class ScriptObject;

    void loadScript(ScriptContext &context);
    // Evaluates the text in the current interpreter; false on an exception, which is shown
    // unless quiet. Without a result pointer a defined completion value becomes a row.
    bool runScript(const QString &text, ESValue *result = nullptr, bool quiet = false);
    void reportError(const QString &text);
    void setDefaultColumns();
    void enableActions(bool enabled);
    // An array of register values, fitted to the debugger's register count.
    std::vector<std::uint64_t> registerArray(ESContext *context, const ESValue &value);

    ShellContext shell;
    Installer install;
    KestListView *list;
    KestAction *reloadCommand;
    KestAction *refreshCommand;
    KestAction *editCommand;
    bool started = false;
    ThreadsWindowListViewItem *selected = nullptr;
    std::vector<std::unique_ptr<ScriptContext>> contexts;
    ScriptContext *current = nullptr;
    // The paths whose "Cannot open" was shown, so a missing script is reported once.
    QSet<QString> missingReported;
};
