// The four watch windows: expressions the user chose, each evaluated in the source position it
// was added at, refreshed at every stop and, while the target runs, on a timer whose period the
// user picks. Watches are typed into the entry row or come from the editor, the registers window
// and the symbol browser; each window keeps its watches in the session file.
#pragma once

#include "debugger/gui/VariableView.h"
#include "debugger/gui/VariableWindow.h"
#include "ide/editor/kest/KestEditorWindows.h"
#include "project/solution/SessionObject.h"

#include <QPointer>

class KestComboBox;
class QTimer;
class WatchWindowGroup;

class WatchVariableView : public VariableView {
    Q_OBJECT
public:
    WatchVariableView(QWidget *parent, ShellContext shell);
    // Every named top-level row is evaluated again with the row as its own parent; a failure
    // shows its message as the row's value. Rows are never removed here.
    void refresh(Frame *frame) override;
};

class WatchWindow : public VariableWindow, public SessionObject {
    Q_OBJECT
public:
    WatchWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName, QWidget *mainWindow,
                const QString &objectName, ShellContext context, WatchWindowGroup *group = nullptr);
    ~WatchWindow() override;

    QString defaultDockSite(const QString &perspective) const override;

    WatchVariableView *watchView() const;
    QTimer *updateTimer() const { return timer; }
    KestComboBox *updateFrequencyCombo() const { return combo; }
    WatchWindowGroup *group() const { return windowGroup; }

    void addWatch(const FilePath &file, int line, const QString &expression);
    void addWatchNamed(const QString &name, const QString &expression);
    void removeWatch(const FilePath &file, int line, const QString &name);

    // SessionObject.
    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;

public slots:
    void refresh() override;
    void start(ProjectElement *project, const QString &configuration) override;
    void reset() override;
    void editorLinesChanged(const FilePath &file, int line, int count);
    void timerUpdate();
    void renamedItem(QTreeWidgetItem *item, int column, const QString &text);
    void clickedItem(QTreeWidgetItem *item, const QPoint &point, int column);
    void comboActivated(int index);
    // The solution closed (after its session was written): no watch stays.
    void solutionClosed();

protected:
    void populateToolStrip() override;

private:
    void addWatchItem(const FilePath &file, int line, const QString &name, const QString &expression);

    VariableViewItem *renamingItem = nullptr;
    QString textBeforeRename;
    QTimer *timer = nullptr;
    KestComboBox *combo = nullptr;
    WatchWindowGroup *windowGroup = nullptr;
};

// The four windows as one: the one that refreshed last while debugging (or that the session
// marked) is the active one, which the editor, the registers window and the symbol browser add
// watches to; before any did, the first window ("Watch 1") is.
class WatchWindowGroup : public QObject, public WatchWindowInterface {
    Q_OBJECT
public:
    // The quick watch dialogs read their settings through `context`.
    explicit WatchWindowGroup(ShellContext context, QObject *parent = nullptr);

    void addWindow(WatchWindow *window);
    QList<WatchWindow *> windows() const;
    WatchWindow *activeWatchWindow() const;
    void setActiveWatchWindow(WatchWindow *window);
    // Only the window that is active now.
    bool isActive(const WatchWindow *window) const { return active == window; }

    // What the editor asks.
    void addWatch(const FilePath &file, int line, const QString &expression, bool show) override;
    void removeWatch(const QString &expression) override;
    void quickWatch(QWidget *parent, const FilePath &file, int line, const QString &expression) override;

private:
    ShellContext shell;
    QList<QPointer<WatchWindow>> all;
    QPointer<WatchWindow> active;
};
