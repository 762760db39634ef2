// The IDE's tool windows as start-up creates them: one table of the 49 windows (title, command
// key, object name, session key, default sites) walked in order. Windows whose classes do not
// exist yet are placeholders with the same names, so commands, layouts and sessions already
// find them; each real class takes its row's place when it lands.
#pragma once

#include "ide/shell/KestDockWindow.h"
#include "project/solution/SessionObject.h"

#include <QList>

class KestWindow;

struct DockWindowRow {
    const char *title;
    const char *key;
    const char *objectName;
    // Empty when the window keeps no session state.
    const char *sessionKey;
    // Its dock site and the marks per perspective ('*' shown, '^' active, ' ' hidden).
    const char *site;
    char standard;
    char debug;
    char welcome;
    // What an empty list says; null for none.
    const char *emptyText;
    // The command icon the window shows on its button.
    const char *icon;
};

// The 49 rows in creation order; the Targets window is the last.
const QList<DockWindowRow> &dockWindowTable();

// A tool window that is not built yet: an empty list under the real window's names.
class PlaceholderDockWindow : public KestDockWindow, public SessionObject {
    Q_OBJECT
public:
    PlaceholderDockWindow(const DockWindowRow &row, QWidget *parent);

    QString defaultDockSite(const QString &perspective) const override;

    void saveSessionState(QDomDocument &, QDomElement &, const QString &) override {}
    void restoreSessionState(QDomDocument &, QDomElement &, const QString &) override {}

private:
    QString m_site;
    char m_standard;
    char m_debug;
    char m_welcome;
};

// The run's one download list, a child of the main window made on the first call: the package
// manager, the update checks, the feeds and the Downloads window all go through it.
class DownloadList;
DownloadList *runDownloadList(KestWindow *window);

// Creates the rows' windows with the main window as parent and registers the session keys; the
// Targets window only when `withTargets`. Returns the windows in table order.
QList<KestDockWindow *> createDockWindows(KestWindow *window, bool withTargets);
// The help system with its contents window, the installation's documentation registered and read.
class HelpSystem;
HelpSystem *createHelpSystem(KestWindow *window);
// The IDE's one script system, a child of the window, and the Debug object's class, handed to
// the window (once; createDockWindows calls it).
void installScriptSystem(KestWindow *window);
