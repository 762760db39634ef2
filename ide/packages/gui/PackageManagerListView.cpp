#include "ide/packages/gui/PackageManagerListView.h"

#include "ide/packages/PackageSystem.h"

#include "kit/KestDialog.h"
#include "kit/KestLinearGradient.h"
#include "kit/KestMessageBox.h"
#include "kit/KestPopupMenu.h"
#include "kit/SpecialListItems.h"

#include "properties/EnvironmentSettings.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>

namespace {

enum Column { TitleColumn = 0, VersionColumn, TypeColumn, StatusColumn, ActionColumn };

using Item = PackageManagerListViewItem;

bool isInstalled(const PackageSystemPackageInfo *package) { return !package->installedVersion.isNull(); }

QString versionText(const PackageVersion &version) { return version.toString(true, false, false); }

QString typeText(const PackageSystemPackageInfo &package)
{
    QString type = package.typeName();
    type.remove(QStringLiteral(" Package"));
    return type;
}

void fillColumns(Item *row, const PackageSystemPackageInfo &package)
{
    row->setText(TitleColumn, package.title);
    row->setText(VersionColumn, versionText(package.displayVersion()));
    row->setText(TypeColumn, typeText(package));
    row->setText(StatusColumn, package.statusName());
    row->setAction(Item::NoAction);
}

QString quotedLines(const QList<Item *> &rows)
{
    QString text;
    for (const Item *row : rows)
        text += QStringLiteral("  \"") + row->package()->title + QStringLiteral("\"\n");
    return text;
}

} // namespace

QString packageGroupName(const PackageSystemPackageInfo &package)
{
    if (package.boardManufacturer.isEmpty())
        return QStringLiteral("Generic");
    if (package.boardManufacturer == QLatin1String("Actel"))
        return QStringLiteral("Microsemi");
    return package.boardManufacturer;
}

// --- Rows ---------------------------------------------------------------------------------------

PackageManagerListViewItem::PackageManagerListViewItem(QTreeWidget *parent, QTreeWidgetItem *after,
                                                       PackageSystemPackageInfo *package)
    : KestListViewItem(parent, after), m_package(package)
{
    fillColumns(this, *package);
}

PackageManagerListViewItem::PackageManagerListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after,
                                                       PackageSystemPackageInfo *package)
    : KestListViewItem(parent, after), m_package(package)
{
    fillColumns(this, *package);
}

void PackageManagerListViewItem::setAction(int action)
{
    m_action = action;
    setText(ActionColumn, actionName(action));
}

QString PackageManagerListViewItem::actionName(int action)
{
    static const char *const names[] = {"No Action", "Install", "Download Only", "Remove", "Reinstall", "Update"};
    if (action < 0 || action >= int(std::size(names)))
        return QStringLiteral("Unknown");
    return QString::fromLatin1(names[action]);
}

int PackageManagerListViewItem::operationsOf(int action)
{
    switch (action) {
    case Install:
        return DownloadOperation | InstallOperation;
    case DownloadOnly:
        return DownloadOperation;
    case Remove:
        return RemoveOperation;
    case Reinstall:
    case Update:
        return DownloadOperation | RemoveOperation | InstallOperation;
    default:
        return 0;
    }
}

QColor PackageManagerListViewItem::textColor(int column) const
{
    if (column == StatusColumn) {
        const QString status = text(StatusColumn);
        if (status == QLatin1String("Installed"))
            return QColor(134, 210, 126);
        if (status == QLatin1String("Update Available"))
            return QColor(244, 151, 88);
    }
    return KestListViewItem::textColor(column);
}

QPixmap PackageManagerListViewItem::decorationPixmap(int column, int index) const
{
    if (column != TitleColumn || index != 0)
        return QPixmap();
    QString badge;
    if (!m_package->replacedBy.isEmpty())
        badge = QStringLiteral(" Legacy ");
    else if (!badgeText.isEmpty())
        badge = QLatin1Char(' ') + badgeText + QLatin1Char(' ');
    else
        return QPixmap();
    const QTreeWidget *view = treeWidget();
    QFont font = view ? view->font() : QApplication::font();
    font.setPointSize(int(font.pointSizeF() * 0.9));
    const bool active = view && view->isActiveWindow();
    const bool current = view && view->currentItem() == this;
    return KestLinearGradient::textPixmap(listItemGradient(active, isSelected(), current), badge, font, 5, 0);
}

// --- The list -----------------------------------------------------------------------------------

