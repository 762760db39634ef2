// Every property of one project node in one configuration, arranged by the page and group each
// property class names: a page tree on the left, the property grid and the description of the
// current row on the right, a configuration choice, a search box and a filter for set values
// above them. Values are written by the grid as they are edited; the dialog itself never
// writes, and `runPropertyListDialog` offers to take the edits back when the user cancels.
#pragma once

#include "kit/KestDialog.h"
#include "properties/PropertyValueList.h"

#include <QList>
#include <QString>

#include <functional>

class ConfigurationComboBox;
class EnvironmentSettings;
class KestListView;
class MacroSystem;
class ProjectElement;
class ProjectSystem;
class PropertyListView;
class PropertyValue;
class QCheckBox;
class QTextBrowser;
class QTreeWidgetItem;
class SearchBox;

class PropertyListDialog : public KestDialog, public PropertyOperations {
    Q_OBJECT
public:
    // `active` is the IDE's active configuration, which the configuration box's first entry
    // stands for. The settings and macros go to the grid's rows and editors (either may be null).
    PropertyListDialog(QWidget *parent, ProjectElement *node, const QString &configuration, ProjectSystem *projects,
                       const QString &active = QString(), EnvironmentSettings *settings = nullptr,
                       MacroSystem *macros = nullptr);
    ~PropertyListDialog() override;

    // The node's kind, its name and "Properties": "Project 'blinky' Properties".
    static QString headingText(ProjectElement *node);

    ProjectElement *node() const { return m_node; }
    ConfigurationComboBox *configurationBox() const { return m_configurations; }
    SearchBox *searchBox() const { return m_search; }
    QCheckBox *modifiedCheckBox() const { return m_modified; }
    KestListView *pageTree() const { return m_pages; }
    PropertyListView *propertyGrid() const { return m_grid; }
    QTextBrowser *descriptionPane() const { return m_description; }

    // A favourite switched in the grid rebuilds everything on the next turn of the event loop.
    void listChanged(PropertyValue *value) override;

public slots:
    void groupSelected();
    void propertySelected(QTreeWidgetItem *item);
    void configurationChanged();
    void searchTextChanged();
    void showModifiedStateChanged(int state);

protected:
    // The first show sizes the Property column to the names it lists.
    void showEvent(QShowEvent *event) override;

private:
    void postConfigurationChanged();
    // The Property column as wide as its longest name, leaving the value a third of the grid.
    void sizePropertyColumn();

    ProjectElement *m_node;
    ProjectSystem *m_projects;
    ConfigurationComboBox *m_configurations = nullptr;
    SearchBox *m_search = nullptr;
    QCheckBox *m_modified = nullptr;
    KestListView *m_pages = nullptr;
    PropertyListView *m_grid = nullptr;
    QTextBrowser *m_description = nullptr;
    PropertyValueList *m_values = nullptr;
    // Rows and editors may still point into an earlier list, so none is freed before the dialog.
    QList<PropertyValueList *> m_replaced;
    bool m_columnSized = false;
};

// What the explorer's properties command does with the dialog.
struct PropertyListDialogRun {
    QWidget *parent = nullptr;       // the dialog's parent (the main window)
    QWidget *askParent = nullptr;    // the confirmation's parent (the explorer)
    ProjectSystem *projects = nullptr;
    QString active;                  // the IDE's active configuration
    EnvironmentSettings *settings = nullptr;
    MacroSystem *macros = nullptr;
    // "Project Explorer/Confirm Reject Property Changes"; null asks every time.
    PropertyValue *confirmSetting = nullptr;
    // The node's properties changed (accepted, or reverted): its row is redrawn.
    std::function<void(ProjectElement *)> propertiesChanged;
    // Called with the dialog once it is made, before it runs (tests drive it from here).
    std::function<void(PropertyListDialog *)> opened;
};

// Shows the node's properties in "Common" modally. Cancelled after edits, it asks whether to
// forget them (unless the setting answers) and, on Yes, undoes every property change the
// project system recorded since the dialog opened. The dialog's result.
int runPropertyListDialog(ProjectElement *node, const PropertyListDialogRun &run);
