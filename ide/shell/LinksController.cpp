// Every link the IDE shows ends here: the dispatcher turns an address of the internal schemes
// into a package command, a named command, a solution to open, a page of the IDE's browser with
// its back and forward history, an editor, or a hand-over to the external web browser.
// Links that act (commands, solutions, packages, files opened externally) are followed only
// from pages that came from this machine, since feed and package pages carry downloaded text.

#include "ide/shell/LinksController.h"

#include "core/ApplicationPaths.h"
#include "core/FilePath.h"
#include "core/ProductIdentity.h"
#include "ide/commands/Actions.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/shell/BrowsingRoles.h"
#include "ide/shell/KestDockWindow.h"
#include "ide/shell/LastExtension.h"
#include "ide/shell/ShellDialogs.h"
#include "kit/KestLineEdit.h"
#include "kit/KestMessageBox.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestStatusBar.h"
#include "project/build/Bookmark.h"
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

PropertyValue *textSizeSetting(const ShellContext &context)
{
    return context.setting(QStringLiteral("Environment/Browser/Text Size"));
}

} // namespace

LinksController::LinksController(std::unique_ptr<Host> host, const ShellContext &context)
    : hostObject(std::move(host)), host(*hostObject), context(context)
{
}

LinksController::~LinksController()
{
    // The box has no parent unless the menu builder placed it.
    delete searchBox.data();
}

void LinksController::updateBrowserCommands()
{
    if (Actions *actions = Actions::instance()) {
        if (actions->Browser_Forward)
            actions->Browser_Forward->setEnabled(!pages.forward.isEmpty());
        if (actions->Browser_Back)
            actions->Browser_Back->setEnabled(!pages.back.isEmpty());
    }
}

void LinksController::openLinkedSolution(const FilePath &path)
{
    host.loadSolution(path);
    for (const char *name : {"ProjectWindow", "PropertiesWindow"})
        if (QWidget *window = toolWindow(name))
            host.showWindow(window);
}

bool LinksController::currentPageIsLocal() const
{
    if (pages.url.isEmpty())
        return true;
    const QString scheme = schemeOf(pages.url);
    return scheme.isEmpty() || scheme == QLatin1String("file") || scheme == QLatin1String("help") ||
           scheme == QLatin1String("dynamic");
}

void LinksController::focusURL(const QString &address)
{
    if (address.isEmpty()) {
        updateBrowserCommands();
        return;
    }
    const QUrl url = isExistingPlainFile(address) ? QUrl::fromLocalFile(address) : QUrl(address);
    const QString scheme = url.scheme();
    const QString place = url.host();
    const QString extension = lastExtension(url.path());

    if (isActingScheme(scheme) && !currentPageIsLocal()) {
        host.externalBrowserShowURL(address);
    } else if (scheme == QLatin1String("sw")) {
        // A package name never starts with the path's slash.
        QString path = url.path(QUrl::FullyDecoded);
        if (path.startsWith(QLatin1Char('/')))
            path.remove(0, 1);
        if (place == QLatin1String("install-package"))
            installPackages(QStringList{path});
        else if (place == QLatin1String("manage-packages"))
            managePackages();
        else if (place == QLatin1String("update-packages"))
            updatePackages();
        else if (place == QLatin1String("update-package"))
            updatePackage(path);
        else
            host.openFile(FilePath(address.mid(5)));
    } else if (scheme == QLatin1String("action")) {
        QString name = address.mid(9);
        name.remove(QLatin1Char('/'));
        name.remove(QLatin1Char('\\'));
        if (Actions *actions = Actions::instance())
            actions->activate(name);
    } else if (scheme == QLatin1String("project")) {
        MacroSystem *macros = context.macroSystem();
        const QString rest = address.mid(10);
        openLinkedSolution(FilePath(absoluteFromInstallation(macros ? macros->expandSystemMacros(rest) : rest)));
    } else if (scheme == QLatin1String("external-redirect")) {
        QString name = address.mid(20);
        if (name.endsWith(QLatin1Char('/')))
            name.chop(1);
        externalBrowserShowRedirect(name);
    } else if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        host.externalBrowserShowURL(address);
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
            host.externalBrowserShowURL(file);
    } else if (scheme == QLatin1String("dynamic") || scheme == QLatin1String("help") ||
               scheme == QLatin1String("search") || extension == QLatin1String("htm") ||
               extension == QLatin1String("html")) {
        showIdePage(address, url);
    } else if (extension == QLatin1String("kxp")) {
        MacroSystem *macros = context.macroSystem();
        const QString path = decodedPath(url);
        const FilePath solution(absoluteFromInstallation(macros ? macros->expandGlobalMacros(path) : path));
        // The load names the solution in the status bar when it opens.
        openLinkedSolution(solution);
    } else {
        MacroSystem *macros = context.macroSystem();
        const FilePath path(macros ? macros->expandGlobalMacros(decodedPath(url)) : decodedPath(url));
        // The file types ignore case, but a solution's extension is written in lower case:
        // "BIG.KXP" is some other file.
        if (extension.toLower() == QLatin1String("kxp"))
            host.openTextFile(path);
        else
            host.openFile(path);
    }
    updateBrowserCommands();
}