PackageManagerListView::PackageManagerListView(PackageSystem *packages, QWidget *parent, const QString &name)
    : KestListView(parent, name), m_packages(packages)
{
    setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Version"), QStringLiteral("Type"),
                     QStringLiteral("Status"), QStringLiteral("Action")});
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(TitleColumn, QHeaderView::Stretch);
    header()->setSectionsClickable(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setRootIsDecorated(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    m_grouped = environmentSettingText(EnvironmentSettings::PackageShowLogos, "Yes") != QLatin1String("No");
    setSorting(TitleColumn, true);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        QTreeWidgetItem *item = itemAt(point);
        contextMenuRequested(item, viewport()->mapToGlobal(point), item ? columnAt(point.x()) : -1);
    });
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int column) {
        mouseButtonClicked(m_pressedButton == Qt::LeftButton ? 1 : 0, item, QCursor::pos(), column);
    });
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item, int column) { doubleClicked(item, QCursor::pos(), column); });
    connect(header(), &QHeaderView::sectionClicked, this, &PackageManagerListView::headerClicked);
    if (m_packages)
        connect(m_packages, &PackageSystem::packageListAboutToChange, this, &PackageManagerListView::dropRows);
}

void PackageManagerListView::mousePressEvent(QMouseEvent *event)
{
    m_pressedButton = event->button();
    KestListView::mousePressEvent(event);
}

void PackageManagerListView::dropRows()
{
    m_rows.clear();
    clear();
}

std::vector<PackageManagerListViewItem *> packageItems(const QTreeWidget *list)
{
    std::vector<PackageManagerListViewItem *> items;
    if (!list)
        return items;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(list)); *it; ++it)
        if (auto *row = dynamic_cast<PackageManagerListViewItem *>(*it))
            items.push_back(row);
    return items;
}

PackageManagerListView::Rows PackageManagerListView::packageRows() const
{
    const std::vector<PackageManagerListViewItem *> items = packageItems(this);
    return Rows(items.begin(), items.end());
}

PackageManagerListView::Rows PackageManagerListView::selectedRows() const
{
    Rows rows;
    for (Item *row : packageRows())
        if (row->isSelected() && !row->isHidden())
            rows.append(row);
    return rows;
}

PackageManagerListViewItem *PackageManagerListView::findRow(const QString &packageName) const
{
    for (Item *row : packageRows())
        if (row->package()->name == packageName)
            return row;
    return nullptr;
}

void PackageManagerListView::refresh(bool ensureSelection)
{
    setUpdatesEnabled(false);
    suspendSorting();
    dropRows();
    const bool grouping = m_grouped && sortingColumn() == TitleColumn;
    QHash<QString, QTreeWidgetItem *> groups;
    if (m_packages) {
        for (PackageSystemPackageInfo *package : m_packages->packageList().byName()) {
            Item *row = nullptr;
            if (!grouping) {
                row = new Item(this, nullptr, package);
            } else {
                const QString key = packageGroupName(*package);
                QTreeWidgetItem *&group = groups[key];
                if (!group) {
                    auto *logo = new CompanyLogoListViewItem(this, nullptr, key);
                    if (key == QLatin1String("Generic"))
                        logo->setSortGroup(-1);
                    group = logo;
                }
                row = new Item(group, nullptr, package);
                row->badgeText = package->badge;
            }
            if (m_grouped) {
                const QString prefix =
                    package->boardManufacturer.isEmpty() ? QStringLiteral("Generic") : package->boardManufacturer;
                if (package->title.startsWith(prefix))
                    row->setText(TitleColumn, package->title.mid(prefix.size() + 1));
            }
            m_rows.insert(package, row);
        }
    }
    setRootIsDecorated(false);
    for (QTreeWidgetItem *group : std::as_const(groups))
        group->setExpanded(true);
    resumeSorting();
    setUpdatesEnabled(true);
    applyFilter(ensureSelection);
}

bool PackageManagerListView::rowVisible(const Item *row, const QStringList &words) const
{
    const PackageSystemPackageInfo &package = *row->package();
    const auto prefixed = [this](const char *keyword, QString &rest) {
        const QLatin1String word(keyword);
        if (!m_filter.startsWith(word, Qt::CaseInsensitive))
            return false;
        rest = m_filter.mid(word.size());
        return true;
    };
    QString rest;
    if (prefixed("Status:", rest))
        return package.statusName().startsWith(rest, Qt::CaseInsensitive);
    if (prefixed("Type:", rest))
        return package.typeName().startsWith(rest, Qt::CaseInsensitive);
    if (prefixed("Action:", rest))
        return row->actionName().startsWith(rest, Qt::CaseInsensitive);
    if (prefixed("Title:", rest))
        return package.title.startsWith(rest, Qt::CaseInsensitive);
    if (prefixed("Depends:", rest)) {
        for (const PackageSystemPackageInfo *dependency : package.dependencies)
            if (dependency && dependency->title.startsWith(rest))
                return true;
        return false;
    }
    return words.isEmpty() || matchesAllWords(package, words);
}

