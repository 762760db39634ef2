#include "debugger/gui/BreakpointWindow.h"

#include "core/HException.h"
#include "core/ParserException.h"
#include "core/ProductIdentity.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/gui/BreakpointIcons.h"
#include "debugger/gui/DisplayWindow.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/editor/kest/KestCodeEdit.h"
#include "ide/shell/DockHost.h"
#include "kit/KestListView.h"
#include "kit/KestMessageBox.h"
#include "kit/KestPopupMenu.h"
#include "kit/WidgetStrip.h"
#include "properties/PropertyClass.h"

#include <QInputDialog>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

KestAction *command(const char *name)
{
    return GUIBuilder::findCommand(QLatin1String(name));
}

void addCommand(QMenu *menu, const char *name)
{
    if (KestAction *action = command(name))
        menu->addAction(action);
}

QToolButton *stripButton(WidgetStrip *strip, QAction *action)
{
    auto *button = new QToolButton(strip);
    // Named after its command, so that scripted runs can press it as a user does.
    button->setObjectName(QStringLiteral("breakpoint-strip:") + action->objectName());
    button->setAutoRaise(true);
    button->setDefaultAction(action);
    strip->addWidget(button);
    return button;
}

} // namespace

BreakpointWindow::BreakpointWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                                   QWidget *mainWindow, const QString &objectName)
    : KestDockWindow(caption, pixmap, commandName, mainWindow, objectName)
{
    list = new KestListView(this, QStringLiteral("breakpoint-list"));
    list->setColumnCount(1);
    list->setHeaderLabels({QString()});
    list->setHeaderHidden(true);
    list->setEmptyText(QStringLiteral("No breakpoints"));
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    contentsLayout()->addWidget(list);
    setFocusProxy(list);

    // The tool strip: new breakpoints, enabling and deleting, going to the source, all rows,
    // groups and properties.
    WidgetStrip *strip = toolStrip();
    auto *newMenuButton = new QToolButton(strip);
    newMenuButton->setObjectName(QStringLiteral("newbreakpoint"));
    newMenuButton->setAutoRaise(true);
    newMenuButton->setIcon(commandIcon(QStringLiteral("breakpoint")));
    newMenuButton->setPopupMode(QToolButton::InstantPopup);
    auto *newMenu = new QMenu(newMenuButton);
    for (const char *name : {"BreakpointNewSourceCodeBreakpoint", "BreakpointNewFunctionBreakpoint",
                             "BreakpointNewDataBreakpoint"})
        addCommand(newMenu, name);
    newMenuButton->setMenu(newMenu);
    strip->addWidget(newMenuButton);
    strip->addSeparator();
    for (const char *name : {"BreakpointToggleEnable", "BreakpointDelete"})
        if (KestAction *action = command(name))
            stripButton(strip, action);
    strip->addSeparator();
    goToSourceCommand = new KestAction(QStringLiteral("Go To Source Code"), commandIcon(QStringLiteral("go-to-definition")),
                                       QStringLiteral("Go To Source Code"), QKeySequence(), this,
                                       QStringLiteral("breakpoint-go-to-source"));
    connect(goToSourceCommand, &KestAction::activated, this, &BreakpointWindow::goToSource);
    stripButton(strip, goToSourceCommand);
    strip->addSeparator();
    for (const char *name : {"BreakpointDeleteAll", "BreakpointDisableAll", "BreakpointEnableAll"})
        if (KestAction *action = command(name))
            stripButton(strip, action);
    strip->addSeparator();
    if (KestAction *action = command("BreakpointNewGroup"))
        stripButton(strip, action);
    strip->addSeparator();
    if (KestAction *action = command("BreakpointProperties")) {
        stripButton(strip, action);
        action->setEnabled(false);
    }
    strip->addStretch(1);

    connect(list, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        contextMenuRequested(list->itemAt(point), list->viewport()->mapToGlobal(point), 0);
    });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { doubleClicked(); });
    connect(list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *, int) { goToSource(); });
    connect(list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { showProperties(item); });
    connect(list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { showProperties(item); });
    followMainWindowSignal(mainWindow, SIGNAL(onConnect()), this, SLOT(updateExceptions()));
    followMainWindowSignal(mainWindow, SIGNAL(onDisconnect()), this, SLOT(updateExceptions()));

    makePropertyClasses();
    defaultGroup();
}

