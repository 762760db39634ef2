#include "debugger/gui/BreakpointListItem.h"

#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/gui/BreakpointIcons.h"
#include "debugger/gui/BreakpointWindow.h"

#include <algorithm>

BreakpointGroupItem::BreakpointGroupItem(QTreeWidget *view, const QString &name) : KestListViewItem(view)
{
    setText(0, name);
    setItemStyle(TitleRow);
    setExpanded(true);
    setIcon(0, breakpointIcon(BreakpointIcon::Group));
}

bool BreakpointGroupItem::operator<(const QTreeWidgetItem &other) const
{
    if (auto *group = dynamic_cast<const BreakpointGroupItem *>(&other))
        if (group->exceptionGroup != exceptionGroup)
            return !exceptionGroup;
    return KestListViewItem::operator<(other);
}

BreakpointListItem::BreakpointListItem(BreakpointWindow *owner, BreakpointGroupItem *parentGroup, bool breakpoint)
    : KestListViewItem(static_cast<QTreeWidgetItem *>(nullptr)), isBreakpoint(breakpoint), window(owner)
{
    if (parentGroup)
        parentGroup->addChild(this);
}

BreakpointListItem::BreakpointListItem(const BreakpointListItem &original)
    : KestListViewItem(static_cast<QTreeWidgetItem *>(nullptr)), isBreakpoint(original.isBreakpoint),
      ignoreCount(original.ignoreCount), file(original.file), line(original.line),
      useHardware(original.useHardware), functionBreakpoint(original.functionBreakpoint),
      expression(original.expression), action(original.action), trigger(original.trigger),
      hardware(original.hardware), window(original.window)
{
    if (QTreeWidgetItem *parentGroup = original.parent())
        parentGroup->insertChild(parentGroup->indexOfChild(const_cast<BreakpointListItem *>(&original)) + 1, this);
}

BreakpointGroupItem *BreakpointListItem::group() const
{
    return dynamic_cast<BreakpointGroupItem *>(parent());
}

bool BreakpointListItem::isDisassembly() const
{
    return file.path() == QLatin1String("disassembly");
}

DebuggerBreakpoint *BreakpointListItem::debuggerBreakpoint() const
{
    SymbolicDebuggerInterface *debugger = window ? window->currentDebugger() : nullptr;
    for (const auto &[owner, breakpoint] : debuggerBreakpoints)
        if (owner == debugger)
            return breakpoint;
    return nullptr;
}

void BreakpointListItem::clearDebuggerBreakpoints()
{
    hit = false;
    debuggerBreakpoints.clear();
    updateText();
}

void BreakpointListItem::deleteDebuggerBreakpoints()
{
    // After a switch of program another debugger may still hold the row's breakpoint; each one
    // still alive removes its own.
    const QList<SymbolicDebuggerInterface *> live = window ? window->liveDebuggers() : QList<SymbolicDebuggerInterface *>();
    std::erase_if(debuggerBreakpoints, [&](const auto &pair) {
        if (!live.contains(pair.first))
            return false;
        pair.first->deleteBreakpoint(pair.second);
        return true;
    });
}

void BreakpointListItem::setState(int newState)
{
    SymbolicDebuggerInterface *debugger = window ? window->currentDebugger() : nullptr;
    if (window && window->inSession() && debugger && newState >= BreakpointDeleted && newState <= BreakpointNotSet) {
        if (newState == BreakpointDeleted && isException())
            return;
        setInSession(newState, debugger);
    } else {
        state = newState;
    }
    if (state != BreakpointDeleted) {
        if (BreakpointGroupItem *owner = group())
            owner->setHidden(false);
        updateIcon();
        updateText();
        return;
    }
    if (BreakpointGroupItem *owner = group()) {
        if (owner->name() == QLatin1String("Breakpoints") && owner->childCount() == 1)
            owner->setHidden(true);
        owner->removeChild(this);
        if (window)
            window->takeDeleted(this);
    }
}

void BreakpointListItem::setInSession(int newState, SymbolicDebuggerInterface *debugger)
{
    if (newState == BreakpointDeleted || newState == BreakpointDisabled) {
        if (isException()) {
            debugger->setExceptionEnabled(expression, false);
            if (window)
                window->enabledExceptions.removeAll(expression);
        } else {
            deleteDebuggerBreakpoints();
        }
        state = newState;
        return;
    }
    if (isException()) {
        debugger->setExceptionEnabled(expression, true);
        if (window && !window->enabledExceptions.contains(expression))
            window->enabledExceptions.append(expression);
        state = newState;
        return;
    }
    DebuggerBreakpoint *breakpoint = debuggerBreakpoint();
    try {
        if (breakpoint) {
            breakpoint->refresh();
        } else if (file.isEmpty() || !expression.isEmpty()) {
            if (!expression.isEmpty()) {
                EvaluationContext context;
                context.frame = window ? window->selectedFrame() : nullptr;
                context.file = file;
                context.line = line;
                breakpoint = debugger->createExpressionBreakpoint(context, expression, trigger, ignoreCount,
                                                                  useHardware, false, action, hardware);
            }
        } else {
            breakpoint = debugger->createSourceBreakpoint(QString(), file, line, ignoreCount, useHardware, false,
                                                          action, hardware);
        }
        if (breakpoint && !debuggerBreakpoint()) {
            permanent = breakpoint->isPermanent();
            debuggerBreakpoints.emplace_back(debugger, breakpoint);
        }
        if (!breakpoint) {
            state = BreakpointNotSet;
        } else if (breakpoint->isValid()) {
            reason.clear();
            state = BreakpointEnabled;
        } else {
            reason = breakpoint->reason();
            state = BreakpointNotSet;
        }
    } catch (const DebuggerBreakpointFailure &failure) {
        reason = failure.message();
        state = BreakpointNotSet;
    }
}

void BreakpointListItem::updateText()
{
    QString text;
    if (!expression.isEmpty()) {
        text = expression;
    } else if (file.isEmpty()) {
        text = QStringLiteral("disassembly");
    } else {
        const QString path = file.path();
        const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u':'));
        text = QStringLiteral("%1, line %2").arg(path.mid(cut + 1)).arg(line);
    }
    if (useHardware) {
        if (!action.isEmpty())
            text += QStringLiteral(" - ") + action;
        if (!hardware.isEmpty())
            text += QStringLiteral(" - ") + hardware;
    }
    if (this->text(0) != text)
        setText(0, text);
    if (toolTip(0) != reason)
        setToolTip(0, reason);
    setBold(hit);
}

void BreakpointListItem::updateIcon()
{
    const bool trace = action.contains(QLatin1String("Trace"));
    BreakpointIcon icon;
    switch (state) {
    case BreakpointEnabled:
        icon = trace ? BreakpointIcon::TraceEnabled : BreakpointIcon::Enabled;
        break;
    case BreakpointDisabled:
        icon = trace ? BreakpointIcon::TraceDisabled : BreakpointIcon::Disabled;
        break;
    case BreakpointNotSet:
        icon = trace ? BreakpointIcon::TraceNotSet : BreakpointIcon::NotSet;
        break;
    default:
        return;
    }
    if (shownIcon == int(icon))
        return;
    shownIcon = int(icon);
    setIcon(0, breakpointIcon(icon));
}
