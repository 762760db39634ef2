// The registry's download seam over the download list.
#include "ide/downloads/PackageDownloadHost.h"

#include "ide/downloads/DownloadList.h"

#include "core/HException.h"
#include "core/ProductIdentity.h"

void PackageDownloadHost::download(const QString &url, const QString &directory, std::function<void()> finished)
{
    downloadThrough(*this, *m_list, url, directory, std::move(finished));
}

void PackageDownloadHost::downloadThrough(PackageSystemHost &host, DownloadList &list, const QString &url,
                                          const QString &directory, std::function<void()> finished)
{
    DownloadItem *item = nullptr;
    try {
        item = list.addDownload(QUrl(url), directory, QVariant(), DownloadHidden | DownloadOverwrite);
    } catch (const HException &e) {
        host.showMessage(productTitle(), QStringLiteral("Download failure"), QString::fromStdString(e.message()));
        finished();
        return;
    }
    QObject::connect(item, &DownloadItem::finished, item, [finished](const DownloadInfo &) { finished(); },
                     Qt::SingleShotConnection);
}
