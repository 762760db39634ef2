#include "project/explorer/PropertyListDialog.h"

#include "core/ProductIdentity.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"
#include "kit/KestMessageBox.h"
#include "kit/SearchBox.h"
#include "project/explorer/ConfigurationEditors.h"
#include "project/explorer/PropertyListView.h"
#include "project/explorer/PropertyListViewItem.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

constexpr int kHeadingGradient = 44;

// A list frees the values made for it (those with the auxiliary flag) and leaves the others.
void freeValues(PropertyValueList *values)
{
    delete values;
}

} // namespace

PropertyListDialog::PropertyListDialog(QWidget *parent, ProjectElement *node, const QString &configuration,
                                       ProjectSystem *projects, const QString &active, EnvironmentSettings *settings,
                                       MacroSystem *macros)
    : KestDialog(parent, QStringLiteral("ProjectPropertiesDialog"), false, QStringLiteral("Project Properties Dialog"),
                 QSize(800, 600),
                 Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                     | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_node(node), m_projects(projects)
{
    setCaption(QStringLiteral("Properties"));
    setTitle(headingText(node), KestLinearGradient(kHeadingGradient));

    auto *body = new QVBoxLayout(mainFrame());
    body->setContentsMargins(20, 20, 20, 20);
    body->setSpacing(5);

    auto *row = new QHBoxLayout;
    row->setSpacing(5);
    m_configurations = new ConfigurationComboBox(mainFrame(),
                                                 QStringLiteral("properties-dialog-configuration-combo:flat"), projects);
    row->addWidget(m_configurations);
    m_search = new SearchBox(mainFrame(), QStringLiteral("properties-dialog-filter:flat"), SearchBox::ClearButton);
    m_search->setHintText(QStringLiteral("Search Properties"));
    m_search->setMinimumWidth(50);
    row->addWidget(m_search, 1);
    m_modified = new QCheckBox(QStringLiteral("Show Modified Properties Only"), mainFrame());
    m_modified->setObjectName(QStringLiteral("properties-dialog-modified-only"));
    row->addWidget(m_modified);
    body->addLayout(row);

    auto *split = new QSplitter(Qt::Horizontal, mainFrame());
    m_pages = new KestListView(split, QStringLiteral("properties-dialog-page-tree"), {}, KestListView::BoxFrame);
    m_pages->setHeaderLabels({QStringLiteral("page")});
    m_pages->header()->hide();
    m_pages->header()->setStretchLastSection(true);
    m_pages->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_pages->setLineWidth(1);
    m_pages->setViewFlags(512);
    m_pages->setItemMargin(1);
    m_pages->setRootIsDecorated(true);
    m_pages->setAllColumnsShowFocus(true);
    m_pages->setSorting(0);

    auto *right = new QSplitter(Qt::Vertical, split);
    m_grid = new PropertyListView(right, QStringLiteral("properties-dialog-list-view"), 1);
    m_grid->header()->setStretchLastSection(true);
    m_grid->setShowGroups(false);
    m_grid->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_grid->setLineWidth(1);
    m_grid->setSettings(settings);
    m_grid->setMacroSystem(macros);
    m_description = new QTextBrowser(right);
    m_description->setObjectName(QStringLiteral("properties-dialog-description"));
    m_description->setOpenLinks(false);
    m_description->setBackgroundRole(QPalette::Base);
    m_description->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_description->setLineWidth(1);
    m_description->setMinimumHeight(2 * QFontMetrics(font()).height() + 16);
    right->addWidget(m_grid);
    right->addWidget(m_description);
    right->setStretchFactor(0, 1);
    right->setSizes({1000, 1});
    split->addWidget(m_pages);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 580});
    body->addWidget(split, 100);

    setButtons(int(Ok) | DefaultButton | AcceptButton | NoButtonClicked, int(Cancel) | EscapeButton | RejectButton);

    connect(m_configurations, qOverload<int>(&QComboBox::activated), this, &PropertyListDialog::configurationChanged);
    connect(m_search->lineEdit(), &QLineEdit::textChanged, this, &PropertyListDialog::searchTextChanged);
    connect(m_modified, &QCheckBox::stateChanged, this, &PropertyListDialog::showModifiedStateChanged);
    connect(m_pages, &QTreeWidget::itemSelectionChanged, this, &PropertyListDialog::groupSelected);
    connect(m_grid, &PropertyListView::selectionChanged, this, &PropertyListDialog::propertySelected);

    m_configurations->fill(node, configuration, active);
    configurationChanged();
    propertySelected(m_grid->currentItem());
}

