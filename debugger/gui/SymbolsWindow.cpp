#include "debugger/gui/SymbolsWindow.h"

#include "debugger/ObjectFileInterface.h"
#include "debugger/SymbolInformation.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/gui/DisplayWindow.h"
#include "debugger/gui/MemoryWindow.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/kest/KestEditorWindows.h"
#include "ide/shell/DockHost.h"
#include "kit/KestLineEdit.h"
#include "kit/KestPopupMenu.h"
#include "kit/KitIcons.h"
#include "kit/PageDialog.h"
#include "kit/SearchBox.h"
#include "kit/SpecialListItems.h"
#include "kit/WidgetStrip.h"
#include "core/FilePath.h"
#include "core/FindParameters.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QAction>
#include <QActionGroup>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QShowEvent>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <array>
#include <vector>

namespace {

const char *const fieldNames[] = {"Value", "Range", "Size", "Section", "Data Type"};
const char *const columnTitles[] = {"Value", "Range", "Size", "Section", "Type"};
const char *const groupingKey = "Environment/Symbol Browser/Grouping";
const char *const displayPrefix = "Environment/Symbol Browser/Display";
const char *const groupingChoices[] = {"Group By Section", "Group By Source File", "Group By Type",
                                       "Sort Alphabetically"};

QString displayKey(int field)
{
    return QStringLiteral("Environment/Symbol Browser/Display %1").arg(QLatin1String(fieldNames[field]));
}

enum GroupIcon { NoIcon, SectionIcon, FileIcon };

QPixmap groupPixmap(int icon)
{
    static const QPixmap section =
        kitIcon(KitIconId::MemoryChip).scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    static const QPixmap file = kitIcon(KitIconId::Document);
    if (icon == SectionIcon)
        return section;
    if (icon == FileIcon)
        return file;
    return {};
}

// A badge in the class's colour with its letter: filled for the global symbol table, a ring
// for local symbols.
QPixmap classBadge(const QColor &fill, QChar letter, bool round, bool local)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(fill.darker(140), local ? 1.6 : 1.0));
    painter.setBrush(local ? QColor(Qt::white) : fill);
    const QRectF box(1.5, 1.5, 13, 13);
    if (round)
        painter.drawEllipse(box);
    else
        painter.drawRoundedRect(box, 3, 3);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(local ? fill.darker(140) : QColor(Qt::white));
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(letter));
    return pixmap;
}

// Which column each optional field occupies, 0 when it is not shown; the items read it for
// their texts and comparisons.
int fieldColumn[SymbolsWindow::FieldCount] = {};

int fieldOfColumn(int column)
{
    for (int field = 0; field < SymbolsWindow::FieldCount; ++field)
        if (column != 0 && fieldColumn[field] == column)
            return field;
    return -1;
}

QString fieldText(const SymbolInformation &symbol, int field)
{
    switch (field) {
    case SymbolsWindow::ValueField:
        return symbol.valueText();
    case SymbolsWindow::RangeField:
        return symbol.rangeText();
    case SymbolsWindow::SizeField:
        return symbol.sizeText() + QLatin1Char(' ');
    case SymbolsWindow::SectionField:
        return symbol.sectionName();
    case SymbolsWindow::TypeField:
        return symbol.typeName();
    }
    return {};
}

} // namespace

SymbolsListView::SymbolsListView(QWidget *parent) : KestListView(parent)
{
    setSortingEnabled(false);
    header()->setSortIndicatorShown(true);
}

namespace {

void fillSymbolItem(SymbolsListViewItem &item, const SymbolInformation &record)
{
    item.setText(0, record.name());
    for (int field = 0; field < SymbolsWindow::FieldCount; ++field)
        if (fieldColumn[field])
            item.setText(fieldColumn[field], fieldText(record, field));
    const QPixmap pixmap = SymbolsListViewItem::classPixmap(record.symbolClass(), record.isLocal());
    if (!pixmap.isNull())
        item.setPixmap(0, pixmap);
}

} // namespace

SymbolsListViewItem::SymbolsListViewItem(QTreeWidget *parent, SymbolInformation *symbol)
    : KestListViewItem(parent), record(symbol)
{
    fillSymbolItem(*this, *record);
}

SymbolsListViewItem::SymbolsListViewItem(QTreeWidgetItem *parent, SymbolInformation *symbol)
    : KestListViewItem(parent), record(symbol)
{
    fillSymbolItem(*this, *record);
}

