#include "kit/VirtualStore.h"

#include "kit/KitIcons.h"

#include "core/ApplicationPaths.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QSet>
#include <QStorageInfo>
#include <QStyle>

#include <algorithm>
#include <iterator>

namespace {

// Enough for every link a history keeps.
constexpr int historyLimit = 9999;
constexpr int iconSize = 16;

QString cleanDirectory(const QString &path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QDir(path).absolutePath());
}

bool haveGui()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

QPixmap folderIcon()
{
    return haveGui() ? QApplication::style()->standardIcon(QStyle::SP_DirIcon).pixmap(iconSize) : QPixmap();
}


MatchData entryOf(const QString &text, const QString &path, const QPixmap &icon)
{
    MatchData entry;
    entry.text = text;
    entry.badge = path;
    entry.icon = icon;
    return entry;
}

QString packagesDirectory()
{
    const QString setting =
        environmentSettingText(EnvironmentSettings::PackageDestinationDirectory, "");
    const MacroSystem *macros = macroSystem();
    return macros ? macros->expandSystemMacros(setting) : setting;
}

}  // namespace

QStringList VirtualStoreSources::recentFiles(int) const
{
    return {};
}

QStringList VirtualStoreSources::recentProjects(int) const
{
    return {};
}

QList<MatchData> VirtualStoreSources::openDocuments() const
{
    return {};
}

bool VirtualStoreSources::solutionLoaded() const
{
    return false;
}

QString VirtualStoreSources::activeProjectDirectory() const
{
    return {};
}

QString VirtualStoreSources::activeSolutionDirectory() const
{
    return {};
}

MacroMap VirtualStoreSources::activeProjectMacros() const
{
    return {};
}

QStringList VirtualStoreSources::projectFiles(bool) const
{
    return {};
}

QPixmap VirtualStoreSources::fileTypePicture(const QString &) const
{
    return {};
}

const VirtualStoreSources &VirtualStoreSources::none()
{
    static const VirtualStoreSources empty;
    return empty;
}

QString VirtualStorePlace::directoryOfKind(int kind)
{
    return directoryOfKind(kind, VirtualStoreSources::none());
}

QString VirtualStorePlace::directoryOfKind(int kind, const VirtualStoreSources &sources)
{
    switch (kind) {
    case ProjectDirectory:
        return cleanDirectory(sources.activeProjectDirectory());
    case SolutionDirectory:
        return cleanDirectory(sources.activeSolutionDirectory());
    case InstallationDirectory: {
        const MacroSystem *macros = macroSystem();
        return cleanDirectory(macros ? macros->systemMacro(QStringLiteral("KestDir")) : QString());
    }
    case Home:
        return cleanDirectory(userProfileDirectory());
    case Desktop:
        return cleanDirectory(desktopDirectory());
    case Documents:
        return cleanDirectory(documentsDirectory());
    case Packages:
        return cleanDirectory(packagesDirectory());
    case Samples: {
        const QString packages = packagesDirectory();
        return packages.isEmpty() ? QString() : cleanDirectory(packages + QStringLiteral("/samples"));
    }
    case NewProjectDirectory:
        return cleanDirectory(environmentSettingText(EnvironmentSettings::GeneralSolutionDirectory, ""));
    default:
        return {};
    }
}

VirtualStorePlace::VirtualStorePlace(int kind) : VirtualStorePlace(kind, VirtualStoreSources::none()) {}

VirtualStorePlace::VirtualStorePlace(int kind, const VirtualStoreSources &sources)
    : m_kind(kind >= MacroDirectories && kind <= NoPlace ? kind : NoPlace),
      m_directory(directoryOfKind(m_kind, sources))
{
}

VirtualStorePlace::VirtualStorePlace(const QDir &directory) : VirtualStorePlace(fromDirectory(directory.path())) {}

VirtualStorePlace VirtualStorePlace::fromDirectory(const QString &directory)
{
    VirtualStorePlace place;
    place.m_directory = cleanDirectory(directory);
    place.m_kind = Directory;
    for (int kind : {Samples, InstallationDirectory, Home, Desktop, Documents, NewProjectDirectory}) {
        const QString known = directoryOfKind(kind);
        if (!known.isEmpty() && known == place.m_directory) {
            place.m_kind = kind;
            break;
        }
    }
    return place;
}

QString VirtualStorePlace::title() const
{
    static const char *const titles[] = {"Macros",        "Computer",        "Open Files",      "Recent Files",
                                         "Recent Places", "Recent Projects", "Project Files",   "Solution Files",
                                         "Project Folder", "Solution Folder", "Kest",           "Home",
                                         "Desktop",       "Documents",       "Packages",        "Samples",
                                         "Projects"};
    if (m_kind >= 0 && m_kind < int(std::size(titles)))
        return QString::fromLatin1(titles[m_kind]);
    if (m_kind == Directory)
        return QFileInfo(m_directory).fileName().isEmpty() ? m_directory : QFileInfo(m_directory).fileName();
    if (m_kind == NoPlace)
        return QString();
    return QStringLiteral("???");
}

