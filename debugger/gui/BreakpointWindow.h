// The breakpoint window: every breakpoint the user defines, in groups, with one active group
// that receives new rows and a default group "Breakpoints" that is hidden while empty, plus the
// groups of exceptions the debugger can stop on. Editors, the disassembly view and the debug
// commands create, toggle and query breakpoints only through it; while a session runs it hands
// copies of its rows to the current debugger (BreakpointWindowDebugger.cpp) and it keeps its
// rows in the session file under "Breakpoints" (BreakpointSession.cpp).
#pragma once

#include "debugger/gui/BreakpointListItem.h"
#include "ide/editor/kest/KestEditorWindows.h"
#include "ide/shell/DebugWindows.h"
#include "ide/shell/KestDockWindow.h"
#include "project/solution/SessionObject.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class Frame;
class KestAction;
class KestListView;
class KestPopupMenu;
class PropertyClass;
class PropertyValueList;
class QTreeWidgetItem;

class BreakpointWindow : public KestDockWindow,
                         public SessionObject,
                         public BreakpointWindowDebugInterface,
                         public BreakpointWindowInterface {
    Q_OBJECT
    // What scripted runs read: the shown groups with their rows and states, "Group: row [state],
    // ..." joined with "; ", and the marks the open code editors draw, "file: line=state ...".
    Q_PROPERTY(QString rowsText READ rowsText)
    Q_PROPERTY(QString editorMarks READ editorMarks)
public:
    // The main window is the parent; its connection signals rebuild the exceptions.
    BreakpointWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName, QWidget *mainWindow,
                     const QString &objectName);
    ~BreakpointWindow() override;

    QString defaultDockSite(const QString &perspective) const override;
    KestListView *listView() const { return list; }

    // Finding rows and groups.
    BreakpointListItem *findBreakpoint(const FilePath &file, int line) const;
    BreakpointListItem *findBreakpointByExpression(const QString &text) const;
    BreakpointGroupItem *findGroup(const QString &name) const;
    void selectBreakpointAt(const FilePath &file, int line);
    // The state of the row found for the line, 1 when none; `trace` when its action traces.
    int breakpointStateAtLine(const FilePath &file, int line, bool &trace) const;
    int breakpointStateForExpression(const FilePath &file, int line, const QString &text, bool &trace) const;
    // The address range the current debugger set for the line's row, else the row's reason.
    bool breakpointAddressText(const FilePath &file, int line, QString &text) const;
    // Every row of every group, in list order (exception rows included).
    QList<BreakpointListItem *> allRows() const;
    QList<BreakpointGroupItem *> groups() const;

    // Tells the editors, then sets the row's state.
    void changeState(BreakpointListItem *row, int state);
    // A new row in the active group, enabled, selected and scrolled to; `fill` sets its fields.
    BreakpointListItem *addBreakpoint(const std::function<void(BreakpointListItem &)> &fill);

    // The bridge to the debugger (BreakpointWindowDebugger.cpp).
    bool inSession() const;
    SymbolicDebuggerInterface *currentDebugger() const;
    // Every debugger still alive that may hold breakpoints of the rows.
    QList<SymbolicDebuggerInterface *> liveDebuggers() const;
    // The call-stack frame the user selected during a session; null otherwise.
    Frame *selectedFrame() const;
    // Three passes (named hardware, other hardware, the rest), then the pending deletions; the
    // number of breakpoint rows left in state 2.
    int applyAllBreakpoints();
    // Puts a row's changed settings into effect (a fresh copy during a session, which becomes
    // the row); a disabled row stays disabled. Answers the row that holds the settings now.
    BreakpointListItem *renewBreakpoint(BreakpointListItem *row);
    void highlightHitBreakpoint();
    // A deleted row leaves the list and waits here until the session ends.
    void takeDeleted(BreakpointListItem *row);
    const std::vector<std::unique_ptr<BreakpointListItem>> &pendingDeletions() const { return pending; }
    QStringList enabledExceptions;

    // The program file a dialog loaded into the debugger (BreakpointDialogs.cpp).
    bool loadSymbolsForDialog();
    void unloadSymbolsForDialog(bool loaded);
    FilePath symbolsFile;
    // What the dialogs need of the active project, in the active build configuration.
    struct DialogProject {
        QString type;
        FilePath outputFile;
        // The macro-expanded "external_debug_symbols_file_name".
        FilePath debugSymbolsFile;
    };
    // Start-up hands in how to read the active project: false when there is none.
    std::function<bool(DialogProject &project)> activeProjectForDialogs;
    // The source dialog, filled with the position unless the line is -1.
    void newSourceCodeBreakpoint(const FilePath &file, int line);
    void newExpressionBreakpoint(bool function);
    // The row's dialog; an accepted edit renews the row, keeping a disabled row disabled.
    void editBreakpoint(BreakpointListItem *row);

    // Properties (BreakpointProperties.cpp): the values of a breakpoint row, empty for others.
    std::unique_ptr<PropertyValueList> breakpointPropertyValues(BreakpointListItem *row);
    PropertyClass *propertyClass(const QString &name) const;

    // Repaints the marks of every open code editor.
    void repaintEditors();
    QString rowsText() const;
    QString editorMarks() const;

    // BreakpointWindowDebugInterface.
    void refreshBreakpoints(SymbolicDebuggerInterface *debugger) override;
    void resetBreakpoints(bool removeDisassemblyBreakpoints) override;
    QString breakpointDescription(const FilePath &file, int line) override;
    int setAllBreakpoints() override;
    // A solution closes: no row, no pending deletion, nothing enabled.
    void removeAllBreakpoints() override;
    void enterDebuggerBreakpoint(SymbolicDebuggerInterface *debugger, DebuggerBreakpoint *breakpoint,
                                 const QString &expression) override;
    void debuggerBreakpointsDeleted(SymbolicDebuggerInterface *debugger, bool removeDisassemblyBreakpoints) override;

    // BreakpointWindowInterface (lines from 1).
    int breakpointState(const FilePath &file, int line, bool *extra) override;
    void setBreakpointState(const FilePath &file, int line, int state) override;
    void addExpressionBreakpoint(const FilePath &file, int line, const QString &expression) override;
    void editBreakpoint(const FilePath &file, int line) override;

    // SessionObject (BreakpointSession.cpp).
    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    QStringList sessionAttributeOrder(const QString &tag) const override;

