// The Downloads window, its list view and rows over the download list.
#include "ide/packages/gui/DownloadsWindow.h"

#include "core/HException.h"
#include "core/ShellServices.h"
#include "kit/KestPopupMenu.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>
#include <QStandardPaths>
#include <QStyleOptionProgressBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const int rowIconX = 8;
const int rowTextY = 8;
const int progressBarHeight = 16;

} // namespace

// ---- row

DownloadsListViewItem::DownloadsListViewItem(QTreeWidget *view, QTreeWidgetItem *after, DownloadItem *item)
    : KestListViewItem(view, after), m_item(item)
{
    setText(0, item->info().url.toString());
    applyItemStyle();
}

QString DownloadsListViewItem::statusText() const
{
    if (!m_item)
        return QString();
    if (m_item->info().finished && !m_item->info().error.isEmpty())
        return m_item->info().error;
    return m_item->statusText();
}

void DownloadsListViewItem::refresh()
{
    invalidateHeight();
    applyItemStyle();
    repaint();
}

void DownloadsListViewItem::applyItemStyle()
{
    setRowHeight(m_item ? m_item->rowHeight() : 48);
}

void DownloadsListViewItem::paintCell(QPainter *painter, const QPalette &palette, int column, int width, int)
{
    if (column != 0 || !m_item)
        return;
    const int h = m_item->rowHeight();
    auto *view = qobject_cast<DownloadsListView *>(treeWidget());
    const bool selected = isSelected();
    painter->fillRect(0, 0, width, h, selected ? palette.highlight() : palette.base());
    painter->setPen(KestListView::separatorColor());
    painter->drawLine(0, 0, width - 1, 0);

    const QPixmap icon = view ? view->defaultIcon() : QPixmap();
    const int iconWidth = icon.isNull() ? 16 : int(icon.width() / icon.devicePixelRatio());
    const int iconHeight = icon.isNull() ? 16 : int(icon.height() / icon.devicePixelRatio());
    if (!icon.isNull())
        painter->drawPixmap(rowIconX, (h - 16 - iconHeight) / 2 + rowTextY, icon);
    const int left = rowIconX + iconWidth + 16;

    const QColor text = selected ? palette.highlightedText().color() : palette.text().color();
    painter->setPen(text);
    const QFontMetrics metrics(painter->font());
    const QString url = metrics.elidedText(m_item->info().url.toString(), Qt::ElideMiddle, qMax(0, width - left - 8));
    painter->drawText(QRect(left, rowTextY, width - left - 8, metrics.height()), Qt::AlignLeft | Qt::AlignTop, url);

    const DownloadInfo &info = m_item->info();
    if (info.total > 0 && !info.finished) {
        QStyleOptionProgressBar bar;
        bar.rect = QRect(left, (h - progressBarHeight) / 2, qMax(0, width - left - 8), progressBarHeight);
        bar.minimum = 0;
        bar.maximum = 1000;
        bar.progress = int(qBound<qint64>(0, info.done, info.total) * 1000 / info.total);
        bar.textVisible = false;
        bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
        bar.palette = palette;
        QWidget *widget = treeWidget();
        (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ProgressBar, &bar, painter, widget);
    }

    // A failed download says why, in the error colour.
    const bool failed = info.finished && !info.error.isEmpty();
    painter->setPen(failed && !selected ? QColor(204, 0, 0) : text);
    const QString status = metrics.elidedText(statusText(), Qt::ElideRight, qMax(0, width - left - 8));
    painter->drawText(QRect(left, h - metrics.height() - 6, width - left - 8, metrics.height()),
                      Qt::AlignLeft | Qt::AlignTop, status);
}

// ---- view

DownloadsListView::DownloadsListView(DownloadList *list, QWidget *parent)
    : KestListView(parent, QStringLiteral("downloads-list-view")), m_list(list)
{
    setColumnCount(1);
    setHeaderLabels({QStringLiteral("File")});
    header()->setStretchLastSection(true);
    header()->hide();
    setRootIsDecorated(false);
    setIndentation(0);
    setSortingEnabled(false);
    setUniformRowHeights(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        auto *row = dynamic_cast<DownloadsListViewItem *>(itemAt(position));
        if (row)
            setCurrentItem(row);
        std::unique_ptr<KestPopupMenu> menu(createContextMenu(row));
        menu->exec(viewport()->mapToGlobal(position));
    });
    connect(m_list, &DownloadList::rowsChanged, this, &DownloadsListView::syncRows);
    syncRows();
}

DownloadItem *DownloadsListView::addDownload(const QUrl &url, const QString &directory, const QVariant &userValue,
                                             int flags)
{
    return m_list->addDownload(url, directory, userValue, flags);
}

