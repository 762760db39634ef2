// The explorer's rows: binding to a node, texts, the size columns, colours, icons, badges,
// sort order, in-place rename texts and the drag object.
#include "ide/explorer/ProjectItem.h"

#include "core/Formatting.h"
#include "core/PunctuationProvider.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/explorer/ProjectWindow.h"
#include "kit/KestLinearGradient.h"
#include "kit/KitIcons.h"
#include "kit/PaletteStrip.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPixmapCache>
#include <QRegularExpression>

namespace {

const char *const statisticsDisplay = "Environment/Project Explorer/Statistics Display";

// A wildcard pattern that may match anywhere in a name, case-sensitively.
bool wildcardFound(const QString &pattern, const QString &name)
{
    QString expression;
    for (QChar c : pattern) {
        if (c == u'*')
            expression += QStringLiteral(".*");
        else if (c == u'?')
            expression += u'.';
        else
            expression += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(expression).match(name).hasMatch();
}

// Made once and kept in the toolkit's pixmap cache, so a row sees the same pixmap on every paint.
QPixmap commandPixmap(const char *name)
{
    const QString key = QStringLiteral("explorer-icon:") + QLatin1String(name);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = commandIconSet(QLatin1String(name)).pixmap(16, 16);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

// The disabled look of an icon, cached as the icon is.
QPixmap disabledPixmap(const QPixmap &icon)
{
    const QString key = QStringLiteral("explorer-disabled:") + QString::number(icon.cacheKey());
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QIcon(icon).pixmap(icon.size(), QIcon::Disabled);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

int fileCount(ProjectSystem *system, ProjectElement *folder)
{
    int count = 0;
    for (ProjectElement *node = system->firstChild(folder); node; node = system->nextElement(node)) {
        if (system->isFile(node))
            ++count;
        else if (system->isFolder(node))
            count += fileCount(system, node);
    }
    return count;
}

} // namespace

// ---- Construction and binding

ProjectItem::ProjectItem(ProjectListView *view, QTreeWidgetItem *after, ProjectElement *element)
    : KestListViewItem(view, after)
{
    init(view);
    setElement(element);
}

ProjectItem::ProjectItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, ProjectElement *element)
    : KestListViewItem(parent, after)
{
    init(qobject_cast<ProjectListView *>(treeWidget()));
    setElement(element);
}

ProjectItem::ProjectItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, ProjectElement *owner, PropertyValue *value)
    : KestListViewItem(parent, after), m_owner(owner), m_value(value), m_kind(ProjectItemKind::Property)
{
    init(qobject_cast<ProjectListView *>(treeWidget()));
    setSortGroup(isFavoriteProperty() ? -3 : -2);
    if (m_value && m_value->propertyClass())
        setText(0, m_value->propertyClass()->shortText() + QStringLiteral(": ") + m_value->value());
}

ProjectItem::ProjectItem(QTreeWidgetItem *parent, const QString &text, ProjectItemKind kind)
    : KestListViewItem(parent), m_kind(kind)
{
    init(qobject_cast<ProjectListView *>(treeWidget()));
    if (kind == ProjectItemKind::FilePath) {
        m_filePath = FilePath(text);
        setText(0, m_filePath.fileName());
    } else {
        setText(0, text);
    }
    if (kind == ProjectItemKind::PropertyGroup)
        setSortGroup(-99);
    else if (kind == ProjectItemKind::ConfigurationGroup)
        setSortGroup(text == commonConfigurationName() ? -2 : -1);
    else if (kind == ProjectItemKind::OutputFilesGroup)
        setSortGroup(99);
}

ProjectItem::~ProjectItem()
{
    if (m_element)
        if (ProjectWindow *owner = window())
            owner->forgetItem(this);
}

void ProjectItem::init(ProjectListView *view)
{
    m_listView = view;
    setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
}

ProjectWindow *ProjectItem::window() const
{
    return m_listView ? m_listView->projectWindow() : nullptr;
}

QString ProjectItem::setting(const char *key) const
{
    ProjectWindow *owner = window();
    PropertyValue *value = owner ? owner->shellContext().setting(QLatin1String(key)) : nullptr;
    return value ? value->value() : QString();
}

bool ProjectItem::settingOn(const char *key) const
{
    ProjectWindow *owner = window();
    return owner && owner->shellContext().settingOn(QLatin1String(key), false);
}

QString ProjectItem::activeConfiguration() const
{
    ProjectWindow *owner = window();
    return owner ? owner->activeConfiguration() : QString();
}

void ProjectItem::setElement(ProjectElement *element)
{
    m_element = element;
    if (!element)
        return;
    switch (element->elementKind()) {
    case ProjectElement::Solution:
    case ProjectElement::Project:
        m_kind = element->isKind(ProjectElement::Solution) ? ProjectItemKind::Solution : ProjectItemKind::Project;
        setSortGroup(element->hasAttribute(QStringLiteral("order"))
                         ? element->attribute(QStringLiteral("order")).toInt()
                         : 0);
        break;
    case ProjectElement::Folder:
        m_kind = ProjectItemKind::Folder;
        setSortGroup(0);
        break;
    case ProjectElement::File:
        m_kind = ProjectItemKind::File;
        setSortGroup(isStarred() ? -1 : 1);
        break;
    default:
        // Configurations are never rows; binding one is a caller's fault, skipped in a release.
        Q_ASSERT_X(false, "ProjectItem::setElement", "a configuration has no row");
        m_element = nullptr;
        return;
    }
    m_displayName = element->displayName();
    updateText();
    m_renameEnabled = m_kind == ProjectItemKind::Solution || m_kind == ProjectItemKind::Project
        || m_kind == ProjectItemKind::Folder;
    m_pending = UpdateOutputs | UpdateProperties;
    m_info.kind = ProjectItemInfo::NotControllable;
    if (ProjectWindow *owner = window())
        owner->recordItem(this);
    setPixmap(0, iconPixmap());
}

void ProjectItem::updateText()
{
    if (!m_element)
        return;
    m_displayName = m_element->displayName();
    const PunctuationProvider &quotes = sharedPunctuationProvider();
    const QString quoted = quotes.openSingleQuote() + m_displayName + quotes.closeSingleQuote();
    if (m_kind == ProjectItemKind::Solution)
        setText(0, QStringLiteral("Solution ") + quoted);
    else if (m_kind == ProjectItemKind::Project)
        setText(0, QStringLiteral("Project ") + quoted);
    else
        setText(0, m_displayName);
}

void ProjectItem::startRename()
{
    if (m_kind == ProjectItemKind::Solution || m_kind == ProjectItemKind::Project)
        setText(0, m_displayName);
}

void ProjectItem::cancelRename()
{
    updateText();
}

// ---- Paths

FilePath ProjectItem::filePath() const
{
    if ((m_kind == ProjectItemKind::Solution || m_kind == ProjectItemKind::File) && m_element)
        return FilePath(m_element->absoluteFilePath(activeConfiguration()));
    return m_filePath;
}

QString ProjectItem::path() const
{
    if (m_kind == ProjectItemKind::Solution || m_kind == ProjectItemKind::File || m_kind == ProjectItemKind::FilePath)
        return filePath().path();
    return QString();
}

bool ProjectItem::isStarred() const
{
    if (!m_element || !m_element->isKind(ProjectElement::File))
        return false;
    ProjectWindow *owner = window();
    PropertyValue *patterns =
        owner ? owner->shellContext().setting(QStringLiteral("Environment/Project Explorer/Starred File Names")) : nullptr;
    if (!patterns)
        return false;
    const QString name = m_element->displayName();
    for (const QString &pattern : patterns->toStringList())
        if (!pattern.isEmpty() && wildcardFound(pattern, name))
            return true;
    return false;
}

bool ProjectItem::isFavoriteProperty() const
{
    if (m_kind != ProjectItemKind::Property || !m_value || !m_value->propertyClass())
        return false;
    if (!settingOn("Environment/Properties Windows/Favorites Grouped"))
        return false;
    ProjectWindow *owner = window();
    PropertyValue *favourites =
        owner ? owner->shellContext().setting(QStringLiteral("Environment/Project Explorer/Favorite Properties")) : nullptr;
    return favourites && favourites->toStringList().contains(m_value->propertyClass()->name());
}

// ---- Statistics

void ProjectItem::setOutputPath(const QString &path, const QDateTime &time)
{
    if (path == m_outputPath && time == m_outputTime)
        return;
    m_outputPath = path;
    m_outputTime = time;
    m_current = ItemStatistics();
}

void ProjectItem::setStatistics(const ItemStatistics &statistics) const
{
    m_current = statistics;
    const_cast<ProjectItem *>(this)->repaint();
}

void ProjectItem::computeStatistics() const
{
    if (m_current.state != ItemStatistics::NotLookedUp)
        return;
    if (!settingOn(statisticsDisplay)) {
        m_previous = ItemStatistics();
        ItemStatistics none;
        none.state = ItemStatistics::Valid;
        m_current = none;
        return;
    }
    ItemStatistics found;
    found.state = ItemStatistics::Unavailable;
    if (!m_outputPath.isEmpty()) {
        ProjectWindow *owner = window();
        ItemStatistics sizes;
        if (owner && owner->readOutputSizes(m_outputPath, sizes)) {
            found = sizes;
            found.state = ItemStatistics::Valid;
        }
    }
    m_current = found;
}

void ProjectItem::rememberStatistics()
{
    if (m_current.state == ItemStatistics::Valid)
        m_previous = m_current;
}

qint64 ProjectItem::columnSize(int column, const ItemStatistics &statistics) const
{
    const bool readOnlyWithCode = settingOn("Environment/Project Explorer/Statistics Read-Only Data Handling");
    if (column == 1)
        return qint64(statistics.code) + (readOnlyWithCode ? statistics.readOnly : 0);
    return qint64(statistics.data) + (readOnlyWithCode ? 0 : statistics.readOnly);
}

QString ProjectItem::sizeText(int column) const
{
    if (!settingOn(statisticsDisplay))
        return QString();
    computeStatistics();
    qint64 size = columnSize(column, m_current);
    bool signedText = false;
    if (m_current.state == ItemStatistics::Valid && m_previous.state == ItemStatistics::Valid) {
        const qint64 difference = size - columnSize(column, m_previous);
        if (difference != 0) {
            size = difference;
            signedText = true;
        }
    }
    if (size == 0)
        return QStringLiteral("   ");
    QString number;
    if (setting("Environment/Project Explorer/Statistics Format").toInt() != 0) {
        number = formatByteSize(quint64(std::abs(size)), setting("Environment/Size Display Unit").toInt(),
                                QStringLiteral("bytes"), QStringLiteral("B"), true, true);
        if (signedText)
            number.prepend(size < 0 ? u'-' : u'+');
    } else {
        number = formatNumberWithSeparators(size, signedText);
    }
    return u' ' + number + u' ';
}

QVariant ProjectItem::data(int column, int role) const
{
    if (role == Qt::DisplayRole && (column == 1 || column == 2))
        return sizeText(column);
    return KestListViewItem::data(column, role);
}

// ---- Look

QColor ProjectItem::textColor(int column) const
{
    if (column == 0) {
        if (!settingOn("Environment/Project Explorer/Color Nodes"))
            return KestListViewItem::textColor(column);
        switch (m_kind) {
        case ProjectItemKind::Solution:
        case ProjectItemKind::Folder:
            return QColor(0, 0, 160);
        case ProjectItemKind::Project:
            return QColor(160, 0, 0);
        case ProjectItemKind::Property:
        case ProjectItemKind::PropertyGroup:
        case ProjectItemKind::DependenciesGroup:
        case ProjectItemKind::ConfigurationGroup:
        case ProjectItemKind::OutputFilesGroup:
            return QColor(0, 128, 0);
        default:
            return KestListViewItem::textColor(column);
        }
    }
    if (column == 1 || column == 2) {
        computeStatistics();
        if (m_current.state != ItemStatistics::Valid || m_previous.state != ItemStatistics::Valid)
            return QColor(0, 0, 160);
        const qint64 now = columnSize(column, m_current);
        const qint64 before = columnSize(column, m_previous);
        return now > before ? QColor(255, 0, 0) : now < before ? QColor(0, 160, 0) : QColor(0, 0, 160);
    }
    return KestListViewItem::textColor(column);
}

int ProjectItem::flagColour(const char *property) const
{
    const ProjectElement *common = m_element ? m_element->findConfiguration(commonConfigurationName()) : nullptr;
    return common ? colorIdForName(common->attribute(QLatin1String(property))) : 0;
}

QPixmap ProjectItem::iconPixmap() const
{
    ProjectWindow *owner = window();
    if (owner && !owner->hasSolution())
        return QPixmap();
    ProjectSystem *system = owner ? owner->shellContext().projectSystem() : nullptr;
    switch (m_kind) {
    case ProjectItemKind::Solution:
        if (const int colour = flagColour("solution_flag"); colour > 0)
            return fillSwatch(colour);
        return commandPixmap(m_element && m_element->isImported() ? "add-link" : "open-solution");
    case ProjectItemKind::Project:
        return commandPixmap("build-project");
    case ProjectItemKind::File:
        if (isStarred())
            return commandPixmap("favourite");
        [[fallthrough]];
    case ProjectItemKind::FilePath: {
        QPixmap icon = kitIcon(KitIconId::Document);
        // A file flagged with one of the palette's colours shows that colour instead.
        if (const int colour = m_kind == ProjectItemKind::File ? flagColour("file_flag") : 0; colour > 0)
            icon = fillSwatch(colour);
        if (m_element && system && system->isExcludedFromBuild(m_element, activeConfiguration()))
            icon = disabledPixmap(icon);
        // A file under source control carries its status mark on its icon as well.
        if (m_kind == ProjectItemKind::File && owner)
            icon = owner->annotateSourceControl(icon, m_info);
        return icon;
    }
    case ProjectItemKind::Folder: {
        QPixmap icon = kitIcon(isExpanded() ? KitIconId::OpenFolder : KitIconId::ClosedFolder);
        if (m_element && system && !system->isDynamicFolder(m_element)
            && system->isExcludedFromBuild(m_element, activeConfiguration()))
            icon = disabledPixmap(icon);
        return icon;
    }
    case ProjectItemKind::Property:
        return commandPixmap(isFavoriteProperty() ? "favourite" : "properties");
    case ProjectItemKind::ConfigurationGroup:
        return commandPixmap("configurations");
    default:
        return kitIcon(isExpanded() ? KitIconId::OpenFolder : KitIconId::ClosedFolder);
    }
}

void ProjectItem::paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment)
{
    // A row on screen is served first by the window's work queue.
    if (column == 0 && m_pending)
        if (ProjectWindow *owner = window())
            owner->queueVisibleItem(this);
    if (column == 0) {
        const QPixmap icon = iconPixmap();
        if (icon.cacheKey() != pixmap(0).cacheKey())
            setPixmap(0, icon);
    }
    KestListViewItem::paintCell(painter, palette, column, width, alignment);
}