void PackageManagerListView::applyFilter(bool ensureSelection)
{
    const QStringList words = m_filter.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const Rows rows = packageRows();
    for (Item *row : rows) {
        const PackageSystemPackageInfo &package = *row->package();
        bool visible = rowVisible(row, words);
        if (visible && m_statusFilterEnabled && package.status() != m_statusFilter
            && !(m_statusFilter == PackageSystemPackageInfo::Installed && isInstalled(&package)
                 && package.status() == PackageSystemPackageInfo::UpdateAvailable))
            visible = false;
        if (visible && !m_showLegacy && !package.replacedBy.isEmpty() && !isInstalled(&package))
            visible = false;
        row->setHidden(!visible);
    }
    if (m_grouped && sortingColumn() == TitleColumn) {
        bool first = true;
        for (int i = 0; i < topLevelItemCount(); ++i) {
            auto *group = dynamic_cast<CompanyLogoListViewItem *>(topLevelItem(i));
            if (!group)
                continue;
            bool any = false;
            for (int c = 0; c < group->childCount() && !any; ++c)
                any = !group->child(c)->isHidden();
            group->setHidden(!any);
            // The first visible maker needs no rule above it.
            group->setNoRule(any && first);
            if (any)
                first = false;
        }
    }
    // The view's own list of selected items leaves the hidden ones out.
    bool selectionLeft = false;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        QTreeWidgetItem *item = *it;
        if (!item->isSelected())
            continue;
        if (item->isHidden() || (item->parent() && item->parent()->isHidden()))
            item->setSelected(false);
        else
            selectionLeft = true;
    }
    if (!selectionLeft && ensureSelection)
        for (Item *row : packageRows())
            if (!row->isHidden() && !(row->parent() && row->parent()->isHidden())) {
                row->setSelected(true);
                setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
                scrollToItem(row);
                break;
            }
    viewport()->update();
}

void PackageManagerListView::filterStringChanged(const QString &text)
{
    const bool smart = environmentSettingText(EnvironmentSettings::PackageShowLogos, "Yes") == QLatin1String("Smart");
    if (smart && (text.isEmpty() != m_filter.isEmpty())) {
        m_grouped = text.isEmpty();
        m_filter = text;
        refresh(true);
        return;
    }
    m_filter = text;
    applyFilter(true);
}

void PackageManagerListView::setStatusFilter(PackageSystemPackageInfo::PackageStatus status)
{
    m_statusFilterEnabled = true;
    m_statusFilter = status;
    applyFilter(true);
}

void PackageManagerListView::clearStatusFilter()
{
    m_statusFilterEnabled = false;
    applyFilter(true);
}

void PackageManagerListView::setShowLegacyPackages(bool show)
{
    m_showLegacy = show;
    applyFilter(true);
}

// --- Actions ------------------------------------------------------------------------------------

void PackageManagerListView::toggleAction(Item *row)
{
    const PackageSystemPackageInfo *package = row->package();
    const int current = row->action();
    int next = Item::NoAction;
    if (!isInstalled(package)) {
        next = current == Item::NoAction ? Item::Install : Item::NoAction;
    } else if (current == Item::NoAction) {
        next = package->updateAvailable() ? Item::Update : Item::Remove;
    } else if (current == Item::Update) {
        next = Item::Remove;
    } else if (current == Item::Remove) {
        next = Item::Reinstall;
    }
    if (next == current)
        return;
    const Rows rows{row};
    switch (next) {
    case Item::Install:
        markInstall(rows);
        break;
    case Item::Update:
        markUpdate(rows);
        break;
    case Item::Remove:
        markRemove(rows);
        break;
    case Item::Reinstall:
        markReinstall(rows);
        break;
    default:
        cancelActions(rows);
        break;
    }
}

void PackageManagerListView::markRelated(const PackageSystemPackageInfo *package)
{
    Item *row = m_rows.value(package);
    if (!row)
        return;
    if (!isInstalled(package)) {
        if (row->action() != Item::Install)
            row->setAction(Item::Install);
    } else if (package->updateAvailable() && row->action() != Item::Update) {
        row->setAction(Item::Update);
    }
}

