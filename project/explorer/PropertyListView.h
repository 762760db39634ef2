// The property grid: a two-column tree ("Property", "Setting") of property rows under group
// rows, filled from a value list by category or flat, with the context menu of a project value
// and the callbacks to the grid's owner. Values are written at once through their rows. The
// grid prints as aligned lines of its rows, so the print commands print it while it has the
// focus.
#pragma once

#include "core/gui/ListViewPrinter.h"
#include "kit/KestListView.h"

#include <QMap>

class EnvironmentSettings;
class MacroSystem;
class PropertyClass;
class PropertyListViewItem;
class PropertyOperations;
class PropertyValue;
class PropertyValueList;
class KestListViewItem;

class PropertyListView : public KestListView, public PrintInterface {
    Q_OBJECT
public:
    PropertyListView(QWidget *parent, const QString &name, int options);

    // The rows as printed lines, group rows with their property rows indented below them.
    ListViewPrinter &printer() { return m_printer; }
    using QWidget::layout;
    void begin(PrintOptions &options) override { m_printer.begin(options); }
    void layout(const PrintOptions &options) override { m_printer.layout(options); }
    int pageCount() const override { return m_printer.pageCount(); }
    void printPage(int page) override { m_printer.printPage(page); }
    void printFinished() override { m_printer.printFinished(); }

    // What the rows read and write besides their values: the settings (favourites, the public
    // configuration question) and the macros the editor dialogs list. Either may be null.
    void setSettings(EnvironmentSettings *settings) { m_settings = settings; }
    EnvironmentSettings *settings() const { return m_settings; }
    void setMacroSystem(MacroSystem *macros) { m_macros = macros; }
    MacroSystem *macroSystem() const { return m_macros; }

    void setShowGroups(bool show) { m_showGroups = show; }
    bool showGroups() const { return m_showGroups; }
    bool isFilled() const { return m_filled; }
    PropertyOperations *operations() const { return m_operations; }

    // Rows by category (the class's group, "(Miscellaneous)", or "(Favorites)"); each word of
    // the search must be found in the class's texts or in the value.
    void populate(const PropertyValueList *values, PropertyOperations *operations, const QString &page,
                  const QString &search, bool noFavorites, const QString &group, bool overriddenOnly);
    // Rows under "Overridden Options", "Default Options" and "(Information)"; the whole search
    // text must be found in the short name or in the value.
    void populateFlat(const PropertyValueList *values, PropertyOperations *operations, const QString &search);
    // The top-level group row of the name, made when missing.
    KestListViewItem *categoryItem(const QString &name);
    PropertyListViewItem *rowOf(const PropertyClass *propertyClass) const { return m_rows.value(propertyClass); }
    PropertyListViewItem *currentRow() const;

    // Unless the user set the widths: the names' column as wide as the names need (so they
    // show whole), up to three fifths of the list, the values taking the rest.
    void fitNameColumn();
    // What the names' column and the values' column need to show every row whole.
    int namesWidth() const;
    int valuesWidth() const;

    void clear();
    virtual bool selectProperty(const QString &name);
    void sortByColumn(int column);
    void notifyValueChanged(PropertyListViewItem *row);

    // The favourite keys and whether favourites are grouped, from the settings.
    QStringList favoriteProperties() const;
    bool favoritesGrouped() const;

public slots:
    void itemPressed(QTreeWidgetItem *item, int column);
    void itemDoubleClicked(QTreeWidgetItem *item, int column);
    void contextMenuRequested(const QPoint &position);
    void toggleFavorite();
    void copyPropertyValue();
    void copyPropertyName();
    void copyPropertySaveName();
    void useInheritedValue();
    void importFileFromProperty();
    void openFileFromProperty();

signals:
    void selectionChanged(QTreeWidgetItem *item);
    // The file a row's value names, for the window that holds the grid to open.
    void openFileRequested(const QString &path);

private:
    // The current row when it holds a project value; null otherwise.
    PropertyListViewItem *currentProjectRow() const;
    void finishFill(bool groups);

    QMap<const PropertyClass *, PropertyListViewItem *> m_rows;
    bool m_showGroups = true;
    bool m_filled = false;
    PropertyOperations *m_operations = nullptr;
    EnvironmentSettings *m_settings = nullptr;
    MacroSystem *m_macros = nullptr;
    ListViewPrinter m_printer;
};
