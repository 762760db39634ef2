// The rows of the breakpoint window: one breakpoint (or one exception the debugger can stop on)
// under its group. A row is the only store of a breakpoint; while a session runs it holds the
// breakpoint each debugger made of it, and its state follows what the debugger reports.
#pragma once

#include "core/FilePath.h"
#include "kit/KestListViewItem.h"

#include <QString>

#include <utility>
#include <vector>

class BreakpointWindow;
class DebuggerBreakpoint;
class QDomDocument;
class QDomElement;
class SymbolicDebuggerInterface;

// The state of a row.
enum BreakpointState {
    // Out of the list, waiting to be destroyed; its debugger breakpoints are removed.
    BreakpointDeleted = 1,
    // Set in the debugger while a session runs (or at the next session).
    BreakpointEnabled = 2,
    BreakpointDisabled = 3,
    // Enabled, but the debugger could not set it or reports it not active; the reason says why.
    BreakpointNotSet = 4,
};

class BreakpointGroupItem : public KestListViewItem {
public:
    BreakpointGroupItem(QTreeWidget *view, const QString &name);

    QString name() const { return text(0); }
    // Exception groups always sort after the ordinary ones.
    bool operator<(const QTreeWidgetItem &other) const override;

    bool exceptionGroup = false;
};

class BreakpointListItem : public KestListViewItem {
public:
    // A new row of the group (null: a row not in the list yet), in state 2.
    BreakpointListItem(BreakpointWindow *window, BreakpointGroupItem *group, bool isBreakpoint = true);
    // A copy of the settings of a row in the same group, in state 2 with nothing from a debugger.
    explicit BreakpointListItem(const BreakpointListItem &original);

    BreakpointGroupItem *group() const;
    bool isException() const { return !isBreakpoint; }
    // A row from the disassembly view.
    bool isDisassembly() const;

    // Stores the state; during a session first puts it into effect in the current debugger.
    void setState(int state);
    void applyState() { setState(state); }
    // The breakpoint the current debugger made of the row; null when none.
    DebuggerBreakpoint *debuggerBreakpoint() const;
    // Forgets every debugger's breakpoint without calling a debugger (the session has ended).
    void clearDebuggerBreakpoints();
    // Removes the row's breakpoint from every live debugger that holds one.
    void deleteDebuggerBreakpoints();

    void updateText();
    void updateIcon();

    void saveToSession(QDomDocument &document, QDomElement &parent, const QString &directory) const;
    void loadFromSession(const QDomElement &element, const QString &directory);

    // Fields, in their order.
    bool isBreakpoint = true;
    int state = BreakpointEnabled;
    int ignoreCount = 0;
    std::vector<std::pair<SymbolicDebuggerInterface *, DebuggerBreakpoint *>> debuggerBreakpoints;
    bool hit = false;
    QString reason;
    // Empty for exceptions and most expression rows; "disassembly" for rows of the disassembly view.
    FilePath file;
    int line = -1;
    bool useHardware = false;
    bool permanent = false;
    bool functionBreakpoint = false;
    // A data expression, a function name, an address "0x…", or the name of an exception.
    QString expression;
    QString action;
    // Empty is the default access kind.
    QString trigger;
    QString hardware;

private:
    void setInSession(int newState, SymbolicDebuggerInterface *debugger);
    BreakpointWindow *window;
    // The icon shown now (-1: none yet), so a pass after a stop that changes nothing leaves the
    // view alone.
    int shownIcon = -1;
};
