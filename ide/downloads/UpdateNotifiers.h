// What the status-bar update icons and the news refresh decide, without the widgets: whether
// a newer release is offered (the release list, fetched at most once a day), the package
// update button's size, and which favourites are news feeds to fetch.
#pragma once

#include "core/PackageVersion.h"

#include "project/build/Bookmark.h"

#include <QList>
#include <QObject>
#include <QString>

class DownloadList;
class HistoryManager;
struct DownloadInfo;

// The release icon's data: hidden until a release list offers a newer release.
class ReleaseUpdateCheck : public QObject {
    Q_OBJECT

public:
    explicit ReleaseUpdateCheck(DownloadList *downloads, QObject *parent = nullptr);

    static QString listFileName() { return QStringLiteral("latest_win_x86_downloads.xml"); }
    // Where the list is cached: the per-version user directory's "downloads" unless set.
    void setDirectory(const QString &directory) { m_directory = directory; }
    QString directory() const;
    // The address the list is fetched from; the maker's release server unless set.
    void setListUrl(const QString &url) { m_listUrl = url; }
    QString listUrl() const;
    // The running IDE's version (release text) unless set.
    void setCurrentVersion(const PackageVersion &version) { m_currentVersion = version; }
    PackageVersion currentVersion() const;

    bool isShown() const { return m_shown; }
    const QString &toolTip() const { return m_toolTip; }
    const QString &downloadAddress() const { return m_downloadAddress; }
    const PackageVersion &offeredVersion() const { return m_offeredVersion; }

    void checkVersion(const QString &path);
    // The click: the address to open, empty when there is nothing to open.
    QString activate() const;

public slots:
    void refresh();
    void downloadFinished(const DownloadInfo &info);

signals:
    // For the dashboard's software-updates pane: null version and empty address when none.
    void releaseOffered(const QString &version, const QString &address);

private:
    DownloadList *m_downloads;
    QString m_directory;
    QString m_listUrl;
    PackageVersion m_currentVersion;
    bool m_shown = false;
    QString m_toolTip;
    QString m_downloadAddress;
    PackageVersion m_offeredVersion;
};

// The package update button's size for a label of that width and a font of that height.
int packageUpdateButtonWidth(int labelWidth);
int packageUpdateButtonHeight(int fontHeight);

// The news refresh: pinned favourites whose address ends ".xml", ".atom" or ".rss" (in that
// case) are fetched and read into the news list.
class NewsFeedUpdater : public QObject {
    Q_OBJECT

public:
    NewsFeedUpdater(DownloadList *downloads, HistoryManager *news, QObject *parent = nullptr);

    void setDirectory(const QString &directory) { m_directory = directory; }
    QString directory() const;

    static bool isFeedSubscription(const Bookmark &favourite);
    void updateFeeds(const QList<Bookmark> &favourites);
    void updateFeed(const QString &address, const QString &name);

public slots:
    void feedDownloadFinished(const DownloadInfo &info);

private:
    DownloadList *m_downloads;
    HistoryManager *m_news;
    QString m_directory;
};
