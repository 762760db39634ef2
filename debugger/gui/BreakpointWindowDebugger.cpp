// The bridge between the rows and the debuggers: the passes that set every row, renewing a row,
// the end of a session, the exception groups and the mark of the breakpoint that was hit.
#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/gui/BreakpointIcons.h"
#include "debugger/gui/BreakpointWindow.h"
#include "ide/shell/DockHost.h"
#include "kit/KestListView.h"

bool BreakpointWindow::inSession() const
{
    const int state = dockHostOf(this)->ideState();
    return state == DockHost::Running || state == DockHost::Stopped;
}

SymbolicDebuggerInterface *BreakpointWindow::currentDebugger() const
{
    return dockHostOf(this)->currentDebugger();
}

QList<SymbolicDebuggerInterface *> BreakpointWindow::liveDebuggers() const
{
    return dockHostOf(this)->liveDebuggers();
}

Frame *BreakpointWindow::selectedFrame() const
{
    SymbolicDebuggerInterface *debugger = currentDebugger();
    const int index = dockHostOf(this)->selectedFrameIndex();
    return inSession() && debugger && index >= 0 ? debugger->frame(index) : nullptr;
}

int BreakpointWindow::applyAllBreakpoints()
{
    int set = 0;
    const QList<BreakpointListItem *> rows = allRows();
    const auto pass = [&](auto &&wanted) {
        for (BreakpointListItem *row : rows) {
            if (!wanted(row))
                continue;
            row->applyState();
            if (row->isBreakpoint && row->state == BreakpointEnabled)
                ++set;
        }
    };
    // Named hardware first, so the rows that leave the choice to the debugger get what is left,
    // and both before software breakpoints.
    pass([](BreakpointListItem *row) { return row->useHardware && !row->hardware.isEmpty(); });
    pass([](BreakpointListItem *row) { return row->useHardware && row->hardware.isEmpty(); });
    pass([](BreakpointListItem *row) { return !row->useHardware; });
    for (const auto &row : pending)
        row->applyState();
    repaintEditors();
    return set;
}

int BreakpointWindow::setAllBreakpoints()
{
    int set = 0;
    guarded([&] { set = applyAllBreakpoints(); });
    return set;
}

void BreakpointWindow::refreshBreakpoints(SymbolicDebuggerInterface *)
{
    guarded([&] {
        applyAllBreakpoints();
        highlightHitBreakpoint();
    });
}

BreakpointListItem *BreakpointWindow::renewBreakpoint(BreakpointListItem *row)
{
    // A disabled row holds nothing in a debugger: its new settings wait for it to be enabled.
    if (row->state == BreakpointDisabled) {
        row->updateText();
        repaintEditors();
        return row;
    }
    BreakpointListItem *renewed = row;
    if (!inSession() || !row->debuggerBreakpoint()) {
        changeState(row, BreakpointEnabled);
    } else {
        renewed = new BreakpointListItem(*row);
        list->setCurrentItem(renewed);
        list->scrollToItem(renewed);
        changeState(renewed, BreakpointEnabled);
        row->setState(BreakpointDeleted);
    }
    applyAllBreakpoints();
    return renewed;
}

void BreakpointWindow::resetBreakpoints(bool removeDisassemblyBreakpoints)
{
    for (BreakpointListItem *row : allRows()) {
        if (removeDisassemblyBreakpoints && row->isDisassembly()) {
            if (row == list->currentItem())
                list->setCurrentItem(nullptr);
            delete row;
        } else {
            row->clearDebuggerBreakpoints();
        }
    }
    pending.clear();
    if (defaultItem && defaultItem->childCount() == 0)
        defaultItem->setHidden(true);
    repaintEditors();
}

void BreakpointWindow::enterDebuggerBreakpoint(SymbolicDebuggerInterface *debugger, DebuggerBreakpoint *breakpoint,
                                               const QString &expression)
{
    if (!debugger || !breakpoint)
        return;
    guarded([&] {
        addBreakpoint([&](BreakpointListItem &row) {
            row.expression = expression;
            row.trigger = debugger->executeLabel();
            row.useHardware = true;
            // The row holds the debugger's breakpoint, so entering it sets nothing twice.
            row.debuggerBreakpoints.emplace_back(debugger, breakpoint);
        });
    });
}

