#include "project/explorer/ConfigurationEditors.h"

#include "core/ProductIdentity.h"
#include "kit/KestListBox.h"
#include "kit/KestModelListView.h"
#include "kit/KestListView.h"
#include "kit/KestMessageBox.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestToolButton.h"
#include "kit/KitIcons.h"
#include "kit/SearchBox.h"
#include "kit/SpecialListItems.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"

#include <QAbstractItemDelegate>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

const QString kPublicGroup = QStringLiteral("Public Configurations");
const QString kPrivateGroup = QStringLiteral("Private Configurations");

QPixmap configurationIcon()
{
    return kitIcon(KitIconId::MemoryChip).scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

bool isPrivate(const ProjectElement *configuration)
{
    return configuration->hasAttribute(QStringLiteral("hidden"));
}

KestListViewItem *checkRow(QTreeWidgetItem *parent, const QString &name, bool checked, bool enabled)
{
    auto *row = new KestListViewItem(parent, QStringList{name});
    row->setCheckable(true);
    row->setChecked(checked);
    row->setDisabled(!enabled);
    return row;
}

// A configuration icon before every entry of the selector.
class ConfigurationIterator : public MatchIterator {
public:
    explicit ConfigurationIterator(QStringList names) : m_names(std::move(names)) {}
    QList<MatchData> matches(const QString &text) override
    {
        QList<MatchData> found;
        for (const QString &name : m_names) {
            const qsizetype at = name.indexOf(text, 0, Qt::CaseInsensitive);
            if (at < 0)
                continue;
            MatchData match;
            match.text = name;
            match.start = int(at);
            match.length = int(text.size());
            match.icon = configurationIcon();
            found.append(match);
        }
        return found;
    }

private:
    QStringList m_names;
};

} // namespace

ConfigurationListViewItem::ConfigurationListViewItem(QTreeWidgetItem *parent, ConfigurationEditor *editor,
                                                     const QString &name)
    : KestListViewItem(parent, QStringList{name}), m_editor(editor), m_initialName(name)
{
    setPixmap(0, configurationIcon());
}

ConfigurationListViewItem::~ConfigurationListViewItem() = default;

void ConfigurationListViewItem::okRename(const QString &text)
{
    setFlags(flags() & ~Qt::ItemIsEditable);
    setText(0, text);
    if (!text.isEmpty())
        m_editor->configurationRenamed(this);
    else if (!m_initialName.isEmpty())
        setText(0, m_initialName);
    else
        setHidden(true);
}

void ConfigurationListViewItem::cancelRename()
{
    setText(0, m_initialName.isEmpty() ? text(0) : m_initialName);
    if (text(0).simplified().isEmpty())
        setHidden(true);
    setFlags(flags() & ~Qt::ItemIsEditable);
}

ConfigurationEditor::ConfigurationEditor(QWidget *parent, ProjectSystem *projects, std::function<bool()> debugging)
    : PropertyEditor(nullptr, parent, QStringLiteral("ConfigurationEditor")), m_projects(projects),
      m_debugging(std::move(debugging))
{
    setCaption(QStringLiteral("Build Configurations"));
    setHeading(QStringLiteral("Set Build Configurations"));
    QFrame *main = mainFrame();
    main->setBackgroundRole(QPalette::Base);
    main->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(8);
    m_solutionLabel = new QLabel(main);
    m_solutionLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(m_solutionLabel);
    layout->addWidget(new QLabel(QStringLiteral("Configurations:"), main));
    m_list = new KestListView(main, QStringLiteral("configurations-list"));
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({QStringLiteral("Configuration")});
    m_list->setHeaderHidden(true);
    m_list->setMinimumWidth(250);
    m_list->setMinimumHeight(300);
    m_list->setSorting(-1);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_list);
    setButtons(int(Ok) | DefaultButton | AcceptButton | EscapeButton);

    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { doubleClicked(item); });
    // Space toggles the current row's check, as a double click does.
    connect(new QShortcut(QKeySequence(Qt::Key_Space), m_list, nullptr, nullptr, Qt::WidgetShortcut),
            &QShortcut::activated, this, [this] { doubleClicked(m_list->currentItem()); });
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { currentChanged(item); });
    connect(m_list, &QWidget::customContextMenuRequested, this, &ConfigurationEditor::contextMenuRequested);
    connect(m_list->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                ConfigurationListViewItem *item = m_renaming;
                m_renaming = nullptr;
                if (!item)
                    return;
                if (hint == QAbstractItemDelegate::RevertModelCache)
                    item->cancelRename();
                else
                    item->okRename(item->text(0));
            });
}

