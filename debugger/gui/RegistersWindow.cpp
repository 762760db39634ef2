#include "debugger/gui/RegistersWindow.h"

#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/gui/MemoryWindow.h"
#include "debugger/gui/RegisterGroupChooser.h"
#include "debugger/gui/RegistersWindowListView.h"
#include "debugger/gui/WatchWindow.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/kest/KestEditorWindows.h"
#include "ide/shell/DockHost.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestToolButton.h"
#include "kit/PageDialog.h"
#include "kit/SearchBox.h"
#include "kit/WidgetStrip.h"
#include "project/model/ProjectElement.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QActionGroup>
#include <QDateTime>
#include <QDomElement>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <memory>

namespace {

struct RegisterRadixRow {
    int code;
    const char *text;
    const char *menuText;
    const char *tip;
};
// In the order of the action group (and of the context menu but for Unsigned).
const RegisterRadixRow registerRadixRows[] = {
    {2, "Binary", "&Binary", "Show the selected item as binary."},
    {8, "Octal", "&Octal", "Show the selected item as octal."},
    {10, "Decimal", "&Decimal", "Show the selected item as decimal."},
    {16, "Hexadecimal", "&Hexadecimal", "Show the selected item as hexadecimal."},
    {11, "Unsigned", "&Unsigned", "Show as the selected item as unsigned decimal."},
    {1, "Character", "&Character", "Show the selected item as a character."},
};

struct RegisterPropertyRow {
    const char *group;
    const char *name;
    const char *shortText;
    const char *longText;
};
const RegisterPropertyRow registerPropertyRows[] = {
    {"Register Properties", "name", "(Name)", "The name of the register."},
    {"Register Properties", "description", "Description", "The description of the register."},
    {"Register Properties", "address", "Address", "The address of the register."},
    {"Register Properties", "size", "Size", "The size of the register."},
    {"Register Properties", "access", "Access", "Access the debugger has to the register."},
    {"BitField Properties", "name", "(Name)", "The name of the bitfield."},
    {"BitField Properties", "description", "Description", "The description of the bitfield."},
    {"BitField Properties", "bitoffset", "Bit Offset", "The bit offset of the bitfield."},
    {"BitField Properties", "bitsize", "Bit Size", "The number of bits in the bitfield."},
};

// The nine classes every registers window's properties dialog shares.
PropertyClass *propertyClass(const char *group, const char *name)
{
    static const std::vector<std::unique_ptr<PropertyClass>> classes = [] {
        std::vector<std::unique_ptr<PropertyClass>> made;
        for (const RegisterPropertyRow &row : registerPropertyRows)
            made.push_back(std::make_unique<PropertyClass>(
                QString::fromLatin1(row.name), 4, QString::fromLatin1(row.group), QString::fromLatin1(row.group),
                QString::fromLatin1(row.shortText), QString::fromLatin1(row.longText), QString()));
        return made;
    }();
    for (std::size_t i = 0; i < std::size(registerPropertyRows); ++i)
        if (qstrcmp(registerPropertyRows[i].group, group) == 0 && qstrcmp(registerPropertyRows[i].name, name) == 0)
            return classes[i].get();
    return nullptr;
}

QPixmap searchMark(bool listed)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(listed ? QColor(40, 120, 40) : QColor(170, 170, 170));
    painter.setBrush(listed ? QColor(90, 180, 90) : Qt::NoBrush);
    painter.drawRect(QRectF(2.5, 2.5, 7, 7));
    return pixmap;
}

QToolButton *registerStripButton(WidgetStrip *strip, QAction *action)
{
    auto *button = new QToolButton(strip);
    button->setAutoRaise(true);
    button->setDefaultAction(action);
    strip->addWidget(button);
    return button;
}

void collectRegisterRows(QTreeWidgetItem *item, QList<QTreeWidgetItem *> &rows)
{
    rows.append(item);
    for (int i = 0; i < item->childCount(); ++i)
        collectRegisterRows(item->child(i), rows);
}

} // namespace

