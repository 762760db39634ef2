// The execution count window: a profile of the program, how often each instruction ran, grouped
// by the function that holds it, the busiest functions first with a bar against the busiest.
#pragma once

#include "debugger/gui/DisplayWindow.h"
#include "ide/shell/DebugWindows.h"
#include "kit/DebuggerListItems.h"
#include "project/solution/SessionObject.h"

#include <QPointer>

class KestListView;
class KestPopupMenu;
class QAction;
class QTimer;
class SymbolicDebuggerInterface;

class ExecutionCountWindow : public DisplayWindow,
                             public SessionObject,
                             public TraceProgressInterface,
                             public DebuggerRowSource {
    Q_OBJECT
    // What scripted runs read: each function row as "name total", rows joined with "; ".
    Q_PROPERTY(QString rowsText READ rowsText)
    // And each instruction row as "address=count=text", rows joined with "; ".
    Q_PROPERTY(QString instructionsText READ instructionsText)
public:
    ExecutionCountWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                         QWidget *mainWindow, const QString &objectName);

    QString defaultDockSite(const QString &perspective) const override;
    // Wide enough for the samples, a bar and a long function name whole.
    QSize sizeHint() const override;
    KestListView *listView() const { return list; }
    QTimer *updateTimer() const { return timer; }
    bool autoRefreshOn() const { return autoRefreshFlag; }
    QString rowsText() const;
    QString instructionsText() const;

    // DebuggerRowSource.
    QString addressText(unsigned address) override;
    QString locationText(unsigned address, bool data) override;
    unsigned executionCountMaximum() override { return largest; }

    void showProgress(const QString &text, double fraction) override;

    // The window keeps nothing in the session.
    void saveSessionState(QDomDocument &, QDomElement &, const QString &) override {}
    void restoreSessionState(QDomDocument &, QDomElement &, const QString &) override {}

    void addContextMenuItems(KestPopupMenu *menu) override;
    bool canSaveContents() const override { return true; }
    QStringList contentsAsText() const override;

public slots:
    void refresh() override;
    void update() { refresh(); }
    void timerUpdate();
    void switched(ProjectElement *project, const QString &configuration) override;
    void start(ProjectElement *project, const QString &configuration) override;
    void reset() override;
    void gotoSource(QTreeWidgetItem *item);
    void autoRefresh();
    void clear();

private:

    KestListView *list;
    QTimer *timer;
    bool autoRefreshFlag = false;
    unsigned largest = 1;
};
