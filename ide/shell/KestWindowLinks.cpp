// Links, the IDE's browser, the Help menu, the search box, packages and feeds: the window's
// operations forward to the LinksController; its host (KestWindowHosts) is how it reaches the window.

#include "ide/shell/KestWindow.h"

#include "ide/downloads/HistoryManager.h"
#include "ide/downloads/UpdateNotifiers.h"
#include "ide/shell/KestWindowHosts.h"

#include "ide/shell/ShellDialogs.h"
#include "core/ShellServices.h"

#include <QDesktopServices>
#include <QTextStream>
#include <QUrl>

class KestWindowHosts::LinksHost final : public LinksController::Host {
public:
    explicit LinksHost(KestWindow &window) : w(window) {}

    QWidget *window() const override { return &w; }
    Edit *openFile(const FilePath &path) override { return w.openFile(path); }
    CodeEdit *openTextFile(const FilePath &path) override { return w.openTextFile(path, 0); }
    void loadSolution(const FilePath &path) override { w.loadSolution(path); }
    void showWindow(QWidget *window) override { w.showWindow(window); }
    void focusWindow(QWidget *window) override { w.focusWindow(window); }
    bool externalBrowserShowURL(const QString &address) override { return w.externalBrowserShowURL(address); }
    void showMessage(const QString &text) override { w.showMessage(text); }
    void message(const QString &text) override { emit w.message(text); }
    KestStatusBar *statusBar() const override { return w.furniture().statusBarWidget; }
    ShellDialogs &dialogs() const override { return *w.dialogSet; }
    HistoryManager *history(History which) const override { return ::history(which); }
    PackageSystem *packageSystem() const override { return w.packages; }
    QString supportReportText() override
    {
        QString text;
        QTextStream stream(&text);
        w.checkInstallation(stream);
        stream.flush();
        return text;
    }
    CodeEdit *newNumberedDocument(const QString &format) override { return w.editorControl->newNumberedDocument(format); }
    void setIdle() override { w.setState(KestWindow::Idle); }
    void addEditor(QWidget *editor) override { w.editorControl->addEditor(editor, nullptr); }
    QWidget *currentEditorWidget() const override { return w.editorControl->currentGroupWidget(true); }
    void showDashboard() override { w.showDashboard(); }

private:
    KestWindow &w;
};

std::unique_ptr<LinksController::Host> KestWindowHosts::linksHost(KestWindow &window)
{
    return std::make_unique<LinksHost>(window);
}

// --- Links --------------------------------------------------------------------------------------

void KestWindow::focusURL(const QString &address) { linksControl->focusURL(address); }

// The installed packages page, built afresh even when the browser shows it already.
void KestWindow::viewPackages()
{
    linksControl->pageHistory().url.clear();
    linkClicked(QStringLiteral("dynamic://packages"));
}

void KestWindow::linkClicked(const QString &address) { linksControl->linkClicked(address); }
void KestWindow::linkClicked(const QString &address, const QStringList &words) { linksControl->linkClicked(address, words); }
void KestWindow::linkClicked(const Bookmark &link) { locateBookmark(link); }
void KestWindow::linkHighlighted(const QString &address) { linksControl->linkHighlighted(address); }
bool KestWindow::externalBrowserShowURL(const QString &address) { return linksControl->externalBrowserShowURL(address); }
void KestWindow::externalBrowserShowRedirect(const QString &name) { linksControl->externalBrowserShowRedirect(name); }
QString KestWindow::redirectURL(const QString &name) { return linksControl->redirectURL(name); }

// --- The web browser ----------------------------------------------------------------------------