RegistersWindow::RegistersWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                                 QWidget *mainWindow, const QString &objectName)
    : DisplayWindow(caption, pixmap, commandName, mainWindow, objectName, true),
      groupChooser(std::make_unique<RegisterGroupChooser>())
{
    stack = new QStackedWidget(this);
    list = new RegistersWindowListView(stack);
    // "registers-list-1" for "Registers1Window": each of the four can be found by name.
    const QString number = commandName.mid(9, 1);
    const QString suffix = number.size() == 1 && number.at(0).isDigit() ? QStringLiteral("-") + number : QString();
    list->setObjectName(QStringLiteral("registers-list") + suffix);
    list->setSorting(-1, true);
    setStatusListView(list, QStringLiteral("No registers selected"));
    searchView = new KestListView(stack, QStringLiteral("registers-search-list"));
    searchView->setColumnCount(2);
    searchView->setHeaderLabels({QStringLiteral("Register"), QStringLiteral("Group")});
    searchView->setEmptyText(QStringLiteral("No results"));
    stack->addWidget(list);
    stack->addWidget(searchView);
    setListView(list);

    auto makeAction = [this](const char *text, const char *menuText, const char *tip, const char *icon,
                             bool toggle = false) {
        auto *action = *icon ? new KestAction(QString::fromLatin1(text), commandIconSet(QString::fromLatin1(icon)),
                                              QString::fromLatin1(menuText), QKeySequence(), this,
                                              QString::fromLatin1(text), toggle)
                             : new KestAction(QString::fromLatin1(text), QString::fromLatin1(menuText), QKeySequence(),
                                              this, QString::fromLatin1(text), toggle);
        action->setStatusTip(QString::fromLatin1(tip));
        return action;
    };
    showCpuAction = makeAction("Show CPU Registers", "&Show CPU registers", "Show all CPU register groups", "set-one");
    hideCpuAction = makeAction("Hide CPU Registers", "&Hide CPU registers", "Hide all CPU register groups", "set-zero");
    radixGroup = new QActionGroup(this);
    radixGroup->setExclusive(true);
    for (const RegisterRadixRow &row : registerRadixRows) {
        KestAction *action = makeAction(row.text, row.menuText, row.tip, "", true);
        radixGroup->addAction(action);
        radixActions.insert(row.code, action);
        connect(action, &QAction::toggled, this, [this, code = row.code](bool on) {
            if (on && !settingRadix)
                setCurrentRadix(code);
        });
    }
    forceReadAction = makeAction("Force Read", "Force &Read", "Read the register overriding the access property.", "reload");
    refreshAction = makeAction("Refresh", "Re&fresh", "Refresh the register group.", "refresh");
    locateMemoryAction = makeAction("Locate Memory", "Locate Memor&y", "Locate the memory window to selected register.",
                                    "locate-memory");
    addToWatchAction = makeAction("Add To Watch", "Add To &Watch", "Add register to the active watch window.", "watch-add");
    propertiesAction = makeAction("Properties", "Pr&operties", "Focus properties in Properties Window.", "properties");
    exportAction = makeAction("Export as Text", "Export as Text",
                              "Exports the contents of the Registers window to a new text editor", "tool-code-editor");
    exportAction->setObjectName(QStringLiteral("RegistersExportAsText"));
    copyAction = makeAction("Copy To Clipboard", "Copy To Clipboard",
                            "Copies the contents of the Registers window to the clipboard", "copy");
    copyAction->setObjectName(QStringLiteral("RegistersCopyToClipboard"));
    for (KestAction *action : {forceReadAction, refreshAction, locateMemoryAction, addToWatchAction, propertiesAction})
        action->setEnabled(false);
    connect(showCpuAction, &KestAction::activated, this, &RegistersWindow::showCPURegistersGroup);
    connect(hideCpuAction, &KestAction::activated, this, &RegistersWindow::hideCPURegistersGroup);
    connect(forceReadAction, &KestAction::activated, this, &RegistersWindow::forceRead);
    connect(refreshAction, &KestAction::activated, this, &RegistersWindow::refreshCurrent);
    connect(locateMemoryAction, &KestAction::activated, this, &RegistersWindow::locateMemory);
    connect(addToWatchAction, &KestAction::activated, this, &RegistersWindow::addToWatch);
    connect(propertiesAction, &KestAction::activated, this, &RegistersWindow::properties);
    connect(exportAction, &KestAction::activated, this, &RegistersWindow::exportAsText);
    connect(copyAction, &KestAction::activated, this, &RegistersWindow::copyToClipboard);

    // The tool strip.
    WidgetStrip *strip = toolStrip();
    groups = new QToolButton(strip);
    groups->setObjectName(QStringLiteral("register-groups-button") + suffix);
    groups->setAutoRaise(true);
    groups->setText(QStringLiteral("Groups"));
    groups->setIcon(commandIconSet(QStringLiteral("structure-view")));
    groups->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    groups->setToolTip(QStringLiteral("Groups"));
    groups->setStatusTip(QStringLiteral("Select the register groups to display"));
    groupsMenu = new KestPopupMenu(groups, QStringLiteral("register-groups-popup") + suffix);
    groups->setMenu(groupsMenu);
    groups->setPopupMode(QToolButton::InstantPopup);
    strip->addWidget(groups);
    registerStripButton(strip, showCpuAction);
    registerStripButton(strip, hideCpuAction);
    strip->addSeparator();
    registerStripButton(strip, forceReadAction);
    registerStripButton(strip, refreshAction);
    strip->addSeparator();
    registerStripButton(strip, locateMemoryAction);
    registerStripButton(strip, addToWatchAction);
    strip->addSeparator();
    registerStripButton(strip, propertiesAction);
    strip->addStretch(100);
    registerStripButton(strip, copyAction);
    registerStripButton(strip, exportAction);
    strip->addSeparator();
    search = new SearchBox(strip, QStringLiteral("RegistersSearch:flat"), SearchBox::Embedded);
    search->setHintText(QStringLiteral("Search Registers"));
    strip->addWidget(search);
    connect(search->lineEdit(), &QLineEdit::textChanged, this, &RegistersWindow::filterTextChanged);

    // The context menu.
    menu = new KestPopupMenu(this);
    for (int code : {2, 8, 10, 16, 11, 1})
        menu->addAction(radixActions.value(code));
    menu->addSeparator();
    menu->addAction(forceReadAction);
    menu->addAction(refreshAction);
    menu->addSeparator();
    menu->addAction(locateMemoryAction);
    menu->addAction(addToWatchAction);
    menu->addSeparator();
    menu->addAction(propertiesAction);

    connect(searchView, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem *item) { selectListViewItemPressed(item); });
    connect(searchView, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { selectListViewItemPressed(item); });
    connect(list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { selectionChanged(item); });
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        if (!list->itemAt(point))
            return;
        menu->clearAccelerators();
        menu->popup(list->viewport()->mapToGlobal(point));
    });
    connect(groupChooser.get(), &RegisterGroupChooser::sliderClicked, this, &RegistersWindow::toggleGroup);

    contentsLayout()->addWidget(stack, 100);
    setFocusProxy(list);
    for (int code : {2, 8, 10, 16, 11, 1})
        radixActions.value(code)->setEnabled(false);
    setGroupControlsEnabled(false);
}