void ProjectItem::setOpen(bool open)
{
    KestListViewItem::setOpen(open);
    setPixmap(0, iconPixmap());
    repaint();
}

namespace {

// A folder's file filter is what the folder is (a template gives every folder one): only a
// setting beside it makes the folder's properties modified.
bool folderHasSettings(ProjectSystem *system, const ProjectElement *folder)
{
    const PropertyClass *filter = system->folderFilterClass();
    for (const ProjectElement *configuration : folder->configurationIndex())
        for (const QString &name : configuration->attributeNames())
            if (name != QLatin1String("Name") && (!filter || name != filter->name()))
                return true;
    return false;
}

} // namespace

QString ProjectItem::badgeText() const
{
    ProjectWindow *owner = window();
    ProjectSystem *system = owner ? owner->shellContext().projectSystem() : nullptr;
    if (!m_element || !system)
        return QString();
    const bool showModified = settingOn("Environment/Project Explorer/Show Modified Properties");
    if (m_kind == ProjectItemKind::Solution) {
        if (!settingOn("Environment/Project Explorer/Count Projects"))
            return QString();
        int projects = 0;
        for (ProjectElement *node = system->firstChild(m_element); node; node = system->nextElement(node))
            if (system->isProject(node))
                ++projects;
        if (projects == 0)
            return QString();
        return projects == 1 ? QStringLiteral("1 project") : QStringLiteral("%1 projects").arg(projects);
    }
    QString badge;
    if (m_kind == ProjectItemKind::Folder && settingOn("Environment/Project Explorer/Count Files")) {
        const int files = fileCount(system, m_element);
        if (files != 0)
            badge = files == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(files);
    }
    if ((m_kind == ProjectItemKind::Folder || m_kind == ProjectItemKind::File) && showModified) {
        const bool modified = m_kind == ProjectItemKind::File ? m_element->firstChildElement() != nullptr
                                                              : folderHasSettings(system, m_element);
        if (modified)
            badge += badge.isEmpty() ? QStringLiteral("modified properties") : QStringLiteral(", modified properties");
    }
    return badge;
}

