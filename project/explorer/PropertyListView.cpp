#include "project/explorer/PropertyListView.h"

#include "kit/KestLineEdit.h"
#include "kit/KestListViewItem.h"
#include "kit/KestPopupMenu.h"
#include "kit/KitIcons.h"
#include "project/explorer/PropertyFileCommands.h"
#include "project/explorer/PropertyListViewItem.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"
#include "properties/PropertyValueList.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QStyle>
#include <algorithm>
#include <QFontMetrics>
#include <QTreeWidgetItemIterator>
#include <QMenu>

namespace {

const char *const kFavoritesGrouped = "Environment/Properties Windows/Favorites Grouped";
const char *const kFavoriteProperties = "Environment/Project Explorer/Favorite Properties";

QStringList searchWords(const QString &search)
{
    return search.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The lower-cased texts a category search looks in: short name, description and choices.
QString classSearchText(const PropertyClass *propertyClass)
{
    QString text = propertyClass->shortText() + QLatin1Char(' ') + propertyClass->description();
    const QStringList choices = propertyClass->enumerates();
    if (!choices.isEmpty())
        text += QLatin1Char(' ') + choices.join(QLatin1Char(' '));
    return text.toLower();
}

bool isOverridden(const PropertyValue *value)
{
    const auto *project = dynamic_cast<const ProjectPropertyValue *>(value);
    if (!project)
        return true;
    return project->isSet();
}

} // namespace

PropertyListView::PropertyListView(QWidget *parent, const QString &name, int options)
    : KestListView(parent, name, {}, options)
{
    setIndentation(0);
    setRootIsDecorated(false);
    setEmptyText(QStringLiteral("No matches"));
    m_printer.setListView(this);
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Setting")});
    setAllColumnsShowFocus(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    sortByColumn(0);
    connect(this, &QTreeWidget::itemPressed, this, &PropertyListView::itemPressed);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &PropertyListView::itemDoubleClicked);
    connect(this, &QWidget::customContextMenuRequested, this, &PropertyListView::contextMenuRequested);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        updateAdornments(current);
        emit selectionChanged(current);
    });
}

void PropertyListView::sortByColumn(int column)
{
    setSorting(column, true);
    // A click on a heading switches the owner's view; it does not sort the rows by itself.
    disconnect(header(), &QHeaderView::sortIndicatorChanged, this, nullptr);
    header()->setSortIndicatorShown(false);
}

void PropertyListView::fitNameColumn()
{
    // Widths the user set are kept; otherwise the names show whole ("Preprocessor Definitions",
    // not "Preprocessor I"), up to three fifths of the list, the values taking the rest.
    if (widthsValue() && !widthsValue()->value().isEmpty())
        return;
    const int room = std::max(100, viewport()->width() * 3 / 5);
    setColumnWidth(0, std::clamp(namesWidth(), 100, room));
}

int PropertyListView::namesWidth() const
{
    int wanted = 0;
    const QFontMetrics metrics(font());
    for (QTreeWidgetItemIterator it(const_cast<PropertyListView *>(this)); *it; ++it) {
        int depth = 1;
        for (QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent())
            ++depth;
        wanted = std::max(wanted, depth * indentation() + metrics.horizontalAdvance((*it)->text(0)) + 8);
    }
    return wanted;
}

int PropertyListView::valuesWidth() const
{
    // Room for the row's in-place editor button beside the text, as the current row shows it.
    const int button = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 8;
    int wanted = 0;
    for (QTreeWidgetItemIterator it(const_cast<PropertyListView *>(this)); *it; ++it)
        if (columnCount() > 1 && !(*it)->text(1).isEmpty())
            wanted = std::max(wanted, QFontMetrics((*it)->font(1)).horizontalAdvance((*it)->text(1)) + 8 + button);
    return wanted;
}

void PropertyListView::clear()
{
    m_rows.clear();
    KestListView::clear();
}

QStringList PropertyListView::favoriteProperties() const
{
    PropertyValue *list = m_settings ? m_settings->catalogueSetting(QString::fromLatin1(kFavoriteProperties)) : nullptr;
    return list ? list->toStringList() : QStringList();
}

bool PropertyListView::favoritesGrouped() const
{
    PropertyValue *grouped = m_settings ? m_settings->catalogueSetting(QString::fromLatin1(kFavoritesGrouped)) : nullptr;
    return grouped && grouped->toBool();
}