RegistersWindow::~RegistersWindow() = default;

QString RegistersWindow::defaultDockSite(const QString &perspective) const
{
    return windowTitle().remove(QLatin1Char('&')) == QLatin1String("Registers 1") && perspective == QLatin1String("Debug")
               ? QStringLiteral("^DockRightBottom")
               : QStringLiteral("DockRightBottom");
}

QAction *RegistersWindow::action(const QString &text) const
{
    for (QAction *candidate : findChildren<QAction *>())
        if (candidate->objectName() == text)
            return candidate;
    return nullptr;
}

bool RegistersWindow::isCpuGroup(const QString &name)
{
    return name == QLatin1String("CPU") || name.startsWith(QLatin1String("CPU "));
}

// --- paths --------------------------------------------------------------------------------------

QString RegistersWindow::pathOf(const QTreeWidgetItem *item)
{
    QStringList parts;
    for (; item; item = item->parent())
        parts.prepend(item->text(0));
    return parts.join(QLatin1Char('/'));
}

QTreeWidgetItem *RegistersWindow::findPath(const QString &path) const
{
    const QStringList parts = path.split(QLatin1Char('/'));
    QTreeWidgetItem *found = nullptr;
    for (const QString &part : parts) {
        QTreeWidgetItem *next = nullptr;
        const int count = found ? found->childCount() : list->topLevelItemCount();
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem *candidate = found ? found->child(i) : list->topLevelItem(i);
            if (candidate->text(0) == part)
                next = candidate;
        }
        if (!next)
            return nullptr;
        found = next;
    }
    return found;
}

// --- listing ------------------------------------------------------------------------------------

RegisterGroupListItem *RegistersWindow::findOrCreateGroup(const QString &group)
{
    if (auto *existing = dynamic_cast<RegisterGroupListItem *>(findPath(group)))
        return existing;
    RegisterGroupListItem *item = list->findOrCreateGroupItem(group);
    item->setExpanded(true);
    if (KestToolButton *hide = item->columnButton(TitleItemWithButtons::CloseButton)) {
        hide->setText(group);
        hide->setToolTip(QStringLiteral("Hide Group"));
        hide->disconnect(this);
        connect(hide, &QToolButton::clicked, this, [this, group] { removeGroup(group); });
    }
    if (KestToolButton *select = item->columnButton(TitleItemWithButtons::PinnedButton)) {
        select->setText(group);
        select->setToolTip(QStringLiteral("Select Registers"));
        select->disconnect(this);
        connect(select, &QToolButton::clicked, this, [this, group] { showAllRegisters(group); });
    }
    return item;
}

