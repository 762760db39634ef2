// The user's view of build configurations: the "Build Configurations" dialog in which public
// and private configurations are added, renamed, removed and combined; the combo box that picks
// a configuration in property windows; and the selector that narrows the public configurations
// by typed text. Every change goes to the solution at once.
#pragma once

#include "kit/ChoiceNarrowingWidget.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListViewItem.h"
#include "project/explorer/PropertyEditor.h"

#include <functional>

class ConfigurationEditor;
class KestListView;
class ProjectElement;
class TitleItemWithButtons;

class ConfigurationListViewItem : public KestListViewItem {
public:
    ConfigurationListViewItem(QTreeWidgetItem *parent, ConfigurationEditor *editor, const QString &name);
    ~ConfigurationListViewItem() override;

    QString initialName() const { return m_initialName; }
    // The two ends of an in-place rename.
    void okRename(const QString &text);
    void cancelRename();

private:
    ConfigurationEditor *m_editor;
    QString m_initialName;
};

class ConfigurationEditor : public PropertyEditor {
    Q_OBJECT
public:
    // `debugging` answers whether a debug session runs (no deletion then); unset, none does.
    ConfigurationEditor(QWidget *parent, ProjectSystem *projects, std::function<bool()> debugging = {});

    void setSolution(ProjectElement *solution);
    void refresh();
    void configurationRenamed(ConfigurationListViewItem *item);
    QString value() const override { return QStringLiteral("THIS_SHOULD_NOT_HAPPEN"); }

    KestListView *list() const { return m_list; }
    KestListViewItem *publicGroup() const;
    KestListViewItem *privateGroup() const;
    ProjectElement *solution() const { return m_solution; }

public slots:
    void doubleClicked(QTreeWidgetItem *item);
    void createPublicConfiguration();
    void createPrivateConfiguration();
    void removeConfiguration();
    void renameConfiguration();
    void currentChanged(QTreeWidgetItem *item);
    void contextMenuRequested(const QPoint &position);

private:
    void createConfiguration(KestListViewItem *group);
    void startRename(ConfigurationListViewItem *item);
    QString solutionName() const;

    ProjectSystem *m_projects;
    std::function<bool()> m_debugging;
    ProjectElement *m_solution = nullptr;
    KestListView *m_list = nullptr;
    QLabel *m_solutionLabel = nullptr;
    TitleItemWithButtons *m_publicGroup = nullptr;
    TitleItemWithButtons *m_privateGroup = nullptr;
    ConfigurationListViewItem *m_renaming = nullptr;
};

// "Active: <name>", the public configurations and the private ones (with "Common") under their
// headings.
class ConfigurationComboBox : public KestComboBox {
    Q_OBJECT
public:
    ConfigurationComboBox(QWidget *parent, const QString &name, ProjectSystem *projects);

    // Refills for the node and selects `text`, else keeps the earlier choice unless that was the
    // active entry. `active` is the IDE's active configuration.
    void fill(ProjectElement *node, const QString &text, const QString &active);
    // The configuration the current entry stands for (the active one for "Active: ...").
    QString configuration() const;
    ProjectElement *node() const { return m_node; }
    void setProjectSystem(ProjectSystem *projects) { m_projects = projects; }

private:
    ProjectSystem *m_projects;
    ProjectElement *m_node = nullptr;
    QString m_active;
};

// Narrows the active project's public configurations by typed text (case-insensitive); a
// choice is handed to `choose` and closes the selector.
class ConfigurationSelector : public ChoiceNarrowingWidget {
    Q_OBJECT
public:
    ConfigurationSelector(ProjectSystem *projects, ProjectElement *project, const QString &active,
                          std::function<void(const QString &)> choose, QWidget *parent = nullptr,
                          const QString &name = QString(), Qt::WindowFlags flags = {});

protected slots:
    void itemClicked(int row) override;

private:
    std::function<void(const QString &)> m_choose;
};