KestListViewItem *PropertyListView::categoryItem(const QString &name)
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->text(0) == name)
            return static_cast<KestListViewItem *>(topLevelItem(i));
    auto *row = new KestListViewItem(this, QStringList{name, QString()});
    row->setBold(true);
    row->setItemStyle(m_showGroups ? KestListViewItem::LightHeading : KestListViewItem::TitleRow);
    row->setPixmap(0, kitIcon(KitIconId::ClosedFolder));
    if (name == QLatin1String("(Favorites)"))
        row->setSortGroup(-3);
    else if (name == QLatin1String("(Information)"))
        row->setSortGroup(-2);
    else if (name == QLatin1String("(Build Macro Values)"))
        row->setSortGroup(-1);
    row->setExpanded(true);
    return row;
}

void PropertyListView::finishFill(bool groups)
{
    m_showGroups = groups;
    m_filled = true;
    if (isSortingSuspended())
        resumeSorting();
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setExpanded(true);
    if (topLevelItemCount() > 0 && topLevelItem(0)->childCount() > 0)
        setCurrentItem(topLevelItem(0)->child(0));
}

void PropertyListView::populate(const PropertyValueList *values, PropertyOperations *operations, const QString &page,
                                const QString &search, bool noFavorites, const QString &group, bool overriddenOnly)
{
    m_operations = operations;
    clear();
    suspendSorting();
    const QStringList words = searchWords(search);
    const bool grouped = !noFavorites && favoritesGrouped();
    const QStringList favorites = grouped ? favoriteProperties() : QStringList();
    const QList<PropertyValue *> none;
    for (PropertyValue *value : values ? static_cast<const QList<PropertyValue *> &>(*values) : none) {
        const PropertyClass *propertyClass = value ? value->propertyClass() : nullptr;
        if (!propertyClass)
            continue;
        if ((!page.isEmpty() && page != propertyClass->page()) || (!group.isEmpty() && group != propertyClass->group()))
            continue;
        if (!words.isEmpty()) {
            const QString classText = classSearchText(propertyClass);
            QString valueText;
            bool all = true;
            for (const QString &word : words) {
                if (classText.contains(word))
                    continue;
                if (valueText.isNull())
                    valueText = value->value().toLower();
                if (!valueText.contains(word)) {
                    all = false;
                    break;
                }
            }
            if (!all)
                continue;
        }
        if (overriddenOnly && !isOverridden(value))
            continue;
        QString category = propertyClass->group().isEmpty() ? QStringLiteral("(Miscellaneous)") : propertyClass->group();
        if (grouped && favorites.contains(propertyClass->name()))
            category = QStringLiteral("(Favorites)");
        m_rows.insert(propertyClass, new PropertyListViewItem(categoryItem(category), value));
    }
    finishFill(true);
}

void PropertyListView::populateFlat(const PropertyValueList *values, PropertyOperations *operations,
                                    const QString &search)
{
    m_operations = operations;
    clear();
    suspendSorting();
    const QString text = search.toLower();
    const QList<PropertyValue *> none;
    for (PropertyValue *value : values ? static_cast<const QList<PropertyValue *> &>(*values) : none) {
        const PropertyClass *propertyClass = value ? value->propertyClass() : nullptr;
        if (!propertyClass)
            continue;
        if (!text.isEmpty() && !propertyClass->shortText().toLower().contains(text)
            && !value->value().toLower().contains(text))
            continue;
        QString heading;
        int sortGroup = 2;
        if (!dynamic_cast<ProjectPropertyValue *>(value)) {
            heading = QStringLiteral("(Information)");
        } else if (isOverridden(value)) {
            heading = QStringLiteral("Overridden Options");
            sortGroup = 0;
        } else {
            heading = QStringLiteral("Default Options");
            sortGroup = 1;
        }
        KestListViewItem *header = categoryItem(heading);
        header->setSortGroup(sortGroup);
        m_rows.insert(propertyClass, new PropertyListViewItem(header, value));
    }
    finishFill(false);
}

PropertyListViewItem *PropertyListView::currentRow() const
{
    return dynamic_cast<PropertyListViewItem *>(currentItem());
}

bool PropertyListView::selectProperty(const QString &name)
{
    if (QTreeWidgetItem *current = currentItem(); current && current->text(0) == name)
        return true;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->text(0) == name) {
            setCurrentItem(*it);
            return true;
        }
    return false;
}

void PropertyListView::notifyValueChanged(PropertyListViewItem *row)
{
    if (m_operations && row)
        m_operations->valueChanged(row->propertyValue());
}

void PropertyListView::itemPressed(QTreeWidgetItem *item, int)
{
    if (!item)
        return;
    if (auto *row = dynamic_cast<PropertyListViewItem *>(item))
        if (KestLineEdit *edit = row->editor())
            edit->setFocus(Qt::MouseFocusReason);
    emit selectionChanged(item);
}