signals:
    void sourceBreakpointStateChanged(const FilePath &file, int line);

public slots:
    void updateExceptions() override;
    void setBreakpoint(const FilePath &file, int line, int state);
    void setBreakpoint(const FilePath &file, int line, const QString &text, int state);
    void setBreakpoint(unsigned address, int state);
    void setBreakpoint(const FilePath &file, int line, const QString &expression);
    void newSourceCodeBreakpoint() override;
    void newFunctionBreakpoint() override;
    void newDataBreakpoint() override;
    void toggleBreakpoint(const FilePath &file, int line);
    void contextMenuRequested(QTreeWidgetItem *item, const QPoint &point, int column);
    void goToSource();
    void doubleClicked();
    void toggleBreakpointEnable();
    void deleteBreakpoint();
    void disableAllBreakpoints();
    void enableAllBreakpoints() override;
    void deleteAllBreakpoints();
    void disableBreakpointGroup();
    void enableBreakpointGroup();
    void nextBreakpoint();
    void previousBreakpoint();
    void newBreakpointGroup();
    void breakpointProperties();
    void deleteBreakpointGroup();
    void setActiveGroup();
    void setActiveGroup(BreakpointGroupItem *group);
    BreakpointGroupItem *createGroup(const QString &name);
    void editorLinesChanged(const FilePath &file, int line, int delta);
    void del();
    BreakpointGroupItem *activeGroup();
    BreakpointGroupItem *defaultGroup();
    void editBreakpoint();
    void setIgnoreCount();
    void resetIgnoreCount();
    void showProperties(QTreeWidgetItem *item);
    void properties();

public:
    // The context menu the window would show for a row (null: the empty list).
    void fillContextMenu(KestPopupMenu *menu, QTreeWidgetItem *item);

private:
    BreakpointListItem *currentRow() const;
    BreakpointGroupItem *currentGroup() const;
    // Applies the state to every row of the groups.
    void applyToRows(const QList<BreakpointGroupItem *> &groups, int state);
    // Runs a slot's work; a failure that would leave it is shown through the main window.
    void guarded(const std::function<void()> &work);
    void makePropertyClasses();

    KestListView *list = nullptr;
    QPointer<KestAction> goToSourceCommand;
    BreakpointGroupItem *active = nullptr;
    BreakpointGroupItem *defaultItem = nullptr;
    std::vector<std::unique_ptr<BreakpointListItem>> pending;
    std::vector<std::unique_ptr<PropertyClass>> propertyClasses;
};