bool VirtualStorePlace::sameAs(const VirtualStorePlace &other) const
{
    return m_kind == other.m_kind && m_directory == other.m_directory;
}

VirtualStore::~VirtualStore() = default;

QPixmap VirtualStore::fileIcon(const QFileInfo &info)
{
    if (!haveGui())
        return {};
    if (info.isDir())
        return folderIcon();
    const QString suffix = info.suffix();
    const auto known = m_iconsBySuffix.constFind(suffix);
    if (known != m_iconsBySuffix.constEnd())
        return *known;
    if (!m_iconProvider)
        m_iconProvider = std::make_unique<QFileIconProvider>();
    const QPixmap icon = m_iconProvider->icon(info).pixmap(iconSize);
    m_iconsBySuffix.insert(suffix, icon);
    return icon;
}

DriveDescription VirtualStore::describe(const QFileInfo &info, int flags, const QPixmap &fallback) const
{
    const VirtualStoreSources *sources = m_sources;
    return driveDescription(info, flags, fallback,
                            [sources](const QString &path) { return sources->fileTypePicture(path); });
}

VirtualStore::VirtualStore(const VirtualStoreSources *sources)
    : m_sources(sources ? sources : &VirtualStoreSources::none())
{
}

void VirtualStore::changePlace(const VirtualStorePlace &place)
{
    if (place.sameAs(m_current))
        return;
    if (m_current.kind() != VirtualStorePlace::NoPlace)
        m_back.prepend(m_current);
    m_forward.clear();
    setPlace(place);
}

void VirtualStore::setPlace(const VirtualStorePlace &place)
{
    m_current = place;
    m_entries.clear();
    m_marked.clear();  // the marks describe the listing shown
    list(place);
    emit refreshVisuals();
}

void VirtualStore::back()
{
    if (m_back.isEmpty())
        return;
    m_forward.append(m_current);
    setPlace(m_back.takeFirst());
}

void VirtualStore::forward()
{
    if (m_forward.isEmpty())
        return;
    m_back.prepend(m_current);
    setPlace(m_forward.takeLast());
}

void VirtualStore::forwardToPackages()
{
    changePlace(place(VirtualStorePlace::Packages));
}

void VirtualStore::forwardToSamples()
{
    changePlace(place(VirtualStorePlace::Samples));
}

void VirtualStore::forwardToDocuments()
{
    changePlace(place(VirtualStorePlace::Documents));
}

void VirtualStore::forwardToKest()
{
    changePlace(place(VirtualStorePlace::InstallationDirectory));
}

void VirtualStore::forwardToRecentFiles()
{
    changePlace(place(VirtualStorePlace::RecentFiles));
}

void VirtualStore::forwardToRecentProjects()
{
    changePlace(place(VirtualStorePlace::RecentProjects));
}

void VirtualStore::forwardToComputer()
{
    changePlace(place(VirtualStorePlace::Computer));
}

void VirtualStore::forwardToDesktop()
{
    changePlace(place(VirtualStorePlace::Desktop));
}

void VirtualStore::forwardToHome()
{
    changePlace(place(VirtualStorePlace::Home));
}

void VirtualStore::list(const VirtualStorePlace &place)
{
    switch (place.kind()) {
    case VirtualStorePlace::MacroDirectories:
        listMacroDirectories();
        break;
    case VirtualStorePlace::Computer:
        listComputer();
        break;
    case VirtualStorePlace::OpenDocuments:
        listOpenEditors();
        break;
    case VirtualStorePlace::RecentFiles:
        listRecentFiles();
        break;
    case VirtualStorePlace::RecentProjects:
        listRecentProjects();
        break;
    case VirtualStorePlace::RecentFolders:
        listRecentFolders();
        break;
    case VirtualStorePlace::ProjectFiles:
        listProjectFiles();
        break;
    case VirtualStorePlace::SolutionFiles:
        listSolutionFiles();
        break;
    case VirtualStorePlace::NoPlace:
        break;
    default:
        listDirectory(place.directory());
        break;
    }
}

void VirtualStore::listMacroDirectories()
{
    QList<MacroMap> maps;
    if (const MacroSystem *macros = macroSystem())
        maps << macros->globalMacros() << macros->systemMacros();
    const VirtualStoreSources *sources = m_sources;
    if (sources->solutionLoaded() && !sources->activeProjectDirectory().isEmpty())
        maps << sources->activeProjectMacros();
    const QPixmap icon = folderIcon();
    for (const MacroMap &map : maps) {
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!it.key().toLower().endsWith(QLatin1String("dir")) || it.value().isEmpty() ||
                !QFileInfo(it.value()).isDir())
                continue;
            m_entries.append(entryOf(QStringLiteral("$(%1)").arg(it.key()), it.value(), icon));
        }
    }
}