QPixmap SymbolsListViewItem::classPixmap(int symbolClass, bool local)
{
    // Drawn once: a fill of 20,000 symbols asks for them 20,000 times.
    static const std::array<QPixmap, 8> badges = {
        classBadge(QColor(0x1f, 0x6f, 0xc0), QLatin1Char('v'), false, false),
        classBadge(QColor(0x1f, 0x6f, 0xc0), QLatin1Char('v'), false, true),
        classBadge(QColor(0x20, 0x90, 0x60), QLatin1Char('l'), false, false),
        classBadge(QColor(0x20, 0x90, 0x60), QLatin1Char('l'), false, true),
        classBadge(QColor(0xc0, 0x80, 0x10), QLatin1Char('='), false, false),
        classBadge(QColor(0xc0, 0x80, 0x10), QLatin1Char('='), false, true),
        classBadge(QColor(0x7a, 0x3c, 0xb8), QLatin1Char('f'), true, false),
        classBadge(QColor(0x7a, 0x3c, 0xb8), QLatin1Char('f'), true, true),
    };
    int index = -1;
    switch (symbolClass) {
    case SymbolInformation::Variable:
        index = 0;
        break;
    case SymbolInformation::Label:
        index = 2;
        break;
    case SymbolInformation::Equate:
        index = 4;
        break;
    case SymbolInformation::Function:
        index = 6;
        break;
    case SymbolInformation::Section:
        return groupPixmap(SectionIcon);
    default:
        return {};
    }
    return badges[std::size_t(index + (local ? 1 : 0))];
}

int SymbolsListViewItem::compare(const QTreeWidgetItem *other, int column, bool ascending) const
{
    const auto *item = dynamic_cast<const SymbolsListViewItem *>(other);
    if (!item)
        return KestListViewItem::compare(other, column, ascending);
    const auto order = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
    switch (fieldOfColumn(column)) {
    case SymbolsWindow::ValueField:
    case SymbolsWindow::RangeField:
        return order(record->value(), item->record->value());
    case SymbolsWindow::SizeField:
        return order(record->size(), item->record->size());
    case SymbolsWindow::SectionField:
    case SymbolsWindow::TypeField:
        return order(text(column), other->text(column));
    default:
        return order(record->name().compare(item->record->name(), Qt::CaseInsensitive), 0);
    }
}

