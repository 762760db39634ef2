// The slots of topics built later (opening and saving files, builds, debugging, links, help,
// packages, the status bar, ...) and the flavour operations' defaults. Each later topic moves
// its slots out of here into a file of its own. The abstract operations report themselves.

#include "ide/shell/KestWindow.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QTimerEvent>

DiagnosticParser *KestWindow::createDiagnosticParser()
{
    abstractOperation("createDiagnosticParser");
    return nullptr;
}

void KestWindow::enterDebugPerspective() {}

ObjectFileInterface *KestWindow::createObjectFileInterface(const QString &)
{
    abstractOperation("createObjectFileInterface");
    return nullptr;
}

void KestWindow::releaseObjectFileInterface(ObjectFileInterface *)
{
    abstractOperation("releaseObjectFileInterface");
}

void KestWindow::buildConfigurationChanged(ProjectElement *, const QString &) {}

bool KestWindow::debugCapability(int query) const { return query >= 3 && query <= 10; }

void KestWindow::flavourHook1(void *) {}

QWidget *KestWindow::createProjectWindow()
{
    abstractOperation("createProjectWindow");
    return nullptr;
}

QWidget *KestWindow::createEnvironmentOptionsDialog(const QString &) { return nullptr; }

bool KestWindow::confirmStopDebugging()
{
    abstractOperation("confirmStopDebugging");
    return false;
}

void KestWindow::customizeNewProjectDialog(QWidget *) {}

void KestWindow::flavourHook2(void *) {}

void KestWindow::newProjectDialog() {}

QString KestWindow::executableFileFilter() const { return {}; }

void KestWindow::debugExecute(ProjectElement *, const QString &)
{
    abstractOperation("debugExecute");
}

void KestWindow::debugVerify(ProjectElement *, const QString &)
{
    abstractOperation("debugVerify");
}

bool KestWindow::flavourHook3(void *, void *, void *) { return false; }

void KestWindow::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                      ESValue *arguments)
{
    ESClass::call(context, function, thisObject, argumentCount, arguments);
}

ESObject *KestWindow::install(ESContext *context) { return ESClass::install(context); }

void KestWindow::showAllToolbars() {}

void KestWindow::hideAllToolbars() {}

void KestWindow::editFile(const FilePath &) {}

void KestWindow::editFile(const FilePath &, bool) {}


void KestWindow::saveAll() {}

void KestWindow::showStatusBarMenu(const QPoint &) {}

void KestWindow::closeWindows(const QList<QWidget *> &) {}

void KestWindow::closeAllUneditedWindows() {}

void KestWindow::closeOtherWindows() {}

void KestWindow::closeAllLeft() {}

void KestWindow::closeAllRight() {}

void KestWindow::tabsSortAlphabetically() {}

void KestWindow::pageSetup() {}

void KestWindow::printPreview() {}

void KestWindow::print() {}

void KestWindow::selectInFileExplorer() {}

void KestWindow::copyFullPath() {}

void KestWindow::viewProjectProperties() {}

void KestWindow::editProjectConfigurations() {}

void KestWindow::editProjectDependencies() {}

void KestWindow::editBatchBuildConfigurations() {}

void KestWindow::viewProjectMacrosClicked() {}

void KestWindow::playRecording() {}

void KestWindow::startRecording() {}

void KestWindow::pauseRecording(bool) {}

void KestWindow::stopRecording() {}

void KestWindow::cancelRecording() {}

void KestWindow::findSymbolClicked() {}

void KestWindow::findInFiles() {}

void KestWindow::findInDocument() {}

void KestWindow::findInProject() {}

void KestWindow::findInSolution() {}

void KestWindow::findTags(const QStringList &) {}

void KestWindow::findFixmeTags() {}

void KestWindow::findAttentionTags() {}

void KestWindow::findLintTags() {}

void KestWindow::helpHelpClicked() {}

void KestWindow::helpAboutClicked() {}

void KestWindow::helpSyncContents() {}

void KestWindow::helpReload() {}

void KestWindow::helpFAQClicked() {}

void KestWindow::helpSuggestionClicked() {}

void KestWindow::helpSupportClicked() {}

void KestWindow::helpSupportReportClicked() {}

void KestWindow::helpHomePageClicked() {}

void KestWindow::waypointSnapPoint() {}

void KestWindow::waypointBack() {}

void KestWindow::waypointForward() {}

void KestWindow::browseForward() {}

void KestWindow::browseBack() {}

void KestWindow::browseRefresh() {}

void KestWindow::browseHome() {}

void KestWindow::browseOpenExternal() {}

void KestWindow::updateFeeds() {}

void KestWindow::updateFeed(const QString &, const QString &) {}

void KestWindow::feedDownloadFinished(const DownloadInfo &) {}

void KestWindow::parseRSSFeed(QDomDocument &) {}

void KestWindow::webClearHistory() {}

void KestWindow::browseIncreaseTextSize() {}