void RegistersWindow::addRegisterItem(RegisterGroupListItem *group, const RegisterDescription &description)
{
    if (findPath(group->text(0) + QLatin1Char('/') + description.name))
        return;
    BitFieldListViewItem *row = list->addRegister(group, description);
    row->isCpuRegister = description.isCpuRegister;
    row->isFloat = description.isFloat;
}

void RegistersWindow::showRegister(const QString &group, const QString &name)
{
    SymbolicDebuggerInterface *session = debugger();
    if (!session)
        return;
    RegisterGroupListItem *item = findOrCreateGroup(group);
    auto add = [&](const RegisterList *registers, bool cpu) {
        if (!registers)
            return;
        for (const RegisterDescription &description : *registers)
            if (description.name == name) {
                if (cpu)
                    item->setSortGroup(-1);
                addRegisterItem(item, description);
            }
        setGroupState(group, item->childCount() >= int(registers->size()) ? 1 : 2);
    };
    if (session->cpuRegisterGroups().contains(group))
        add(session->cpuGroupRegisters(group), true);
    if (session->peripheralRegisterGroups().contains(group))
        add(session->peripheralGroupRegisters(group), false);
}

void RegistersWindow::listWhole(const QString &group, const std::vector<RegisterDescription> *registers)
{
    if (!registers)
        return;
    RegisterGroupListItem *item = findOrCreateGroup(group);
    for (const RegisterDescription &description : *registers)
        addRegisterItem(item, description);
    setGroupState(group, item->childCount() >= int(registers->size()) ? 1 : 2);
    refreshGroup(item);
}

void RegistersWindow::showAllRegisters(const QString &group)
{
    SymbolicDebuggerInterface *session = debugger();
    if (!session)
        return;
    if (const RegisterList *cpu = session->cpuGroupRegisters(group)) {
        listWhole(group, cpu);
        findOrCreateGroup(group)->setSortGroup(-1);
    }
    listWhole(group, session->peripheralGroupRegisters(group));
}

void RegistersWindow::removeGroup(const QString &group)
{
    QTreeWidgetItem *item = findPath(group);
    if (!item)
        return;
    setGroupState(group, 0);
    delete item;
}

void RegistersWindow::hideRegister(const QString &group, const QString &name)
{
    QTreeWidgetItem *item = findPath(group + QLatin1Char('/') + name);
    if (!item)
        return;
    QTreeWidgetItem *parent = item->parent();
    delete item;
    setGroupState(group, 2);
    if (parent && parent->childCount() == 0) {
        delete parent;
        setGroupState(group, 0);
    }
}

void RegistersWindow::setRegisterShown(const QString &group, const QString &name, bool shown)
{
    if (shown)
        showRegister(group, name);
    else
        hideRegister(group, name);
}

bool RegistersWindow::isRegisterShown(const QString &group, const QString &name) const
{
    return findPath(group + QLatin1Char('/') + name) != nullptr;
}

void RegistersWindow::setGroupState(const QString &group, int state)
{
    if (CheckSlider *slider = groupChooser->slider(group))
        slider->setState(state);
    // Once the group is listed its select button carries the group's register menu, which a
    // press opens; the menu fills itself each time it opens, so it never goes stale.
    if (state == 1 || state == 2)
        if (auto *item = dynamic_cast<RegisterGroupListItem *>(findPath(group)))
            if (KestToolButton *select = item->columnButton(TitleItemWithButtons::PinnedButton); select && !select->menu()) {
                auto *registers = new KestPopupMenu(select, QStringLiteral("register-menu:") + group);
                registers->setTitle(select->text());
                connect(registers, &QMenu::aboutToShow, this, [this, registers] { fillRegisterMenu(registers); });
                select->setMenu(registers);
                select->setPopupMode(QToolButton::InstantPopup);
            }
    // Rows come and go with the state: the group buttons leave their old places and return
    // where their rows now are at the list's next paint.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (auto *item = dynamic_cast<RegisterGroupListItem *>(list->topLevelItem(i)))
            item->hideButtons();
}

void RegistersWindow::setGroupControlsEnabled(bool enabled)
{
    groups->setEnabled(enabled);
    showCpuAction->setEnabled(enabled);
    hideCpuAction->setEnabled(enabled);
}

void RegistersWindow::toggleGroup(const QString &group)
{
    CheckSlider *slider = groupChooser->slider(group);
    if (!slider)
        return;
    if (slider->state() == 1)
        removeGroup(group);
    else
        showAllRegisters(group);
    updateSearchMarks();
}

QMenu *RegistersWindow::registerMenu(const QString &group)
{
    auto *item = dynamic_cast<RegisterGroupListItem *>(findPath(group));
    KestToolButton *select = item ? item->columnButton(TitleItemWithButtons::PinnedButton) : nullptr;
    QMenu *registers = select ? select->menu() : nullptr;
    if (registers)
        fillRegisterMenu(registers);
    return registers;
}

