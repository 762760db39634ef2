// The symbol browser: the symbols of the programs the current debugger has loaded (one at a
// time, chosen in a combo box) or, without a session, of the active project's executable;
// grouped by section, source file or class, or sorted by name, narrowed by a search text, with
// optional value, range, size, section and type columns and a symbol's property rows.
#pragma once

#include "debugger/gui/ListViewPrinter.h"
#include "ide/shell/DebugWindows.h"
#include "ide/shell/KestDockWindow.h"
#include "ide/shell/ShellContext.h"
#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"

#include <QList>
#include <QPair>

#include <memory>

class KestComboBox;
class ObjectFileInterface;
class PropertyValue;
class QAction;
class QActionGroup;
class QMenu;
class QToolButton;
class SearchBox;
class SymbolInformation;

class SymbolsListView : public KestListView {
    Q_OBJECT
public:
    explicit SymbolsListView(QWidget *parent);
};

// One symbol row; it owns its record.
class SymbolsListViewItem : public KestListViewItem {
public:
    SymbolsListViewItem(QTreeWidget *parent, SymbolInformation *symbol);
    SymbolsListViewItem(QTreeWidgetItem *parent, SymbolInformation *symbol);

    const SymbolInformation &symbol() const { return *record; }
    // The class's icon, global or local; none for classes without one.
    static QPixmap classPixmap(int symbolClass, bool local);
    int compare(const QTreeWidgetItem *other, int column, bool ascending) const override;

private:
    std::unique_ptr<SymbolInformation> record;
};

class SymbolsWindow : public KestDockWindow, public ListViewPrinter, public SymbolsWindowInterface {
    Q_OBJECT
    // The rows as the export writes them (a symbol of a group after the group's name and a "/"),
    // joined by ";", and the grouping's name:
    // what a step file checks.
    Q_PROPERTY(QString symbolsText READ symbolsText)
    Q_PROPERTY(QString groupingText READ groupingText)
public:
    enum Grouping { GroupBySection = 0, GroupBySourceFile = 1, GroupByType = 2, SortAlphabetically = 3 };
    enum Field { ValueField = 0, RangeField, SizeField, SectionField, TypeField, FieldCount };

    SymbolsWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName, QWidget *mainWindow,
                  const QString &objectName, ShellContext context);
    ~SymbolsWindow() override;

    QString defaultDockSite(const QString &perspective) const override;

    SymbolsListView *listView() const { return list; }
    KestComboBox *programBox() const { return programs; }
    SearchBox *searchBox() const { return search; }
    QAction *goToDefinitionAction() const { return definitionAction; }
    QAction *findInProjectAction() const { return projectFindAction; }
    QAction *findInSolutionAction() const { return solutionFindAction; }
    QAction *groupingAction(int grouping) const;
    QAction *columnAction(int field) const { return columnActions[field]; }
    int grouping() const { return currentGrouping; }
    bool isUpToDate() const { return upToDate; }
    QString symbolsText();
    QString groupingText() const;
    // The property rows of a symbol as (short name, value), in the order the dialog shows them.
    static QList<QPair<QString, QString>> propertyRows(const SymbolInformation &symbol);
    // The grouping and the five display settings; kept by the environment settings when there
    // are some, else by the window.
    PropertyValue *groupingSetting() const { return groupingValue; }
    PropertyValue *displaySetting(int field) const { return displayValues[field]; }

    // The texts of the context menu's entries over a symbol row ("" for a separator).
    QStringList contextMenuTexts(SymbolsListViewItem *item);

public slots:
    void update();
    void invalidate() override;
    void find();
    void groupBySection() { setGrouping(GroupBySection); }
    void groupBySourceFile() { setGrouping(GroupBySourceFile); }
    void groupByType() { setGrouping(GroupByType); }
    void groupByNone() { setGrouping(SortAlphabetically); }
    void cycleGroupByType();
    void allColumns() { setAllColumns(true); }
    void noColumns() { setAllColumns(false); }
    void columnDisplayChanged();
    void setUpColumns();
    void setUpGrouping();
    void selectionChanged();
    void executableSelected(int index);
    void goToDefinition();
    void locateDisassembly();
    void locateMemory();
    void addToWatch();
    void setExpressionBreakpoint();
    void findInProject() { findReferences(false); }
    void findInSolution() { findReferences(true); }
    void settingChanged(const QString &key);
    void properties();
    void exportAsText();
    void contextMenuRequested(const QPoint &position);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setGrouping(int grouping);
    void setAllColumns(bool on);
    void defineSettings();
    void findReferences(bool wholeSolution);
    void fillContextMenu(QMenu *menu, SymbolsListViewItem *item);
    void addSymbol(SymbolInformation *symbol, int grouping, const QString &searchText);
    QTreeWidgetItem *groupItem(const QString &text, int icon);
    SymbolsListViewItem *currentSymbolItem() const;

    ShellContext shell;
    SymbolsListView *list = nullptr;
    KestComboBox *programs = nullptr;
    QToolButton *groupButton = nullptr;
    QToolButton *columnsButton = nullptr;
    SearchBox *search = nullptr;
    QActionGroup *groupingGroup = nullptr;
    QAction *groupingActions[4] = {};
    QAction *columnActions[FieldCount] = {};
    QAction *definitionAction = nullptr;
    QAction *disassemblyAction = nullptr;
    QAction *exportAction = nullptr;
    QAction *projectFindAction = nullptr;
    QAction *solutionFindAction = nullptr;
    QAction *propertiesAction = nullptr;
    PropertyValue *groupingValue = nullptr;
    PropertyValue *displayValues[FieldCount] = {};
    QList<ObjectFileInterface *> programList;
    int currentGrouping = GroupBySection;
    bool shown[FieldCount] = {false, true, true, false, false};
    bool upToDate = false;
    bool changingColumns = false;
};
