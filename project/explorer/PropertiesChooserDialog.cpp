#include "project/explorer/PropertiesChooserDialog.h"

#include "project/explorer/PropertyListView.h"
#include "project/explorer/PropertyListViewItem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

PropertiesChooserDialog::PropertiesChooserDialog(QWidget *parent, const PropertyValueList *values,
                                                 EnvironmentSettings *settings, MacroSystem *macros)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(2);
    auto *label = new QLabel(QStringLiteral("&Properties:"), this);
    label->setObjectName(QStringLiteral("properties-chooser-properties-label"));
    layout->addWidget(label);

    m_list = new PropertyListView(this, QStringLiteral("properties-chooser-list-view"), 2);
    m_list->setSettings(settings);
    m_list->setMacroSystem(macros);
    label->setBuddy(m_list);
    layout->addWidget(m_list, 100);

    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("properties-chooser-description-label"));
    m_description->setTextFormat(Qt::RichText);
    m_description->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_description->setWordWrap(true);
    m_description->setMinimumHeight(2 * QFontMetrics(m_description->font()).height() + 16);
    layout->addWidget(m_description);

    connect(m_list, &PropertyListView::selectionChanged, this, &PropertiesChooserDialog::propertySelected);
    // Favourites belong to the Properties window: here every row stays in its own group.
    m_list->populate(values, nullptr, QString(), QString(), true, QString(), false);
    propertySelected(m_list->currentItem());
}

void PropertiesChooserDialog::propertySelected(QTreeWidgetItem *item)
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