KestListViewItem *ConfigurationEditor::publicGroup() const { return m_publicGroup; }
KestListViewItem *ConfigurationEditor::privateGroup() const { return m_privateGroup; }

QString ConfigurationEditor::solutionName() const { return m_solution ? m_solution->displayName() : QString(); }

void ConfigurationEditor::setSolution(ProjectElement *solution)
{
    m_solution = solution;
    m_solutionLabel->setText(QStringLiteral("Solution: ") + solutionName());
    refresh();
}

void ConfigurationEditor::refresh()
{
    m_renaming = nullptr;
    m_list->clear();
    m_privateGroup = new TitleItemWithButtons(m_list);
    m_privateGroup->setText(0, kPrivateGroup);
    m_privateGroup->setSortGroup(1);
    m_publicGroup = new TitleItemWithButtons(m_list);
    m_publicGroup->setText(0, kPublicGroup);
    m_publicGroup->setSortGroup(0);
    struct Buttons {
        TitleItemWithButtons *group;
        const char *add;
        const char *remove;
        void (ConfigurationEditor::*create)();
    };
    for (const Buttons &b : {Buttons{m_publicGroup, "Add Public Configuration", "Remove Public Configuration",
                                     &ConfigurationEditor::createPublicConfiguration},
                             Buttons{m_privateGroup, "Add Private Configuration", "Remove Private Configuration",
                                     &ConfigurationEditor::createPrivateConfiguration}}) {
        if (KestToolButton *add = b.group->columnButton(0)) {
            add->setToolTip(QString::fromLatin1(b.add));
            connect(add, &QToolButton::clicked, this, b.create);
        }
        if (KestToolButton *remove = b.group->columnButton(1)) {
            remove->setToolTip(QString::fromLatin1(b.remove));
            connect(remove, &QToolButton::clicked, this, &ConfigurationEditor::removeConfiguration);
        }
    }
    if (m_solution && m_projects) {
        const QMap<QString, ProjectElement *> index = m_projects->configurationIndex(m_solution);
        QStringList publicNames;
        QStringList privateNames;
        for (auto it = index.cbegin(); it != index.cend(); ++it) {
            if (it.key() == commonConfigurationName())
                continue;
            (isPrivate(it.value()) ? privateNames : publicNames).append(it.key());
        }
        // The list shows each level newest first, as rows are put above their earlier siblings.
        for (auto name = publicNames.crbegin(); name != publicNames.crend(); ++name) {
            auto *row = new ConfigurationListViewItem(m_publicGroup, this, *name);
            row->setSortGroup(-1);
            const QStringList inherited = m_projects->solutionList(m_solution, *name);
            checkRow(row, commonConfigurationName(), true, false);
            for (auto hidden = privateNames.crbegin(); hidden != privateNames.crend(); ++hidden)
                checkRow(row, *hidden, inherited.contains(*hidden), true);
        }
        for (auto name = privateNames.crbegin(); name != privateNames.crend(); ++name)
            new ConfigurationListViewItem(m_privateGroup, this, *name);
    }
    if (m_publicGroup->childCount() == 0) {
        auto *none = new KestListViewItem(m_publicGroup, QStringList{QStringLiteral("(None)")});
        none->setPixmap(0, configurationIcon());
        none->setDisabled(true);
    }
    auto *common = new ConfigurationListViewItem(m_privateGroup, this, commonConfigurationName());
    m_privateGroup->insertChild(0, m_privateGroup->takeChild(m_privateGroup->indexOfChild(common)));
    common->setDisabled(true);
    m_publicGroup->setExpanded(true);
    m_privateGroup->setExpanded(true);
    currentChanged(m_list->currentItem());
}

