// The Downloads window: one row per visible download of the IDE's download list, running ones
// with their progress bar and the time left, finished ones with their size and host, failed
// ones with the error; its menu opens the directory of a row's file and clears the finished
// rows. Callers fetch through the window and hear of progress and the end through its signals.
#pragma once

#include "ide/downloads/DownloadList.h"
#include "ide/shell/KestDockWindow.h"
#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"

#include <QPixmap>
#include <QPointer>

#include <functional>

class KestPopupMenu;

class DownloadsListViewItem : public KestListViewItem {
public:
    DownloadsListViewItem(QTreeWidget *view, QTreeWidgetItem *after, DownloadItem *item);

    DownloadItem *item() const { return m_item; }
    // What the second line shows: the error of a failed download, else the item's status.
    QString statusText() const;
    // Takes the item's height and repaints.
    void refresh();

    void applyItemStyle() override;
    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;

private:
    QPointer<DownloadItem> m_item;
};

class DownloadsListView : public KestListView {
    Q_OBJECT
public:
    DownloadsListView(DownloadList *list, QWidget *parent);

    DownloadList *list() const { return m_list; }
    // Throws HException when a download that starts at once cannot make its partial file.
    DownloadItem *addDownload(const QUrl &url, const QString &directory, const QVariant &userValue, int flags);
    DownloadsListViewItem *rowOf(const DownloadItem *item) const;
    const QPixmap &defaultIcon() const { return m_icon; }
    void setDefaultIcon(const QPixmap &icon) { m_icon = icon; }
    // The context menu of the row (null: of the empty view); the caller runs and deletes it.
    KestPopupMenu *createContextMenu(DownloadsListViewItem *row);

public slots:
    void viewContainingDirectory();
    void clearHistory();

private:
    // The rows follow the list: one per item that is not hidden, in the list's order.
    void syncRows();
    void itemChanged();

    DownloadList *m_list;
    QPixmap m_icon;
};

class DownloadsWindow : public KestDockWindow {
    Q_OBJECT
    // The rows as "file name | status" lines, top first, for scripted runs.
    Q_PROPERTY(QString rowText READ rowText)
    // How many transfers run now.
    Q_PROPERTY(int runningCount READ runningCount)
    // Written by scripted runs: a download of the URL into the downloads directory.
    Q_PROPERTY(QString requestedDownload READ requestedDownload WRITE requestDownload)
public:
    // The list stays the caller's; the window shows it for the whole run.
    DownloadsWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                    const QString &name, DownloadList *list);
    ~DownloadsWindow() override;

    QString defaultDockSite(const QString &perspective) const override;
    DownloadsListView *listView() const { return m_view; }

    // Fetches the URL into the directory; the receivers' slots (given as SLOT() texts, either
    // may be null) are connected to the new item's progress and finished signals. The item's
    // information, or null when no item could be made; throws HException when its partial file
    // cannot be made.
    const DownloadInfo *download(const QUrl &url, const QString &directory, const QVariant &userValue, int flags,
                                 QObject *progressReceiver = nullptr, const char *progressSlot = nullptr,
                                 QObject *finishedReceiver = nullptr, const char *finishedSlot = nullptr,
                                 const QString &text = QString());

    QString rowText() const;
    int runningCount() const { return m_view->list()->activeCount(); }
    QString requestedDownload() const { return m_requested; }
    void requestDownload(const QString &url);
    // Where requested downloads go, asked at each request; the user's download directory
    // without it.
    void setDownloadsDirectory(std::function<QString()> directory) { m_directory = std::move(directory); }

signals:
    void progress(const DownloadInfo &info);
    void finished(const DownloadInfo &info);

private:
    DownloadsListView *m_view;
    QString m_requested;
    std::function<QString()> m_directory;
};
