// The release check (the release list and the choice of the offered release), the package
// update button's size rule and the news refresh.
#include "ide/downloads/UpdateNotifiers.h"

#include "core/XMLDepth.h"
#include "ide/downloads/DownloadList.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/packages/PackageSystem.h"

#include "core/Banner.h"
#include "core/HException.h"
#include "core/ProductIdentity.h"
#include "properties/EnvironmentSettings.h"

#include <QDate>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// Only web addresses are opened: the list comes from outside.
bool isWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

// ---- release check

ReleaseUpdateCheck::ReleaseUpdateCheck(DownloadList *downloads, QObject *parent)
    : QObject(parent), m_downloads(downloads)
{
}

QString ReleaseUpdateCheck::directory() const
{
    return m_directory.isEmpty() ? userSettingsDirectory() + QStringLiteral("/downloads") : m_directory;
}

QString ReleaseUpdateCheck::listUrl() const
{
    return m_listUrl.isEmpty() ? makerServerBase() + QStringLiteral("/releases/") + listFileName() : m_listUrl;
}

PackageVersion ReleaseUpdateCheck::currentVersion() const
{
    return m_currentVersion.isNull() ? PackageVersion::parse(QString::fromStdString(releaseText())) : m_currentVersion;
}

void ReleaseUpdateCheck::refresh()
{
    m_shown = false;
    m_toolTip.clear();
    m_downloadAddress.clear();
    m_offeredVersion = PackageVersion();
    const QString list = directory() + QLatin1Char('/') + listFileName();
    const QFileInfo info(list);
    const bool stale = !info.exists() || info.lastModified().date().toJulianDay() < QDate::currentDate().toJulianDay();
    if (environmentSettingFlag(EnvironmentSettings::InternetCheckUpdates, true) && stale && m_downloads) {
        try {
            DownloadItem *item = m_downloads->addDownload(QUrl(listUrl()), directory(), QVariant(),
                                                          DownloadHidden | DownloadOverwrite);
            connect(item, &DownloadItem::finished, this, &ReleaseUpdateCheck::downloadFinished);
            return;
        } catch (const HException &) {
            // No partial file: the cached list is all there is.
        }
    }
    checkVersion(list);
}

void ReleaseUpdateCheck::downloadFinished(const DownloadInfo &info)
{
    checkVersion(info.destination);
}

void ReleaseUpdateCheck::checkVersion(const QString &path)
{
    const PackageVersion current = currentVersion();
    QFile file(path);
    QDomDocument document;
    if (file.open(QIODevice::ReadOnly) && setDomContentChecked(document, file.readAll())) {
        PackageVersion sameMajor, otherMajor;
        QString sameAddress, otherAddress;
        const QDomNodeList offers = document.elementsByTagName(QStringLiteral("download"));
        for (int i = 0; i < offers.size(); ++i) {
            const QDomElement offer = offers.item(i).toElement();
            const PackageVersion version = PackageVersion::parse(offer.attribute(QStringLiteral("version")));
            if (version.isNull() || !(version > current))
                continue;
            const QString address = offer.attribute(QStringLiteral("url"));
            if (!isWebAddress(address))
                continue;
            if (version.major() == current.major()) {
                sameMajor = version;
                sameAddress = address;
            } else if (otherMajor.isNull() || otherMajor.major() < version.major()) {
                otherMajor = version;
                otherAddress = address;
            }
        }
        if (!sameAddress.isEmpty()) {
            m_offeredVersion = sameMajor;
            m_downloadAddress = sameAddress;
        } else if (!otherAddress.isEmpty()) {
            m_offeredVersion = otherMajor;
            m_downloadAddress = otherAddress;
        }
    }
    const QString versionText = m_offeredVersion.isNull() ? QString() : m_offeredVersion.toString(true, false, false);
    if (!m_downloadAddress.isEmpty()) {
        m_toolTip = QStringLiteral("<p><b>") + productTitle() + QStringLiteral(" Version ") + versionText
            + QStringLiteral(" Available</b></p><p>Click here to download the new update.</p>");
        m_shown = true;
    }
    emit releaseOffered(versionText, m_downloadAddress);
}

QString ReleaseUpdateCheck::activate() const
{
    return isWebAddress(m_downloadAddress) ? m_downloadAddress : QString();
}

// ---- package update button

int packageUpdateButtonWidth(int labelWidth)
{
    return labelWidth <= 50 ? labelWidth + 31 : 81;
}

int packageUpdateButtonHeight(int fontHeight)
{
    return fontHeight >= 16 ? fontHeight + 2 : 18;
}

// ---- news refresh

NewsFeedUpdater::NewsFeedUpdater(DownloadList *downloads, HistoryManager *news, QObject *parent)
    : QObject(parent), m_downloads(downloads), m_news(news)
{
}

QString NewsFeedUpdater::directory() const
{
    return m_directory.isEmpty() ? userSettingsDirectory() + QStringLiteral("/downloads") : m_directory;
}

bool NewsFeedUpdater::isFeedSubscription(const Bookmark &favourite)
{
    const QString &address = favourite.location;
    return favourite.pinned
        && (address.endsWith(QLatin1String(".xml")) || address.endsWith(QLatin1String(".atom"))
            || address.endsWith(QLatin1String(".rss")));
}

void NewsFeedUpdater::updateFeeds(const QList<Bookmark> &favourites)
{
    for (const Bookmark &favourite : favourites) {
        if (isFeedSubscription(favourite))
            updateFeed(favourite.location, favourite.title());
    }
}

void NewsFeedUpdater::updateFeed(const QString &address, const QString &name)
{
    try {
        DownloadItem *item = m_downloads->addDownload(QUrl(address), directory(), name,
                                                      DownloadHidden | DownloadOverwrite | DownloadUrlFileName);
        connect(item, &DownloadItem::finished, this, &NewsFeedUpdater::feedDownloadFinished);
    } catch (const HException &) {
        // A feed that cannot be fetched now is fetched at the next refresh.
    }
}

void NewsFeedUpdater::feedDownloadFinished(const DownloadInfo &info)
{
    if (!info.error.isEmpty())
        return;
    QFile file(info.destination);
    QDomDocument document;
    if (file.open(QIODevice::ReadOnly) && setDomContentChecked(document, file.readAll()))
        m_news->parseNewsFeed(document);
}