SymbolsWindow::SymbolsWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                             QWidget *mainWindow, const QString &objectName, ShellContext context)
    : KestDockWindow(caption, pixmap, commandName, mainWindow, objectName), shell(std::move(context))
{
    list = new SymbolsListView(this);
    list->setObjectName(QStringLiteral("symbols-list"));
    list->setEmptyText(QStringLiteral("No symbols"));
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->setHeaderLabels({QStringLiteral("Name")});
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);

    const auto makeAction = [this](const char *name, const char *menuText, const char *tip, bool checkable) {
        auto *action = new QAction(QString::fromUtf8(menuText), this);
        if (*name)
            action->setObjectName(QString::fromLatin1(name));
        action->setStatusTip(QString::fromUtf8(tip));
        action->setToolTip(QString(QString::fromUtf8(menuText)).remove(QLatin1Char('&')));
        action->setCheckable(checkable);
        return action;
    };
    definitionAction =
        makeAction("SymbolBrowserGoToDefinition", "Go To &Definition", "Displays a symbol definition", false);
    disassemblyAction = makeAction("DebugLocateDisassembly", "Go To Disassembly", "", false);
    exportAction = makeAction("SymbolBrowserExportAsText", "Export as Text",
                              "Exports the contents of the Symbol Browser to a new text editor", false);
    groupingGroup = new QActionGroup(this);
    groupingGroup->setExclusive(true);
    groupingActions[GroupBySection] = makeAction("SymbolBrowserGroupBySection", "Group By &Section",
                                                 "Displays symbols grouped by the section they are defined in", true);
    groupingActions[GroupBySourceFile] = makeAction("SymbolBrowserGroupByFile", "Group By Source &File",
                                                    "Displays symbols grouped by the file they are defined in", true);
    groupingActions[GroupByType] =
        makeAction("SymbolBrowserGroupByType", "Group By &Type", "Displays symbols grouped by their type", true);
    groupingActions[SortAlphabetically] = makeAction("SymbolBrowserSortAlphabetically", "Sort &Alphabetically",
                                                     "Displays symbols sorted on their name", true);
    for (QAction *action : groupingActions)
        groupingGroup->addAction(action);
    const char *const columnNames[] = {"SymbolBrowserValueColumn", "SymbolBrowserRangeColumn",
                                       "SymbolBrowserSizeColumn", "SymbolBrowserSectionColumn",
                                       "SymbolBrowserDataTypeColumn"};
    const char *const columnMenu[] = {"&Value", "&Range", "Si&ze", "&Section", "&Type"};
    const char *const columnTips[] = {"Displays the symbol value field.",
                                      "Displays the range of values of the data item addressed by the symbol",
                                      "Displays the symbol size field.", "Displays the symbol section field.",
                                      "Displays the symbol data type field."};
    defineSettings();
    for (int field = 0; field < FieldCount; ++field) {
        shown[field] = displayValues[field]->toBool();
        columnActions[field] = makeAction(columnNames[field], columnMenu[field], columnTips[field], true);
        columnActions[field]->setChecked(shown[field]);
        connect(columnActions[field], &QAction::toggled, this, &SymbolsWindow::columnDisplayChanged);
    }
    QAction *all = makeAction("SymbolBrowserAllFields", "&All", "Displays all symbol fields.", false);
    QAction *none = makeAction("SymbolBrowserNoFields", "&None", "Displays no symbol fields.", false);
    {
        const int index = int(groupingValue->propertyClass()->enumerates().indexOf(groupingValue->value()));
        if (index >= 0 && index < 4)
            currentGrouping = index;
    }
    projectFindAction = makeAction("", "Find in &Project", "Search the project for references to the selected item",
                                   false);
    solutionFindAction = makeAction("", "Find in &Solution",
                                    "Search the solution for references to the selected item", false);
    projectFindAction->setEnabled(false);
    solutionFindAction->setEnabled(false);
    propertiesAction = makeAction("", "Pr&operties", "", false);
    propertiesAction->setIcon(commandIcon(QStringLiteral("properties")));
    definitionAction->setIcon(commandIcon(QStringLiteral("go-to-definition")));
    exportAction->setIcon(commandIcon(QStringLiteral("new-file")));
    const char *const groupingIcons[] = {"locate-memory", "existing-file", "structure-view", "sort-ascending"};
    for (int which = 0; which < 4; ++which)
        groupingActions[which]->setIcon(commandIcon(QString::fromLatin1(groupingIcons[which])));

    programs = new KestComboBox(this, QStringLiteral("executables-combo-box:flat"));
    programs->setObjectName(QStringLiteral("executables-combo-box:flat"));
    programs->hide();
    groupButton = new QToolButton(this);
    groupButton->setObjectName(QStringLiteral("group"));
    groupButton->setAutoRaise(true);
    groupButton->setText(QStringLiteral("Group"));
    groupButton->setToolTip(QStringLiteral("Cycle Grouping"));
    groupButton->setStatusTip(QStringLiteral("Cycle through the ways the symbols can be grouped"));
    auto *groupMenu = new QMenu(groupButton);
    groupMenu->addAction(groupingActions[GroupBySourceFile]);
    groupMenu->addAction(groupingActions[GroupByType]);
    groupMenu->addAction(groupingActions[GroupBySection]);
    groupMenu->addSeparator();
    groupMenu->addAction(groupingActions[SortAlphabetically]);
    groupButton->setMenu(groupMenu);
    groupButton->setPopupMode(QToolButton::MenuButtonPopup);
    auto *definitionButton = new QToolButton(this);
    definitionButton->setAutoRaise(true);
    definitionButton->setDefaultAction(definitionAction);
    columnsButton = new QToolButton(this);
    columnsButton->setObjectName(QStringLiteral("columns"));
    columnsButton->setAutoRaise(true);
    columnsButton->setText(QStringLiteral("Fields"));
    columnsButton->setIcon(commandIcon(QStringLiteral("bullet-list")));
    columnsButton->setToolTip(QStringLiteral("Field Chooser"));
    columnsButton->setStatusTip(QStringLiteral("Select which fields are displayed"));
    auto *columnsMenu = new QMenu(columnsButton);
    for (QAction *action : columnActions)
        columnsMenu->addAction(action);
    columnsMenu->addSeparator();
    columnsMenu->addAction(all);
    columnsMenu->addAction(none);
    columnsButton->setMenu(columnsMenu);
    columnsButton->setPopupMode(QToolButton::InstantPopup);
    auto *exportButton = new QToolButton(this);
    exportButton->setAutoRaise(true);
    exportButton->setDefaultAction(exportAction);
    search = new SearchBox(this, QStringLiteral("symbol-browser-filter:flat"), SearchBox::Embedded);
    search->setObjectName(QStringLiteral("symbol-browser-filter:flat"));
    search->lineEdit()->setPlaceholderText(QStringLiteral("Search Symbols"));
    search->setMinimumWidth(150);
    setListView(list);

    WidgetStrip *strip = toolStrip();
    strip->addWidget(programs);
    strip->addWidget(groupButton);
    strip->addWidget(definitionButton);
    strip->addSeparator();
    strip->addWidget(columnsButton);
    strip->addStretch(100);
    strip->addWidget(exportButton);
    strip->addSeparator();
    strip->addWidget(search);
    contentsLayout()->addWidget(list, 100);
    setFocusProxy(list);

    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { goToDefinition(); });
    connect(list, &QTreeWidget::itemActivated, this, [this] { goToDefinition(); });
    connect(list, &QTreeWidget::currentItemChanged, this, &SymbolsWindow::selectionChanged);
    connect(list, &QWidget::customContextMenuRequested, this, &SymbolsWindow::contextMenuRequested);
    connect(programs, qOverload<int>(&QComboBox::activated), this, &SymbolsWindow::executableSelected);
    connect(groupingActions[GroupBySection], &QAction::triggered, this, &SymbolsWindow::groupBySection);
    connect(groupingActions[GroupBySourceFile], &QAction::triggered, this, &SymbolsWindow::groupBySourceFile);
    connect(groupingActions[GroupByType], &QAction::triggered, this, &SymbolsWindow::groupByType);
    connect(groupingActions[SortAlphabetically], &QAction::triggered, this, &SymbolsWindow::groupByNone);
    connect(groupButton, &QToolButton::clicked, this, &SymbolsWindow::cycleGroupByType);
    connect(all, &QAction::triggered, this, &SymbolsWindow::allColumns);
    connect(none, &QAction::triggered, this, &SymbolsWindow::noColumns);
    connect(definitionAction, &QAction::triggered, this, &SymbolsWindow::goToDefinition);
    connect(disassemblyAction, &QAction::triggered, this, &SymbolsWindow::locateDisassembly);
    connect(exportAction, &QAction::triggered, this, &SymbolsWindow::exportAsText);
    connect(projectFindAction, &QAction::triggered, this, &SymbolsWindow::findInProject);
    connect(solutionFindAction, &QAction::triggered, this, &SymbolsWindow::findInSolution);
    connect(propertiesAction, &QAction::triggered, this, &SymbolsWindow::properties);
    connect(search->lineEdit(), &QLineEdit::textChanged, this, &SymbolsWindow::update);
    if (EnvironmentSettings *settings = shell.environment())
        connect(settings, &EnvironmentSettings::settingChanged, this, &SymbolsWindow::settingChanged);
    followMainWindowSignal(mainWindow, SIGNAL(activeExecutableDropped()), this, SLOT(invalidate()));

    definitionAction->setEnabled(false);
    setUpGrouping();
    setUpColumns();
}

