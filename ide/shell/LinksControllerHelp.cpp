// The Help menu, the search box, the package manager's entry points with their messages, the
// bookkeeping after packages come and go, and the news feeds.

#include "ide/shell/LinksController.h"

#include "core/ApplicationPaths.h"
#include "core/ProductIdentity.h"
#include "core/XMLDepth.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/downloads/DownloadList.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/editor/CodeEdit.h"
#include "ide/packages/PackageSystem.h"
#include "ide/packages/PackageSystemPackageInfo.h"
#include "ide/shell/AboutDialog.h"
#include "ide/shell/BrowsingRoles.h"
#include "ide/shell/ShellDialogs.h"
#include "kit/KestLineEdit.h"
#include "kit/KestMessageBox.h"
#include "kit/KestPopupMenu.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QDialog>
#include <QDomDocument>
#include <QFile>
#include <QLineEdit>
#include <QMetaMethod>
#include <QSignalBlocker>
#include <QUrl>

#include <algorithm>

namespace {

// The package manager's display filters.
enum DisplayFilter { NotInstalledPackages = 0, InstalledPackages = 1, PackageUpdates = 2 };
// The actions that checking a package selects.
enum PackageAction { InstallAction = 1, RemoveAction = 3, ReinstallAction = 4, UpdateAction = 5 };

bool isInstalled(const PackageSystemPackageInfo &info) { return !info.installedVersion.isNull(); }

// The packages the manager's list shows under a display filter.
QStringList listedPackages(const PackageSystem *system, int filter)
{
    QStringList names;
    if (!system)
        return names;
    for (const PackageSystemPackageInfo *info : system->packageList().byName()) {
        const bool shown = filter == NotInstalledPackages ? !isInstalled(*info)
                           : filter == InstalledPackages  ? isInstalled(*info)
                                                          : info->updateAvailable();
        if (shown)
            names.append(info->name);
    }
    return names;
}

// The key of the entries made for a package: its identifier and name.
QString packageKey(const PackageSystemPackageInfo &info) { return info.name + QLatin1Char(';') + info.title; }

} // namespace

// --- Help ---------------------------------------------------------------------------------------

void LinksController::helpHelp()
{
    QWidget *focus = QApplication::focusWidget();
    for (QObject *object = focus; object; object = object->parent()) {
        if (object->metaObject()->indexOfSlot("help()") >= 0) {
            QMetaObject::invokeMethod(object, "help");
            return;
        }
    }
    const QString helpDirectory = installationDirectory() + QStringLiteral("/html");
    QString anchor;
    for (QWidget *widget = focus; widget; widget = widget->parentWidget()) {
        const QString name = widget->objectName();
        if (name.startsWith(QLatin1Char('$'))) {
            // A window's parts are named after it ("$ide_tasks_window-list"); a page is named
            // after the window alone.
            const QString window = name.mid(1).section(QLatin1Char('-'), 0, 0);
            linkClicked(helpDirectory + QLatin1Char('/') + window + QStringLiteral(".htm") + anchor);
            return;
        }
        if (name.startsWith(QLatin1Char('#')) && anchor.isEmpty())
            anchor = name;
    }
}

void LinksController::helpAbout()
{
    AboutDialog dialog(host.window());
    dialog.exec();
}

void LinksController::helpHomePage() { host.externalBrowserShowURL(webSiteUrl()); }

void LinksController::helpSupportReport()
{
    const QString report = host.supportReportText();
    if (CodeEdit *editor = host.newNumberedDocument(QStringLiteral("Report%1.txt")))
        editor->setText(report);
    host.setIdle();
}

void LinksController::helpReload()
{
    if (HelpContentsRole *contents = findBrowsingRole<HelpContentsRole>(host.window()))
        contents->reloadContents();
    helpSyncContents();
}

void LinksController::helpSyncContents()
{
    if (HelpContentsRole *contents = findBrowsingRole<HelpContentsRole>(host.window()))
        contents->selectEntry(pages.url);
}

// --- The search box ---------------------------------------------------------------------------

void LinksController::setSearchBox(KestComboBox *box) { searchBox = box; }