void RegistersWindow::fillRegisterMenu(QMenu *registers)
{
    const QString group = registers->title();
    registers->clear();
    SymbolicDebuggerInterface *session = debugger();
    const RegisterList *described = session ? session->peripheralGroupRegisters(group) : nullptr;
    auto title = [registers](const QString &text) {
        auto *holder = new QWidgetAction(registers);
        holder->setDefaultWidget(new MenuTitle(text, registers));
        registers->addAction(holder);
    };
    if (!described) {
        title(QStringLiteral("Not Configurable"));
        return;
    }
    title(group + QStringLiteral(" Registers"));
    QStringList names;
    for (const RegisterDescription &description : *described)
        names << description.name;
    names.sort();
    for (const QString &name : names) {
        QAction *entry = registers->addAction(name);
        entry->setCheckable(true);
        entry->setChecked(isRegisterShown(group, name));
        // Queued: hiding the group's last register deletes its row, with the button that owns
        // this menu, which must not go while the menu is still delivering the choice.
        connect(entry, &QAction::triggered, this, [this, group, name](bool checked) {
            setRegisterShown(group, name, checked);
            updateSearchMarks();
        }, Qt::QueuedConnection);
    }
}

void RegistersWindow::showCPURegistersGroup()
{
    for (auto it = groupChooser->sliderMap().cbegin(); it != groupChooser->sliderMap().cend(); ++it)
        if (isCpuGroup(it.key()) && it.value()->state() != 1)
            showAllRegisters(it.key());
    updateSearchMarks();
}

void RegistersWindow::hideCPURegistersGroup()
{
    const QStringList names = groupChooser->sliderMap().keys();
    for (const QString &name : names)
        if (isCpuGroup(name) && groupChooser->slider(name)->state() != 0)
            removeGroup(name);
    updateSearchMarks();
}

void RegistersWindow::popUpRegisterGroupsMenu()
{
    groupsMenu->popup(groups->mapToGlobal(QPoint(0, groups->height())));
}

// --- debug events -------------------------------------------------------------------------------

void RegistersWindow::refresh()
{
    if (switchPending && debugger()) {
        switchPending = false;
        switched(pendingProject, pendingConfiguration);
    }
    list->setEmptyText(QStringLiteral("No registers selected"));
    if (dockHostOf(this)->isTargetConnected())
        list->refreshAll();
    else
        reset();
}

void RegistersWindow::targetExecuting()
{
    DisplayWindow::targetExecuting();
    list->noteTargetRan();
}

void RegistersWindow::reset()
{
    switchPending = false;
    showStatus();
    if (current && listed)
        recollectState();
    listed = false;
    list->clear();
    setGroupControlsEnabled(false);
}

void RegistersWindow::start(ProjectElement *project, const QString &configuration)
{
    DisplayWindow::start(project, configuration);
    const QString name = project ? project->displayName() : QString();
    if (!current) {
        stateList.push_back(std::make_unique<RegisterWindowState>());
        current = stateList.back().get();
        current->name = name;
        defaultsPending = true;
    } else if (current->name.isEmpty()) {
        current->name = name;
    }
    if (debugger()) {
        switched(project, configuration);
    } else {
        switchPending = true;
        pendingProject = project;
        pendingConfiguration = configuration;
    }
}

void RegistersWindow::recollectState()
{
    if (!current)
        return;
    RegisterWindowState &state = *current;
    const QString name = state.name;
    state = RegisterWindowState();
    state.name = name;
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        collectRegisterRows(list->topLevelItem(i), rows);
    for (QTreeWidgetItem *row : rows) {
        const QString path = pathOf(row);
        if (row->isExpanded() && row->childCount() > 0)
            state.openNodes << path;
        if (auto *radix = dynamic_cast<Radix *>(row)) {
            switch (radix->radix()) {
            case 1:
                state.asciiNodes << path;
                break;
            case 2:
                state.binaryNodes << path;
                break;
            case 8:
                state.octalNodes << path;
                break;
            case 10:
                state.decimalNodes << path;
                break;
            case 11:
                state.unsignedNodes << path;
                break;
            default:
                break;
            }
        }
        if (dynamic_cast<BitFieldListViewItem *>(row) && !row->isHidden())
            state.visibleNodes << path;
    }
}

