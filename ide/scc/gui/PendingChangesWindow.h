// The Pending Changes window: every file of the solution whose status matters to version control
// (modified, update available, in conflict, removed or added), with its own copies of the
// source-control commands, run on the selected rows through the project window.
#pragma once

#include "ide/scc/SourceControlOperations.h"
#include "ide/shell/KestDockWindow.h"
#include "kit/KestListViewItem.h"

#include <QMap>
#include <QPixmap>
#include <QStringList>

#include <array>

class KestAction;
class KestListView;
class KestPopupMenu;
class QTreeWidgetItem;

// What the window asks of the project window that owns the solution's items.
class PendingChangesHost {
public:
    virtual ~PendingChangesHost() = default;
    // The source-control state of the first project item under the relative path; false when
    // no project item has that path.
    virtual bool sourceControlItem(const QString &relativePath, SourceControlItem &item) = 0;
    virtual bool sourceControlConnected() = 0;
    virtual SourceCodeControlSystemProviderInterface *sourceControlProvider() = 0;
    // The solution's place in the repository, which the Path column starts with.
    virtual QString repositoryPath() { return QString(); }
    // Runs the operation on the project items of the paths.
    virtual void runSourceControlOnSelectedItems(int code, const QStringList &relativePaths) = 0;
    // Compares the item's file with a revision; an empty revision is the item's remote one.
    virtual void compareWithRevision(const QString &relativePath, const QString &revision) = 0;
};

// The picture of a status as pending-changes and dialog rows show it: kind 1 unknown, kinds 0
// and 3 not controlled, a controlled file by the first that applies of in conflict, modified,
// added and removed, else clean.
QPixmap sourceControlStatusIcon(const ProjectItemInfo &info);

// One pending file: the status its project item had when the row was made.
class PendingChangesItem : public KestListViewItem {
public:
    PendingChangesItem(QTreeWidget *list, const ProjectItemInfo &info);
    const ProjectItemInfo &info() const { return m_info; }

private:
    ProjectItemInfo m_info;
};

class PendingChangesWindow : public KestDockWindow {
    Q_OBJECT
    // The rows as "name status" lines, for scripted runs.
    Q_PROPERTY(QString rowText READ rowText)
public:
    // The status bits that put a file in the list: modified, update available, in conflict,
    // removed, added.
    static constexpr int PendingBits = 0x04 | 0x08 | 0x10 | 0x20 | 0x40;

    // The host (not owned, may be null until a solution is open) answers for the project items.
    PendingChangesWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                         const QString &name, PendingChangesHost *host = nullptr);
    ~PendingChangesWindow() override;

    QString defaultDockSite(const QString &perspective) const override;
    void setHost(PendingChangesHost *host);
    PendingChangesHost *host() const { return m_host; }

    // A project item's new status: a pending controlled file gets a row when it has none, any
    // other status takes the path's row away.
    void updateItem(const ProjectItemInfo &info);
    // Every row goes (the solution closed).
    void clear();

    KestListView *list() const { return m_list; }
    PendingChangesItem *row(const QString &relativePath) const { return m_rows.value(relativePath); }
    int rowCount() const { return int(m_rows.size()); }
    // The window's copy of a code's command; null for codes without a global command.
    KestAction *command(int code) const;
    KestAction *showLogCommand() const { return m_showLog; }
    QString rowText() const;
    // The row menu as the window shows it; the caller owns it.
    KestPopupMenu *createContextMenu();

public slots:
    void listViewDoubleClicked(QTreeWidgetItem *item);
    void listViewContextMenuRequested(QTreeWidgetItem *item, const QPoint &position, int column);
    void showLog();
    void runVCS(int code);
    void selectAll();
    void selectionChanged();

private:
    // The relative paths of the selected rows that have a project item, with those items.
    QStringList selectedPaths(std::vector<SourceControlItem> *items = nullptr) const;

    PendingChangesHost *m_host = nullptr;
    KestListView *m_list = nullptr;
    QMap<QString, PendingChangesItem *> m_rows;
    KestAction *m_showLog = nullptr;
    std::array<KestAction *, SccOperationCodeCount> m_commands{};
};
