// The Help menu, the web browser's commands, the search box, the package manager's entry points
// with their messages, the bookkeeping after packages come and go, and the news feeds.

#include "ide/shell/KestWindow.h"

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

PropertyValue *textSizeSetting(const ShellContext &context)
{
    return context.setting(QStringLiteral("Environment/Browser/Text Size"));
}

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

void KestWindow::helpHelpClicked()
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
            linkClicked(helpDirectory + QLatin1Char('/') + name.mid(1) + QStringLiteral(".htm") + anchor);
            return;
        }
        if (name.startsWith(QLatin1Char('#')) && anchor.isEmpty())
            anchor = name;
    }
}

void KestWindow::helpAboutClicked()
{
    AboutDialog dialog(this);
    dialog.exec();
}

void KestWindow::helpFAQClicked() { externalBrowserShowRedirect(QStringLiteral("faq")); }

void KestWindow::helpSuggestionClicked() { externalBrowserShowRedirect(QStringLiteral("suggestion")); }

void KestWindow::helpSupportClicked() { externalBrowserShowRedirect(QStringLiteral("support")); }

void KestWindow::helpHomePageClicked() { externalBrowserShowURL(webSiteUrl()); }

void KestWindow::helpSupportReportClicked()
{
    const QString report = supportReportText();
    if (CodeEdit *editor = newNumberedDocument(QStringLiteral("Report%1.txt")))
        editor->setText(report);
    setState(Idle);
}

void KestWindow::helpReload()
{
    if (HelpContentsRole *contents = findBrowsingRole<HelpContentsRole>(this))
        contents->reloadContents();
    helpSyncContents();
}

void KestWindow::helpSyncContents()
{
    if (HelpContentsRole *contents = findBrowsingRole<HelpContentsRole>(this))
        contents->selectEntry(browserUrl);
}

void KestWindow::keyboardMapClicked() { dialogSet->execKeyboardMap(); }

// --- The web browser ----------------------------------------------------------------------------

void KestWindow::viewWebBrowser()
{
    if (WebBrowserRole *browser = findBrowsingRole<WebBrowserRole>(this))
        focusWindow(browser->browserWidget());
}

void KestWindow::browseBack()
{
    if (!browserBack.isEmpty()) {
        browserForward.append(browserUrl);
        browserUrl = browserBack.takeFirst();
        focusURL(browserUrl);
    }
    updateBrowserCommands();
}

void KestWindow::browseForward()
{
    if (!browserForward.isEmpty()) {
        browserBack.prepend(browserUrl);
        browserUrl = browserForward.takeLast();
        focusURL(browserUrl);
    }
    updateBrowserCommands();
}

void KestWindow::browseHome() { linkClicked(installationDirectory() + QStringLiteral("/html/home.htm")); }

void KestWindow::browseRefresh() { focusURL(browserUrl); }

void KestWindow::browseOpenExternal()
{
    if (highlightedLink.isEmpty()) {
        externalBrowserShowURL(browserUrl);
        return;
    }
    const QUrl link(highlightedLink);
    if (!link.isRelative() || browserUrl.isEmpty()) {
        externalBrowserShowURL(highlightedLink);
        return;
    }
    // A plain path is a file; resolving needs it as an address.
    QUrl base(browserUrl);
    if (base.scheme().isEmpty())
        base = QUrl::fromLocalFile(browserUrl);
    externalBrowserShowURL(base.resolved(link).toString());
}

void KestWindow::setWebBrowserTextSize(int size)
{
    if (PropertyValue *setting = textSizeSetting(shellContext))
        setting->setValue(size);
}

void KestWindow::browseIncreaseTextSize()
{
    if (PropertyValue *setting = textSizeSetting(shellContext))
        setWebBrowserTextSize((setting->toInt() + 1) % 5);
}

void KestWindow::browseDecreaseTextSize()
{
    if (PropertyValue *setting = textSizeSetting(shellContext))
        setWebBrowserTextSize((setting->toInt() + 4) % 5);
}

void KestWindow::browseSmallestTextSize() { setWebBrowserTextSize(0); }

void KestWindow::browseSmallerTextSize() { setWebBrowserTextSize(1); }

void KestWindow::browseMediumTextSize() { setWebBrowserTextSize(2); }

void KestWindow::browseLargerTextSize() { setWebBrowserTextSize(3); }

