// The check-list editors of list-valued project properties: the configurations a batch build
// runs, the private configurations a configuration combines, and the projects a project depends
// on (in build order, without cycles). Each writes its checked entries joined with ";".
#pragma once

#include "project/explorer/PropertyEditor.h"

class KestListView;
class ProjectElement;
class QPushButton;

// The project or solution and configuration labels and the list all three share.
class CheckListPropertyEditor : public PropertyEditor {
    Q_OBJECT
public:
    void setPropertyValue(PropertyValue *value) override;
    QString value() const override;
    KestListView *list() const { return m_list; }
    ProjectElement *node() const { return m_node; }

public slots:
    void doubleClicked(QTreeWidgetItem *item);

protected:
    CheckListPropertyEditor(QWidget *parent, const QString &caption, const QString &nodeTitle,
                            const QString &listTitle, const QString &column, ProjectSystem *projects,
                            MacroSystem *macros);
    void buildEditor(QGridLayout *grid, int row) override;
    virtual void fillList() = 0;
    QString configuration() const;
    // Builds the frame; each editor calls it at the end of its constructor, once its own
    // buildEditor is in place.
    void build();

    ProjectSystem *m_projects;
    ProjectElement *m_node = nullptr;
    KestListView *m_list = nullptr;
    QLabel *m_nodeLabel = nullptr;
    QLabel *m_configurationLabel = nullptr;
    QString m_nodeTitle;
    QString m_listTitle;
    QString m_column;
    QString m_caption;
};

class BatchBuildConfigurationsEditor : public CheckListPropertyEditor {
    Q_OBJECT
public:
    BatchBuildConfigurationsEditor(QWidget *parent, ProjectSystem *projects, MacroSystem *macros = nullptr);

protected:
    void fillList() override;
};

class InheritedConfigurationEditor : public CheckListPropertyEditor {
    Q_OBJECT
public:
    InheritedConfigurationEditor(QWidget *parent, ProjectSystem *projects, MacroSystem *macros = nullptr);

protected:
    void fillList() override;
};

class ProjectDependencyEditor : public CheckListPropertyEditor {
    Q_OBJECT
public:
    ProjectDependencyEditor(QWidget *parent, ProjectSystem *projects, MacroSystem *macros = nullptr);

    void setPropertyValue(PropertyValue *value) override;
    QString value() const override;
    QPushButton *upButton() const { return m_up; }
    QPushButton *downButton() const { return m_down; }

public slots:
    void buildLater();
    void buildEarlier();
    void updateButtons();

protected:
    void buildEditor(QGridLayout *grid, int row) override;
    void fillList() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refill();
    void move(int step);

    QPushButton *m_up = nullptr;
    QPushButton *m_down = nullptr;
};