void PackageManagerListView::markInstall(const Rows &rows)
{
    for (Item *row : rows)
        if (!isInstalled(row->package()))
            row->setAction(Item::Install);
    for (Item *row : rows) {
        const PackageSystemPackageInfo *package = row->package();
        if (isInstalled(package))
            continue;
        PackageInfoList needed;
        package->collectDependencies(needed);
        for (const PackageSystemPackageInfo *dependency : std::as_const(needed))
            markRelated(dependency);
        for (const PackageSystemPackageInfo *other : package->uninstalls)
            if (Item *otherRow = m_rows.value(other); otherRow && isInstalled(other) && otherRow->action() != Item::Remove)
                otherRow->setAction(Item::Remove);
    }
    emit actionsChanged();
}

void PackageManagerListView::markDownloadOnly(const Rows &rows)
{
    for (Item *row : rows)
        row->setAction(Item::DownloadOnly);
    emit actionsChanged();
}

void PackageManagerListView::markReinstall(const Rows &rows)
{
    for (Item *row : rows)
        if (isInstalled(row->package()))
            row->setAction(Item::Reinstall);
    emit actionsChanged();
}

void PackageManagerListView::markUpdate(const Rows &rows)
{
    for (Item *row : rows) {
        const PackageSystemPackageInfo *package = row->package();
        if (!package->updateAvailable())
            continue;
        row->setAction(Item::Update);
        PackageInfoList needed;
        package->collectDependencies(needed);
        for (const PackageSystemPackageInfo *dependency : std::as_const(needed))
            markRelated(dependency);
        PackageInfoList dependents;
        PackageSystemPackageInfo::collectDependents(package, dependents);
        for (const PackageSystemPackageInfo *dependent : std::as_const(dependents))
            if (Item *other = m_rows.value(dependent);
                other && isInstalled(dependent) && dependent->updateAvailable() && other->action() != Item::Update)
                other->setAction(Item::Update);
    }
    emit actionsChanged();
}

bool PackageManagerListView::askAbout(const QString &text, QWidget *parent) const
{
    return KestMessageBox::ask(KestMessageBox::Warning, parent, QStringLiteral("Package Manager"),
                               QStringLiteral("Removing required package"), text,
                               int(KestDialog::Yes) | KestDialog::DefaultButton, int(KestDialog::No) | KestDialog::EscapeButton)
           == KestDialog::Yes;
}

void PackageManagerListView::markRemove(const Rows &rows)
{
    for (Item *row : rows)
        if (isInstalled(row->package()))
            row->setAction(Item::Remove);
    for (Item *row : rows) {
        const PackageSystemPackageInfo *package = row->package();
        if (!isInstalled(package))
            continue;
        PackageInfoList dependents;
        PackageSystemPackageInfo::collectDependents(package, dependents);
        Rows needing;
        for (const PackageSystemPackageInfo *dependent : std::as_const(dependents))
            if (Item *other = m_rows.value(dependent); other && isInstalled(dependent) && other->action() != Item::Remove)
                needing.append(other);
        if (needing.isEmpty())
            continue;
        const QString text = QStringLiteral("You are removing the package \"") + package->title
                             + QStringLiteral("\".\nThis package is required by the following installed packages:\n\n")
                             + quotedLines(needing)
                             + QStringLiteral("\nDo you want to remove these packages as well?\n\n"
                                              "Click Yes to remove the dependent packages or click No to cancel "
                                              "removal of package.");
        if (askAbout(text, nullptr))
            for (Item *other : std::as_const(needing))
                other->setAction(Item::Remove);
        else
            row->setAction(Item::NoAction);
    }
    emit actionsChanged();
}