void LinksController::searchKest()
{
    if (!searchBox)
        return;
    const QString text = searchBox->currentText().simplified();
    if (!text.isEmpty()) {
        auto *results = new HistoryManager;
        for (SpotlightInterface *source : allBrowsingRoles<SpotlightInterface>(host.window()))
            source->spotlightSearch(text, *results);
        if (QWidget *view = host.dialogs().createHistoryView(results, QStringLiteral("Search"))) {
            results->setParent(view);
            host.addEditor(view);
        } else {
            delete results;
        }
    }
    const QSignalBlocker blocker(searchBox.data());
    if (QLineEdit *edit = searchBox->lineEdit())
        edit->selectAll();
}

// --- Packages -----------------------------------------------------------------------------------

void LinksController::managePackages()
{
    host.dialogs().execPackageManager(ShellDialogs::PackageManagerPresets());
    refreshPackageDocs();
}

void LinksController::installPackages()
{
    ShellDialogs::PackageManagerPresets presets;
    presets.action = InstallAction;
    presets.filter = NotInstalledPackages;
    host.dialogs().execPackageManager(presets);
    refreshPackageDocs();
    host.showDashboard();
}

void LinksController::installPackages(const QStringList &names)
{
    ShellDialogs::PackageManagerPresets presets;
    PackageSystem *packages = host.packageSystem();
    for (const QString &name : names)
        if (packages && packages->findPackage(name))
            presets.marked.append(name);
    presets.current = presets.marked.value(0);
    presets.summaryPage = !presets.marked.isEmpty();
    host.dialogs().execPackageManager(presets);
    refreshPackageDocs();
}

void LinksController::updatePackage(const QString &name)
{
    ShellDialogs::PackageManagerPresets presets;
    presets.action = UpdateAction;
    presets.filter = PackageUpdates;
    presets.marked = QStringList{name};
    presets.current = name;
    presets.summaryPage = true;
    host.dialogs().execPackageManager(presets);
    refreshPackageDocs();
}

void LinksController::updatePackages()
{
    ShellDialogs::PackageManagerPresets presets;
    presets.action = UpdateAction;
    presets.filter = PackageUpdates;
    presets.marked = listedPackages(host.packageSystem(), PackageUpdates);
    if (presets.marked.isEmpty()) {
        KestMessageBox::ask(KestMessageBox::Information, host.window(), QStringLiteral("Package Manager"),
                            QStringLiteral("No package updates available"),
                            QStringLiteral("There are no package updates available at this time."), KestDialog::OkOnly);
        return;
    }
    host.dialogs().execPackageManager(presets);
    refreshPackageDocs();
}

void LinksController::removePackages()
{
    if (listedPackages(host.packageSystem(), InstalledPackages).isEmpty()) {
        KestMessageBox::ask(KestMessageBox::Information, host.window(), productTitle(), QStringLiteral("No packages installed"),
                            QStringLiteral("You do not have an packages installed that can be removed."), KestDialog::OkOnly);
        return;
    }
    ShellDialogs::PackageManagerPresets presets;
    presets.action = RemoveAction;
    presets.filter = InstalledPackages;
    host.dialogs().execPackageManager(presets);
    refreshPackageDocs();
}

void LinksController::reinstallPackages()
{
    if (listedPackages(host.packageSystem(), InstalledPackages).isEmpty()) {
        KestMessageBox::ask(KestMessageBox::Information, host.window(), QStringLiteral("Package Manager"),
                            QStringLiteral("No packages installed"), QStringLiteral("No packages were installed."),
                            KestDialog::OkOnly);
        return;
    }
    ShellDialogs::PackageManagerPresets presets;
    presets.action = ReinstallAction;
    presets.filter = InstalledPackages;
    host.dialogs().execPackageManager(presets);
    refreshPackageDocs();
}

bool LinksController::installMissingPackages(const QStringList &names)
{
    QStringList missing;
    if (PackageSystem *packages = host.packageSystem())
        for (const QString &name : names)
            if (PackageSystemPackageInfo *info = packages->findPackage(name); info && !isInstalled(*info))
                missing.append(name);
    if (missing.isEmpty())
        return true;
    ShellDialogs::PackageManagerPresets presets;
    presets.marked = missing;
    presets.current = missing.first();
    presets.summaryPage = true;
    if (host.dialogs().execPackageManager(presets) != QDialog::Accepted)
        return false;
    refreshPackageDocs();
    return true;
}