PropertyListDialog::~PropertyListDialog()
{
    // The rows go before the values they show.
    m_grid->clear();
    freeValues(m_values);
    for (PropertyValueList *values : std::as_const(m_replaced))
        freeValues(values);
}

void PropertyListDialog::showEvent(QShowEvent *event)
{
    KestDialog::showEvent(event);
    if (!m_columnSized) {
        m_columnSized = true;
        sizePropertyColumn();
    }
}

void PropertyListDialog::sizePropertyColumn()
{
    // Measured over every row the dialog opens with (all pages), so a page chosen later keeps
    // the same width rather than jumping with each page's names.
    m_grid->resizeColumnToContents(0);
    const int names = m_grid->columnWidth(0) + 2 * m_grid->style()->pixelMetric(QStyle::PM_HeaderMargin);
    const int room = m_grid->viewport()->width();
    const int most = room > 0 ? std::max(room * 2 / 3, m_grid->header()->defaultSectionSize()) : names;
    m_grid->setColumnWidth(0, std::clamp(names, m_grid->header()->defaultSectionSize(), most));
}

QString PropertyListDialog::headingText(ProjectElement *node)
{
    if (!node)
        return QStringLiteral("Properties");
    return node->kindLabel() + QStringLiteral(" '") + node->displayName() + QStringLiteral("' Properties");
}

void PropertyListDialog::listChanged(PropertyValue *)
{
    postConfigurationChanged();
}

void PropertyListDialog::postConfigurationChanged()
{
    QTimer::singleShot(0, this, &PropertyListDialog::configurationChanged);
}

void PropertyListDialog::configurationChanged()
{
    QTreeWidgetItem *selected = m_pages->currentItem();
    if (selected && !selected->isSelected())
        selected = nullptr;
    const QString remembered = selected ? selected->text(0) : QString();
    {
        const QSignalBlocker blocker(m_pages);
        m_pages->clear();
    }

    if (m_values)
        m_replaced.append(m_values);
    m_values = m_projects && m_node ? m_projects->propertyValues(m_node, m_configurations->configuration()) : nullptr;

    const QSignalBlocker blocker(m_pages);
    m_pages->suspendSorting();
    QTreeWidgetItem *chosen = nullptr;
    const QList<PropertyValue *> none;
    for (PropertyValue *value : m_values ? static_cast<const QList<PropertyValue *> &>(*m_values) : none) {
        const PropertyClass *propertyClass = value ? value->propertyClass() : nullptr;
        if (!propertyClass || propertyClass->page().isEmpty()
            || propertyClass->page() == QLatin1String("Properties"))
            continue;
        const QString &page = propertyClass->page();
        QTreeWidgetItem *top = nullptr;
        for (int i = 0; i < m_pages->topLevelItemCount() && !top; ++i)
            if (m_pages->topLevelItem(i)->text(0) == page)
                top = m_pages->topLevelItem(i);
        if (!top) {
            auto *item = new KestListViewItem(m_pages, QStringList(page));
            item->setOpen(true);
            if (page == QLatin1String("General"))
                item->setSortGroup(-1);
            top = item;
        }
        // A class without a group has its rows under the page alone.
        const QString &group = propertyClass->group();
        if (group.isEmpty())
            continue;
        QTreeWidgetItem *child = nullptr;
        for (int i = 0; i < top->childCount() && !child; ++i)
            if (top->child(i)->text(0) == group)
                child = top->child(i);
        if (!child) {
            child = new KestListViewItem(top, QStringList(group));
            if (!remembered.isEmpty() && group == remembered)
                chosen = child;
        }
    }
    m_pages->resumeSorting();
    if (!chosen && !remembered.isEmpty())
        for (int i = 0; i < m_pages->topLevelItemCount() && !chosen; ++i)
            if (m_pages->topLevelItem(i)->text(0) == remembered)
                chosen = m_pages->topLevelItem(i);
    if (chosen) {
        m_pages->setCurrentItem(chosen);
        chosen->setSelected(true);
    } else {
        m_pages->setCurrentItem(nullptr);
        m_pages->clearSelection();
    }
    groupSelected();
}