void LinksController::showIdePage(const QString &address, const QUrl &url)
{
    const QString scheme = url.scheme();
    if (!scheme.isEmpty() && scheme != QLatin1String("file") && scheme != QLatin1String("dynamic") &&
        scheme != QLatin1String("help") && scheme != QLatin1String("search")) {
        host.externalBrowserShowURL(address);
        return;
    }
    // focusURL made an existing plain file's address its whole local path: no anchor to split.
    const bool wholeFile = url.isLocalFile() && url.toLocalFile() == address;
    const qsizetype hash = wholeFile ? -1 : address.indexOf(QLatin1Char('#'));
    const QString page = hash < 0 ? address : address.left(hash);
    const QString anchor = hash < 0 ? QString() : address.mid(hash + 1);
    WebBrowserRole *browser = findBrowsingRole<WebBrowserRole>(host.window());
    KestAction *sync = Actions::instance() ? Actions::instance()->HelpSyncContents : nullptr;

    if (scheme == QLatin1String("dynamic")) {
        QString title;
        QString html;
        if (url.host() == QLatin1String("packages") && host.dialogs().dynamicPage(address, title, html)) {
            if (sync)
                sync->setEnabled(true);
            if (browser)
                browser->showHtmlPage(html, title, address);
        }
    } else {
        HelpContentsRole *contents = findBrowsingRole<HelpContentsRole>(host.window());
        const HelpContentsEntry entry = contents ? contents->findEntry(page) : HelpContentsEntry();
        if (!entry.title.isEmpty()) {
            if (sync)
                sync->setEnabled(true);
            if (browser)
                browser->setSource(anchor.isEmpty() ? entry.address : entry.address + QLatin1Char('#') + anchor,
                                   entry.title);
            if (HistoryManager *visits = host.history(History::Browser))
                visits->recordVisit(Bookmark(entry.address, 0, 0, entry.title, Bookmark::None));
        } else {
            if (sync)
                sync->setEnabled(false);
            if (browser)
                browser->setSource(address, QString());
        }
    }
    if (browser)
        host.focusWindow(browser->browserWidget());

    const bool kept = scheme.isEmpty() || scheme == QLatin1String("file") || scheme == QLatin1String("dynamic");
    if (kept && address != pages.url && !pages.url.isEmpty()) {
        pages.forward.clear();
        pages.back.prepend(pages.url);
    }
    pages.url = address;
    host.message(QString());
}

void LinksController::linkClicked(const QString &address)
{
    focusURL(address);
    updateBrowserCommands();
}

void LinksController::linkClicked(const QString &address, const QStringList &words)
{
    linkClicked(address);
    if (!words.isEmpty())
        if (WebBrowserRole *browser = findBrowsingRole<WebBrowserRole>(host.window()))
            browser->findWords(words);
}