BreakpointWindow::~BreakpointWindow() = default;

QString BreakpointWindow::defaultDockSite(const QString &) const
{
    return QStringLiteral("DockRightMiddle");
}

void BreakpointWindow::guarded(const std::function<void()> &work)
{
    try {
        work();
    } catch (const HException &failure) {
        dockHostOf(this)->showError(QString::fromStdString(failure.message()));
    } catch (const ParserException &failure) {
        dockHostOf(this)->showError(failure.message());
    } catch (const MemoryAccessException &failure) {
        dockHostOf(this)->showError(failure.message());
    } catch (const DebuggerBreakpointFailure &failure) {
        dockHostOf(this)->showError(failure.message());
    }
}

// ---- Finding rows

QList<BreakpointGroupItem *> BreakpointWindow::groups() const
{
    QList<BreakpointGroupItem *> result;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (auto *group = dynamic_cast<BreakpointGroupItem *>(list->topLevelItem(i)))
            result << group;
    return result;
}

QList<BreakpointListItem *> BreakpointWindow::allRows() const
{
    QList<BreakpointListItem *> rows;
    for (BreakpointGroupItem *group : groups())
        for (int i = 0; i < group->childCount(); ++i)
            if (auto *row = dynamic_cast<BreakpointListItem *>(group->child(i)))
                rows << row;
    return rows;
}

BreakpointListItem *BreakpointWindow::findBreakpoint(const FilePath &file, int line) const
{
    for (BreakpointListItem *row : allRows())
        if (row->file == file && row->line == line)
            return row;
    if (!inSession())
        return nullptr;
    // A line that compiles to the code of a breakpoint on another line finds that breakpoint.
    SymbolicDebuggerInterface *debugger = currentDebugger();
    DebuggerBreakpoint *existing = nullptr;
    if (!debugger || !debugger->hasCodeAtLine(QString(), file, line, existing) || !existing)
        return nullptr;
    for (BreakpointListItem *row : allRows())
        if (row->debuggerBreakpoint() == existing)
            return row;
    return nullptr;
}

BreakpointListItem *BreakpointWindow::findBreakpointByExpression(const QString &text) const
{
    for (BreakpointListItem *row : allRows())
        if (row->text(0) == text)
            return row;
    return nullptr;
}

BreakpointGroupItem *BreakpointWindow::findGroup(const QString &name) const
{
    for (BreakpointGroupItem *group : groups())
        if (group->name() == name)
            return group;
    return nullptr;
}

void BreakpointWindow::selectBreakpointAt(const FilePath &file, int line)
{
    if (BreakpointListItem *row = findBreakpoint(file, line)) {
        list->setCurrentItem(row);
        list->scrollToItem(row);
    }
}

int BreakpointWindow::breakpointStateAtLine(const FilePath &file, int line, bool &trace) const
{
    BreakpointListItem *row = findBreakpoint(file, line);
    trace = row && row->action.contains(QLatin1String("Trace"));
    return row ? row->state : BreakpointDeleted;
}

int BreakpointWindow::breakpointStateForExpression(const FilePath &, int, const QString &text, bool &trace) const
{
    BreakpointListItem *row = findBreakpointByExpression(text);
    trace = row && row->action.contains(QLatin1String("Trace"));
    return row ? row->state : BreakpointDeleted;
}

bool BreakpointWindow::breakpointAddressText(const FilePath &file, int line, QString &text) const
{
    BreakpointListItem *row = findBreakpoint(file, line);
    if (!row)
        return false;
    DebuggerBreakpoint *breakpoint = row->debuggerBreakpoint();
    text = breakpoint && breakpoint->isValid() ? breakpoint->rangeText() : row->reason;
    return true;
}

BreakpointListItem *BreakpointWindow::currentRow() const
{
    return dynamic_cast<BreakpointListItem *>(list->currentItem());
}