void ConfigurationEditor::currentChanged(QTreeWidgetItem *item)
{
    KestToolButton *publicRemove = m_publicGroup ? m_publicGroup->columnButton(1) : nullptr;
    KestToolButton *privateRemove = m_privateGroup ? m_privateGroup->columnButton(1) : nullptr;
    const bool hasParent = item && item->parent();
    const bool underPrivate = hasParent && item->parent() == m_privateGroup;
    if (privateRemove)
        privateRemove->setEnabled(hasParent && underPrivate);
    if (publicRemove)
        publicRemove->setEnabled(hasParent && !underPrivate);
}

void ConfigurationEditor::doubleClicked(QTreeWidgetItem *item)
{
    auto *row = dynamic_cast<KestListViewItem *>(item);
    if (!row || !row->isCheckable() || row->isDisabled() || !row->parent() || !m_projects || !m_solution)
        return;
    toggleCheckItem(row);
    const QString configuration = row->parent()->text(0);
    QStringList inherited = m_projects->solutionList(m_solution, configuration);
    inherited.removeAll(row->text(0));
    if (row->isChecked())
        inherited.append(row->text(0));
    m_projects->setInheritedConfigurations(m_solution, configuration, inherited);
}

void ConfigurationEditor::contextMenuRequested(const QPoint &position)
{
    QTreeWidgetItem *item = m_list->itemAt(position);
    if (!item || !item->parent() || item->isDisabled())
        return;
    m_list->setCurrentItem(item);
    KestPopupMenu menu(this);
    menu.addAction(QStringLiteral("Remo&ve"), this, &ConfigurationEditor::removeConfiguration);
    menu.addAction(QStringLiteral("&Rename"), this, &ConfigurationEditor::renameConfiguration);
    menu.exec(m_list->viewport()->mapToGlobal(position));
}

void ConfigurationEditor::startRename(ConfigurationListViewItem *item)
{
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_list->setCurrentItem(item);
    m_renaming = item;
    m_list->editItem(item, 0);
}

void ConfigurationEditor::createConfiguration(KestListViewItem *group)
{
    auto *row = new ConfigurationListViewItem(group, this, QString());
    group->setExpanded(true);
    startRename(row);
}

void ConfigurationEditor::createPublicConfiguration() { createConfiguration(m_publicGroup); }
void ConfigurationEditor::createPrivateConfiguration() { createConfiguration(m_privateGroup); }

void ConfigurationEditor::renameConfiguration()
{
    if (auto *row = dynamic_cast<ConfigurationListViewItem *>(m_list->currentItem()); row && !row->isDisabled())
        startRename(row);
}

void ConfigurationEditor::configurationRenamed(ConfigurationListViewItem *item)
{
    if (!m_solution || !m_projects)
        return;
    const QString entered = item->text(0);
    // One form of the name for the check and the store, so a name that passed is the one kept.
    const QString name = entered.simplified();
    if (name.isEmpty()) {
        refresh();
        return;
    }
    const bool taken = entered == commonConfigurationName() || name == commonConfigurationName()
                       || (name != item->initialName() && m_projects->configurationIndex(m_solution).contains(name));
    if (taken) {
        KestMessageBox::ask(KestMessageBox::Critical, this, productTitle(), QStringLiteral("Configuration exists"),
                            QStringLiteral("The configuration '%1' already exists in solution %2")
                                .arg(name.toHtmlEscaped(), solutionName().toHtmlEscaped()),
                            KestDialog::OkOnly);
    } else if (item->initialName().isEmpty()) {
        ProjectElement *element = m_projects->newConfigurationElement(m_solution, name);
        if (element && item->parent() == m_privateGroup)
            element->setAttribute(QStringLiteral("hidden"), QStringLiteral("Yes"));
        m_solution->setModified(true);
        emit m_projects->configurationsChanged(m_solution);
    } else if (name != item->initialName()) {
        if (m_projects->renameConfiguration(m_solution, item->initialName(), name))
            emit m_projects->configurationsChanged(m_solution);
    }
    refresh();
}