void PropertyListView::itemDoubleClicked(QTreeWidgetItem *item, int column)
{
    auto *row = dynamic_cast<PropertyListViewItem *>(item);
    if (row && column <= 1 && row->propertyValue() && !row->propertyValue()->isReadOnly())
        row->editPropertyUsingDialog();
}

PropertyListViewItem *PropertyListView::currentProjectRow() const
{
    PropertyListViewItem *row = currentRow();
    return row && dynamic_cast<ProjectPropertyValue *>(row->propertyValue()) ? row : nullptr;
}

void PropertyListView::contextMenuRequested(const QPoint &position)
{
    auto *row = dynamic_cast<PropertyListViewItem *>(itemAt(position));
    auto *project = row ? dynamic_cast<ProjectPropertyValue *>(row->propertyValue()) : nullptr;
    if (!project)
        return;
    setCurrentItem(row);
    KestPopupMenu menu(this);
    if (!project->isDefault())
        menu.addAction(QStringLiteral("&Use Inherited Value"), this, &PropertyListView::useInheritedValue);
    if (isPropertyFileValue(project)) {
        menu.addAction(QStringLiteral("&Open"), this, &PropertyListView::openFileFromProperty);
        if (isImportablePropertyFile(project))
            menu.addAction(QStringLiteral("I&mport"), this, &PropertyListView::importFileFromProperty);
    }
    if (favoritesGrouped())
        menu.addAction(favoriteProperties().contains(project->propertyClass()->name()) ? QStringLiteral("Forget &Favorite")
                                                                                        : QStringLiteral("Make &Favorite"),
                       this, &PropertyListView::toggleFavorite);
    menu.addAction(QStringLiteral("&Copy Property Value"), this, &PropertyListView::copyPropertyValue);
    menu.addAction(QStringLiteral("Copy Property &Name"), this, &PropertyListView::copyPropertyName);
    menu.addAction(QStringLiteral("Copy Property &Save Name"), this, &PropertyListView::copyPropertySaveName);
    menu.exec(viewport()->mapToGlobal(position));
}

void PropertyListView::toggleFavorite()
{
    PropertyListViewItem *row = currentProjectRow();
    PropertyValue *list = m_settings ? m_settings->catalogueSetting(QString::fromLatin1(kFavoriteProperties)) : nullptr;
    if (!row || !list)
        return;
    const QString key = row->propertyValue()->propertyClass()->name();
    QStringList favorites = list->toStringList();
    if (favorites.contains(key))
        favorites.removeAll(key);
    else
        favorites << key;
    list->setValue(favorites);
    if (m_operations)
        m_operations->listChanged(row->propertyValue());
}

void PropertyListView::copyPropertyValue()
{
    if (PropertyListViewItem *row = currentProjectRow())
        QApplication::clipboard()->setText(row->propertyValue()->value());
}

void PropertyListView::copyPropertyName()
{
    PropertyListViewItem *row = currentProjectRow();
    if (!row)
        return;
    const PropertyClass *propertyClass = row->propertyValue()->propertyClass();
    QString text = propertyClass->page();
    if (!text.isEmpty())
        text += QStringLiteral(" > ");
    text += propertyClass->group();
    if (!text.isEmpty())
        text += QStringLiteral(" > ");
    text += propertyClass->shortText();
    QApplication::clipboard()->setText(text);
}

void PropertyListView::copyPropertySaveName()
{
    if (PropertyListViewItem *row = currentProjectRow())
        QApplication::clipboard()->setText(row->propertyValue()->propertyClass()->name());
}

void PropertyListView::useInheritedValue()
{
    PropertyListViewItem *row = currentProjectRow();
    if (!row)
        return;
    auto *project = static_cast<ProjectPropertyValue *>(row->propertyValue());
    if (ProjectSystem *system = systemOf(project->node()))
        system->clearPropertyValue(project->node(), project->propertyClass(), project->configuration());
    row->notifyValueChanged();
    row->removeAdornments();
    viewport()->update();
}

void PropertyListView::importFileFromProperty()
{
    PropertyListViewItem *row = currentProjectRow();
    if (!row || !importPropertyFile(static_cast<ProjectPropertyValue *>(row->propertyValue()), this))
        return;
    row->notifyValueChanged();
    row->removeAdornments();
    viewport()->update();
}

void PropertyListView::openFileFromProperty()
{
    PropertyListViewItem *row = currentProjectRow();
    const QString path = row ? propertyFilePath(static_cast<ProjectPropertyValue *>(row->propertyValue())) : QString();
    if (!path.isEmpty())
        emit openFileRequested(path);
}