BreakpointGroupItem *BreakpointWindow::currentGroup() const
{
    return dynamic_cast<BreakpointGroupItem *>(list->currentItem());
}

// ---- Groups

BreakpointGroupItem *BreakpointWindow::defaultGroup()
{
    if (!defaultItem) {
        defaultItem = createGroup(QStringLiteral("Breakpoints"));
        defaultItem->setBold(true);
        defaultItem->setHidden(defaultItem->childCount() == 0);
        setActiveGroup(defaultItem);
    }
    return defaultItem;
}

void BreakpointWindow::setActiveGroup(BreakpointGroupItem *group)
{
    if (active)
        active->setBold(false);
    active = group;
    if (active)
        active->setBold(true);
    list->viewport()->update();
}

void BreakpointWindow::setActiveGroup()
{
    if (BreakpointGroupItem *group = currentGroup())
        setActiveGroup(group);
}

BreakpointGroupItem *BreakpointWindow::activeGroup()
{
    if (!active)
        setActiveGroup(defaultGroup());
    return active;
}

BreakpointGroupItem *BreakpointWindow::createGroup(const QString &name)
{
    if (BreakpointGroupItem *group = findGroup(name))
        return group;
    return new BreakpointGroupItem(list, name);
}

void BreakpointWindow::newBreakpointGroup()
{
    bool ok = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("New Breakpoint Group"),
                                               QStringLiteral("Group name:"), QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return;
    BreakpointGroupItem *group = createGroup(name);
    group->setHidden(false);
    setActiveGroup(group);
    list->setCurrentItem(group);
    list->scrollToItem(group);
}

void BreakpointWindow::deleteBreakpointGroup()
{
    BreakpointGroupItem *group = currentGroup();
    if (!group)
        return;
    const int answer = KestMessageBox::ask(KestMessageBox::Question, this, productTitle(),
                                           QStringLiteral("Confirm delete"),
                                           QStringLiteral("Delete breakpoint group '%1'?").arg(group->name()),
                                           KestDialog::Yes, KestDialog::No | KestDialog::DefaultButton | KestDialog::EscapeButton);
    if (answer != KestDialog::Yes)
        return;
    guarded([&] {
        applyToRows({group}, BreakpointDeleted);
        if (group == active)
            active = nullptr;
        if (group == defaultItem)
            defaultItem = nullptr;
        delete group;
        repaintEditors();
    });
}

// ---- Rows and states

void BreakpointWindow::changeState(BreakpointListItem *row, int state)
{
    emit sourceBreakpointStateChanged(row->file, row->line);
    row->setState(state);
}

BreakpointListItem *BreakpointWindow::addBreakpoint(const std::function<void(BreakpointListItem &)> &fill)
{
    auto *row = new BreakpointListItem(this, activeGroup());
    if (fill)
        fill(*row);
    changeState(row, BreakpointEnabled);
    list->setCurrentItem(row);
    list->scrollToItem(row);
    return row;
}

void BreakpointWindow::takeDeleted(BreakpointListItem *row)
{
    if (active && row->parent() == nullptr && list->currentItem() == row)
        list->setCurrentItem(nullptr);
    pending.emplace_back(row);
}

void BreakpointWindow::setBreakpoint(const FilePath &file, int line, int state)
{
    guarded([&] {
        if (BreakpointListItem *row = findBreakpoint(file, line)) {
            changeState(row, state);
            applyAllBreakpoints();
        } else if (state == BreakpointEnabled) {
            addBreakpoint([&](BreakpointListItem &row) {
                row.file = file;
                row.line = line;
            });
        }
        repaintEditors();
    });
}

void BreakpointWindow::setBreakpoint(const FilePath &file, int line, const QString &text, int state)
{
    guarded([&] {
        if (BreakpointListItem *row = findBreakpointByExpression(text)) {
            changeState(row, state);
            applyAllBreakpoints();
        } else if (state == BreakpointEnabled) {
            addBreakpoint([&](BreakpointListItem &row) {
                row.file = file;
                row.line = line;
                row.expression = text;
            });
        }
        repaintEditors();
    });
}

