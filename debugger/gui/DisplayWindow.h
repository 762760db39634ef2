// The base of every dock window that shows the state of the debugged program. It follows the
// main window's debug signals, keeps one "valid" flag so that a window reads the target only
// when it is shown and its contents are stale, shows why its list is empty in the list's empty
// text, and offers Refresh, Save To File and Export To Kest in its context menu.
#pragma once

#include "ide/shell/KestDockWindow.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class KestListView;
class KestPopupMenu;
class ProjectElement;
class QContextMenuEvent;
class QShowEvent;
class SymbolicDebuggerInterface;

// Connects the main window's signal to the window's slot (both in SIGNAL()/SLOT() form) when
// the main window has that signal; a plain host in a test may have none.
void followMainWindowSignal(QObject *mainWindow, const char *signal, QObject *window, const char *slot);

class DisplayWindow : public KestDockWindow {
    Q_OBJECT
public:
    // `commandName` names the dock window's Focus, Show, Hide and Toggle commands, `objectName`
    // the widget. The main window's debug signals are followed; invalidateDisplayWindows() only
    // when `followInvalidations` is set.
    DisplayWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName, QWidget *mainWindow,
                  const QString &objectName, bool followInvalidations);

    bool isValid() const { return valid; }
    // Refreshes once when the contents are stale.
    void refreshIfNeeded();

    // The list whose empty text tells the status; it starts with "No target connection".
    void setStatusListView(KestListView *view, const QString &stoppedText);
    KestListView *statusListView() const;
    QString stoppedStatusText() const { return stoppedText; }
    // For refresh() to call first: the empty text follows the connection and the IDE state.
    void showStatus();

    virtual bool canSaveContents() const { return false; }
    // The window's contents as lines of text, for Save To File and Export To Kest.
    virtual QStringList contentsAsText() const { return {}; }
    // The window's own items, which come before the common ones.
    virtual void addContextMenuItems(KestPopupMenu * /*menu*/) {}
    // Fills the window's context menu (its own items, then Refresh, Save and Export).
    void fillContextMenu(KestPopupMenu *menu);

public slots:
    virtual void refresh() = 0;
    virtual void onConnect();
    virtual void onDisconnect();
    virtual void start(ProjectElement *project, const QString &configuration);
    virtual void switched(ProjectElement *project, const QString &configuration);
    virtual void reset();
    virtual void targetExecuting();
    // Marks the contents stale; a visible window refreshes at once.
    void invalidate();
    void saveToFile();
    void exportToKest();

protected:
    // The main window's current debugger, or null.
    SymbolicDebuggerInterface *debugger() const;
    // The current debugger's text of a code address, and the symbol at a code (or, with `data`,
    // a data) address: what the debugger windows' rows ask of the running program.
    QString debuggerAddressText(unsigned address) const;
    QString debuggerLocationText(unsigned address, bool data) const;
    void showEvent(QShowEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // The file Save To File writes, from the toolkit's save dialog; empty when none was chosen.
    virtual QString askSaveFileName();
    // Sets the status view's empty text; nothing without a status view.
    void setStatusText(const QString &text);

private:
    bool valid = true;
    QPointer<KestListView> statusView;
    QString stoppedText;
};
