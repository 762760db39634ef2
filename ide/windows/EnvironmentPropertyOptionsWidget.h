// One page of settings: the settings as rows of the property grid, edited in place, with the
// selected setting's description below and, on a setting that differs from its default, a menu
// that sets it back. The options dialog shows one per settings page; a simple properties
// dialog one per group.
#pragma once

#include <QWidget>

#include <memory>

class EnvironmentSettings;
class KestLabel;
class MacroSystem;
class PropertyListView;
class PropertyValue;
class PropertyValueList;
class QTreeWidgetItem;

class EnvironmentPropertyOptionsWidget : public QWidget {
    Q_OBJECT
public:
    // The values are not owned and must outlive the page. Only rows of the group are shown
    // when it is not empty. The settings and macros go to the grid's rows and dialogs.
    EnvironmentPropertyOptionsWidget(QWidget *parent, const QString &name, const PropertyValueList *values,
                                     const QString &groupFilter, int spacing, EnvironmentSettings *settings,
                                     MacroSystem *macros);
    // A page over values handed as a plain list, which the page keeps a list of.
    EnvironmentPropertyOptionsWidget(QWidget *parent, const QString &name, const QList<PropertyValue *> &values,
                                     int spacing, EnvironmentSettings *settings, MacroSystem *macros);
    ~EnvironmentPropertyOptionsWidget() override;

    PropertyListView *listView() const { return m_list; }
    KestLabel *descriptionLabel() const { return m_description; }
    QString searchText() const { return m_search; }

    // The menu of a row, made for the row: "Set to default value" on a setting that differs
    // from its default, null on any other row.
    QMenu *makeRowMenu(QTreeWidgetItem *item);

public slots:
    void setPropertyFilter(const QString &text);
    void propertySelected(QTreeWidgetItem *item);
    void onRightButtonPressed(QTreeWidgetItem *item, const QPoint &position, int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build(int spacing, EnvironmentSettings *settings, MacroSystem *macros);
    void fill();

    std::unique_ptr<PropertyValueList> m_ownValues;
    const PropertyValueList *m_values;
    QString m_groupFilter;
    QString m_search;
    PropertyListView *m_list = nullptr;
    KestLabel *m_description = nullptr;
};
