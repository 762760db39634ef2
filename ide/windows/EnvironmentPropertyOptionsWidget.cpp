#include "ide/windows/EnvironmentPropertyOptionsWidget.h"

#include "kit/KestLabel.h"
#include "kit/KestPopupMenu.h"
#include "project/explorer/PropertyListView.h"
#include "project/explorer/PropertyListViewItem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"
#include "properties/PropertyValueList.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

EnvironmentPropertyOptionsWidget::EnvironmentPropertyOptionsWidget(QWidget *parent, const QString &name,
                                                                   const PropertyValueList *values,
                                                                   const QString &groupFilter, int spacing,
                                                                   EnvironmentSettings *settings, MacroSystem *macros)
    : QWidget(parent), m_values(values), m_groupFilter(groupFilter)
{
    setObjectName(name);
    build(spacing, settings, macros);
}

EnvironmentPropertyOptionsWidget::EnvironmentPropertyOptionsWidget(QWidget *parent, const QString &name,
                                                                   const QList<PropertyValue *> &values, int spacing,
                                                                   EnvironmentSettings *settings, MacroSystem *macros)
    : QWidget(parent), m_ownValues(std::make_unique<PropertyValueList>(false))
{
    setObjectName(name);
    for (PropertyValue *value : values)
        m_ownValues->append(value);
    m_values = m_ownValues.get();
    build(spacing, settings, macros);
}

// The rows go before the list of values. Values handed in as a plain list stay their caller's,
// who deletes them after the dialog: the page's copy of the list lets go of them first (a
// dialog's own values are flagged, which the list would take as its to delete).
EnvironmentPropertyOptionsWidget::~EnvironmentPropertyOptionsWidget()
{
    if (m_list)
        m_list->clear();
    if (m_ownValues)
        m_ownValues->clear();
}

void EnvironmentPropertyOptionsWidget::build(int spacing, EnvironmentSettings *settings, MacroSystem *macros)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);

    m_list = new PropertyListView(this, objectName(), 2);
    m_list->setItemMargin(1);
    m_list->setShowGroups(false);
    m_list->setSettings(settings);
    m_list->setMacroSystem(macros);
    fill();
    m_list->header()->setStretchLastSection(true);
    // The values' column is what the page is for: the names take what they need and no more.
    m_list->viewport()->installEventFilter(this);
    layout->addWidget(m_list, 100);

    m_description = new KestLabel(this, QStringLiteral("DescriptionLabel"));
    m_description->setTextFormat(Qt::RichText);
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_description->setMinimumHeight(2 * QFontMetrics(m_description->font()).lineSpacing() + 20);
    layout->addWidget(m_description, 0);

    connect(m_list, &PropertyListView::selectionChanged, this, &EnvironmentPropertyOptionsWidget::propertySelected);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        QTreeWidgetItem *item = m_list->itemAt(position);
        onRightButtonPressed(item, m_list->viewport()->mapToGlobal(position), item ? m_list->columnAt(position.x()) : -1);
    });
    propertySelected(m_list->currentItem());
}

void EnvironmentPropertyOptionsWidget::fill()
{
    // Favourites are project properties; a settings page keeps every row in its own group.
    m_list->populate(m_values, nullptr, QString(), m_search, true, m_groupFilter, false);
    m_list->fitNameColumn();
}

bool EnvironmentPropertyOptionsWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        m_list->fitNameColumn();
    return QWidget::eventFilter(watched, event);
}

void EnvironmentPropertyOptionsWidget::setPropertyFilter(const QString &text)
{
    m_search = text;
    fill();
    propertySelected(m_list->currentItem());
}

void EnvironmentPropertyOptionsWidget::propertySelected(QTreeWidgetItem *item)
{
    const auto *row = dynamic_cast<PropertyListViewItem *>(item);
    const PropertyClass *property = row && row->propertyValue() ? row->propertyValue()->propertyClass() : nullptr;
    if (!property) {
        m_description->setText(QStringLiteral("<b>(No Property)</b>"));
        return;
    }
    m_description->setText(QStringLiteral("<b>") + property->shortText().toHtmlEscaped() + QStringLiteral("</b><p>")
                           + property->description());
}

QMenu *EnvironmentPropertyOptionsWidget::makeRowMenu(QTreeWidgetItem *item)
{
    const auto *row = dynamic_cast<PropertyListViewItem *>(item);
    PropertyValue *value = row ? row->propertyValue() : nullptr;
    if (!value || !value->propertyClass() || value->value() == value->propertyClass()->defaultText())
        return nullptr;
    auto *menu = new KestPopupMenu(this);
    menu->addAction(QStringLiteral("Set to default value"), this, [this, value] {
        value->setToDefault();
        // The row's in-place editor still shows the old text: the rows are made again.
        const QString name = value->propertyClass()->shortText();
        fill();
        m_list->selectProperty(name);
    });
    return menu;
}

void EnvironmentPropertyOptionsWidget::onRightButtonPressed(QTreeWidgetItem *item, const QPoint &position, int)
{
    QMenu *menu = makeRowMenu(item);
    if (!menu)
        return;
    menu->exec(position);
    delete menu;
}