void KestWindow::browseDecreaseTextSize() {}

void KestWindow::browseSmallestTextSize() {}

void KestWindow::browseSmallerTextSize() {}

void KestWindow::browseMediumTextSize() {}

void KestWindow::browseLargerTextSize() {}

void KestWindow::browseLargestTextSize() {}

void KestWindow::solutionLoadClicked() {}

void KestWindow::reverseLayout() {}

void KestWindow::toggleRibbon() {}

void KestWindow::debugStopClicked()
{
    abstractOperation("debugStopClicked");
}

void KestWindow::debugRestartClicked()
{
    abstractOperation("debugRestartClicked");
}

void KestWindow::viewFullScreenToggled(bool) {}

void KestWindow::exitFullScreenMode() {}

void KestWindow::viewToggleDocks() {}

void KestWindow::viewWebBrowser() {}

void KestWindow::setWebBrowserTextSize(int) {}

void KestWindow::webBrowserContextMenuRequested(const QPoint &) {}

void KestWindow::toggleTargetDeviceStatusDisplay() {}

void KestWindow::toggleBuildStatusDisplay() {}

void KestWindow::toggleInsertOverwriteStatusDisplay() {}

void KestWindow::toggleReadOnlyStatusDisplay() {}

void KestWindow::toggleCaretPositionStatusDisplay() {}

void KestWindow::toggleTimeDisplay() {}

void KestWindow::toggleStatusBarSizeGrip() {}

void KestWindow::toggleStatusBar() {}

void KestWindow::copyStatusBarMessage() {}

void KestWindow::hideStatusBar() {}

void KestWindow::showStatusBar() {}

void KestWindow::runSourceControlOperation(int) {}

void KestWindow::keyboardMapClicked() {}

void KestWindow::updateEditor() {}

void KestWindow::locateTextEditor(const FilePath &, int, int) {}


void KestWindow::activePerspectiveSelected(int) {}

bool KestWindow::externalBrowserShowURL(const QString &) { return false; }

void KestWindow::externalBrowserShowRedirect(const QString &) {}

void KestWindow::redirectURL(const QString &) {}

void KestWindow::sendMail(const QString &, const QString &, const QString &) {}

void KestWindow::linkClicked(const QString &) {}

void KestWindow::linkClicked(const QString &, const QStringList &) {}

void KestWindow::linkClicked(const Bookmark &) {}

void KestWindow::focusURL(const QString &) {}

void KestWindow::addToFavorites() {}

void KestWindow::linkHighlighted(const QString &) {}

void KestWindow::updateColorScheme() {}

void KestWindow::locateBookmark(const Bookmark &) {}

void KestWindow::goToBookmarkWithSnapback(const Bookmark &) {}

void KestWindow::goToBookmarkWithSnapback(const Bookmark &, const QString &) {}

void KestWindow::goToBookmark(const Bookmark &) {}

void KestWindow::goToBookmark(const Bookmark &, bool) {}

void KestWindow::goToBookmark(const Bookmark &, const QString &) {}

void KestWindow::refreshPackageDocs() {}

void KestWindow::managePackages() {}

void KestWindow::manualInstallPackages() {}

void KestWindow::installPackages(const QStringList &) {}

void KestWindow::installMissingPackages(const QStringList &) {}

void KestWindow::installPackages() {}

void KestWindow::updatePackage(const QString &) {}

void KestWindow::updatePackages() {}

void KestWindow::removePackages() {}

void KestWindow::reinstallPackages() {}

void KestWindow::viewPackages() {}

void KestWindow::downloadPackages() {}

void KestWindow::binaryCompare() {}

void KestWindow::deviceChange(int, int) {}

void KestWindow::refreshReleaseUpdateAvailableIcon() {}

void KestWindow::refreshPackageUpdateAvailableIcon() {}

void KestWindow::searchKest() {}

void KestWindow::packageFileInstalled(PackageSystemPackageInfo *, const QString &, const QString &, const QString &) {}

void KestWindow::packageRemoved(PackageSystemPackageInfo *) {}

void KestWindow::toolbarMenuAboutToShow() {}

void KestWindow::undoMenuAboutToShow() {}

void KestWindow::redoMenuAboutToShow() {}

void KestWindow::activePerspectiveMenuAboutToShow() {}

void KestWindow::goToHeader() {}

void KestWindow::goToHeaderOpposite() {}

void KestWindow::goToHeader(WindowGroup *) {}

void KestWindow::undoMultiple(int) {}

void KestWindow::redoMultiple(int) {}

void KestWindow::viewEnvironmentOptionsDialog(const QString &) {}

void KestWindow::viewEditorProperties() {}

void KestWindow::toolOptionsClicked() {}

void KestWindow::toolDiffClicked() {}

void KestWindow::timerEvent(QTimerEvent *event) { QMainWindow::timerEvent(event); }

void KestWindow::showDockMenu(const QPoint &) {}
