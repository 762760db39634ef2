#include "project/explorer/ProjectStructureEditors.h"

#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"
#include "kit/KitIcons.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "properties/PropertyValue.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

QPixmap rowIcon(KitIconId id)
{
    return kitIcon(id).scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

KestListViewItem *addCheckRow(KestListView *list, const QString &text, bool checked, KitIconId icon)
{
    auto *row = new KestListViewItem(list, QStringList{text});
    row->setPixmap(0, rowIcon(icon));
    row->setCheckable(true);
    row->setChecked(checked);
    return row;
}

} // namespace

CheckListPropertyEditor::CheckListPropertyEditor(QWidget *parent, const QString &caption, const QString &nodeTitle,
                                                 const QString &listTitle, const QString &column,
                                                 ProjectSystem *projects, MacroSystem *macros)
    : PropertyEditor(nullptr, parent, QString(), macros), m_projects(projects), m_nodeTitle(nodeTitle),
      m_listTitle(listTitle), m_column(column), m_caption(caption)
{
}

void CheckListPropertyEditor::build()
{
    rebuild(false);
    setCaption(m_caption);
}

void CheckListPropertyEditor::buildEditor(QGridLayout *grid, int row)
{
    QFrame *main = mainFrame();
    m_nodeLabel = new QLabel(main);
    m_configurationLabel = new QLabel(main);
    for (QLabel *label : {m_nodeLabel, m_configurationLabel})
        label->setTextFormat(Qt::PlainText);
    grid->addWidget(new QLabel(m_nodeTitle, main), row, 0);
    grid->addWidget(m_nodeLabel, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Configuration:"), main), row + 1, 0);
    grid->addWidget(m_configurationLabel, row + 1, 1);
    grid->addWidget(new QLabel(m_listTitle, main), row + 2, 0, 1, 2);
    m_list = new KestListView(main, QStringLiteral("check-list"));
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({m_column});
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setFixedWidth(450);
    m_list->setMinimumHeight(200);
    m_list->setColumnWidth(0, 450);
    m_list->setSorting(0, true);
    grid->addWidget(m_list, row + 3, 0, 1, 2);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { doubleClicked(item); });
    m_list->installEventFilter(this);
}

void CheckListPropertyEditor::doubleClicked(QTreeWidgetItem *item) { toggleCheckItem(item); }

QString CheckListPropertyEditor::configuration() const
{
    return m_configurationLabel ? m_configurationLabel->text() : QString();
}

void CheckListPropertyEditor::setPropertyValue(PropertyValue *value)
{
    PropertyEditor::setPropertyValue(value);
    auto *project = dynamic_cast<ProjectPropertyValue *>(value);
    m_node = project ? project->node() : nullptr;
    m_nodeLabel->setText(m_node ? m_node->displayName() : QString());
    m_configurationLabel->setText(project ? project->configuration() : QString());
    m_list->clear();
    if (m_node && m_projects)
        fillList();
}

QString CheckListPropertyEditor::value() const
{
    QStringList checked;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (auto *row = dynamic_cast<KestListViewItem *>(m_list->topLevelItem(i));
            row && row->isCheckable() && row->isChecked())
            checked << row->text(0);
    return checked.join(QLatin1Char(';'));
}

BatchBuildConfigurationsEditor::BatchBuildConfigurationsEditor(QWidget *parent, ProjectSystem *projects,
                                                               MacroSystem *macros)
    : CheckListPropertyEditor(parent, QStringLiteral("Batch Build Configurations"), QStringLiteral("Project:"),
                              QStringLiteral("Batch build in these configurations:"), QStringLiteral("Configuration"),
                              projects, macros)
{
    build();
}

void BatchBuildConfigurationsEditor::fillList()
{
    const QStringList names = m_projects->configurationNames(m_node, ProjectSystem::WithVisible);
    const QStringList checked = m_projects->batchBuildConfigurations(m_node, configuration());
    for (const QString &name : names)
        addCheckRow(m_list, name, checked.contains(name), KitIconId::MemoryChip);
}

InheritedConfigurationEditor::InheritedConfigurationEditor(QWidget *parent, ProjectSystem *projects,
                                                           MacroSystem *macros)
    : CheckListPropertyEditor(parent, QStringLiteral("Inherited Configurations"), QStringLiteral("Solution:"),
                              QStringLiteral("Combines these configurations:"), QStringLiteral("Configuration"),
                              projects, macros)
{
    build();
}

void InheritedConfigurationEditor::fillList()
{
    const QStringList inherited = m_value ? m_value->toStringList() : QStringList();
    const QMap<QString, ProjectElement *> index = m_projects->configurationIndex(m_node);
    for (auto it = index.cbegin(); it != index.cend(); ++it)
        if (it.key() != commonConfigurationName() && it.value()->hasAttribute(QStringLiteral("hidden")))
            addCheckRow(m_list, it.value()->displayName(), inherited.contains(it.value()->displayName()),
                        KitIconId::MemoryChip);
    if (m_list->topLevelItemCount() == 0) {
        auto *none = new KestListViewItem(m_list, QStringList{QStringLiteral("(None)")});
        none->setDisabled(true);
    }
}