void PackageManagerListView::cancelActions(const Rows &rows)
{
    for (Item *row : rows) {
        row->previousAction = row->action();
        row->setAction(Item::NoAction);
    }
    for (Item *row : rows) {
        if (row->previousAction != Item::Install)
            continue;
        PackageInfoList dependents;
        PackageSystemPackageInfo::collectDependents(row->package(), dependents);
        Rows installing;
        for (const PackageSystemPackageInfo *dependent : std::as_const(dependents))
            if (Item *other = m_rows.value(dependent); other && other->action() == Item::Install)
                installing.append(other);
        if (installing.isEmpty())
            continue;
        const QString text =
            QStringLiteral("You are cancelling the installation of the package \"") + row->package()->title
            + QStringLiteral("\".\nThis package is required by the following packages you have selected to install:\n\n")
            + quotedLines(installing)
            + QStringLiteral("\nDo you want to cancel the installation of these packages as well?\n\n"
                             "Click Yes to cancel the installation of the dependent packages or click No continue "
                             "installation of package.");
        if (askAbout(text, nullptr))
            for (Item *other : std::as_const(installing))
                other->setAction(Item::NoAction);
        else
            row->setAction(Item::Install);
    }
    for (Item *row : rows) {
        if (row->previousAction != Item::Remove || !isInstalled(row->package()))
            continue;
        PackageInfoList needed;
        row->package()->collectDependencies(needed);
        Rows removing;
        for (const PackageSystemPackageInfo *dependency : std::as_const(needed))
            if (Item *other = m_rows.value(dependency);
                other && isInstalled(dependency) && other->action() == Item::Remove)
                removing.append(other);
        if (removing.isEmpty())
            continue;
        const QString text =
            QStringLiteral("You are cancelling the removal of the package \"") + row->package()->title
            + QStringLiteral("\".\nThis package is dependent on the following packages you have marked for removal:\n\n")
            + quotedLines(removing)
            + QStringLiteral("\nDo you want cancel the removal these packages as well?\n\n"
                             "Click Yes to cancel the removal of the dependent packages or click No to remove "
                             "package.");
        if (askAbout(text, this))
            for (Item *other : std::as_const(removing))
                other->setAction(Item::NoAction);
        else
            row->setAction(Item::Remove);
    }
    emit actionsChanged();
}

// --- Menu and mouse -----------------------------------------------------------------------------

QStringList PackageManagerListView::contextMenuTexts() const
{
    int notInstalled = 0, installed = 0, updates = 0, acting = 0;
    for (const Item *row : selectedRows()) {
        const PackageSystemPackageInfo *package = row->package();
        if (isInstalled(package)) {
            ++installed;
            if (package->updateAvailable())
                ++updates;
        } else {
            ++notInstalled;
        }
        if (row->action() != Item::NoAction)
            ++acting;
    }
    QStringList texts;
    if (notInstalled >= 1)
        texts << QStringLiteral("&Install Selected Packages");
    if (updates >= 1)
        texts << QStringLiteral("&Update Selected Packages");
    if (installed >= 1)
        texts << QStringLiteral("&Remove Selected Packages") << QStringLiteral("Re&install Selected Packages");
    if (acting >= 1)
        texts << QStringLiteral("&Cancel Action for Selected Packages");
    texts << QString() << QStringLiteral("Select &All Packages") << QStringLiteral("Re&fresh Package List");
    return texts;
}

void PackageManagerListView::contextMenuRequested(QTreeWidgetItem *, const QPoint &position, int)
{
    static const struct {
        const char *text;
        void (PackageManagerListView::*slot)();
    } entries[] = {
        {"&Install Selected Packages", &PackageManagerListView::installSelected},
        {"&Update Selected Packages", &PackageManagerListView::updateSelected},
        {"&Remove Selected Packages", &PackageManagerListView::removeSelected},
        {"Re&install Selected Packages", &PackageManagerListView::reinstallSelected},
        {"&Cancel Action for Selected Packages", &PackageManagerListView::cancelSelected},
        {"Select &All Packages", &PackageManagerListView::selectAll},
        {"Re&fresh Package List", &PackageManagerListView::refreshPackageList},
    };
    auto *menu = new KestPopupMenu(this, QStringLiteral("package-manager-menu"));
    for (const QString &text : contextMenuTexts()) {
        if (text.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        for (const auto &entry : entries)
            if (text == QLatin1String(entry.text))
                menu->addAction(text, this, entry.slot);
    }
    menu->exec(position);
    delete menu;
}

void PackageManagerListView::mouseButtonClicked(int button, QTreeWidgetItem *item, const QPoint &, int column)
{
    if (auto *row = dynamic_cast<Item *>(item); row && button == 1 && (column == TypeColumn || column == StatusColumn))
        toggleAction(row);
}

void PackageManagerListView::doubleClicked(QTreeWidgetItem *item, const QPoint &, int)
{
    if (auto *row = dynamic_cast<Item *>(item))
        toggleAction(row);
}

void PackageManagerListView::installSelected() { markInstall(selectedRows()); }
void PackageManagerListView::removeSelected() { markRemove(selectedRows()); }
void PackageManagerListView::reinstallSelected() { markReinstall(selectedRows()); }
void PackageManagerListView::updateSelected() { markUpdate(selectedRows()); }
void PackageManagerListView::cancelSelected() { cancelActions(selectedRows()); }

void PackageManagerListView::selectAll()
{
    for (Item *row : packageRows())
        row->setSelected(true);
}

void PackageManagerListView::refreshPackageList()
{
    dropRows();
    if (m_packages)
        m_packages->refreshPackageList(true);
}

void PackageManagerListView::headerClicked(int column)
{
    setSorting(column, true);
    refresh(false);
}
