// The Help menu, the web browser's commands, the search box, the package manager's entry points
// with their messages, the bookkeeping after packages come and go, and the news feeds.

#include "ide/shell/KestWindow.h"

#include "ide/packages/PackageSystem.h"
#include "ide/packages/PackageSystemPackageInfo.h"

#include <QDialog>

bool KestWindow::installMissingPackages(const QStringList &names)
{
    QStringList missing;
    if (packages)
        for (const QString &name : names)
            if (PackageSystemPackageInfo *info = packages->findPackage(name); info && info->installedVersion.isNull())
                missing.append(name);
    if (missing.isEmpty())
        return true;
    PackageManagerPresets presets;
    presets.marked = missing;
    presets.current = missing.first();
    presets.summaryPage = true;
    if (execPackageManager(presets) != QDialog::Accepted)
        return false;
    refreshPackageDocs();
    return true;
}

int KestWindow::execPackageManager(const PackageManagerPresets &) { return QDialog::Rejected; }

QWidget *KestWindow::createHistoryView(HistoryManager *, const QString &) { return nullptr; }

void KestWindow::execKeyboardMap() {}

QString KestWindow::supportReportText() { return QString(); }