SymbolsWindow::~SymbolsWindow()
{
    // The interfaces belong to the debugger or the main window; the items go before the
    // columns' shared numbers are reset.
    programList.clear();
    list->clear();
    for (int &column : fieldColumn)
        column = 0;
}

QString SymbolsWindow::defaultDockSite(const QString &perspective) const
{
    if (perspective == QLatin1String("Browse"))
        return QStringLiteral("*DockRightMiddle");
    // While debugging the right column is narrow, with the breakpoints and registers; the left
    // one, beside the disassembly, leaves the names room beside their ranges and sizes.
    if (perspective == QLatin1String("Debug"))
        return QStringLiteral("DockLeftTop");
    return QStringLiteral("DockRightMiddle");
}

QAction *SymbolsWindow::groupingAction(int which) const
{
    return which >= 0 && which < 4 ? groupingActions[which] : nullptr;
}

void SymbolsWindow::showEvent(QShowEvent *event)
{
    KestDockWindow::showEvent(event);
    if (!upToDate) {
        update();
        upToDate = true;
    }
}

void SymbolsWindow::invalidate()
{
    upToDate = false;
    if (isVisible()) {
        update();
        upToDate = true;
    }
}

void SymbolsWindow::find() { search->lineEdit()->setFocus(); }

void SymbolsWindow::setGrouping(int which)
{
    currentGrouping = which;
    // Kept for the next run; a window that follows the settings hears the change and applies
    // it once more, which finds nothing new.
    groupingValue->setValue(QString::fromLatin1(groupingChoices[which]));
    setUpGrouping();
}

void SymbolsWindow::defineSettings()
{
    EnvironmentSettings *settings = shell.environment();
    const auto make = [this, settings](PropertyClass *propertyClass) -> PropertyValue * {
        if (settings) {
            if (PropertyValue *known = settings->findSetting(propertyClass->name())) {
                delete propertyClass;
                return known;
            }
            settings->adoptClass(propertyClass);
            return new EnvironmentPropertyValue(propertyClass, EnvironmentSettings::VersionStore);
        }
        // Without settings the values live as long as the window and are not kept.
        auto *value = new SimplePropertyValue(propertyClass, propertyClass->defaultText());
        connect(this, &QObject::destroyed, [propertyClass, value] {
            delete value;
            delete propertyClass;
        });
        return value;
    };
    const QString page = QStringLiteral("Windows");
    const QString group = QStringLiteral("Symbol Browser Options");
    QStringList choices;
    for (const char *choice : groupingChoices)
        choices << QString::fromLatin1(choice);
    groupingValue = make(new PropertyClass(QString::fromLatin1(groupingKey), PropertyClass::Enumeration, choices, page,
                                           group, QStringLiteral("Sort Criteria"),
                                           QStringLiteral("Selects how to sort or group the symbols displayed."),
                                           choices.first()));
    for (int field = 0; field < FieldCount; ++field) {
        const QString name = QString::fromLatin1(fieldNames[field]);
        const bool on = field == RangeField || field == SizeField;
        displayValues[field] =
            make(new PropertyClass(displayKey(field), PropertyClass::Boolean,
                                   {QStringLiteral("Hide"), QStringLiteral("Show")}, page, group,
                                   name + QStringLiteral(" Field"),
                                   QStringLiteral("Selects whether the ") + name + QStringLiteral(" field is displayed."),
                                   on ? QStringLiteral("Show") : QStringLiteral("Hide")));
    }
}

