#include "app/kestrum/startup/UpdateIcons.h"

#include "ide/packages/gui/PackageUpdateIcons.h"
#include "ide/shell/KestWindow.h"
#include "ide/shell/LinksController.h"
#include "ide/shell/WindowFurniture.h"

#include "kit/KestStatusBar.h"

void createUpdateIcons(KestWindow &window, PackageSystem *packages, DownloadList *downloads)
{
    KestStatusBar *bar = window.furniture().statusBarWidget;
    if (!bar)
        return;
    auto *release = new ReleaseUpdateIcon(bar, downloads);
    auto *package = new PackageUpdateIcon(bar, packages);
    bar->addPermanentWidget(release, 0);
    bar->addPermanentWidget(package, 0);
    window.linksController().setUpdateIcons(release, package);
    QObject::connect(package, &PackageUpdateIcon::updatePackagesRequested, &window, &KestWindow::updatePackages);
    QObject::connect(release, &ReleaseUpdateIcon::linkClicked, &window,
                     [main = &window](const QString &address) { main->linkClicked(address); });
    window.refreshReleaseUpdateAvailableIcon();
}
