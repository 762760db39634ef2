// The roles the main window's link, help and navigation commands ask of windows that other
// parts of the IDE build: the web browser, the help contents, the dashboard, the history view
// of the waypoints, the windows that take part in the search and the windows that show a link.
// A window takes a role by implementing its interface; the main window finds it among the dock
// windows and its own children, and a role nobody has taken is simply skipped.
#pragma once

#include "kit/URLInterface.h"
#include "project/build/Bookmark.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class HistoryManager;
class QWidget;

// The IDE's web browser window.
class WebBrowserRole {
public:
    virtual ~WebBrowserRole() = default;
    // The widget the dispatcher focuses after showing a page.
    virtual QWidget *browserWidget() = 0;
    // Shows a page by its address (with its anchor) under a title; an empty title leaves the
    // page's own.
    virtual void setSource(const QString &address, const QString &title) = 0;
    // Shows generated HTML under its address.
    virtual void showHtmlPage(const QString &html, const QString &title, const QString &address) = 0;
    // Highlights the words in the page shown.
    virtual void findWords(const QStringList &words) = 0;
};

// An entry of the help contents: its title and address; both empty for none.
struct HelpContentsEntry {
    QString title;
    QString address;
};

// The help contents window and the help system behind it.
class HelpContentsRole {
public:
    virtual ~HelpContentsRole() = default;
    // The page entry (the nearest entry without an anchor) that shows the address.
    virtual HelpContentsEntry findEntry(const QString &address) const = 0;
    virtual void selectEntry(const QString &address) = 0;
    // Reads every help directory's contents file again, with the package documentation.
    virtual void reloadContents() = 0;
    virtual void populatePackages() = 0;
};

class DashboardRole {
public:
    virtual ~DashboardRole() = default;
    virtual void populatePackages() = 0;
    virtual void populateTasks() = 0;
};

// A window whose contents the search box of the main toolbar searches.
class SpotlightInterface {
public:
    virtual ~SpotlightInterface() = default;
    // Adds a link for each match of the text to the results.
    virtual void spotlightSearch(const QString &text, HistoryManager &results) = 0;
};

// A window that shows a link the user may keep as a favourite: URLInterface (kit/URLInterface.h).

// The history view of the waypoint trail: it follows the waypoint the window visits.
class WaypointViewRole {
public:
    virtual ~WaypointViewRole() = default;
    virtual void selectWaypoint(const Bookmark &link) = 0;
};

// The objects of the window's dock windows and children that take the role, dock windows first.
QList<QObject *> browsingRoleCandidates(const QObject *window);

template <class Role>
Role *findBrowsingRole(const QObject *window)
{
    for (QObject *candidate : browsingRoleCandidates(window))
        if (auto *role = dynamic_cast<Role *>(candidate))
            return role;
    return nullptr;
}

template <class Role>
QList<Role *> allBrowsingRoles(const QObject *window)
{
    QList<Role *> roles;
    for (QObject *candidate : browsingRoleCandidates(window))
        if (auto *role = dynamic_cast<Role *>(candidate); role && !roles.contains(role))
            roles.append(role);
    return roles;
}
