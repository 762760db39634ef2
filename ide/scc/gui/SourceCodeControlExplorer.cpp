#include "ide/scc/gui/SourceCodeControlExplorer.h"

#include "ide/scc/SourceControl.h"
#include "ide/scc/SourceControlOperations.h"
#include "ide/scc/gui/SourceControlDialogs.h"
#include "kit/KestListView.h"
#include "kit/KestPopupMenu.h"
#include "kit/KitIcons.h"

#include <QFileIconProvider>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QMutexLocker>
#include <QPixmap>

namespace {

constexpr int ExplorerOkButton = int(KestDialog::Ok) | KestDialog::AcceptButton;              // 0x2001
constexpr int ExplorerCancelButton = int(KestDialog::Cancel) | KestDialog::RejectButton;      // 0x4002

QString explorerLastComponent(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

KestListView *makeExplorerList(QWidget *parent, const QString &name, const QString &column)
{
    auto *list = new KestListView(parent, name);
    list->setColumnCount(1);
    list->setHeaderLabels({column});
    list->header()->hide();
    list->header()->setStretchLastSection(true);
    list->setMinimumSize(200, 400);
    return list;
}

} // namespace

SourceCodeControlExplorerDirectoryItem::SourceCodeControlExplorerDirectoryItem(KestListView *list,
                                                                               SourceCodeControlExplorer *explorer,
                                                                               const QString &path)
    : KestListViewItem(list, QStringList{path}), m_path(path), m_explorer(explorer)
{
    setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    showPicture();
}

SourceCodeControlExplorerDirectoryItem::SourceCodeControlExplorerDirectoryItem(
    SourceCodeControlExplorerDirectoryItem *parent, QTreeWidgetItem *after, const QString &path)
    : KestListViewItem(parent, after, QStringList{explorerLastComponent(path)}), m_path(path), m_explorer(parent->m_explorer)
{
    setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    showPicture();
}

void SourceCodeControlExplorerDirectoryItem::setOpen(bool open)
{
    if (open && childCount() == 0 && childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator) {
        m_explorer->populateDirectory(this);
        if (childCount() == 0) {
            setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
            open = false;
        }
    } else if (open && childCount() == 0) {
        open = false;
    }
    KestListViewItem::setOpen(open);
    showPicture();
}

void SourceCodeControlExplorerDirectoryItem::showPicture()
{
    if (isRoot())
        setIcon(0, QFileIconProvider().icon(QFileIconProvider::Network));
    else
        setPixmap(0, kitIcon(isExpanded() ? KitIconId::OpenFolder : KitIconId::ClosedFolder));
}

SourceCodeControlExplorerFileItem::SourceCodeControlExplorerFileItem(KestListView *list, QTreeWidgetItem *after,
                                                                     const QString &name)
    : KestListViewItem(list, after, QStringList{name})
{
    setPixmap(0, kitIcon(KitIconId::Document));
}

SourceCodeControlExplorer::SourceCodeControlExplorer(QWidget *parent, const QString &title,
                                                     SourceCodeControlSystemProviderInterface *provider, bool browse,
                                                     SourceControlOperationUi *ui)
    : KestDialog(parent, QStringLiteral("SourceCodeControlExplorer"), true), m_provider(provider), m_ui(ui)
{
    if (!m_ui) {
        m_ownUi = std::make_unique<SourceControlDialogUi>(this);
        m_ui = m_ownUi.get();
    }
    setCaption(QStringLiteral("Repository Explorer"));
    if (!title.isEmpty())
        setTitle(title);

    QWidget *frame = mainFrame();
    auto *layout = new QHBoxLayout(frame);
    m_directories = makeExplorerList(frame, QStringLiteral("SourceCodeControlExplorerDirectories"), QStringLiteral("Options"));
    m_directories->setRootIsDecorated(true);
    m_files = makeExplorerList(frame, QStringLiteral("SourceCodeControlExplorerFiles"), QStringLiteral("Filename"));
    layout->addWidget(m_directories, 100);
    layout->addWidget(m_files, 100);

    if (browse)
        setButtons(ExplorerOkButton, ExplorerCancelButton);
    else
        setButtons(ExplorerOkButton);

    connect(m_directories, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *) { directorySelected(current); });
    m_directories->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_directories, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        contextMenuRequested(m_directories->itemAt(position), m_directories->viewport()->mapToGlobal(position));
    });

    const QString root = m_provider ? QString::fromUtf8(m_provider->browseRoot()) : QString();
    auto *rootItem = new SourceCodeControlExplorerDirectoryItem(m_directories, this, root);
    rootItem->setOpen(true);
    m_directories->setFocus();
    // Made current without a signal, so its files are listed exactly once, here.
    {
        const QSignalBlocker quiet(m_directories);
        m_directories->setCurrentItem(rootItem);
    }
    directorySelected(rootItem);
}

SourceCodeControlExplorer::~SourceCodeControlExplorer() = default;

SourceCodeControlExplorerDirectoryItem *SourceCodeControlExplorer::rootItem() const
{
    return static_cast<SourceCodeControlExplorerDirectoryItem *>(m_directories->topLevelItem(0));
}