DownloadsListViewItem *DownloadsListView::rowOf(const DownloadItem *item) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (auto *row = dynamic_cast<DownloadsListViewItem *>(topLevelItem(i)); row && row->item() == item)
            return row;
    return nullptr;
}

void DownloadsListView::syncRows()
{
    DownloadItem *current = nullptr;
    if (auto *row = dynamic_cast<DownloadsListViewItem *>(currentItem()))
        current = row->item();
    // Few rows: laying them all out again keeps them in the list's order simply.
    QList<DownloadItem *> shown;
    for (DownloadItem *item : m_list->items())
        if (!item->isHidden())
            shown.append(item);
    bool same = topLevelItemCount() == shown.size();
    for (int i = 0; same && i < shown.size(); ++i) {
        auto *row = dynamic_cast<DownloadsListViewItem *>(topLevelItem(i));
        same = row && row->item() == shown.at(i);
    }
    if (!same) {
        KestListView::clear();
        QTreeWidgetItem *after = nullptr;
        for (DownloadItem *item : std::as_const(shown)) {
            auto *row = new DownloadsListViewItem(this, after, item);
            after = row;
            connect(item, &DownloadItem::changed, this, &DownloadsListView::itemChanged, Qt::UniqueConnection);
            if (item == current)
                setCurrentItem(row);
        }
    }
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (auto *row = dynamic_cast<DownloadsListViewItem *>(topLevelItem(i)))
            row->refresh();
    viewport()->update();
}

void DownloadsListView::itemChanged()
{
    if (DownloadsListViewItem *row = rowOf(qobject_cast<DownloadItem *>(sender())))
        row->refresh();
}

KestPopupMenu *DownloadsListView::createContextMenu(DownloadsListViewItem *row)
{
    auto *menu = new KestPopupMenu(this, QStringLiteral("DownloadsMenu"));
    QAction *view = menu->addAction(QStringLiteral("&View Containing Directory"), this,
                                    &DownloadsListView::viewContainingDirectory);
    view->setEnabled(row != nullptr);
    menu->addAction(QStringLiteral("&Clear History"), this, &DownloadsListView::clearHistory);
    return menu;
}

void DownloadsListView::viewContainingDirectory()
{
    auto *row = dynamic_cast<DownloadsListViewItem *>(currentItem());
    if (!row || !row->item())
        return;
    openUrl(QUrl::fromLocalFile(QFileInfo(row->item()->info().destination).absolutePath()).toString());
}

void DownloadsListView::clearHistory()
{
    m_list->clearHistory();
}

// ---- window

DownloadsWindow::DownloadsWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                                 const QString &name, DownloadList *list)
    : KestDockWindow(title, icon, commandId, parent, name), m_view(new DownloadsListView(list, this))
{
    m_view->setDefaultIcon(icon);
    contentsLayout()->addWidget(m_view);
    setFocusProxy(m_view);
    connect(list, &DownloadList::progress, this, &DownloadsWindow::progress);
    connect(list, &DownloadList::finished, this, &DownloadsWindow::finished);
}

DownloadsWindow::~DownloadsWindow() = default;

QString DownloadsWindow::defaultDockSite(const QString &) const
{
    return QStringLiteral("DockRightBottom");
}

const DownloadInfo *DownloadsWindow::download(const QUrl &url, const QString &directory, const QVariant &userValue,
                                              int flags, QObject *progressReceiver, const char *progressSlot,
                                              QObject *finishedReceiver, const char *finishedSlot, const QString &)
{
    DownloadItem *item = m_view->addDownload(url, directory, userValue, flags);
    if (!item)
        return nullptr;
    if (progressReceiver && progressSlot)
        connect(item, SIGNAL(progress(DownloadInfo)), progressReceiver, progressSlot);
    if (finishedReceiver && finishedSlot)
        connect(item, SIGNAL(finished(DownloadInfo)), finishedReceiver, finishedSlot);
    return &item->info();
}

QString DownloadsWindow::rowText() const
{
    QStringList lines;
    for (int i = 0; i < m_view->topLevelItemCount(); ++i)
        if (auto *row = dynamic_cast<DownloadsListViewItem *>(m_view->topLevelItem(i)); row && row->item())
            lines.append(QFileInfo(row->item()->info().destination).fileName() + QStringLiteral(" | ")
                         + row->statusText());
    return lines.join(QLatin1Char('\n'));
}

void DownloadsWindow::requestDownload(const QString &url)
{
    m_requested = url;
    QString directory = m_directory ? m_directory() : QString();
    if (directory.isEmpty())
        directory = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    try {
        download(QUrl(url), directory, QVariant(), 0);
    } catch (const HException &) {
        // A scripted request has no one to tell; the missing row shows it.
    }
}
