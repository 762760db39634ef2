// Every link the IDE shows ends here: the dispatcher turns an address of the internal schemes
// into a package command, a named command, a solution to open, a page of the IDE's browser with
// its back and forward history, an editor, or a hand-over to the external web browser.
// Links that act (commands, solutions, packages, files opened externally) are followed only
// from pages that came from this machine, since feed and package pages carry downloaded text.

#include "ide/shell/KestWindow.h"

#include "core/ApplicationPaths.h"
#include "core/ProductIdentity.h"
#include "ide/commands/Actions.h"
#include "ide/commands/KestAction.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/shell/BrowsingRoles.h"
#include "ide/shell/KestDockWindow.h"
#include "ide/shell/LastExtension.h"
#include "kit/KestMessageBox.h"
#include "kit/KestStatusBar.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyValue.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

// Schemes whose links act inside the IDE rather than show something.
bool isActingScheme(const QString &scheme)
{
    return scheme == QLatin1String("action") || scheme == QLatin1String("sw") || scheme == QLatin1String("project") ||
           scheme == QLatin1String("external-file");
}

// Schemes only the IDE understands; the desktop must never be asked to open them.
bool isInternalScheme(const QString &scheme)
{
    return isActingScheme(scheme) || scheme == QLatin1String("external-redirect") ||
           scheme == QLatin1String("dynamic") || scheme == QLatin1String("help") || scheme == QLatin1String("search");
}

// The address's scheme as written before the first ':'; empty for a plain path.
QString schemeOf(const QString &address)
{
    const QUrl url(address);
    return url.scheme();
}

// A relative path is taken from the installation directory.
QString absoluteFromInstallation(const QString &path)
{
    if (path.isEmpty() || QFileInfo(path).isAbsolute())
        return path;
    return installationDirectory() + QLatin1Char('/') + path;
}

// A tool window by its class or object name.
QWidget *toolWindow(const char *name)
{
    const QString objectName = QLatin1String(name);
    for (KestDockWindow *dock : KestDockWindow::allDockWindows())
        if (dock->inherits(name) || dock->objectName() == objectName)
            return dock;
    return nullptr;
}

QString decodedPath(const QUrl &url)
{
    if (url.isLocalFile())
        return url.toLocalFile();
    return url.path(QUrl::FullyDecoded);
}

// A plain path of a file that exists is that file whole: '#' and '?' are part of its name, not
// an anchor or a query ("/work/C#/notes.htm").
bool isExistingPlainFile(const QString &address)
{
    return QUrl(address).scheme().isEmpty() && QFileInfo(address).isFile();
}

} // namespace

bool KestWindow::currentPageIsLocal() const
{
    if (browserUrl.isEmpty())
        return true;
    const QString scheme = schemeOf(browserUrl);
    return scheme.isEmpty() || scheme == QLatin1String("file") || scheme == QLatin1String("help") ||
           scheme == QLatin1String("dynamic");
}

void KestWindow::focusURL(const QString &address)
{
    if (address.isEmpty()) {
        updateBrowserCommands();
        return;
    }
    const QUrl url = isExistingPlainFile(address) ? QUrl::fromLocalFile(address) : QUrl(address);
    const QString scheme = url.scheme();
    const QString host = url.host();
    const QString extension = lastExtension(url.path());

    if (isActingScheme(scheme) && !currentPageIsLocal()) {
        externalBrowserShowURL(address);
    } else if (scheme == QLatin1String("sw")) {
        // A package name never starts with the path's slash.
        QString path = url.path(QUrl::FullyDecoded);
        if (path.startsWith(QLatin1Char('/')))
            path.remove(0, 1);
        if (host == QLatin1String("install-package"))
            installPackages(QStringList{path});
        else if (host == QLatin1String("manage-packages"))
            managePackages();
        else if (host == QLatin1String("update-packages"))
            updatePackages();
        else if (host == QLatin1String("update-package"))
            updatePackage(path);
        else
            openFile(FilePath(address.mid(5)));
    } else if (scheme == QLatin1String("action")) {
        QString name = address.mid(9);
        name.remove(QLatin1Char('/'));
        name.remove(QLatin1Char('\\'));
        if (Actions *actions = Actions::instance())
            actions->activate(name);
    } else if (scheme == QLatin1String("project")) {
        MacroSystem *macros = shellContext.macroSystem();
        const QString rest = address.mid(10);
        loadSolution(FilePath(absoluteFromInstallation(macros ? macros->expandSystemMacros(rest) : rest)));
        for (const char *name : {"ProjectWindow", "PropertiesWindow"})
            if (QWidget *window = toolWindow(name))
                showWindow(window);
    } else if (scheme == QLatin1String("external-redirect")) {
        QString name = address.mid(20);
        if (name.endsWith(QLatin1Char('/')))
            name.chop(1);
        externalBrowserShowRedirect(name);
    } else if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        externalBrowserShowURL(address);
    } else if (scheme == QLatin1String("external-file")) {
        const QString file = address.mid(9);
        QStringList required;
        const QUrl fileUrl(file);
        for (const QString &item : fileUrl.query(QUrl::FullyDecoded).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            static const QLatin1String key("package_dependencies=");
            if (item.startsWith(key))
                required += item.mid(key.size()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        }
        if (required.isEmpty() || installMissingPackages(required))
            externalBrowserShowURL(file);
    } else if (scheme == QLatin1String("dynamic") || scheme == QLatin1String("help") ||
               scheme == QLatin1String("search") || extension == QLatin1String("htm") ||
               extension == QLatin1String("html")) {
        showIdePage(address, url);
    } else if (extension == QLatin1String("kxp")) {
        MacroSystem *macros = shellContext.macroSystem();
        const QString path = decodedPath(url);
        const FilePath solution(absoluteFromInstallation(macros ? macros->expandGlobalMacros(path) : path));
        loadSolution(solution);
        for (const char *name : {"ProjectWindow", "PropertiesWindow"})
            if (QWidget *window = toolWindow(name))
                showWindow(window);
        if (ProjectSystem *system = shellContext.projectSystem(); system && system->hasSolution())
            showMessage(QStringLiteral("Solution \"%1\" opened").arg(solution.fileName()));
    } else {
        MacroSystem *macros = shellContext.macroSystem();
        const FilePath path(macros ? macros->expandGlobalMacros(decodedPath(url)) : decodedPath(url));
        // The file types ignore case, but a solution's extension is written in lower case:
        // "BIG.KXP" is some other file.
        if (extension.toLower() == QLatin1String("kxp"))
            openTextFile(path, 0);
        else
            openFile(path);
    }
    updateBrowserCommands();
}

