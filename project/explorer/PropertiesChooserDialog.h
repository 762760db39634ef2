// The small panel that shows and edits a list of property values: the property grid by group,
// without favourites, and the selected property's description below it. The new-project
// wizard's page of common project settings is one.
#pragma once

#include <QWidget>

class EnvironmentSettings;
class MacroSystem;
class PropertyListView;
class PropertyValueList;
class QLabel;
class QTreeWidgetItem;

class PropertiesChooserDialog : public QWidget {
    Q_OBJECT
public:
    // The values are not owned and must outlive the panel; the settings and macros go to the
    // grid's rows and editor dialogs (either may be null).
    PropertiesChooserDialog(QWidget *parent, const PropertyValueList *values, EnvironmentSettings *settings = nullptr,
                            MacroSystem *macros = nullptr);

    PropertyListView *listView() const { return m_list; }
    QLabel *descriptionLabel() const { return m_description; }

public slots:
    void propertySelected(QTreeWidgetItem *item);

private:
    PropertyListView *m_list;
    QLabel *m_description;
};