void SymbolsWindow::settingChanged(const QString &key)
{
    if (key == QLatin1String(groupingKey)) {
        const int index = int(groupingValue->propertyClass()->enumerates().indexOf(groupingValue->value()));
        if (index >= 0 && index < 4 && index != currentGrouping) {
            currentGrouping = index;
            setUpGrouping();
        }
    } else if (key.startsWith(QLatin1String(displayPrefix)) && !changingColumns) {
        bool changed = false;
        changingColumns = true;
        for (int field = 0; field < FieldCount; ++field) {
            const bool on = displayValues[field]->toBool();
            changed = changed || on != shown[field];
            shown[field] = on;
            columnActions[field]->setChecked(on);
        }
        changingColumns = false;
        if (changed)
            setUpColumns();
    }
}

void SymbolsWindow::cycleGroupByType()
{
    static const int next[] = {SortAlphabetically, GroupByType, GroupBySection, GroupBySourceFile};
    setGrouping(next[currentGrouping]);
}

void SymbolsWindow::setUpGrouping()
{
    groupingActions[currentGrouping]->setChecked(true);
    groupButton->setIcon(groupingActions[currentGrouping]->icon());
    groupButton->setToolTip(QStringLiteral("Cycle Grouping (%1)")
                                .arg(groupingActions[currentGrouping]->text().remove(QLatin1Char('&'))));
    list->setRootIsDecorated(currentGrouping == GroupBySection || currentGrouping == GroupBySourceFile);
    invalidate();
}

void SymbolsWindow::columnDisplayChanged()
{
    if (changingColumns)
        return;
    changingColumns = true;
    for (int field = 0; field < FieldCount; ++field) {
        shown[field] = columnActions[field]->isChecked();
        displayValues[field]->setValue(shown[field] ? QStringLiteral("Show") : QStringLiteral("Hide"));
    }
    changingColumns = false;
    setUpColumns();
}

void SymbolsWindow::setAllColumns(bool on)
{
    changingColumns = true;
    for (int field = 0; field < FieldCount; ++field) {
        columnActions[field]->setChecked(on);
        shown[field] = on;
        displayValues[field]->setValue(on ? QStringLiteral("Show") : QStringLiteral("Hide"));
    }
    changingColumns = false;
    setUpColumns();
}

void SymbolsWindow::setUpColumns()
{
    if (changingColumns)
        return;
    // The items built from the old columns go first: their texts sit in the old numbers.
    list->clear();
    QStringList labels{QStringLiteral("Name")};
    for (int field = 0; field < FieldCount; ++field) {
        fieldColumn[field] = shown[field] ? int(labels.size()) : 0;
        if (shown[field])
            labels << QString::fromLatin1(columnTitles[field]);
    }
    list->setColumnCount(int(labels.size()));
    list->setHeaderLabels(labels);
    // The fields are short numbers and names of a known form: each is as wide as what it shows,
    // and the names take the rest instead of the few pixels equal shares leave in a dock site.
    for (int column = 1; column < labels.size(); ++column)
        list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    if (fieldColumn[SizeField])
        list->headerItem()->setTextAlignment(fieldColumn[SizeField], Qt::AlignRight | Qt::AlignVCenter);
    invalidate();
}

void SymbolsWindow::update()
{
    // The program the user chose stays chosen while it is still listed.
    const QString chosen = programs->currentText();
    programs->clear();
    programList.clear();
    DockHost *host = dockHostOf(this);
    int select = -1;
    const int state = host ? host->ideState() : DockHost::Idle;
    if (state == DockHost::Running || state == DockHost::Stopped) {
        if (SymbolicDebuggerInterface *debugger = host->currentDebugger())
            for (const QString &name : debugger->loadedFileNames())
                if (ObjectFileInterface *program = debugger->objectFileInterface(name)) {
                    programs->addItem(QFileInfo(name).fileName());
                    programList.append(program);
                }
        select = int(programList.size()) - 1;
    } else if (ObjectFileInterface *program = host ? host->activeExecutableInterface() : nullptr) {
        programs->addItem(QFileInfo(program->fileName()).fileName());
        programList.append(program);
        select = 0;
    }
    if (select < 0) {
        programs->hide();
        list->clear();
        return;
    }
    if (!chosen.isEmpty() && programs->findText(chosen) >= 0)
        select = programs->findText(chosen);
    programs->setVisible(programs->count() >= 2);
    programs->setCurrentIndex(select);
    executableSelected(select);
}