void RegistersWindow::rebuildChooser()
{
    groupsMenu->clear();
    SymbolicDebuggerInterface *session = debugger();
    const QStringList cpu = session ? session->cpuRegisterGroups() : QStringList();
    const QStringList peripheral = session ? session->peripheralRegisterGroups() : QStringList();
    QWidget *content = groupChooser->rebuild(groupsMenu, cpu, peripheral);
    auto *holder = new QWidgetAction(groupsMenu);
    holder->setDefaultWidget(content);
    groupsMenu->addAction(holder);
    if (!defaultsPending || !current || !session)
        return;
    auto record = [&](const QString &group, bool visible, bool open, const RegisterList *registers) {
        if (visible && registers)
            for (const RegisterDescription &description : *registers)
                current->visibleNodes << group + QLatin1Char('/') + description.name;
        if (open)
            current->openNodes << group;
    };
    for (const QString &group : cpu) {
        bool visible = false;
        bool open = false;
        session->cpuRegisterGroupFlags(group, visible, open);
        record(group, visible, open, visible ? session->cpuGroupRegisters(group) : nullptr);
    }
    for (const QString &group : peripheral) {
        bool visible = false;
        bool open = false;
        session->peripheralRegisterGroupFlags(group, visible, open);
        record(group, visible, open, visible ? session->peripheralGroupRegisters(group) : nullptr);
    }
}

void RegistersWindow::switched(ProjectElement *project, const QString &)
{
    SymbolicDebuggerInterface *session = debugger();
    // Delivered only while a debugger exists; a host without one has nothing to list.
    if (!session)
        return;
    switchPending = false;
    search->lineEdit()->clear();
    if (listed)
        recollectState();
    listed = false;
    const QString name = project ? project->displayName() : QString();
    current = nullptr;
    for (const auto &state : stateList)
        if (state->name == name) {
            current = state.get();
            break;
        }
    if (!current) {
        stateList.push_back(std::make_unique<RegisterWindowState>());
        current = stateList.back().get();
        current->name = name;
        defaultsPending = true;
    }
    list->clear();
    searchView->clear();
    rebuildChooser();
    setGroupControlsEnabled(true);
    list->suspendSorting();
    const RegisterWindowState state = *current;
    for (const QString &path : state.visibleNodes) {
        const QStringList parts = path.split(QLatin1Char('/'));
        if (parts.size() == 2)
            showRegister(parts[0], parts[1]);
    }
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setExpanded(false);
    for (const QString &path : state.openNodes)
        if (QTreeWidgetItem *item = findPath(path))
            item->setExpanded(true);
    list->resumeSorting();
    const QPair<const QStringList *, int> radixLists[] = {{&state.decimalNodes, 10}, {&state.unsignedNodes, 11},
                                                          {&state.octalNodes, 8},    {&state.binaryNodes, 2},
                                                          {&state.asciiNodes, 1}};
    for (const auto &[paths, radix] : radixLists)
        for (const QString &path : *paths)
            if (auto *row = dynamic_cast<Radix *>(findPath(path)))
                row->setRadix(radix);
    defaultsPending = false;
    listed = true;
    groupChooser->size();
}

// --- search -------------------------------------------------------------------------------------

void RegistersWindow::filterTextChanged(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        stack->setCurrentWidget(list);
        return;
    }
    if (stack->currentWidget() != searchView) {
        stack->setCurrentWidget(searchView);
        fillSearchList();
        updateSearchMarks();
    }
    applyFilter(text);
}

void RegistersWindow::fillSearchList()
{
    SymbolicDebuggerInterface *session = debugger();
    if (stack->currentWidget() != searchView || !session || searchView->topLevelItemCount() > 0)
        return;
    for (const QString &group : session->peripheralRegisterGroups()) {
        const RegisterList *registers = session->peripheralGroupRegisters(group);
        if (!registers)
            continue;
        for (const RegisterDescription &description : *registers) {
            auto *row = new KestListViewItem(searchView, QStringList{description.name, group});
            row->setEnlarged(true);
        }
    }
}

void RegistersWindow::applyFilter(const QString &text)
{
    for (int i = 0; i < searchView->topLevelItemCount(); ++i) {
        auto *row = static_cast<KestListViewItem *>(searchView->topLevelItem(i));
        const int at = int(row->text(0).indexOf(text, 0, Qt::CaseInsensitive));
        row->setHidden(at < 0);
        if (at >= 0)
            row->setHighlight(at, int(text.size()), searchView->palette().color(QPalette::Highlight));
        else
            row->clearHighlight();
    }
}

void RegistersWindow::updateSearchMarks()
{
    if (stack->currentWidget() != searchView)
        return;
    for (int i = 0; i < searchView->topLevelItemCount(); ++i) {
        auto *row = static_cast<KestListViewItem *>(searchView->topLevelItem(i));
        row->setPixmap(0, searchMark(isRegisterShown(row->text(1), row->text(0))));
    }
}

void RegistersWindow::selectListViewItemPressed(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const bool shown = isRegisterShown(item->text(1), item->text(0));
    setRegisterShown(item->text(1), item->text(0), !shown);
    static_cast<KestListViewItem *>(item)->setPixmap(0, searchMark(!shown));
}