void PropertyListDialog::groupSelected()
{
    const QList<QTreeWidgetItem *> selection = m_pages->selectedItems();
    QTreeWidgetItem *item = selection.isEmpty() ? nullptr : selection.first();
    QString page;
    QString group;
    if (item && item->parent()) {
        group = item->text(0);
        page = item->parent()->text(0);
    } else if (item) {
        page = item->text(0);
    }
    m_grid->populate(m_values, this, page, m_search->lineEdit()->text(), true, group, m_modified->isChecked());
    if (group.isEmpty())
        return;
    for (int i = 0; i < m_grid->topLevelItemCount(); ++i) {
        QTreeWidgetItem *header = m_grid->topLevelItem(i);
        if (header->text(0) != group || header->childCount() == 0)
            continue;
        QTreeWidgetItem *first = header->child(0);
        m_grid->setCurrentItem(first);
        m_grid->scrollToItem(first);
        break;
    }
}

void PropertyListDialog::searchTextChanged()
{
    groupSelected();
    m_search->lineEdit()->setFocus();
}

void PropertyListDialog::showModifiedStateChanged(int)
{
    postConfigurationChanged();
}

void PropertyListDialog::propertySelected(QTreeWidgetItem *item)
{
    const auto *row = dynamic_cast<PropertyListViewItem *>(item);
    PropertyValue *value = row ? row->propertyValue() : nullptr;
    const PropertyClass *propertyClass = value ? value->propertyClass() : nullptr;
    if (!propertyClass) {
        m_description->setHtml(QStringLiteral("<b>(No Property)</b>"));
        return;
    }
    QString text = QStringLiteral("<p><b>") + propertyClass->shortText().toHtmlEscaped() + QStringLiteral("</b><p>")
        + propertyClass->description();
    const QString inherits = row->inheritanceText();
    if (!inherits.isEmpty())
        text += QStringLiteral("<p><b>Inherits</b><p>") + inherits.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    m_description->setHtml(text);
}

int runPropertyListDialog(ProjectElement *node, const PropertyListDialogRun &run)
{
    if (!node || !run.projects)
        return 0;
    const auto dialog = std::make_unique<PropertyListDialog>(run.parent, node, commonConfigurationName(), run.projects,
                                                             run.active, run.settings, run.macros);
    const QDateTime opened = QDateTime::currentDateTime();
    if (run.opened)
        run.opened(dialog.get());
    const int result = dialog->exec();
    if (result == QDialog::Accepted) {
        if (run.propertiesChanged)
            run.propertiesChanged(node);
        return result;
    }
    if (!run.projects->hasPropertyChangesSince(opened))
        return result;
    const int answer = KestMessageBox::ask(
        KestMessageBox::Warning, run.askParent ? run.askParent : run.parent, productName(),
        QStringLiteral("Confirm forget changes"), QStringLiteral("Are you sure you wish to forget changes?"),
        int(KestDialog::Yes) | KestDialog::AnswerWhenClear,
        int(KestDialog::No) | KestDialog::DefaultButton | KestDialog::EscapeButton, 0, run.confirmSetting);
    if (answer == KestDialog::Yes) {
        run.projects->undoPropertyChanges(opened);
        if (run.propertiesChanged)
            run.propertiesChanged(node);
    }
    return result;
}