void SourceCodeControlExplorer::reportFailure()
{
    if (m_provider)
        reportSourceControlFailure(*m_ui, m_provider);
}

void SourceCodeControlExplorer::populateDirectory(SourceCodeControlExplorerDirectoryItem *item)
{
    if (!m_provider || !item)
        return;
    QMutexLocker locker(&sourceControl().mutex());
    int count = 0;
    if (!m_provider->list(item->path().toUtf8().constData(), true, count)) {
        reportFailure();
        return;
    }
    QTreeWidgetItem *after = nullptr;
    for (int i = 0; i < count; ++i) {
        const char *name = m_provider->nextResult();
        if (!name)
            break;
        after = new SourceCodeControlExplorerDirectoryItem(item, after,
                                                           item->path() + QLatin1Char('/') + QString::fromUtf8(name));
    }
}

void SourceCodeControlExplorer::directorySelected(QTreeWidgetItem *current)
{
    auto *item = dynamic_cast<SourceCodeControlExplorerDirectoryItem *>(current);
    if (!item)
        return;
    if (!item->filesFetched() && m_provider) {
        QMutexLocker locker(&sourceControl().mutex());
        int count = 0;
        if (m_provider->list(item->path().toUtf8().constData(), false, count)) {
            for (int i = 0; i < count; ++i) {
                const char *name = m_provider->nextResult();
                if (!name)
                    break;
                item->fileNames().append(QString::fromUtf8(name));
            }
        } else {
            reportFailure();
        }
    }
    item->setFilesFetched();
    m_files->clear();
    QTreeWidgetItem *after = nullptr;
    for (const QString &name : item->fileNames())
        after = new SourceCodeControlExplorerFileItem(m_files, after, name);
}

KestPopupMenu *SourceCodeControlExplorer::createContextMenu(SourceCodeControlExplorerDirectoryItem *item)
{
    auto *menu = new KestPopupMenu(this, QStringLiteral("SourceCodeControlExplorerMenu"));
    QAction *make = menu->addAction(QStringLiteral("New"));
    make->setObjectName(QStringLiteral("SourceCodeControlExplorerNew"));
    QAction *refresh = menu->addAction(QStringLiteral("Refresh"));
    refresh->setObjectName(QStringLiteral("SourceCodeControlExplorerRefresh"));
    // The row may go while the menu is open (a new directory re-reads its parent's children).
    QPersistentModelIndex row = m_directories->indexFromItem(item);
    auto current = [this, row]() {
        return row.isValid() ? dynamic_cast<SourceCodeControlExplorerDirectoryItem *>(m_directories->itemFromIndex(row))
                             : nullptr;
    };
    connect(make, &QAction::triggered, this, [this, current] {
        if (auto *target = current())
            newDirectory(target);
    });
    connect(refresh, &QAction::triggered, this, [this, current] {
        if (auto *target = current())
            refreshDirectory(target);
    });
    return menu;
}

void SourceCodeControlExplorer::contextMenuRequested(QTreeWidgetItem *item, const QPoint &position)
{
    auto *directory = dynamic_cast<SourceCodeControlExplorerDirectoryItem *>(item);
    if (!directory)
        return;
    std::unique_ptr<KestPopupMenu> menu(createContextMenu(directory));
    menu->exec(position);
}

void SourceCodeControlExplorer::newDirectory(SourceCodeControlExplorerDirectoryItem *item)
{
    if (!m_provider || !item)
        return;
    QString name;
    bool confirmed = false;
    if (m_askName) {
        confirmed = m_askName(name);
    } else {
        name = QInputDialog::getText(this, QStringLiteral("New"), QStringLiteral("Name:"), QLineEdit::Normal,
                                     QString(), &confirmed);
    }
    if (!confirmed)
        return;
    QMutexLocker locker(&sourceControl().mutex());
    if (!m_provider->makeDirectory(item->path().toUtf8().constData(), name.toUtf8().constData())) {
        reportFailure();
        return;
    }
    // A current row below the directory goes with the children: the directory becomes current.
    bool currentBelow = false;
    for (QTreeWidgetItem *row = m_directories->currentItem(); row && !currentBelow; row = row->parent())
        currentBelow = row->parent() == item;
    if (currentBelow) {
        const QSignalBlocker quiet(m_directories);
        m_directories->setCurrentItem(item);
    }
    qDeleteAll(item->takeChildren());
    if (currentBelow)
        directorySelected(item);
    populateDirectory(item);
    item->setChildIndicatorPolicy(item->childCount() ? QTreeWidgetItem::ShowIndicator
                                                     : QTreeWidgetItem::DontShowIndicator);
    if (item->childCount())
        item->setOpen(true);
}

void SourceCodeControlExplorer::refreshDirectory(SourceCodeControlExplorerDirectoryItem *item)
{
    if (!m_provider || !item)
        return;
    QMutexLocker locker(&sourceControl().mutex());
    if (!m_provider->refreshDirectory(item->path().toUtf8().constData()))
        reportFailure();
}

void showRepositoryExplorer(QWidget *parent, SourceCodeControlSystemProviderInterface *provider)
{
    if (!provider)
        return;
    SourceCodeControlExplorer explorer(parent, QStringLiteral("Repository Explorer"), provider, false);
    explorer.exec();
}