void SymbolsWindow::executableSelected(int index)
{
    ObjectFileInterface *program = programList.value(index);
    const QString searchText = search->lineEdit()->text().trimmed().toLower();
    list->clear();
    if (!program)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    list->setUpdatesEnabled(false);
    list->setSortingEnabled(false);
    const int grouping = searchText.isEmpty() ? currentGrouping : SortAlphabetically;
    program->rewindSymbols();
    while (SymbolInformation *symbol = program->nextSymbol())
        addSymbol(symbol, grouping, searchText);
    list->sortItems(0, Qt::AscendingOrder);
    list->setUpdatesEnabled(true);
    QGuiApplication::restoreOverrideCursor();
    selectionChanged();
}

QTreeWidgetItem *SymbolsWindow::groupItem(const QString &text, int icon)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == text && !dynamic_cast<SymbolsListViewItem *>(list->topLevelItem(i)))
            return list->topLevelItem(i);
    if (icon == NoIcon) {
        auto *folder = new SimpleFolderItem(list, nullptr, text, true);
        return folder;
    }
    auto *item = new KestListViewItem(list);
    item->setText(0, text);
    item->setPixmap(0, groupPixmap(icon));
    return item;
}

void SymbolsWindow::addSymbol(SymbolInformation *symbol, int grouping, const QString &searchText)
{
    int found = -1;
    if (!searchText.isEmpty()) {
        found = int(symbol->name().toLower().indexOf(searchText));
        if (found < 0) {
            delete symbol;
            return;
        }
    }
    SymbolsListViewItem *item = nullptr;
    switch (grouping) {
    case GroupBySection:
        if (symbol->symbolClass() == SymbolInformation::Section) {
            // A section placed in several runs is one group.
            QTreeWidgetItem *existing = nullptr;
            for (int i = 0; i < list->topLevelItemCount() && !existing; ++i)
                if (list->topLevelItem(i)->text(0) == symbol->name())
                    existing = list->topLevelItem(i);
            if (existing) {
                delete symbol;
                return;
            }
            item = new SymbolsListViewItem(list, symbol);
            item->setPixmap(0, groupPixmap(SectionIcon));
        } else {
            const QString section =
                symbol->sectionName().isEmpty() ? QStringLiteral("(No section)") : symbol->sectionName();
            QTreeWidgetItem *group = nullptr;
            for (int i = 0; i < list->topLevelItemCount() && !group; ++i)
                if (list->topLevelItem(i)->text(0) == section)
                    group = list->topLevelItem(i);
            if (!group)
                group = groupItem(section, SectionIcon);
            item = new SymbolsListViewItem(group, symbol);
        }
        break;
    case GroupBySourceFile: {
        const QString file = symbol->sourceFile().isEmpty() ? QStringLiteral("(Unknown)")
                                                            : QFileInfo(symbol->sourceFile()).fileName();
        QTreeWidgetItem *group = groupItem(file, FileIcon);
        group->setExpanded(false);
        item = new SymbolsListViewItem(group, symbol);
        break;
    }
    case GroupByType: {
        static const char *const groups[] = {"Source Files", "Variables", "Sections", "Labels", "Equates", "Functions"};
        const int index = symbol->symbolClass() - SymbolInformation::SourceFile;
        if (index >= 0 && index < 6) {
            QTreeWidgetItem *group = groupItem(QString::fromLatin1(groups[index]), NoIcon);
            item = new SymbolsListViewItem(group, symbol);
            group->setExpanded(true);
        } else {
            item = new SymbolsListViewItem(list, symbol);
        }
        break;
    }
    default:
        item = new SymbolsListViewItem(list, symbol);
        break;
    }
    if (found >= 0)
        item->setHighlight(found, int(searchText.size()), QColor(255, 230, 120));
}

SymbolsListViewItem *SymbolsWindow::currentSymbolItem() const
{
    return dynamic_cast<SymbolsListViewItem *>(list->currentItem());
}

void SymbolsWindow::selectionChanged()
{
    SymbolsListViewItem *item = currentSymbolItem();
    definitionAction->setEnabled(item && !item->symbol().sourceFile().isEmpty());
    disassemblyAction->setEnabled(item != nullptr);
    projectFindAction->setEnabled(item != nullptr);
    solutionFindAction->setEnabled(item != nullptr);
}

