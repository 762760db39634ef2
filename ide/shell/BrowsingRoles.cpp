#include "ide/shell/BrowsingRoles.h"

#include "ide/shell/KestDockWindow.h"

QList<QObject *> browsingRoleCandidates(const QObject *window)
{
    QList<QObject *> candidates;
    for (KestDockWindow *dock : KestDockWindow::allDockWindows()) {
        candidates.append(dock);
        candidates += dock->findChildren<QObject *>();
    }
    if (window)
        candidates += window->findChildren<QObject *>();
    return candidates;
}
