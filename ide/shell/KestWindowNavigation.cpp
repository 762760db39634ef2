// Going to places (links, bookmarks, the header switch, waypoints, the go-to-symbol popup): the
// window's operations forward to the NavigationController; its host (KestWindowHosts) is how it
// reaches the window.

#include "ide/shell/KestWindow.h"
#include "ide/shell/KestWindowHosts.h"

#include "ide/shell/WindowGroup.h"

class KestWindowHosts::NavigationHost final : public NavigationController::Host {
public:
    explicit NavigationHost(KestWindow &window) : window(window) {}

    CodeEdit *openTextFile(const FilePath &path, WindowGroup *group) override
    {
        return window.openTextFile(path, 0, QString(), QPixmap(), group);
    }
    CodeEdit *focusedCodeEdit() const override { return window.editorControl->activeCodeEdit(false); }
    Edit *findOpenEditor(const FilePath &path) const override { return window.editorControl->findOpenEditor(path); }
    WindowGroup *focusedGroup() const override { return window.editorControl->windowGroupFor(false); }
    WindowGroup *editorGroup(bool right) const override { return right ? window.furniture().sites.editRightGroup : window.furniture().sites.editLeftGroup; }
    KestStatusBar *statusBar() const override { return window.furniture().statusBarWidget; }
    HistoryManager *waypoints() const override { return history(History::Waypoints); }
    void linkClicked(const QString &location) override { window.linkClicked(location); }
    void message(const QString &text) override { emit window.message(text); }
    void browserCommandsChanged() override { window.linksControl->updateBrowserCommands(); }
    QWidget *createGotoSymbolPopup(QWidget *parent) override { return window.dialogSet->createGotoSymbolPopup(parent); }

private:
    KestWindow &window;
};

std::unique_ptr<NavigationController::Host> KestWindowHosts::navigationHost(KestWindow &window)
{
    return std::make_unique<NavigationHost>(window);
}

void KestWindow::goToBookmark(const Bookmark &link) { navigationControl->goToBookmark(link, QString()); }
void KestWindow::goToBookmark(const Bookmark &link, bool) { navigationControl->goToBookmark(link, QString()); }
void KestWindow::goToBookmark(const Bookmark &link, const QString &text) { navigationControl->goToBookmark(link, text); }
void KestWindow::goToBookmarkWithSnapback(const Bookmark &link) { navigationControl->goToBookmarkWithSnapback(link, QString()); }
void KestWindow::goToBookmarkWithSnapback(const Bookmark &link, const QString &text) { navigationControl->goToBookmarkWithSnapback(link, text); }
void KestWindow::locateBookmark(const Bookmark &link) { navigationControl->locateBookmark(link); }
CodeEdit *KestWindow::locateTextEditor(const FilePath &path, int column, int line) { return navigationControl->locateTextEditor(path, column, line); }
void KestWindow::goToHeader() { navigationControl->goToHeader(nullptr); }
void KestWindow::goToHeader(WindowGroup *group) { navigationControl->goToHeader(group); }
void KestWindow::goToHeaderOpposite() { navigationControl->goToHeaderOpposite(); }
void KestWindow::waypointSnapPoint() { navigationControl->waypointSnapPoint(); }
void KestWindow::waypointBack() { navigationControl->waypointBack(); }
void KestWindow::waypointForward() { navigationControl->waypointForward(); }
void KestWindow::findSymbolClicked() { navigationControl->findSymbol(); }