void BreakpointWindow::setBreakpoint(unsigned address, int state)
{
    const QString text = QStringLiteral("0x%1").arg(address, 0, 16);
    guarded([&] {
        if (BreakpointListItem *row = findBreakpointByExpression(text)) {
            changeState(row, state);
            applyAllBreakpoints();
        } else if (state == BreakpointEnabled) {
            addBreakpoint([&](BreakpointListItem &row) {
                row.expression = text;
                row.trigger = QStringLiteral("Execute");
            });
        }
        repaintEditors();
    });
}

void BreakpointWindow::setBreakpoint(const FilePath &file, int line, const QString &expression)
{
    guarded([&] {
        addBreakpoint([&](BreakpointListItem &row) {
            row.file = file;
            row.line = line;
            row.expression = expression;
        });
    });
}

void BreakpointWindow::toggleBreakpoint(const FilePath &file, int line)
{
    guarded([&] {
        if (BreakpointListItem *row = findBreakpoint(file, line))
            changeState(row, BreakpointDeleted);
        else
            setBreakpoint(file, line, int(BreakpointEnabled));
        repaintEditors();
    });
}

void BreakpointWindow::toggleBreakpointEnable()
{
    BreakpointListItem *row = currentRow();
    if (!row)
        return;
    guarded([&] {
        changeState(row, row->state == BreakpointDisabled ? BreakpointEnabled : BreakpointDisabled);
        applyAllBreakpoints();
        repaintEditors();
    });
}

void BreakpointWindow::deleteBreakpoint()
{
    BreakpointListItem *row = currentRow();
    if (!row || row->isException())
        return;
    guarded([&] {
        changeState(row, BreakpointDeleted);
        applyAllBreakpoints();
        repaintEditors();
    });
}

void BreakpointWindow::del()
{
    deleteBreakpoint();
}

void BreakpointWindow::applyToRows(const QList<BreakpointGroupItem *> &targets, int state)
{
    for (BreakpointGroupItem *group : targets) {
        QList<BreakpointListItem *> rows;
        for (int i = 0; i < group->childCount(); ++i)
            if (auto *row = dynamic_cast<BreakpointListItem *>(group->child(i)))
                rows << row;
        for (BreakpointListItem *row : rows)
            changeState(row, state);
    }
}

void BreakpointWindow::disableAllBreakpoints()
{
    guarded([&] { applyToRows(groups(), BreakpointDisabled); });
    repaintEditors();
}

void BreakpointWindow::enableAllBreakpoints()
{
    guarded([&] { applyToRows(groups(), BreakpointEnabled); });
    repaintEditors();
}

void BreakpointWindow::deleteAllBreakpoints()
{
    guarded([&] { applyToRows(groups(), BreakpointDeleted); });
    repaintEditors();
}

void BreakpointWindow::disableBreakpointGroup()
{
    if (BreakpointGroupItem *group = currentGroup())
        guarded([&] { applyToRows({group}, BreakpointDisabled); });
    repaintEditors();
}

void BreakpointWindow::enableBreakpointGroup()
{
    if (BreakpointGroupItem *group = currentGroup())
        guarded([&] { applyToRows({group}, BreakpointEnabled); });
    repaintEditors();
}

void BreakpointWindow::editorLinesChanged(const FilePath &file, int line, int delta)
{
    guarded([&] {
        if (delta > 0) {
            for (BreakpointListItem *row : allRows()) {
                if (row->file == file && row->line >= line) {
                    row->line += delta;
                    row->updateText();
                }
            }
            return;
        }
        const int count = -delta;
        std::vector<BreakpointListItem *> gone;
        for (BreakpointListItem *row : allRows()) {
            if (!(row->file == file))
                continue;
            if (row->line >= line && row->line < line + count) {
                gone.push_back(row);
            } else if (row->line >= line + count) {
                row->line -= count;
                row->updateText();
            }
        }
        // The program would still stop at a deleted line: every live debugger forgets the
        // breakpoint before its row goes.
        for (BreakpointListItem *row : gone) {
            row->deleteDebuggerBreakpoints();
            BreakpointGroupItem *group = row->group();
            if (row == list->currentItem())
                list->setCurrentItem(nullptr);
            delete row;
            if (group && group == defaultItem && group->childCount() == 0)
                group->setHidden(true);
        }
    });
}

