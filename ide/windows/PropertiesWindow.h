// The dockable property grid of the IDE: it shows the values another window hands it (the
// project settings of a node, or any other list), lets the user search them, shows them by
// category or in the three fixed groups, describes the selected property and, for project
// settings, offers the configuration to edit. Values are written at once through the grid, so
// a changed project option is in the project (and in its next build) as soon as it is typed.
#pragma once

#include "ide/shell/KestDockWindow.h"
#include "ide/shell/ShellContext.h"
#include "properties/PropertyValueList.h"

#include <functional>

class ConfigurationComboBox;
class ProjectElement;
class PropertyListView;
class QTextBrowser;
class QToolButton;
class QTreeWidgetItem;
class SearchBox;

class PropertiesWindow : public KestDockWindow, public PropertyOperations {
    Q_OBJECT
    // The title of what is shown ("Blink Properties"), as the list's header reads it.
    Q_PROPERTY(QString shownTitle READ shownTitle)
    // The rows shown, "short text=value" each, joined by "|", for scripted checks.
    Q_PROPERTY(QString valueText READ valueText)
public:
    PropertiesWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                     const QString &name, ShellContext context);
    ~PropertiesWindow() override;

    QString defaultDockSite(const QString &perspective) const override;

    // Shows the values (the window keeps them until another list replaces them; a list with
    // its delete flag set is deleted then). The owner's operations, when given, hear of every
    // edit of a shown value.
    void showProperties(const QString &name, const QString &title, PropertyValueList *values, bool focus,
                        void *owner, PropertyOperations *ownerOperations = nullptr);
    // The node's settings in the configuration (the combo's, the active one, else "Common").
    void showProjectSettings(ProjectElement *node, const QString &configuration, const QString &selected,
                             void *owner, bool force);
    void clearProperties(const QString &name);
    void hideProjectSettings();
    // The solution's configurations changed: the shown settings are read again, in the
    // active configuration when the shown one is gone (renamed or deleted).
    void configurationsEdited();
    void redisplay();
    void selectProperty(const QString &name);
    // What another window appends to a node's settings (the explorer: the source-control status
    // of the node's row), read each time the node's settings are shown; the list deletes the
    // values whose auxiliary flag is set.
    using ValueSource = std::function<void(ProjectElement *node, PropertyValueList &values)>;
    void setExtraValues(ValueSource source) { m_extraValues = std::move(source); }
    // Called once the edits of a turn of the event loop are in the shown node's settings: the
    // IDE writes the solution file then, so `projmake` and the next build read them at once.
    void setSettingsWritten(std::function<void()> written) { m_settingsWritten = std::move(written); }

    QString currentName() const { return m_name; }
    QString shownTitle() const;
    QString valueText() const;
    ProjectElement *shownNode() const { return m_node; }
    QString shownConfiguration() const { return m_configuration; }
    PropertyListView *list() const { return m_list; }
    ConfigurationComboBox *configurationCombo() const { return m_combo; }
    SearchBox *searchBox() const { return m_search; }
    QTextBrowser *descriptionView() const { return m_description; }

    void valueChanged(PropertyValue *value) override;
    void listChanged(PropertyValue *value) override;

public slots:
    void find();
    void redrawProperties();
    void redrawPropertyListProperties(PropertyValueList *values);
    void propertySelected(QTreeWidgetItem *item);
    void headerClicked(int section);
    void searchTextChanged();
    void environmentSettingChanged(const QString &key);
    void sortAlphabetic();
    void sortGrouped();
    void enableFavoritesGroup(bool on);
    void showDetails(bool on);
    void configurationChanged();

protected:
    // The grid's width decides the names' column (fitNameColumn).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool alphabetic() const;
    void fitNameColumn();
    void releaseValues();

    ShellContext m_context;
    QString m_name;
    PropertyValueList *m_values = nullptr;
    void *m_owner = nullptr;
    PropertyOperations *m_ownerOperations = nullptr;
    ProjectElement *m_node = nullptr;
    QString m_configuration;
    QToolButton *m_categorized;
    QToolButton *m_alphabetic;
    QToolButton *m_favorites;
    QToolButton *m_details;
    SearchBox *m_search;
    ConfigurationComboBox *m_combo;
    PropertyListView *m_list;
    QTextBrowser *m_description;
    ValueSource m_extraValues;
    std::function<void()> m_settingsWritten;
    bool m_writePending = false;
};