void SymbolsWindow::goToDefinition()
{
    SymbolsListViewItem *item = currentSymbolItem();
    if (!item || item->symbol().sourceFile().isEmpty())
        return;
    if (DockHost *host = dockHostOf(this))
        host->openDebugSourceFile(FilePath(item->symbol().sourceFile()), item->symbol().line());
}

void SymbolsWindow::locateDisassembly()
{
    SymbolsListViewItem *item = currentSymbolItem();
    if (!item)
        return;
    if (DockHost *host = dockHostOf(this))
        host->locateDisassembly(item->symbol().value());
}

QList<QPair<QString, QString>> SymbolsWindow::propertyRows(const SymbolInformation &symbol)
{
    QList<QPair<QString, QString>> rows;
    const int kind = symbol.symbolClass();
    const bool function = kind == SymbolInformation::Function;
    rows.append({QStringLiteral("(Name)"), symbol.name()});
    if (kind == SymbolInformation::Equate) {
        rows.append({QStringLiteral("Value"), symbol.valueText()});
    } else {
        rows.append({QStringLiteral("Section"), symbol.sectionName()});
        if (symbol.size() != 0)
            rows.append({function ? QStringLiteral("Code Range") : QStringLiteral("Data Range"), symbol.rangeText()});
        else
            rows.append(
                {function ? QStringLiteral("Code Address") : QStringLiteral("Data Address"), symbol.addressText()});
    }
    if (kind != SymbolInformation::Section)
        rows.append({QStringLiteral("File Name"), symbol.sourceFile()});
    if (function)
        rows.append({QStringLiteral("Code Size"), symbol.sizeText()});
    else if (kind != SymbolInformation::Label)
        rows.append({QStringLiteral("Data Size"), symbol.sizeText()});
    rows.append({QStringLiteral("Type"), symbol.typeName()});
    return rows;
}

void SymbolsWindow::locateMemory()
{
    SymbolsListViewItem *item = currentSymbolItem();
    if (!item)
        return;
    if (auto *memory = dynamic_cast<MemoryWindowGroup *>(KestEditorWindows::of(this).memory))
        memory->showMemory(item->symbol().value(), item->symbol().size());
}

void SymbolsWindow::addToWatch()
{
    SymbolsListViewItem *item = currentSymbolItem();
    if (!item)
        return;
    // The group answers with its active watch window, or Watch 1 before any has been active.
    if (WatchWindowInterface *watches = KestEditorWindows::of(this).watches) {
        const int state = dockHostOf(this)->ideState();
        watches->addWatch(FilePath(item->symbol().sourceFile()), item->symbol().line(), item->symbol().name(),
                          state == DockHost::Running || state == DockHost::Stopped);
    }
}

void SymbolsWindow::setExpressionBreakpoint()
{
    SymbolsListViewItem *item = currentSymbolItem();
    if (!item)
        return;
    if (BreakpointWindowInterface *breakpoints = KestEditorWindows::of(this).breakpoints)
        breakpoints->addExpressionBreakpoint(FilePath(), -1, item->symbol().name());
}

void SymbolsWindow::findReferences(bool wholeSolution)
{
    SymbolsListViewItem *item = currentSymbolItem();
    if (!item)
        return;
    FindParameters options;
    options.findText = item->symbol().name();
    options.flags = FindParameters::WholeWord | FindParameters::MatchCase;
    if (shell.settingOn(QStringLiteral("Find In Files/Search Dependencies"), false))
        options.flags |= FindParameters::Dependencies;
    options.fileTypes = QStringLiteral("*.*");
    options.context = wholeSolution ? FindParameters::EntireSolution : FindParameters::CurrentProject;
    dockHostOf(this)->findInFiles(options);
}