// --- the current item ---------------------------------------------------------------------------

void RegistersWindow::selectionChanged(QTreeWidgetItem *item)
{
    auto *radix = dynamic_cast<Radix *>(item);
    if (radix && radixActions.contains(radix->radix())) {
        settingRadix = true;
        radixActions.value(radix->radix())->setChecked(true);
        settingRadix = false;
    }
    for (KestAction *action : std::as_const(radixActions))
        action->setEnabled(radix != nullptr);
    auto *reg = dynamic_cast<RegistersWindowListViewItem *>(item);
    forceReadAction->setEnabled(reg != nullptr);
    refreshAction->setEnabled(dynamic_cast<RegisterGroupListItem *>(item) != nullptr);
    locateMemoryAction->setEnabled(reg && !reg->isCpuRegister);
    addToWatchAction->setEnabled(reg && !reg->isCpuRegister);
    propertiesAction->setEnabled(!dynamic_cast<RegisterGroupListItem *>(item));
}

void RegistersWindow::setCurrentRadix(int radix)
{
    if (auto *row = dynamic_cast<Radix *>(list->currentItem()))
        row->setRadix(radix);
}

void RegistersWindow::showAsBinary(bool on) { if (on) setCurrentRadix(2); }
void RegistersWindow::showAsOctal(bool on) { if (on) setCurrentRadix(8); }
void RegistersWindow::showAsDecimal(bool on) { if (on) setCurrentRadix(10); }
void RegistersWindow::showAsUnsigned(bool on) { if (on) setCurrentRadix(11); }
void RegistersWindow::showAsHexadecimal(bool on) { if (on) setCurrentRadix(16); }
void RegistersWindow::showAsAscii(bool on) { if (on) setCurrentRadix(1); }

void RegistersWindow::forceRead()
{
    if (auto *reg = dynamic_cast<RegistersWindowListViewItem *>(list->currentItem()))
        reg->read(true);
}

void RegistersWindow::refreshCurrent()
{
    if (auto *group = dynamic_cast<RegisterGroupListItem *>(list->currentItem()))
        refreshGroup(group);
    else
        list->refreshAll();
}

void RegistersWindow::locateMemory()
{
    auto *reg = dynamic_cast<BitFieldListViewItem *>(list->currentItem());
    if (!reg || reg->isCpuRegister)
        return;
    if (auto *memory = dynamic_cast<MemoryWindowGroup *>(KestEditorWindows::of(this).memory))
        memory->showMemory(reg->start, unsigned(reg->size));
}

QString RegistersWindow::watchExpression(unsigned address, int size, int wordSize)
{
    QString cast;
    if (size == wordSize)
        cast = QStringLiteral("*(unsigned *)0x");
    else if (size == 2)
        cast = QStringLiteral("*(unsigned short *)0x");
    else if (size == 4)
        cast = QStringLiteral("*(unsigned long *)0x");
    else
        // A bare number would be read as a decimal constant: watch the first byte instead.
        cast = QStringLiteral("*(unsigned char *)0x");
    return cast + QString::number(address, 16);
}

void RegistersWindow::addToWatch()
{
    auto *reg = dynamic_cast<BitFieldListViewItem *>(list->currentItem());
    SymbolicDebuggerInterface *session = debugger();
    if (!reg || reg->isCpuRegister || !session)
        return;
    auto *watches = dynamic_cast<WatchWindowGroup *>(KestEditorWindows::of(this).watches);
    WatchWindow *watch = watches ? watches->activeWatchWindow() : nullptr;
    if (!watch)
        return;
    watch->addWatchNamed(reg->name(), watchExpression(reg->start, reg->size, session->wordSize()));
    dockHostOf(this)->showWindow(watch);
}

void RegistersWindow::properties()
{
    QTreeWidgetItem *item = list->currentItem();
    BitFieldListViewItemBase *row = bitFieldRow(item);
    if (!row)
        return;
    std::vector<std::unique_ptr<SimplePropertyValue>> owned;
    QList<PropertyValue *> values;
    auto add = [&](const char *group, const char *name, const QString &text) {
        owned.push_back(std::make_unique<SimplePropertyValue>(propertyClass(group, name), text));
        values << owned.back().get();
    };
    auto *reg = dynamic_cast<BitFieldListViewItem *>(item);
    if (!reg) {
        add("BitField Properties", "name", row->name());
        if (!row->description.isEmpty())
            add("BitField Properties", "description", row->description);
        add("BitField Properties", "bitoffset", row->offsetText());
        add("BitField Properties", "bitsize", row->sizeText());
        reg = dynamic_cast<RegistersWindowListViewItem *>(item->parent());
    }
    if (reg) {
        add("Register Properties", "name", reg->name());
        if (!reg->description.isEmpty())
            add("Register Properties", "description", reg->description);
        if (!reg->isCpuRegister)
            add("Register Properties", "address", QStringLiteral("0x") + reg->addressText());
        add("Register Properties", "size", reg->sizeText());
        add("Register Properties", "access", reg->accessText());
    }
    if (values.isEmpty())
        return;
    SimplePropertiesDialog dialog(QStringLiteral("Set register properties"), dockHostOf(this)->mainWidget(), values,
                                  QStringLiteral("Register"));
    dialog.setWindowTitle(QStringLiteral("Register Properties"));
    dialog.exec();
}