QPixmap ProjectItem::decorationPixmap(int column, int index) const
{
    if (column != 0 || index != 0)
        return QPixmap();
    const QString badge = badgeText();
    if (badge.isEmpty())
        return QPixmap();
    QFont font = treeWidget() ? treeWidget()->font() : QFont();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    const KestLinearGradient gradient(isSelected() ? 3873 : 3856);
    return KestLinearGradient::textPixmap(gradient, badge, font, 4, 1);
}

int ProjectItem::width(const QFontMetrics &metrics, const QTreeWidget *view, int column) const
{
    if (column == 1 || column == 2)
        return metrics.horizontalAdvance(QStringLiteral("10,000,000")) + 10;
    return KestListViewItem::width(metrics, view, column);
}

// ---- Order

QString ProjectItem::key() const
{
    if (m_kind == ProjectItemKind::Project)
        return QStringLiteral("Project %1").arg(m_displayName);
    return text(0);
}

int ProjectItem::compare(const QTreeWidgetItem *other, int column, bool ascending) const
{
    const auto *row = dynamic_cast<const ProjectItem *>(other);
    if (!row)
        return KestListViewItem::compare(other, column, ascending);
    if (m_kind == ProjectItemKind::File && row->m_kind == ProjectItemKind::File && (column == 1 || column == 2)) {
        computeStatistics();
        row->computeStatistics();
        const qint64 difference = columnSize(column, m_current) - row->columnSize(column, row->m_current);
        return difference < 0 ? -1 : difference > 0 ? 1 : 0;
    }
    const auto beforeSolution = [](ProjectItemKind kind) {
        return kind == ProjectItemKind::Project || kind == ProjectItemKind::Folder;
    };
    if (beforeSolution(m_kind) && row->m_kind == ProjectItemKind::Solution)
        return -1;
    if (m_kind == ProjectItemKind::Solution && beforeSolution(row->m_kind))
        return 1;
    if (sortGroup() != row->sortGroup())
        return sortGroup() < row->sortGroup() ? -1 : 1;
    const int c = key().localeAwareCompare(row->key());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool ProjectItem::acceptDrop() const
{
    return m_element != nullptr;
}

// ---- Drag object

ProjectItemDrag::ProjectItemDrag(ProjectElement *element, const QString &text) : m_element(element), m_text(text) {}

QStringList ProjectItemDrag::formats() const
{
    return {format()};
}

bool ProjectItemDrag::provides(const QString &mimeType)
{
    return mimeType == format() || mimeType == QLatin1String("drevik.project.xml")
        || mimeType == QLatin1String("text/plain");
}

bool ProjectItemDrag::hasFormat(const QString &mimeType) const
{
    return provides(mimeType);
}

QVariant ProjectItemDrag::retrieveData(const QString &mimeType, QMetaType) const
{
    return provides(mimeType) ? QVariant(m_text.toUtf8()) : QVariant();
}