// ---- Going to rows

void BreakpointWindow::goToSource()
{
    BreakpointListItem *row = currentRow();
    if (!row || row->isException() || !row->expression.isEmpty() || row->file.isEmpty() || !row->file.exists() ||
        row->line == 0)
        return;
    dockHostOf(this)->locateTextEditor(row->file, 0, row->line);
}

void BreakpointWindow::doubleClicked()
{
    BreakpointListItem *row = currentRow();
    if (!row)
        return;
    if (row->isException())
        toggleBreakpointEnable();
    else
        goToSource();
}

void BreakpointWindow::nextBreakpoint()
{
    QTreeWidgetItem *current = list->currentItem();
    QTreeWidgetItem *next = nullptr;
    // From a group the walk goes into its rows, so repeated steps visit every breakpoint.
    if (current && dynamic_cast<BreakpointGroupItem *>(current))
        for (int i = 0; i < current->childCount() && !next; ++i)
            if (!current->child(i)->isHidden())
                next = current->child(i);
    if (current && !next) {
        QTreeWidgetItem *parent = current->parent();
        const int index = parent ? parent->indexOfChild(current) : list->indexOfTopLevelItem(current);
        const int count = parent ? parent->childCount() : list->topLevelItemCount();
        for (int i = index + 1; i < count && !next; ++i) {
            QTreeWidgetItem *candidate = parent ? parent->child(i) : list->topLevelItem(i);
            if (!candidate->isHidden())
                next = candidate;
        }
    }
    for (int i = 0; !next && i < list->topLevelItemCount(); ++i)
        if (!list->topLevelItem(i)->isHidden())
            next = list->topLevelItem(i);
    if (!next)
        return;
    list->setCurrentItem(next);
    next->setSelected(true);
    goToSource();
}

void BreakpointWindow::previousBreakpoint()
{
    QTreeWidgetItem *current = list->currentItem();
    QTreeWidgetItem *previous = current ? list->itemAbove(current) : nullptr;
    if (!previous) {
        for (QTreeWidgetItemIterator it(list, QTreeWidgetItemIterator::NotHidden); *it; ++it)
            previous = *it;
    }
    if (!previous)
        return;
    list->setCurrentItem(previous);
    previous->setSelected(true);
    goToSource();
}

// ---- The context menu

void BreakpointWindow::fillContextMenu(KestPopupMenu *menu, QTreeWidgetItem *item)
{
    const auto newBreakpoints = [&] {
        addCommand(menu, "BreakpointNewSourceCodeBreakpoint");
        addCommand(menu, "BreakpointNewFunctionBreakpoint");
        addCommand(menu, "BreakpointNewDataBreakpoint");
    };
    auto *group = dynamic_cast<BreakpointGroupItem *>(item);
    auto *row = dynamic_cast<BreakpointListItem *>(item);
    if (!group && !row) {
        addCommand(menu, "BreakpointNewGroup");
        menu->addSeparator();
        newBreakpoints();
    } else if (group && group->exceptionGroup) {
        addCommand(menu, "BreakpointEnableGroup");
        addCommand(menu, "BreakpointDisableGroup");
    } else if (group) {
        addCommand(menu, "BreakpointEnableGroup");
        addCommand(menu, "BreakpointDisableGroup");
        menu->addSeparator();
        menu->addAction(QStringLiteral("Set as &Active Group"), this, qOverload<>(&BreakpointWindow::setActiveGroup));
        menu->addSeparator();
        addCommand(menu, "BreakpointNewGroup");
        addCommand(menu, "BreakpointDeleteGroup");
        menu->addSeparator();
        newBreakpoints();
    } else if (row->isException()) {
        addCommand(menu, "BreakpointToggleEnable");
    } else {
        addCommand(menu, "BreakpointToggleEnable");
        menu->addSeparator();
        addCommand(menu, "EditDelete");
        menu->addSeparator();
        if (row->expression.isEmpty()) {
            menu->addAction(goToSourceCommand->icon(), QStringLiteral("Go To Source Code"), this,
                            &BreakpointWindow::goToSource);
            menu->addSeparator();
        }
        addCommand(menu, "BreakpointNewGroup");
        menu->addSeparator();
        addCommand(menu, "BreakpointDeleteAll");
        addCommand(menu, "BreakpointEnableAll");
        addCommand(menu, "BreakpointDisableAll");
        menu->addSeparator();
        QAction *edit = menu->addAction(QStringLiteral("Edit Breakpoint"), this, qOverload<>(&BreakpointWindow::editBreakpoint));
        edit->setEnabled(currentDebugger() != nullptr);
        menu->addAction(QStringLiteral("Set Ignore Count"), this, &BreakpointWindow::setIgnoreCount);
        if (row->ignoreCount != 0)
            menu->addAction(QStringLiteral("Reset Ignore Count"), this, &BreakpointWindow::resetIgnoreCount);
        menu->addSeparator();
        menu->addAction(commandIcon(QStringLiteral("properties")), QStringLiteral("Pr&operties"), this,
                        &BreakpointWindow::breakpointProperties);
    }
}