// --- text ---------------------------------------------------------------------------------------

QStringList RegistersWindow::exportLines()
{
    measure();
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        collectRegisterRows(list->topLevelItem(i), rows);
    QStringList lines;
    for (QTreeWidgetItem *row : rows)
        lines << itemLine(row);
    return lines;
}

QStringList RegistersWindow::contentsAsText() const
{
    return const_cast<RegistersWindow *>(this)->exportLines();
}

void RegistersWindow::exportAsText()
{
    if (list->topLevelItemCount() == 0)
        return;
    const QStringList lines = exportLines();
    const QString name = QDateTime::currentDateTime().toString(QStringLiteral("dd-MMM-yy hh-mm-ss")) + QStringLiteral(".txt");
    if (CodeEdit *editor = dockHostOf(this)->newTextEditor(name))
        editor->setLines(lines);
}

void RegistersWindow::copyToClipboard()
{
    if (list->topLevelItemCount() > 0)
        ListViewPrinter::copyToClipboard();
}

// --- the session --------------------------------------------------------------------------------

void RegistersWindow::clearSessionState()
{
    stateList.clear();
    current = nullptr;
    listed = false;
    defaultsPending = true;
}

QStringList RegistersWindow::sessionAttributeOrder(const QString &tag) const
{
    if (tag != QLatin1String("RegisterWindow"))
        return {};
    return {QStringLiteral("name"),          QStringLiteral("openNodes"),     QStringLiteral("binaryNodes"),
            QStringLiteral("octalNodes"),    QStringLiteral("decimalNodes"),  QStringLiteral("unsignedNodes"),
            QStringLiteral("asciiNodes"),    QStringLiteral("visibleNodes")};
}

void RegistersWindow::saveSessionState(QDomDocument &document, QDomElement &element, const QString &)
{
    // Saved while debugging: what the list shows now.
    if (listed)
        recollectState();
    const QChar separator(QLatin1Char(';'));
    for (const auto &state : stateList) {
        QDomElement child = document.createElement(QStringLiteral("RegisterWindow"));
        child.setAttribute(QStringLiteral("name"), state->name);
        child.setAttribute(QStringLiteral("openNodes"), state->openNodes.join(separator));
        child.setAttribute(QStringLiteral("binaryNodes"), state->binaryNodes.join(separator));
        child.setAttribute(QStringLiteral("octalNodes"), state->octalNodes.join(separator));
        child.setAttribute(QStringLiteral("decimalNodes"), state->decimalNodes.join(separator));
        child.setAttribute(QStringLiteral("unsignedNodes"), state->unsignedNodes.join(separator));
        child.setAttribute(QStringLiteral("asciiNodes"), state->asciiNodes.join(separator));
        child.setAttribute(QStringLiteral("visibleNodes"), state->visibleNodes.join(separator));
        element.appendChild(child);
    }
}

void RegistersWindow::restoreSessionState(QDomDocument &, QDomElement &element, const QString &)
{
    auto listOf = [](const QDomElement &child, const char *name) {
        return child.attribute(QLatin1String(name)).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    };
    bool read = false;
    for (QDomNode node = element.firstChild(); !node.isNull() && node.isElement(); node = node.nextSibling()) {
        const QDomElement child = node.toElement();
        auto state = std::make_unique<RegisterWindowState>();
        state->name = child.attribute(QStringLiteral("name"));
        state->openNodes = listOf(child, "openNodes");
        state->binaryNodes = listOf(child, "binaryNodes");
        state->octalNodes = listOf(child, "octalNodes");
        state->decimalNodes = listOf(child, "decimalNodes");
        state->unsignedNodes = listOf(child, "unsignedNodes");
        state->asciiNodes = listOf(child, "asciiNodes");
        state->visibleNodes = listOf(child, "visibleNodes");
        stateList.push_back(std::move(state));
        read = true;
    }
    if (read) {
        current = stateList.front().get();
        defaultsPending = false;
    }
}
