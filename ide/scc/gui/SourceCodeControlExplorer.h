// The repository explorer: the directory tree of the active provider's repository beside the
// files of the chosen directory, each level asked of the provider only when first needed, and
// new directories made in the repository.
#pragma once

#include "kit/KestDialog.h"
#include "kit/KestListViewItem.h"

#include <QStringList>

#include <functional>
#include <memory>

class KestListView;
class KestPopupMenu;
class SourceCodeControlExplorer;
class SourceCodeControlSystemProviderInterface;
class SourceControlOperationUi;

class SourceCodeControlExplorerDirectoryItem : public KestListViewItem {
public:
    // The root row, named by the whole root text.
    SourceCodeControlExplorerDirectoryItem(KestListView *list, SourceCodeControlExplorer *explorer, const QString &path);
    // A sub-directory row, named by the last component of its path.
    SourceCodeControlExplorerDirectoryItem(SourceCodeControlExplorerDirectoryItem *parent, QTreeWidgetItem *after,
                                           const QString &path);

    const QString &path() const { return m_path; }
    bool filesFetched() const { return m_filesFetched; }
    void setFilesFetched() { m_filesFetched = true; }
    QStringList &fileNames() { return m_fileNames; }
    bool isRoot() const { return !parent(); }

    // Lists the sub-directories on the first opening; a directory without any stays closed
    // and loses its expander.
    void setOpen(bool open) override;

private:
    void showPicture();

    QString m_path;
    bool m_filesFetched = false;
    QStringList m_fileNames;
    SourceCodeControlExplorer *m_explorer;
};

class SourceCodeControlExplorerFileItem : public KestListViewItem {
public:
    SourceCodeControlExplorerFileItem(KestListView *list, QTreeWidgetItem *after, const QString &name);
};

class SourceCodeControlExplorer : public KestDialog {
    Q_OBJECT
public:
    // `provider`: the active provider, not owned. `browse`: a Cancel button beside OK. `ui`: where
    // failures are reported (the kit's message boxes over this dialog when null).
    SourceCodeControlExplorer(QWidget *parent, const QString &title, SourceCodeControlSystemProviderInterface *provider,
                              bool browse, SourceControlOperationUi *ui = nullptr);
    ~SourceCodeControlExplorer() override;

    KestListView *directoryList() const { return m_directories; }
    KestListView *fileList() const { return m_files; }
    SourceCodeControlExplorerDirectoryItem *rootItem() const;

    // Asks the provider for the directory's sub-directories and adds a row for each.
    void populateDirectory(SourceCodeControlExplorerDirectoryItem *item);

    // The "New" and "Refresh" menu of a directory row; the caller owns it.
    KestPopupMenu *createContextMenu(SourceCodeControlExplorerDirectoryItem *item);
    // "New": asks for a name and makes that directory below the row; nothing when cancelled.
    void newDirectory(SourceCodeControlExplorerDirectoryItem *item);
    // "Refresh": the provider refreshes its copy of the directory; the tree is not read again.
    void refreshDirectory(SourceCodeControlExplorerDirectoryItem *item);

    // Asks the name of a new directory (a one-line input dialog by default; tests answer it).
    // False: cancelled.
    void setNameAsker(std::function<bool(QString &)> ask) { m_askName = std::move(ask); }

public slots:
    void directorySelected(QTreeWidgetItem *item);
    void contextMenuRequested(QTreeWidgetItem *item, const QPoint &position);

private:
    void reportFailure();

    SourceCodeControlSystemProviderInterface *m_provider;
    KestListView *m_directories;
    KestListView *m_files;
    std::unique_ptr<SourceControlOperationUi> m_ownUi;
    SourceControlOperationUi *m_ui;
    std::function<bool(QString &)> m_askName;
};

// The project window's command: the explorer over the active provider, modal, with the title
// "Repository Explorer" and browse mode off. The caller holds the source-control lock.
void showRepositoryExplorer(QWidget *parent, SourceCodeControlSystemProviderInterface *provider);
