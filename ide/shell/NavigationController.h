// The main window's going to places: links from logs, find results, bookmarks and histories
// become a code editor at a line or a status-bar message; the header switch finds a file's
// companion; waypoints replay the user's trail through the code; and the go-to-symbol popup.
// The window owns one and forwards its navigation operations to it; the waypoint the user is at
// lives here.
#pragma once

#include "project/build/Bookmark.h"

#include <memory>

class CodeEdit;
class DockHost;
class Edit;
class FilePath;
class HistoryManager;
class KestStatusBar;
class QString;
class QWidget;
class WindowGroup;

class NavigationController {
public:
    // What the navigation needs of the main window: its editors and groups, its status bar,
    // the waypoint trail, its links, messages and popups.
    class Host {
    public:
        virtual ~Host() = default;
        // Opens the file in a code editor in the group (null: the default group).
        virtual CodeEdit *openTextFile(const FilePath &path, WindowGroup *group) = 0;
        // The active code editor of the group that holds the keyboard focus.
        virtual CodeEdit *focusedCodeEdit() const = 0;
        virtual Edit *findOpenEditor(const FilePath &path) const = 0;
        virtual WindowGroup *focusedGroup() const = 0;
        virtual WindowGroup *editorGroup(bool right) const = 0;
        virtual KestStatusBar *statusBar() const = 0;
        // The waypoint trail; null when the window has none.
        virtual HistoryManager *waypoints() const = 0;
        virtual void linkClicked(const QString &location) = 0;
        // The window's message signal.
        virtual void message(const QString &text) = 0;
        // The browser's back and forward commands follow its history again.
        virtual void browserCommandsChanged() = 0;
        // The go-to-symbol popup over the widget; null for none.
        virtual QWidget *createGotoSymbolPopup(QWidget *parent) = 0;
    };

    // Navigates for the host (the dock host outlives it), through the dock host's windows.
    NavigationController(std::unique_ptr<Host> host, DockHost &dock);
    ~NavigationController();
    NavigationController(const NavigationController &) = delete;
    NavigationController &operator=(const NavigationController &) = delete;

    void goToBookmark(const Bookmark &link, const QString &text);
    void goToBookmarkWithSnapback(const Bookmark &link, const QString &text);
    void locateBookmark(const Bookmark &link);
    CodeEdit *locateTextEditor(const FilePath &path, int column, int line);

    void goToHeader(WindowGroup *group);
    void goToHeaderOpposite();

    void waypointSnapPoint();
    void waypointBack() { stepWaypoint(false); }
    void waypointForward() { stepWaypoint(true); }

    void findSymbol();

private:
    // The header switch: opens the active code editor's companion file in the group (null: the
    // default group), else tells the user; answers the editor.
    CodeEdit *openCompanionFile(WindowGroup *group);
    void selectWaypoint(const Bookmark &link);
    void stepWaypoint(bool forward);

    std::unique_ptr<Host> hostObject;
    Host &host;
    DockHost &dock;
    // The waypoint the user is at; the trail steps back and forward from it.
    Bookmark currentWaypoint;
    // The serial of the last waypoint made: the trail's order.
    quint64 waypointSerial = 0;
};

// Whether the name ends, as written, in a suffix of object files, archives or executables.
bool isObjectFileName(const QString &name);