void KestWindow::browseLargestTextSize() { setWebBrowserTextSize(4); }

void KestWindow::webClearHistory()
{
    browserBack.clear();
    browserForward.clear();
    browserUrl.clear();
    updateBrowserCommands();
}

void KestWindow::webBrowserContextMenuRequested(const QPoint &position)
{
    GUIBuilder *builder = guiBuilder();
    if (!builder)
        return;
    KestPopupMenu menu(this);
    builder->build(&menu, QStringLiteral("BrowserContextMenu"));
    menu.clearAccelerators();
    menu.exec(position);
}

void KestWindow::addToFavorites()
{
    auto *page = dynamic_cast<URLInterface *>(currentGroupWidget(true));
    HistoryManager *favourites = history(History::BrowserFavorites);
    if (page && favourites) {
        favourites->recordVisit(page->currentLink());
        emit favourites->changed();
    }
}

void KestWindow::searchKest()
{
    if (!searchCombo)
        return;
    const QString text = searchCombo->currentText().simplified();
    if (!text.isEmpty()) {
        auto *results = new HistoryManager;
        for (SpotlightInterface *source : allBrowsingRoles<SpotlightInterface>(this))
            source->spotlightSearch(text, *results);
        if (QWidget *view = dialogSet->createHistoryView(results, QStringLiteral("Search"))) {
            results->setParent(view);
            addEditor(view, nullptr);
        } else {
            delete results;
        }
    }
    const QSignalBlocker blocker(searchCombo.data());
    if (QLineEdit *edit = searchCombo->lineEdit())
        edit->selectAll();
}

// --- Packages -----------------------------------------------------------------------------------

void KestWindow::managePackages()
{
    dialogSet->execPackageManager(ShellDialogs::PackageManagerPresets());
    refreshPackageDocs();
}

void KestWindow::installPackages()
{
    ShellDialogs::PackageManagerPresets presets;
    presets.action = InstallAction;
    presets.filter = NotInstalledPackages;
    dialogSet->execPackageManager(presets);
    refreshPackageDocs();
    showDashboard();
}

void KestWindow::installPackages(const QStringList &names)
{
    ShellDialogs::PackageManagerPresets presets;
    for (const QString &name : names)
        if (packages && packages->findPackage(name))
            presets.marked.append(name);
    presets.current = presets.marked.value(0);
    presets.summaryPage = !presets.marked.isEmpty();
    dialogSet->execPackageManager(presets);
    refreshPackageDocs();
}

void KestWindow::updatePackage(const QString &name)
{
    ShellDialogs::PackageManagerPresets presets;
    presets.action = UpdateAction;
    presets.filter = PackageUpdates;
    presets.marked = QStringList{name};
    presets.current = name;
    presets.summaryPage = true;
    dialogSet->execPackageManager(presets);
    refreshPackageDocs();
}

void KestWindow::updatePackages()
{
    ShellDialogs::PackageManagerPresets presets;
    presets.action = UpdateAction;
    presets.filter = PackageUpdates;
    presets.marked = listedPackages(packages, PackageUpdates);
    if (presets.marked.isEmpty()) {
        KestMessageBox::ask(KestMessageBox::Information, this, QStringLiteral("Package Manager"),
                            QStringLiteral("No package updates available"),
                            QStringLiteral("There are no package updates available at this time."), KestDialog::OkOnly);
        return;
    }
    dialogSet->execPackageManager(presets);
    refreshPackageDocs();
}

void KestWindow::removePackages()
{
    if (listedPackages(packages, InstalledPackages).isEmpty()) {
        KestMessageBox::ask(KestMessageBox::Information, this, productTitle(), QStringLiteral("No packages installed"),
                            QStringLiteral("You do not have an packages installed that can be removed."), KestDialog::OkOnly);
        return;
    }
    ShellDialogs::PackageManagerPresets presets;
    presets.action = RemoveAction;
    presets.filter = InstalledPackages;
    dialogSet->execPackageManager(presets);
    refreshPackageDocs();
}

void KestWindow::reinstallPackages()
{
    if (listedPackages(packages, InstalledPackages).isEmpty()) {
        KestMessageBox::ask(KestMessageBox::Information, this, QStringLiteral("Package Manager"),
                            QStringLiteral("No packages installed"), QStringLiteral("No packages were installed."),
                            KestDialog::OkOnly);
        return;
    }
    ShellDialogs::PackageManagerPresets presets;
    presets.action = ReinstallAction;
    presets.filter = InstalledPackages;
    dialogSet->execPackageManager(presets);
    refreshPackageDocs();
}

