// The news refresh: the pinned favourites that are feeds are fetched through the run's download
// list (the one start-up makes as the window's child) and read into the news list when they end.
#include "ide/shell/KestWindow.h"

#include "ide/downloads/DownloadList.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/downloads/UpdateNotifiers.h"
#include "ide/shell/Histories.h"

#include "core/HException.h"
#include "properties/EnvironmentSettings.h"

void KestWindow::updateFeeds()
{
    HistoryManager *favourites = history(History::BrowserFavorites);
    if (!favourites)
        return;
    for (const Bookmark &favourite : favourites->items(3, 9999))
        if (NewsFeedUpdater::isFeedSubscription(favourite))
            updateFeed(favourite.location, favourite.title());
}

void KestWindow::updateFeed(const QString &address, const QString &name)
{
    auto *downloads = findChild<DownloadList *>(QString(), Qt::FindDirectChildrenOnly);
    if (!downloads)
        return;
    try {
        DownloadItem *item = downloads->addDownload(QUrl(address), userSettingsDirectory() + QStringLiteral("/downloads"),
                                                    name, DownloadHidden | DownloadOverwrite | DownloadUrlFileName);
        connect(item, &DownloadItem::finished, this, &KestWindow::feedDownloadFinished);
    } catch (const HException &) {
        // A feed that cannot be fetched now is fetched at the next refresh.
    }
}
