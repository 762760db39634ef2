#include "debugger/gui/SymbolsWindow.h"

#include "debugger/ObjectFileInterface.h"
#include "debugger/SymbolInformation.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/gui/DisplayWindow.h"
#include "ide/editor/CodeEdit.h"
#include "ide/shell/DockHost.h"
#include "kit/KestLineEdit.h"
#include "kit/KestPopupMenu.h"
#include "kit/KitIcons.h"
#include "kit/SearchBox.h"
#include "kit/SpecialListItems.h"
#include "kit/WidgetStrip.h"
#include "core/FilePath.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QAction>
#include <QActionGroup>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QShowEvent>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

const char *const fieldNames[] = {"Value", "Range", "Size", "Section", "Data Type"};
const char *const columnTitles[] = {"Value", "Range", "Size", "Section", "Type"};
const char *const groupingKey = "Environment/Symbol Browser/Grouping";

QString displayKey(int field)
{
    return QStringLiteral("Environment/Symbol Browser/Display %1").arg(QLatin1String(fieldNames[field]));
}

enum GroupIcon { NoIcon, SectionIcon, FileIcon };

QPixmap groupPixmap(int icon)
{
    if (icon == SectionIcon)
        return kitIcon(KitIconId::MemoryChip).scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (icon == FileIcon)
        return kitIcon(KitIconId::Document);
    return {};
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

SymbolsListViewItem::SymbolsListViewItem(QTreeWidget *parent, SymbolInformation *symbol)
    : KestListViewItem(parent), record(symbol)
{
    setText(0, record->name());
    for (int field = 0; field < SymbolsWindow::FieldCount; ++field)
        if (fieldColumn[field])
            setText(fieldColumn[field], fieldText(*record, field));
}

SymbolsListViewItem::SymbolsListViewItem(QTreeWidgetItem *parent, SymbolInformation *symbol)
    : KestListViewItem(parent), record(symbol)
{
    setText(0, record->name());
    for (int field = 0; field < SymbolsWindow::FieldCount; ++field)
        if (fieldColumn[field])
            setText(fieldColumn[field], fieldText(*record, field));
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
    for (int field = 0; field < FieldCount; ++field) {
        shown[field] = shell.settingOn(displayKey(field), shown[field]);
        columnActions[field] = makeAction(columnNames[field], columnMenu[field], columnTips[field], true);
        columnActions[field]->setChecked(shown[field]);
        connect(columnActions[field], &QAction::toggled, this, &SymbolsWindow::columnDisplayChanged);
    }
    QAction *all = makeAction("SymbolBrowserAllFields", "&All", "Displays all symbol fields.", false);
    QAction *none = makeAction("SymbolBrowserNoFields", "&None", "Displays no symbol fields.", false);
    if (PropertyValue *setting = shell.setting(QString::fromLatin1(groupingKey))) {
        const int index = int(setting->propertyClass()->enumerates().indexOf(setting->value()));
        if (index >= 0 && index < 4)
            currentGrouping = index;
    }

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
    connect(search->lineEdit(), &QLineEdit::textChanged, this, &SymbolsWindow::update);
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
    return perspective == QLatin1String("Browse") ? QStringLiteral("*DockRightMiddle")
                                                   : QStringLiteral("DockRightMiddle");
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
    setUpGrouping();
}

void SymbolsWindow::cycleGroupByType()
{
    static const int next[] = {SortAlphabetically, GroupByType, GroupBySection, GroupBySourceFile};
    setGrouping(next[currentGrouping]);
}

void SymbolsWindow::setUpGrouping()
{
    groupingActions[currentGrouping]->setChecked(true);
    groupButton->setToolTip(QStringLiteral("Cycle Grouping (%1)")
                                .arg(groupingActions[currentGrouping]->text().remove(QLatin1Char('&'))));
    list->setRootIsDecorated(currentGrouping == GroupBySection || currentGrouping == GroupBySourceFile);
    invalidate();
}

void SymbolsWindow::columnDisplayChanged()
{
    if (changingColumns)
        return;
    for (int field = 0; field < FieldCount; ++field)
        shown[field] = columnActions[field]->isChecked();
    setUpColumns();
}

void SymbolsWindow::setAllColumns(bool on)
{
    changingColumns = true;
    for (int field = 0; field < FieldCount; ++field) {
        columnActions[field]->setChecked(on);
        shown[field] = on;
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
}

void SymbolsWindow::goToDefinition()
{
    SymbolsListViewItem *item = currentSymbolItem();
    if (!item || item->symbol().sourceFile().isEmpty())
        return;
    if (DockHost *host = dockHostOf(this))
        host->locateTextEditor(FilePath(item->symbol().sourceFile()), 0, item->symbol().line());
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

void SymbolsWindow::properties()
{
    SymbolsListViewItem *item = currentSymbolItem();
    if (!item)
        return;
    QString text;
    for (const auto &row : propertyRows(item->symbol()))
        text += row.first + QStringLiteral(": ") + row.second + QLatin1Char('\n');
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Symbol Properties [%1]").arg(item->symbol().name()), text,
                    QMessageBox::Close, this);
    box.exec();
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
    QStringList lines;
    for (QTreeWidgetItemIterator it(list); *it; ++it) {
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column)
            cells << (*it)->text(column).trimmed();
        lines << QString(QLatin1Char(' ')).repeated(2 * ((*it)->parent() ? 1 : 0)) + cells.join(QLatin1Char('\t'));
    }
    editor->setLines(lines);
}

void SymbolsWindow::contextMenuRequested(const QPoint &position)
{
    auto *item = dynamic_cast<SymbolsListViewItem *>(list->itemAt(position));
    if (!item)
        return;
    list->setCurrentItem(item);
    KestPopupMenu menu(this);
    menu.addAction(definitionAction);
    menu.addSeparator();
    menu.addAction(disassemblyAction);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Pr&operties"), this, &SymbolsWindow::properties);
    menu.exec(list->viewport()->mapToGlobal(position));
}