ProjectDependencyEditor::ProjectDependencyEditor(QWidget *parent, ProjectSystem *projects, MacroSystem *macros)
    : CheckListPropertyEditor(parent, QStringLiteral("Project Dependencies"), QStringLiteral("Project:"),
                              QStringLiteral("Dependencies:"), QStringLiteral("Dependencies"), projects, macros)
{
    build();
}

void ProjectDependencyEditor::buildEditor(QGridLayout *grid, int row)
{
    CheckListPropertyEditor::buildEditor(grid, row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_up = new QPushButton(QStringLiteral("Move &Up"), mainFrame());
    m_down = new QPushButton(QStringLiteral("Move &Down"), mainFrame());
    buttons->addWidget(m_up);
    buttons->addSpacing(10);
    buttons->addWidget(m_down);
    grid->addLayout(buttons, row + 4, 0, 1, 2);
    connect(m_up, &QPushButton::clicked, this, &ProjectDependencyEditor::buildEarlier);
    connect(m_down, &QPushButton::clicked, this, &ProjectDependencyEditor::buildLater);
    connect(m_list, &QTreeWidget::currentItemChanged, this, &ProjectDependencyEditor::updateButtons);
}

void ProjectDependencyEditor::setPropertyValue(PropertyValue *value)
{
    PropertyEditor::setPropertyValue(value);
    auto *project = dynamic_cast<ProjectPropertyValue *>(value);
    m_node = project ? project->node() : nullptr;
    m_nodeLabel->setText(m_node ? m_node->displayName() : QString());
    m_configurationLabel->setText(project ? project->configuration() : QString());
    m_list->clear();
    if (m_projects && m_projects->isProject(m_node))
        refill();
    updateButtons();
}

void ProjectDependencyEditor::refill()
{
    fillList();
    if (m_list->topLevelItemCount() == 0) {
        auto *none = new KestListViewItem(m_list, QStringList{QStringLiteral("(None)")});
        none->setPixmap(0, rowIcon(KitIconId::ClosedFolder));
        none->setDisabled(true);
    }
    updateButtons();
}

void ProjectDependencyEditor::fillList()
{
    int order = 0;
    QStringList listed;
    QStringList stored;
    for (QString name : m_projects->projectDependencyNames(m_node, configuration(), true)) {
        name.remove(QLatin1Char('\n'));
        name.remove(QLatin1Char('\r'));
        if (!name.isEmpty())
            stored << name;
    }
    ProjectElement *root = m_projects->root();
    for (const QString &name : stored)
        if (m_projects->findProject(root, name)) {
            addCheckRow(m_list, name, true, KitIconId::ClosedFolder)->setSortGroup(order++);
            listed << name;
        }
    const QMap<QString, ProjectElement *> projects = root ? root->projectIndex() : QMap<QString, ProjectElement *>();
    for (auto it = projects.cbegin(); it != projects.cend(); ++it) {
        ProjectElement *other = it.value();
        if (other == m_node)
            continue;
        if (m_projects->dependencyClosure(other, configuration()).contains(m_node)) {
            KestListViewItem *row =
                addCheckRow(m_list, it.key() + QStringLiteral(" (would cause cycle)"), false, KitIconId::ClosedFolder);
            row->setDisabled(true);
            row->setSortGroup(order++);
        } else if (!listed.contains(it.key())) {
            addCheckRow(m_list, it.key(), false, KitIconId::ClosedFolder)->setSortGroup(order++);
        }
    }
}

QString ProjectDependencyEditor::value() const
{
    QStringList byOrder(m_list->topLevelItemCount());
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        auto *row = dynamic_cast<KestListViewItem *>(m_list->topLevelItem(i));
        if (row && row->isCheckable() && row->isChecked() && !row->isDisabled() && row->sortGroup() >= 0
            && row->sortGroup() < byOrder.size())
            byOrder[row->sortGroup()] = row->text(0);
    }
    byOrder.removeAll(QString());
    return byOrder.join(QLatin1Char(';'));
}

void ProjectDependencyEditor::move(int step)
{
    auto *row = dynamic_cast<KestListViewItem *>(m_list->currentItem());
    if (!row || !row->isCheckable())
        return;
    const int from = row->sortGroup();
    const int to = from + step;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        auto *other = dynamic_cast<KestListViewItem *>(m_list->topLevelItem(i));
        if (other && other != row && other->sortGroup() == to) {
            other->setSortGroup(from);
            row->setSortGroup(to);
            m_list->setSorting(0, true);
            m_list->setCurrentItem(row);
            break;
        }
    }
    updateButtons();
}

void ProjectDependencyEditor::buildEarlier() { move(-1); }
void ProjectDependencyEditor::buildLater() { move(1); }

void ProjectDependencyEditor::updateButtons()
{
    QTreeWidgetItem *current = m_list ? m_list->currentItem() : nullptr;
    const int at = current ? m_list->indexOfTopLevelItem(current) : -1;
    if (m_up)
        m_up->setEnabled(at > 0);
    if (m_down)
        m_down->setEnabled(at >= 0 && at + 1 < m_list->topLevelItemCount());
}

bool ProjectDependencyEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_Up) {
            buildEarlier();
            return true;
        }
        if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_Down) {
            buildLater();
            return true;
        }
    }
    return CheckListPropertyEditor::eventFilter(watched, event);
}