void BreakpointWindow::debuggerBreakpointsDeleted(SymbolicDebuggerInterface *debugger, bool removeDisassemblyBreakpoints)
{
    auto forget = [debugger](BreakpointListItem &row) {
        std::erase_if(row.debuggerBreakpoints, [debugger](const auto &pair) { return pair.first == debugger; });
        row.hit = false;
    };
    for (BreakpointListItem *row : allRows()) {
        if (removeDisassemblyBreakpoints && row->isDisassembly()) {
            if (row == list->currentItem())
                list->setCurrentItem(nullptr);
            delete row;
        } else {
            forget(*row);
            row->updateText();
        }
    }
    for (const auto &row : pending)
        forget(*row);
    if (defaultItem && defaultItem->childCount() == 0)
        defaultItem->setHidden(true);
    repaintEditors();
}

void BreakpointWindow::removeAllBreakpoints()
{
    list->setCurrentItem(nullptr);
    for (BreakpointGroupItem *group : groups())
        delete group;
    active = nullptr;
    defaultItem = nullptr;
    pending.clear();
    enabledExceptions.clear();
    symbolsFile = FilePath();
    defaultGroup();
    repaintEditors();
}

void BreakpointWindow::updateExceptions()
{
    guarded([&] {
        for (BreakpointGroupItem *group : groups()) {
            if (!group->exceptionGroup)
                continue;
            if (group == active)
                active = nullptr;
            if (group == defaultItem)
                defaultItem = nullptr;
            if (list->currentItem() == group || (list->currentItem() && list->currentItem()->parent() == group))
                list->setCurrentItem(nullptr);
            delete group;
        }
        SymbolicDebuggerInterface *debugger = currentDebugger();
        if (!debugger)
            return;
        const QStringList groupNames = debugger->exceptionGroups();
        // The user's choices of the last session (or of the session file) win over the debugger's
        // defaults; setState builds the list again.
        const QStringList chosen = enabledExceptions;
        enabledExceptions.clear();
        for (const QString &name : groupNames) {
            BreakpointGroupItem *group = createGroup(name);
            group->setIcon(0, breakpointIcon(BreakpointIcon::ExceptionGroup));
            group->exceptionGroup = true;
            if (group->childCount() != 0)
                continue;
            for (const QString &exception : debugger->exceptionsOfGroup(name)) {
                auto *row = new BreakpointListItem(this, group, false);
                row->expression = exception;
                const bool enabled = chosen.isEmpty() ? debugger->isExceptionEnabled(exception)
                                                      : chosen.contains(exception);
                row->setState(enabled ? BreakpointEnabled : BreakpointDisabled);
                row->updateText();
            }
        }
    });
}

void BreakpointWindow::highlightHitBreakpoint()
{
    const QList<BreakpointListItem *> rows = allRows();
    for (BreakpointListItem *row : rows) {
        row->hit = false;
        row->updateText();
    }
    SymbolicDebuggerInterface *debugger = currentDebugger();
    if (!inSession() || !debugger)
        return;
    BreakpointListItem *found = nullptr;
    const QList<DebuggerBreakpoint *> stopped = debugger->breakpointAddressMap();
    if (!stopped.isEmpty() && stopped.first()) {
        for (BreakpointListItem *row : rows)
            if (!found && row->debuggerBreakpoint() == stopped.first())
                found = row;
    } else if (const QString reason = debugger->stopReason(); !reason.isEmpty()) {
        for (BreakpointListItem *row : rows)
            if (!found && row->isException() && row->expression == reason)
                found = row;
    }
    if (found) {
        found->hit = true;
        found->updateText();
        list->setCurrentItem(found);
        list->scrollToItem(found);
    }
    list->viewport()->update();
}
