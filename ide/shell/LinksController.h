// The main window's links and the pages they lead to: the dispatcher that turns every link the
// IDE shows into a command, a solution, a package operation, an editor, a page of the IDE's own
// browser or a hand-over to the external web browser (LinksController.cpp); the browser's page
// history and commands; the Help menu, the search box, the package manager's entry points with
// the bookkeeping after packages come and go, and the news feeds (LinksControllerHelp.cpp). The
// window owns one and forwards its link, browser, help and package operations here; the host is
// what it uses of the window.
#pragma once

#include "ide/shell/Histories.h"
#include "ide/shell/ShellContext.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class CodeEdit;
class Edit;
class FilePath;
class HistoryManager;
class KestComboBox;
class KestStatusBar;
class PackageSystem;
class PackageSystemPackageInfo;
class QDomDocument;
class QPoint;
class QUrl;
class QWidget;
class ShellDialogs;
struct DownloadInfo;

class LinksController {
public:
    // What the links need of the main window: where the files, solutions and pages they name go,
    // its messages, status bar, dialogs and histories, and the package system start-up gave it.
    class Host {
    public:
        virtual ~Host() = default;
        // The window itself: the parent of message boxes and menus, and where the browsing
        // windows are looked for.
        virtual QWidget *window() const = 0;
        virtual Edit *openFile(const FilePath &path) = 0;
        virtual CodeEdit *openTextFile(const FilePath &path) = 0;
        virtual void loadSolution(const FilePath &path) = 0;
        virtual void showWindow(QWidget *window) = 0;
        virtual void focusWindow(QWidget *window) = 0;
        // The window's external browser (its flavour may show addresses otherwise).
        virtual bool externalBrowserShowURL(const QString &address) = 0;
        virtual void showMessage(const QString &text) = 0;
        // The window's message signal.
        virtual void message(const QString &text) = 0;
        virtual KestStatusBar *statusBar() const = 0;
        virtual ShellDialogs &dialogs() const = 0;
        virtual HistoryManager *history(History which) const = 0;
        // Null until start-up hands the package system to the window.
        virtual PackageSystem *packageSystem() const = 0;
        // The support report, in a new numbered document; the IDE is idle after.
        virtual QString supportReportText() = 0;
        virtual CodeEdit *newNumberedDocument(const QString &format) = 0;
        virtual void setIdle() = 0;
        virtual void addEditor(QWidget *editor) = 0;
        // The widget shown in the editor group.
        virtual QWidget *currentEditorWidget() const = 0;
        virtual void showDashboard() = 0;
    };

    // Follows links for the host with the context's settings and macros; both outlive it.
    LinksController(std::unique_ptr<Host> host, const ShellContext &context);
    ~LinksController();
    LinksController(const LinksController &) = delete;
    LinksController &operator=(const LinksController &) = delete;

    // The pages the IDE's browser went through: the one shown, those back (most recent first)
    // and forward (most recent last), and the link under the mouse.
    struct PageHistory {
        QString url;
        QStringList back;
        QStringList forward;
        QString highlighted;
    };
    PageHistory &pageHistory() { return pages; }
    // The browser's back and forward commands follow the history.
    void updateBrowserCommands();

    // The dispatcher (LinksController.cpp).
    bool currentPageIsLocal() const;
    void focusURL(const QString &address);
    void linkClicked(const QString &address);
    void linkClicked(const QString &address, const QStringList &words);
    void linkHighlighted(const QString &address);
    bool externalBrowserShowURL(const QString &address);
    void externalBrowserShowRedirect(const QString &name);
    QString redirectURL(const QString &name) const;

    // The web browser's commands.
    void viewWebBrowser();
    void browseBack();
    void browseForward();
    void browseHome();
    // The page the Welcome command opens: the installation's html/home.htm.
    void initHelpHome();
    QString helpHome() const { return home; }
    void browseRefresh();
    void browseOpenExternal();
    void setWebBrowserTextSize(int size);
    // One step up (1) or down (-1) of the five text sizes, round.
    void stepWebBrowserTextSize(int step);
    void webClearHistory();
    void webBrowserContextMenuRequested(const QPoint &position);
    void addToFavorites();

    // Help, search, packages and feeds (LinksControllerHelp.cpp).
    void helpHelp();
    void helpAbout();
    void helpHomePage();
    void helpSupportReport();
    void helpReload();
    void helpSyncContents();
    // The search box the window places; the controller deletes it unless a parent took it.
    void setSearchBox(KestComboBox *box);
    void searchKest();
    void managePackages();
    void installPackages();
    void installPackages(const QStringList &names);
    void updatePackage(const QString &name);
    void updatePackages();
    void removePackages();
    void reinstallPackages();
    bool installMissingPackages(const QStringList &names);
    void manualInstallPackages();
    // The package system's installation of package files the user picks.
    void installPackageFiles();
    void refreshPackageDocs();
    void packageFileInstalled(PackageSystemPackageInfo *package, const QString &location, const QString &title,
                              const QString &group);
    void packageRemoved(PackageSystemPackageInfo *package);
    // The update notifiers come with the package system; until then there are none.
    void refreshPackageUpdateAvailableIcon();
    void refreshReleaseUpdateAvailableIcon();
    // The status bar's icons, which start-up makes; each answers the slot refresh().
    void setUpdateIcons(QWidget *release, QWidget *package)
    {
        releaseUpdateIcon = release;
        packageUpdateIcon = package;
    }
    void feedDownloadFinished(const DownloadInfo &download);
    void parseRSSFeed(QDomDocument &document);

private:
    QString home;
    // The dispatcher's row for pages shown in the IDE's own browser.
    void showIdePage(const QString &address, const QUrl &url);
    // The solution a link names opens, with the project and properties windows shown.
    void openLinkedSolution(const FilePath &path);

    std::unique_ptr<Host> hostObject;
    Host &host;
    const ShellContext &context;
    PageHistory pages;
    QPointer<KestComboBox> searchBox;
    QPointer<QWidget> releaseUpdateIcon;
    QPointer<QWidget> packageUpdateIcon;
};