void BreakpointWindow::contextMenuRequested(QTreeWidgetItem *item, const QPoint &point, int)
{
    if (item)
        list->setCurrentItem(item);
    KestPopupMenu menu(this, QStringLiteral("breakpoint-popup"));
    fillContextMenu(&menu, item);
    if (!menu.actions().isEmpty())
        menu.exec(point);
}

// ---- What editors ask

void BreakpointWindow::repaintEditors()
{
    for (QWidget *window : dockHostOf(this)->openWindows()) {
        if (auto *editor = qobject_cast<KestCodeEdit *>(window)) {
            CodeTextBuffer &buffer = editor->buffer();
            for (int line = 0; line < buffer.lineCount(); ++line)
                buffer.lineAt(line)->flags &= ~KestCodeEdit::BreakpointCacheBits;
            editor->update();
        }
    }
}

int BreakpointWindow::breakpointState(const FilePath &file, int line, bool *extra)
{
    bool trace = false;
    const int state = breakpointStateAtLine(file, line, trace);
    if (extra)
        *extra = trace;
    return state;
}

void BreakpointWindow::setBreakpointState(const FilePath &file, int line, int state)
{
    setBreakpoint(file, line, state);
}

void BreakpointWindow::addExpressionBreakpoint(const FilePath &file, int line, const QString &expression)
{
    setBreakpoint(file, line, expression);
}

QString BreakpointWindow::breakpointDescription(const FilePath &file, int line)
{
    QString text;
    return breakpointAddressText(file, line, text) ? text : QString();
}

QString BreakpointWindow::rowsText() const
{
    QStringList shownGroups;
    for (BreakpointGroupItem *group : groups()) {
        if (group->isHidden())
            continue;
        QStringList rows;
        for (int i = 0; i < group->childCount(); ++i)
            if (auto *row = dynamic_cast<BreakpointListItem *>(group->child(i)))
                rows << QStringLiteral("%1 [%2]").arg(row->text(0)).arg(row->state);
        shownGroups << group->name() + QStringLiteral(": ") + rows.join(QStringLiteral(", "));
    }
    return shownGroups.join(QStringLiteral("; "));
}

QString BreakpointWindow::editorMarks() const
{
    QStringList editors;
    for (QWidget *window : dockHostOf(this)->openWindows()) {
        auto *editor = qobject_cast<KestCodeEdit *>(window);
        if (!editor)
            continue;
        QStringList marks;
        for (int line = 0; line < editor->buffer().lineCount(); ++line) {
            const int state = editor->lineBreakpointState(line, nullptr, nullptr);
            if (state >= BreakpointEnabled)
                marks << QStringLiteral("%1=%2").arg(line + 1).arg(state);
        }
        editors << editor->fileName().fileName() + QStringLiteral(":") + (marks.isEmpty() ? QString() : u' ' + marks.join(u' '));
    }
    return editors.join(QStringLiteral("; "));
}