namespace {

struct SymbolPropertyRow {
    const char *shortText;
    const char *description;
};

const SymbolPropertyRow symbolPropertyRows[] = {
    {"(Name)", "The name of the symbol."},
    {"Value", "The value of the symbol."},
    {"Section", "The section that the symbol is defined in."},
    {"Code Range", "The range of the addresses covered by the function symbol."},
    {"Data Range", "The range of the addresses covered by the data symbol."},
    {"Code Address", "The code address of the symbol."},
    {"Data Address", "The data address of the symbol."},
    {"File Name", "The file name of the source file the symbol is defined in."},
    {"Code Size", "The size in bytes of the function code."},
    {"Data Size", "The size in bytes of the data item."},
    {"Type", "The source-level data type of this symbol."},
};

// The read-only classes every symbol's properties dialog shares, by short name.
PropertyClass *symbolPropertyClass(const QString &shortText)
{
    static const std::vector<std::unique_ptr<PropertyClass>> classes = [] {
        std::vector<std::unique_ptr<PropertyClass>> made;
        for (const SymbolPropertyRow &row : symbolPropertyRows) {
            const QString text = QString::fromLatin1(row.shortText);
            auto propertyClass = std::make_unique<PropertyClass>(
                QStringLiteral("symbol ") + text.toLower(), PropertyClass::String, QString(),
                QStringLiteral("Symbol Properties"), text, QString::fromLatin1(row.description), QString());
            propertyClass->setReadOnly(true);
            made.push_back(std::move(propertyClass));
        }
        return made;
    }();
    for (std::size_t i = 0; i < std::size(symbolPropertyRows); ++i)
        if (shortText == QLatin1String(symbolPropertyRows[i].shortText))
            return classes[i].get();
    return nullptr;
}

} // namespace

void SymbolsWindow::properties()
{
    SymbolsListViewItem *item = currentSymbolItem();
    if (!item)
        return;
    std::vector<std::unique_ptr<SimplePropertyValue>> owned;
    QList<PropertyValue *> values;
    for (const auto &row : propertyRows(item->symbol()))
        if (PropertyClass *propertyClass = symbolPropertyClass(row.first)) {
            owned.push_back(std::make_unique<SimplePropertyValue>(propertyClass, row.second));
            values << owned.back().get();
        }
    QWidget *parent = dockHostOf(this)->mainWidget();
    SimplePropertiesDialog dialog(QStringLiteral("Set symbol properties"), parent ? parent : this, values,
                                  QStringLiteral("Symbol"));
    dialog.setObjectName(QStringLiteral("symbol-properties"));
    dialog.setWindowTitle(QStringLiteral("Symbol Properties [%1]").arg(item->symbol().name()));
    dialog.exec();
}

void SymbolsWindow::exportAsText()
{
    if (programs->currentText().isEmpty() || list->topLevelItemCount() == 0)
        return;
    DockHost *host = dockHostOf(this);
    CodeEdit *editor = host ? host->newTextEditor(
                                  QDateTime::currentDateTime().toString(QStringLiteral("dd-MMM-yy hh-mm-ss")) +
                                  QStringLiteral(".txt"))
                            : nullptr;
    if (!editor)
        return;
    measure();
    QStringList lines;
    for (QTreeWidgetItemIterator it(list); *it; ++it)
        lines << itemLine(*it);
    editor->setLines(lines);
}

void SymbolsWindow::contextMenuRequested(const QPoint &position)
{
    auto *item = dynamic_cast<SymbolsListViewItem *>(list->itemAt(position));
    if (!item)
        return;
    list->setCurrentItem(item);
    KestPopupMenu menu(this);
    fillContextMenu(&menu, item);
    menu.exec(list->viewport()->mapToGlobal(position));
}

void SymbolsWindow::fillContextMenu(QMenu *menu, SymbolsListViewItem *item)
{
    menu->addAction(definitionAction);
    if (projectFindAction->isEnabled()) {
        menu->addSeparator();
        menu->addAction(projectFindAction);
        menu->addAction(solutionFindAction);
    }
    menu->addSeparator();
    // The command set sends these to the focused window's slot of the same name: the list has
    // the focus, so they reach this window.
    const auto command = [menu](const char *name) -> KestAction * {
        KestAction *action = GUIBuilder::findCommand(QLatin1String(name));
        if (action)
            action->addTo(menu);
        return action;
    };
    command("DebugAddToWatch");
    command("DebugLocateMemory");
    menu->addAction(disassemblyAction);
    if (KestAction *breakpoint = command("SetExpressionBreakpoint"))
        breakpoint->setTextArgument(QLatin1Char('"') + item->symbol().name() + QLatin1Char('"'));
    menu->addSeparator();
    menu->addAction(propertiesAction);
}

QStringList SymbolsWindow::contextMenuTexts(SymbolsListViewItem *item)
{
    KestPopupMenu menu(this);
    fillContextMenu(&menu, item);
    QStringList texts;
    for (QAction *action : menu.actions())
        texts << (action->isSeparator() ? QString() : action->text());
    return texts;
}

QString SymbolsWindow::symbolsText()
{
    // A symbol of a group carries the group's name before a "/".
    measure();
    QStringList rows;
    for (QTreeWidgetItemIterator it(list); *it; ++it)
        rows << ((*it)->parent() ? (*it)->parent()->text(0) + QLatin1Char('/') : QString()) +
                    itemLine(*it).simplified();
    return rows.join(QLatin1Char(';'));
}

QString SymbolsWindow::groupingText() const
{
    return QString::fromLatin1(groupingChoices[currentGrouping]);
}