void KestWindow::showIdePage(const QString &address, const QUrl &url)
{
    const QString scheme = url.scheme();
    if (!scheme.isEmpty() && scheme != QLatin1String("file") && scheme != QLatin1String("dynamic") &&
        scheme != QLatin1String("help") && scheme != QLatin1String("search")) {
        externalBrowserShowURL(address);
        return;
    }
    // focusURL made an existing plain file's address its whole local path: no anchor to split.
    const bool wholeFile = url.isLocalFile() && url.toLocalFile() == address;
    const qsizetype hash = wholeFile ? -1 : address.indexOf(QLatin1Char('#'));
    const QString page = hash < 0 ? address : address.left(hash);
    const QString anchor = hash < 0 ? QString() : address.mid(hash + 1);
    WebBrowserRole *browser = findBrowsingRole<WebBrowserRole>(this);
    KestAction *sync = Actions::instance() ? Actions::instance()->HelpSyncContents : nullptr;

    if (scheme == QLatin1String("dynamic")) {
        QString title;
        QString html;
        if (url.host() == QLatin1String("packages") && dialogSet->dynamicPage(address, title, html)) {
            if (sync)
                sync->setEnabled(true);
            if (browser)
                browser->showHtmlPage(html, title, address);
        }
    } else {
        HelpContentsRole *contents = findBrowsingRole<HelpContentsRole>(this);
        const HelpContentsEntry entry = contents ? contents->findEntry(page) : HelpContentsEntry();
        if (!entry.title.isEmpty()) {
            if (sync)
                sync->setEnabled(true);
            if (browser)
                browser->setSource(anchor.isEmpty() ? entry.address : entry.address + QLatin1Char('#') + anchor,
                                   entry.title);
            if (HistoryManager *visits = history(History::Browser))
                visits->recordVisit(Bookmark(entry.address, 0, 0, entry.title, Bookmark::None));
        } else {
            if (sync)
                sync->setEnabled(false);
            if (browser)
                browser->setSource(address, QString());
        }
    }
    if (browser)
        focusWindow(browser->browserWidget());

    const bool kept = scheme.isEmpty() || scheme == QLatin1String("file") || scheme == QLatin1String("dynamic");
    if (kept && address != browserUrl && !browserUrl.isEmpty()) {
        browserForward.clear();
        browserBack.prepend(browserUrl);
    }
    browserUrl = address;
    emit message(QString());
}

void KestWindow::linkClicked(const QString &address)
{
    focusURL(address);
    updateBrowserCommands();
}

void KestWindow::linkClicked(const QString &address, const QStringList &words)
{
    linkClicked(address);
    if (!words.isEmpty())
        if (WebBrowserRole *browser = findBrowsingRole<WebBrowserRole>(this))
            browser->findWords(words);
}

void KestWindow::linkClicked(const Bookmark &link) { locateBookmark(link); }

void KestWindow::linkHighlighted(const QString &address)
{
    if (statusBarWidget) {
        if (address.isEmpty())
            statusBarWidget->clearMessage();
        else
            statusBarWidget->showMessage(address);
    }
    highlightedLink = address;
}

bool KestWindow::externalBrowserShowURL(const QString &address)
{
    if (address.isEmpty())
        return false;
    PropertyValue *browser = shellContext.setting(QStringLiteral("Environment/External Web Browser"));
    QStringList command = QProcess::splitCommand(browser ? browser->value() : QString());
    if (command.isEmpty()) {
        // The desktop's opener would hand an unknown scheme to whatever claims it.
        if (isInternalScheme(schemeOf(address)))
            return false;
        return QDesktopServices::openUrl(QUrl(address));
    }
    const QString program = command.takeFirst();
    command.append(address);
    if (QProcess::startDetached(program, command, QString()))
        return true;
    KestMessageBox::ask(KestMessageBox::Critical, this, productTitle(), QStringLiteral("Cannot start external web browser"),
                        QStringLiteral("<p>You can select the external web browser command line by choosing "
                                       "<b>Tools > Options</b> and setting <b>Environment > Web Browser Options > "
                                       "External Web Browser</b> to your preferred browser.</p>"),
                        KestDialog::OkOnly);
    return false;
}

void KestWindow::externalBrowserShowRedirect(const QString &name) { externalBrowserShowURL(redirectURL(name)); }

QString KestWindow::redirectURL(const QString &name)
{
    return helpLinkUrl(QString::fromLatin1(QUrl::toPercentEncoding(name)));
}