void ConfigurationEditor::removeConfiguration()
{
    QTreeWidgetItem *item = m_list->currentItem();
    if (!item || !item->parent() || !m_projects || !m_solution)
        return;
    const QString name = item->text(0);
    const QString kind = item->parent() == m_publicGroup ? QStringLiteral("public") : QStringLiteral("private");
    if (name.isEmpty() || name == commonConfigurationName() || item->isDisabled())
        return;
    if (m_debugging && m_debugging()) {
        KestMessageBox::ask(KestMessageBox::Critical, this, productTitle(), QStringLiteral("Can't delete configuration"),
                            QStringLiteral("You cannot delete a configuration when debugging"), KestDialog::OkOnly);
        return;
    }
    const int answer = KestMessageBox::ask(
        KestMessageBox::Warning, this, productTitle(), QStringLiteral("Delete %1 configuration").arg(kind),
        QStringLiteral("Are you sure you wish to delete the %1 configuration '%2'?").arg(kind, name.toHtmlEscaped()),
        int(KestDialog::Ok), int(KestDialog::Cancel) | KestDialog::DefaultButton | KestDialog::EscapeButton);
    if (answer != KestDialog::Ok)
        return;
    m_projects->deleteConfiguration(m_solution, name);
    refresh();
}

ConfigurationComboBox::ConfigurationComboBox(QWidget *parent, const QString &name, ProjectSystem *projects)
    : KestComboBox(parent, name), m_projects(projects)
{
    auto *list = new KestListBox(this);
    setModel(list->model());
    setView(list);
    setMaxVisibleItems(30);
}

void ConfigurationComboBox::fill(ProjectElement *node, const QString &text, const QString &active)
{
    const int previousIndex = currentIndex();
    const QString previousText = currentText();
    m_node = node;
    m_active = active;
    const QSignalBlocker blocker(this);
    clear();
    auto *list = qobject_cast<QListWidget *>(view());
    const QIcon icon(configurationIcon());
    addItem(icon, QStringLiteral("Active: %1").arg(active));
    new ListBoxTitle(list, QStringLiteral("Public Configurations"));
    if (m_projects)
        for (const QString &name : m_projects->configurationNames(node, ProjectSystem::WithVisible))
            addItem(icon, name);
    new ListBoxTitle(list, QStringLiteral("Private Configurations"));
    const QIcon privateIcon(kitIcon(KitIconId::ClosedFolder));
    if (m_projects)
        for (const QString &name :
             m_projects->configurationNames(node, ProjectSystem::WithCommon | ProjectSystem::WithHidden))
            addItem(privateIcon, name);
    int index = 0;
    if (!text.isEmpty())
        index = findText(text);
    else if (previousIndex > 0)
        index = findText(previousText);
    setCurrentIndex(index < 0 ? 0 : index);
}

QString ConfigurationComboBox::configuration() const
{
    return currentIndex() == 0 ? m_active : currentText();
}

ConfigurationSelector::ConfigurationSelector(ProjectSystem *projects, ProjectElement *project, const QString &active,
                                             std::function<void(const QString &)> choose, QWidget *parent,
                                             const QString &name, Qt::WindowFlags flags)
    : ChoiceNarrowingWidget(new ConfigurationIterator(projects ? projects->configurationNames(
                                                                     project, ProjectSystem::WithVisible)
                                                               : QStringList()),
                            parent, name, flags, false),
      m_choose(std::move(choose))
{
    searchBox()->setHintText(QStringLiteral("Search Build Configurations"));
    refill(false);
    for (int i = 0; i < list()->count(); ++i)
        if (list()->text(i).trimmed() == active)
            setCurrentIndex(i);
}

void ConfigurationSelector::itemClicked(int row)
{
    if (row < 0)
        return;
    const QString chosen = currentMatch().text;
    close();
    if (auto *menu = qobject_cast<QMenu *>(parentWidget()))
        menu->close();
    if (m_choose && !chosen.isEmpty())
        m_choose(chosen);
}