bool KestWindow::installMissingPackages(const QStringList &names)
{
    QStringList missing;
    if (packages)
        for (const QString &name : names)
            if (PackageSystemPackageInfo *info = packages->findPackage(name); info && !isInstalled(*info))
                missing.append(name);
    if (missing.isEmpty())
        return true;
    ShellDialogs::PackageManagerPresets presets;
    presets.marked = missing;
    presets.current = missing.first();
    presets.summaryPage = true;
    if (dialogSet->execPackageManager(presets) != QDialog::Accepted)
        return false;
    refreshPackageDocs();
    return true;
}

void KestWindow::manualInstallPackages()
{
    runManualPackageInstallation();
    QStringList missing;
    if (packages)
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
        const int answer = KestMessageBox::ask(KestMessageBox::Warning, this, productTitle(),
                                               QStringLiteral("Package dependency warning"), text,
                                               KestDialog::Yes | KestDialog::DefaultButton,
                                               KestDialog::No | KestDialog::EscapeButton);
        if (answer == KestDialog::Yes) {
            ShellDialogs::PackageManagerPresets presets;
            presets.marked = missing;
            presets.current = missing.first();
            presets.summaryPage = true;
            dialogSet->execPackageManager(presets);
        }
    }
    refreshPackageDocs();
}

void KestWindow::downloadPackages() { externalBrowserShowRedirect(QStringLiteral("packages")); }

void KestWindow::refreshPackageDocs()
{
    if (browserUrl.startsWith(QLatin1String("dynamic://packages")))
        focusURL(QStringLiteral("dynamic://packages"));
    for (DashboardRole *dashboard : allBrowsingRoles<DashboardRole>(this)) {
        dashboard->populatePackages();
        dashboard->populateTasks();
    }
    if (HelpContentsRole *contents = findBrowsingRole<HelpContentsRole>(this))
        contents->populatePackages();
}

void KestWindow::packageFileInstalled(PackageSystemPackageInfo *package, const QString &location, const QString &title,
                                      const QString &group)
{
    HistoryManager *documentation = history(History::PackageDocumentation);
    if (!package || !documentation)
        return;
    Bookmark entry(location, 0, 0, title, Bookmark::None);
    entry.content = group;
    entry.category = packageKey(*package);
    documentation->insert(entry);
    emit documentation->changed();
}

void KestWindow::packageRemoved(PackageSystemPackageInfo *package)
{
    if (!package)
        return;
    for (History which : {History::Project, History::Browser, History::File, History::PackageDocumentation,
                          History::BrowserFavorites}) {
        HistoryManager *list = history(which);
        if (!list)
            continue;
        bool removed = false;
        for (const Bookmark &link : list->links().values()) {
            if (link.category.split(QLatin1Char(';')).contains(package->name)) {
                list->remove(link.identifier);
                removed = true;
            }
        }
        if (removed)
            emit list->changed();
    }
}

void KestWindow::refreshPackageUpdateAvailableIcon()
{
    if (packageUpdateIcon && packageUpdateIcon->metaObject()->indexOfSlot("refresh()") >= 0)
        QMetaObject::invokeMethod(packageUpdateIcon, "refresh");
}

void KestWindow::refreshReleaseUpdateAvailableIcon()
{
    if (releaseUpdateIcon && releaseUpdateIcon->metaObject()->indexOfSlot("refresh()") >= 0)
        QMetaObject::invokeMethod(releaseUpdateIcon, "refresh");
}

// --- News feeds ---------------------------------------------------------------------------------

void KestWindow::feedDownloadFinished(const DownloadInfo &download)
{
    QFile file(download.destination);
    QDomDocument document;
    // A feed that cannot be read or is not XML is dropped.
    if (file.open(QIODevice::ReadOnly) && setDomContentChecked(document, file.readAll()))
        parseRSSFeed(document);
}

void KestWindow::parseRSSFeed(QDomDocument &document)
{
    if (HistoryManager *news = history(History::RSS))
        news->parseNewsFeed(document);
}

// --- The dialogs of other parts -----------------------------------------------------------------

void KestWindow::runManualPackageInstallation()
{
    if (packages)
        packages->installPackageFiles();
}