void VirtualStore::listComputer()
{
    // The root, then every other mounted volume by its mount point (there are no drive letters).
    QStringList roots{QStringLiteral("/")};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        const QString root = QDir::cleanPath(volume.rootPath());
        if (volume.isValid() && volume.isReady() && !roots.contains(root))
            roots << root;
    }
    for (const QString &root : roots) {
        const DriveDescription drive = describe(QFileInfo(root), 0, QPixmap());
        m_entries.append(entryOf(drive.text, root, drive.picture));
        m_marked.insert(root, true);
    }
}

void VirtualStore::listOpenEditors()
{
    // Two windows on one file are two entries: nothing is merged here.
    for (MatchData entry : m_sources->openDocuments()) {
        if (entry.icon.isNull())
            entry.icon = kitIcon(KitIconId::Document);
        m_entries.append(entry);
    }
    sortEntries();
}

void VirtualStore::listRecentFiles()
{
    addHistoryEntries(m_sources->recentFiles(historyLimit));
}

void VirtualStore::listRecentProjects()
{
    addHistoryEntries(m_sources->recentProjects(historyLimit));
}

void VirtualStore::addHistoryEntries(const QStringList &paths)
{
    for (const QString &path : paths) {
        const QFileInfo info(path);
        m_entries.append(entryOf(info.fileName(), path, fileIcon(info)));
        m_marked.insert(path, true);
    }
    sortEntries();
}

void VirtualStore::listProjectFiles()
{
    // The sources answer nothing without an active project.
    if (m_sources->solutionLoaded())
        addFileEntries(m_sources->projectFiles(false));
    sortEntries();
    removeDuplicateEntries();
}

void VirtualStore::listSolutionFiles()
{
    if (m_sources->solutionLoaded())
        addFileEntries(m_sources->projectFiles(true));
    sortEntries();
    removeDuplicateEntries();
}

void VirtualStore::addFileEntries(const QStringList &paths)
{
    const QPixmap document = haveGui() ? kitIcon(KitIconId::Document) : QPixmap();
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // A project's file is listed by its own name, whatever kind of entry the disk holds.
        m_entries.append(entryOf(info.fileName(), path, describe(info, DescribeFileTypePicture, document).picture));
    }
}

void VirtualStore::sortEntries()
{
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const MatchData &a, const MatchData &b) {
        if (const int c = a.text.compare(b.text, Qt::CaseInsensitive))
            return c < 0;
        if (a.text != b.text)
            return a.text < b.text;
        return a.badge < b.badge;
    });
}

void VirtualStore::removeDuplicateEntries()
{
    // The kept entry starts empty, so an empty entry at the head goes too.
    QString keptText, keptPath;
    QList<MatchData> kept;
    kept.reserve(m_entries.size());
    for (MatchData &entry : m_entries) {
        if (entry.text == keptText && entry.badge == keptPath)
            continue;
        keptText = entry.text;
        keptPath = entry.badge;
        kept.append(std::move(entry));
    }
    m_entries = std::move(kept);
}

void VirtualStore::listRecentFolders()
{
    QList<QFileInfo> folders;
    QSet<QString> seen;
    for (const QString &path : m_sources->recentFiles(historyLimit)) {
        const QString folder = QFileInfo(path).absolutePath();
        if (seen.contains(folder))
            continue;
        seen.insert(folder);
        folders << QFileInfo(folder);
    }
    addDirectoryEntries(folders);
}

void VirtualStore::listDirectory(const QString &directory)
{
    if (directory.isEmpty())
        return;  // a project place while there is no project: nothing to list (not the current directory)
    addDirectoryEntries(QDir(directory).entryInfoList());
}

void VirtualStore::addDirectoryEntries(const QList<QFileInfo> &files)
{
    for (const QFileInfo &info : files) {
        if (info.fileName() == QLatin1String("."))
            continue;
        const bool directory = info.isDir();
        const QString path = QDir::cleanPath(info.absoluteFilePath());
        // A folder (a volume's root too) is listed as the drive description has it; a file by
        // its name, with its registered type's picture before the desktop's.
        const DriveDescription description =
            directory ? describe(info, 0, QPixmap()) : describe(info, DescribeFileTypePicture, fileIcon(info));
        m_entries.append(entryOf(description.text.isEmpty() ? info.filePath() : description.text, path,
                                 description.picture));
        if (directory)
            m_marked.insert(path, true);
    }
}