void KestWindow::viewWebBrowser() { linksControl->viewWebBrowser(); }
void KestWindow::browseBack() { linksControl->browseBack(); }
void KestWindow::browseForward() { linksControl->browseForward(); }
void KestWindow::browseHome() { linksControl->browseHome(); }
void KestWindow::initHelpHome() { linksControl->initHelpHome(); }
void KestWindow::browseRefresh() { linksControl->browseRefresh(); }
void KestWindow::browseOpenExternal() { linksControl->browseOpenExternal(); }
void KestWindow::setWebBrowserTextSize(int size) { linksControl->setWebBrowserTextSize(size); }
void KestWindow::browseIncreaseTextSize() { linksControl->stepWebBrowserTextSize(1); }
void KestWindow::browseDecreaseTextSize() { linksControl->stepWebBrowserTextSize(-1); }
void KestWindow::browseSmallestTextSize() { linksControl->setWebBrowserTextSize(0); }
void KestWindow::browseSmallerTextSize() { linksControl->setWebBrowserTextSize(1); }
void KestWindow::browseMediumTextSize() { linksControl->setWebBrowserTextSize(2); }
void KestWindow::browseLargerTextSize() { linksControl->setWebBrowserTextSize(3); }
void KestWindow::browseLargestTextSize() { linksControl->setWebBrowserTextSize(4); }
void KestWindow::webClearHistory() { linksControl->webClearHistory(); }
void KestWindow::webBrowserContextMenuRequested(const QPoint &position) { linksControl->webBrowserContextMenuRequested(position); }
void KestWindow::addToFavorites() { linksControl->addToFavorites(); }

// --- Help and the search box --------------------------------------------------------------------

void KestWindow::helpHelpClicked() { linksControl->helpHelp(); }
void KestWindow::helpAboutClicked() { linksControl->helpAbout(); }
void KestWindow::helpFAQClicked() { linksControl->externalBrowserShowRedirect(QStringLiteral("faq")); }
void KestWindow::helpSuggestionClicked() { linksControl->externalBrowserShowRedirect(QStringLiteral("suggestion")); }
void KestWindow::helpSupportClicked() { linksControl->externalBrowserShowRedirect(QStringLiteral("support")); }
void KestWindow::helpHomePageClicked() { linksControl->helpHomePage(); }
void KestWindow::helpSupportReportClicked() { linksControl->helpSupportReport(); }
void KestWindow::helpReload() { linksControl->helpReload(); }
void KestWindow::helpSyncContents() { linksControl->helpSyncContents(); }
void KestWindow::keyboardMapClicked() { dialogSet->execKeyboardMap(); }

bool KestWindow::sendMail(const QString &address, const QString &subject, const QString &body)
{
    // The texts are percent-encoded, so a subject or body cannot add fields of its own.
    return QDesktopServices::openUrl(QUrl(mailToUrl(address, subject, body)));
}
void KestWindow::searchKest() { linksControl->searchKest(); }

// --- Packages and feeds -------------------------------------------------------------------------

void KestWindow::managePackages() { linksControl->managePackages(); }
void KestWindow::installPackages() { linksControl->installPackages(); }
void KestWindow::installPackages(const QStringList &names) { linksControl->installPackages(names); }
void KestWindow::updatePackage(const QString &name) { linksControl->updatePackage(name); }
void KestWindow::updatePackages() { linksControl->updatePackages(); }
void KestWindow::removePackages() { linksControl->removePackages(); }
void KestWindow::reinstallPackages() { linksControl->reinstallPackages(); }
bool KestWindow::installMissingPackages(const QStringList &names) { return linksControl->installMissingPackages(names); }
void KestWindow::manualInstallPackages() { linksControl->manualInstallPackages(); }
void KestWindow::downloadPackages() { linksControl->externalBrowserShowRedirect(QStringLiteral("packages")); }
void KestWindow::refreshPackageDocs() { linksControl->refreshPackageDocs(); }
void KestWindow::packageFileInstalled(PackageSystemPackageInfo *package, const QString &location, const QString &title,
                                      const QString &group)
{
    linksControl->packageFileInstalled(package, location, title, group);
}
void KestWindow::packageRemoved(PackageSystemPackageInfo *package) { linksControl->packageRemoved(package); }
void KestWindow::refreshPackageUpdateAvailableIcon() { linksControl->refreshPackageUpdateAvailableIcon(); }
void KestWindow::refreshReleaseUpdateAvailableIcon() { linksControl->refreshReleaseUpdateAvailableIcon(); }
void KestWindow::feedDownloadFinished(const DownloadInfo &download) { linksControl->feedDownloadFinished(download); }

void KestWindow::updateFeeds()
{
    HistoryManager *favourites = ::history(History::BrowserFavorites);
    if (newsFeeds && favourites)
        newsFeeds->updateFeeds(favourites->links().values());
}

void KestWindow::updateFeed(const QString &address, const QString &name)
{
    if (newsFeeds)
        newsFeeds->updateFeed(address, name);
}
void KestWindow::parseRSSFeed(QDomDocument &document) { linksControl->parseRSSFeed(document); }