void LinksController::manualInstallPackages()
{
    installPackageFiles();
    QStringList missing;
    if (PackageSystem *packages = host.packageSystem())
        for (const PackageSystemPackageInfo *info : packages->packageList().byName())
            if (isInstalled(*info))
                for (const PackageSystemPackageInfo *dependency : info->dependencies)
                    if (dependency && !isInstalled(*dependency))
                        missing.append(dependency->name);
    missing.sort();
    missing.removeDuplicates();
    if (!missing.isEmpty()) {
        QString text = QStringLiteral("The packages you have just installed require the following additional\n"
                                      "packages to also be installed before they will function correctly:\n\n");
        for (const QString &name : std::as_const(missing))
            text += QStringLiteral("  \"") + name + QStringLiteral("\"\n");
        text += QStringLiteral("\nDo you want to install the missing packages now?");
        const int answer = KestMessageBox::ask(KestMessageBox::Warning, host.window(), productTitle(),
                                               QStringLiteral("Package dependency warning"), text,
                                               KestDialog::Yes | KestDialog::DefaultButton,
                                               KestDialog::No | KestDialog::EscapeButton);
        if (answer == KestDialog::Yes) {
            ShellDialogs::PackageManagerPresets presets;
            presets.marked = missing;
            presets.current = missing.first();
            presets.summaryPage = true;
            host.dialogs().execPackageManager(presets);
        }
    }
    refreshPackageDocs();
}

void LinksController::refreshPackageDocs()
{
    if (pages.url.startsWith(QLatin1String("dynamic://packages")))
        focusURL(QStringLiteral("dynamic://packages"));
    for (DashboardRole *dashboard : allBrowsingRoles<DashboardRole>(host.window())) {
        dashboard->populatePackages();
        dashboard->populateTasks();
    }
    if (HelpContentsRole *contents = findBrowsingRole<HelpContentsRole>(host.window()))
        contents->populatePackages();
}

void LinksController::packageFileInstalled(PackageSystemPackageInfo *package, const QString &location, const QString &title,
                                      const QString &group)
{
    HistoryManager *documentation = host.history(History::PackageDocumentation);
    if (!package || !documentation)
        return;
    Bookmark entry(location, 0, 0, title, Bookmark::None);
    entry.content = group;
    entry.category = packageKey(*package);
    documentation->insert(entry);
    emit documentation->changed();
}

void LinksController::packageRemoved(PackageSystemPackageInfo *package)
{
    if (!package)
        return;
    for (History which : {History::Project, History::Browser, History::File, History::PackageDocumentation,
                          History::BrowserFavorites}) {
        HistoryManager *list = host.history(which);
        if (!list)
            continue;
        for (const Bookmark &link : list->links().values())
            if (link.category.split(QLatin1Char(';')).contains(package->name))
                list->remove(link.identifier);
    }
}

void LinksController::refreshPackageUpdateAvailableIcon()
{
    if (packageUpdateIcon && packageUpdateIcon->metaObject()->indexOfSlot("refresh()") >= 0)
        QMetaObject::invokeMethod(packageUpdateIcon, "refresh");
}

void LinksController::refreshReleaseUpdateAvailableIcon()
{
    if (releaseUpdateIcon && releaseUpdateIcon->metaObject()->indexOfSlot("refresh()") >= 0)
        QMetaObject::invokeMethod(releaseUpdateIcon, "refresh");
}

// --- News feeds ---------------------------------------------------------------------------------

void LinksController::feedDownloadFinished(const DownloadInfo &download)
{
    QFile file(download.destination);
    QDomDocument document;
    // A feed that cannot be read or is not XML is dropped.
    if (file.open(QIODevice::ReadOnly) && setDomContentChecked(document, file.readAll()))
        parseRSSFeed(document);
}

void LinksController::parseRSSFeed(QDomDocument &document)
{
    if (HistoryManager *news = host.history(History::RSS))
        news->parseNewsFeed(document);
}

void LinksController::installPackageFiles()
{
    if (PackageSystem *system = host.packageSystem())
        system->installPackageFiles();
}