void LinksController::linkHighlighted(const QString &address)
{
    if (KestStatusBar *bar = host.statusBar()) {
        if (address.isEmpty())
            bar->clearMessage();
        else
            bar->showMessage(address);
    }
    pages.highlighted = address;
}

bool LinksController::externalBrowserShowURL(const QString &address)
{
    if (address.isEmpty())
        return false;
    PropertyValue *browser = context.setting(QStringLiteral("Environment/External Web Browser"));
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
    KestMessageBox::ask(KestMessageBox::Critical, host.window(), productTitle(), QStringLiteral("Cannot start external web browser"),
                        QStringLiteral("<p>You can select the external web browser command line by choosing "
                                       "<b>Tools > Options</b> and setting <b>Environment > Web Browser Options > "
                                       "External Web Browser</b> to your preferred browser.</p>"),
                        KestDialog::OkOnly);
    return false;
}

void LinksController::externalBrowserShowRedirect(const QString &name) { host.externalBrowserShowURL(redirectURL(name)); }

QString LinksController::redirectURL(const QString &name) const
{
    return helpLinkUrl(QString::fromLatin1(QUrl::toPercentEncoding(name)));
}

// --- The web browser ----------------------------------------------------------------------------

void LinksController::viewWebBrowser()
{
    if (WebBrowserRole *browser = findBrowsingRole<WebBrowserRole>(host.window()))
        host.focusWindow(browser->browserWidget());
}

void LinksController::browseBack()
{
    if (!pages.back.isEmpty()) {
        pages.forward.append(pages.url);
        pages.url = pages.back.takeFirst();
        focusURL(pages.url);
    }
    updateBrowserCommands();
}

void LinksController::browseForward()
{
    if (!pages.forward.isEmpty()) {
        pages.back.prepend(pages.url);
        pages.url = pages.forward.takeLast();
        focusURL(pages.url);
    }
    updateBrowserCommands();
}

void LinksController::initHelpHome() { home = installationDirectory() + QStringLiteral("/html/home.htm"); }

void LinksController::browseHome()
{
    if (home.isEmpty())
        initHelpHome();
    linkClicked(home);
}

void LinksController::browseRefresh() { focusURL(pages.url); }

void LinksController::browseOpenExternal()
{
    if (pages.highlighted.isEmpty()) {
        host.externalBrowserShowURL(pages.url);
        return;
    }
    const QUrl link(pages.highlighted);
    if (!link.isRelative() || pages.url.isEmpty()) {
        host.externalBrowserShowURL(pages.highlighted);
        return;
    }
    // A plain path is a file; resolving needs it as an address.
    QUrl base(pages.url);
    if (base.scheme().isEmpty())
        base = QUrl::fromLocalFile(pages.url);
    host.externalBrowserShowURL(base.resolved(link).toString());
}

void LinksController::setWebBrowserTextSize(int size)
{
    if (PropertyValue *setting = textSizeSetting(context))
        setting->setValue(size);
}

void LinksController::stepWebBrowserTextSize(int step)
{
    if (PropertyValue *setting = textSizeSetting(context))
        setWebBrowserTextSize((setting->toInt() + 5 + step) % 5);
}

void LinksController::webClearHistory()
{
    pages.back.clear();
    pages.forward.clear();
    pages.url.clear();
    updateBrowserCommands();
}

void LinksController::webBrowserContextMenuRequested(const QPoint &position)
{
    GUIBuilder *builder = guiBuilder();
    if (!builder)
        return;
    KestPopupMenu menu(host.window());
    builder->build(&menu, QStringLiteral("BrowserContextMenu"));
    menu.clearAccelerators();
    menu.exec(position);
}

void LinksController::addToFavorites()
{
    auto *page = dynamic_cast<URLInterface *>(host.currentEditorWidget());
    HistoryManager *favourites = host.history(History::BrowserFavorites);
    if (page && favourites) {
        favourites->recordVisit(page->currentLink());
        emit favourites->changed();
    }
}
