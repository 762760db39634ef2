// The registry's download seam over the download list.
#include "ide/downloads/PackageDownloadHost.h"

#include "ide/downloads/DownloadList.h"

#include "core/HException.h"
#include "core/ProductIdentity.h"

void PackageDownloadHost::download(const QString &url, const QString &directory, std::function<void()> finished)
{
    DownloadItem *item = nullptr;
    try {
        item = m_list->addDownload(QUrl(url), directory, QVariant(), DownloadHidden | DownloadOverwrite);
    } catch (const HException &e) {
        showMessage(productTitle(), QStringLiteral("Download failure"), QString::fromStdString(e.message()));
        finished();
        return;
    }
    QObject::connect(item, &DownloadItem::finished, item, [finished](const DownloadInfo &) { finished(); },
                     Qt::SingleShotConnection);
}
