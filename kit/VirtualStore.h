// The model behind the IDE's own open dialogs: places that are directories (the installation,
// the packages and samples, home, desktop, documents, the projects' folders, any directory)
// and places that are lists (path macros, drives, open documents, recent files and projects,
// the files of the project or solution), the current place with a browser-like back and
// forward history, and the entries of the current place.
#pragma once

#include "kit/DriveDescription.h"
#include "kit/MatchData.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QMap>
#include <QObject>
#include <QString>

#include <memory>

class QDir;
class QFileIconProvider;
class QFileInfo;
class VirtualStoreSources;

using MacroMap = QMap<QString, QString>;

class VirtualStorePlace {
public:
    enum Kind {
        MacroDirectories = 0,
        Computer,
        OpenDocuments,
        RecentFiles,
        RecentFolders,
        RecentProjects,
        ProjectFiles,
        SolutionFiles,
        ProjectDirectory,
        SolutionDirectory,
        InstallationDirectory,
        Home,
        Desktop,
        Documents,
        Packages,
        Samples,
        NewProjectDirectory,
        Directory,
        NoPlace,
    };

    VirtualStorePlace() = default;
    // The place of that kind, with the directory the kind stands for (empty for list places,
    // and for the project places while the sources have no active project).
    explicit VirtualStorePlace(int kind);
    VirtualStorePlace(int kind, const VirtualStoreSources &sources);
    // Classifies a directory: samples, installation, home, desktop, documents, new-project
    // directory, else Directory.
    static VirtualStorePlace fromDirectory(const QString &directory);
    explicit VirtualStorePlace(const QDir &directory);

    int kind() const { return m_kind; }
    QString directory() const { return m_directory; }
    // The kinds below ProjectDirectory are lists, not folders.
    bool isVirtual() const { return m_kind < ProjectDirectory; }
    // "Solution Files", "Home", the folder's own name for a directory, "???" for no kind.
    QString title() const;
    bool sameAs(const VirtualStorePlace &other) const;

    // The directory each directory kind stands for now; empty when it has none.
    static QString directoryOfKind(int kind);
    static QString directoryOfKind(int kind, const VirtualStoreSources &sources);

private:
    int m_kind = NoPlace;
    QString m_directory;
};

// Where the listings that belong to the IDE's windows come from: the histories, the main
// window's editors and the open solution. The IDE hands its own to each store; this base has
// nothing to offer (no solution loaded, empty histories), which is what a program without those
// windows has.
class VirtualStoreSources {
public:
    virtual ~VirtualStoreSources() = default;
    // The paths of the history's links of kind 7, most recent first, at most `limit`.
    virtual QStringList recentFiles(int limit) const;
    virtual QStringList recentProjects(int limit) const;
    // One entry per editor window: the text, the path and the editor's icon (may be null).
    virtual QList<MatchData> openDocuments() const;
    virtual bool solutionLoaded() const;
    // Empty without an active project (or, for the solution, when it belongs to none).
    virtual QString activeProjectDirectory() const;
    virtual QString activeSolutionDirectory() const;
    // The active project's macros for the active build configuration.
    virtual MacroMap activeProjectMacros() const;
    // The files of the active project, or of the whole solution, for the active configuration.
    virtual QStringList projectFiles(bool wholeSolution) const;
    // The picture the main window's table of file types registers for the file; null when it
    // registers none.
    virtual QPixmap fileTypePicture(const QString &path) const;

    // The base's answers, for a store or place made without sources.
    static const VirtualStoreSources &none();
};

class VirtualStore : public QObject {
    Q_OBJECT
public:
    // The sources are not owned and outlive the store; null: the base's empty answers.
    explicit VirtualStore(const VirtualStoreSources *sources = nullptr);
    ~VirtualStore() override;

    const VirtualStorePlace &currentPlace() const { return m_current; }
    const QMap<QString, bool> &markedPaths() const { return m_marked; }
    const QList<MatchData> &entries() const { return m_entries; }
    const QList<VirtualStorePlace> &backHistory() const { return m_back; }
    const QList<VirtualStorePlace> &forwardHistory() const { return m_forward; }

    // Goes to the place, as following a link does: the place left goes to the back history and
    // the forward history is dropped. Going to the current place again does nothing.
    void changePlace(const VirtualStorePlace &place);
    // Makes the place current and lists it, without touching the histories.
    void setPlace(const VirtualStorePlace &place);

    // The entries of a list of files and directories ("." left out; directories marked).
    void addDirectoryEntries(const QList<QFileInfo> &files);
    // One entry per path (its file name, the path, the picture of its file type, else the
    // default document picture); no sorting.
    void addFileEntries(const QStringList &paths);
    // One entry per history link's path, each path marked as listed; then sorted.
    void addHistoryEntries(const QStringList &paths);
    // Over the sorted entries: an entry equal in text and path (case included) to the one kept
    // before it goes, so a run of equal entries shrinks to its first; an entry with empty text
    // and path at the head goes as well.
    void removeDuplicateEntries();
    // The order of every listing that comes from the IDE: by text without regard to case; the
    // text itself and then the path break ties, so that equal entries sit side by side.
    void sortEntries();

public slots:
    void forward();
    void back();
    void forwardToPackages();
    void forwardToSamples();
    void forwardToDocuments();
    void forwardToKest();
    void forwardToRecentFiles();
    void forwardToRecentProjects();
    void forwardToComputer();
    void forwardToDesktop();
    void forwardToHome();

signals:
    void refreshVisuals();

private:
    void list(const VirtualStorePlace &place);
    void listMacroDirectories();
    void listComputer();
    // The listings of the places that come from the IDE's windows and the open solution.
    void listOpenEditors();
    void listRecentFiles();
    void listRecentProjects();
    void listProjectFiles();
    void listSolutionFiles();
    void listRecentFolders();
    void listDirectory(const QString &directory);
    // The desktop's icon of a file; a null pixmap without a GUI.
    QPixmap fileIcon(const QFileInfo &info);
    // The drive description of an entry, asking the sources for file-type pictures.
    DriveDescription describe(const QFileInfo &info, int flags, const QPixmap &fallback) const;

    // A place of this store's sources.
    VirtualStorePlace place(int kind) const { return VirtualStorePlace(kind, *m_sources); }

    const VirtualStoreSources *m_sources;
    VirtualStorePlace m_current;
    QMap<QString, bool> m_marked;
    QList<MatchData> m_entries;
    QList<VirtualStorePlace> m_back;
    QList<VirtualStorePlace> m_forward;
    // The desktop icon provider, costly to make: made on the first file icon. Its answer for a
    // file follows the file's type, which its name's suffix tells, so one per suffix is kept.
    std::unique_ptr<QFileIconProvider> m_iconProvider;
    QHash<QString, QPixmap> m_iconsBySuffix;
};
