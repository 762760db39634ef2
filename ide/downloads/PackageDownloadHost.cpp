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
        // The package list is shown in the Downloads window and kept in its history; only the
        // file of the same name is replaced.
        item = list.addDownload(QUrl(url), directory, QVariant(), DownloadOverwrite);
    } catch (const HException &e) {
        host.showMessage(productTitle(), QStringLiteral("Download failure"), QString::fromStdString(e.message()));
        finished();
        return;
    }
    QObject::connect(item, &DownloadItem::finished, item, [finished](const DownloadInfo &) { finished(); },
                     Qt::SingleShotConnection);
}
