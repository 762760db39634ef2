#include "kit/VirtualStore.h"

#include "core/ApplicationPaths.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QSet>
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
    if (!m_iconProvider)
        m_iconProvider = std::make_unique<QFileIconProvider>();
    return m_iconProvider->icon(info).pixmap(iconSize);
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
    const VirtualStoreSources *sources = m_sources;
    switch (place.kind()) {
    case VirtualStorePlace::MacroDirectories:
        listMacroDirectories();
        break;
    case VirtualStorePlace::Computer: {
        addDirectoryEntries(QDir::drives());
        break;
    }
    case VirtualStorePlace::OpenDocuments:
        for (MatchData entry : sources->openDocuments()) {
            if (entry.icon.isNull())
                entry.icon = fileIcon(QFileInfo(entry.badge));
            m_entries.append(entry);
        }
        break;
    case VirtualStorePlace::RecentFiles:
        listLinks(sources->recentFiles(historyLimit));
        break;
    case VirtualStorePlace::RecentProjects:
        listLinks(sources->recentProjects(historyLimit));
        break;
    case VirtualStorePlace::RecentFolders:
        listRecentFolders();
        break;
    case VirtualStorePlace::ProjectFiles:
    case VirtualStorePlace::SolutionFiles:
        listProjectFiles(place.kind() == VirtualStorePlace::SolutionFiles);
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
            m_entries.append(MatchData{0, 0, QStringLiteral("$(%1)").arg(it.key()), it.value(), icon});
        }
    }
}

void VirtualStore::listLinks(const QStringList &paths)
{
    for (const QString &path : paths) {
        const QFileInfo info(path);
        m_entries.append(MatchData{0, 0, info.fileName(), path, fileIcon(info)});
        m_marked.insert(path, true);
    }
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

void VirtualStore::listProjectFiles(bool wholeSolution)
{
    const VirtualStoreSources *sources = m_sources;
    if (!sources->solutionLoaded())
        return;
    QList<MatchData> files;
    for (const QString &path : sources->projectFiles(wholeSolution)) {
        const QFileInfo info(path);
        files.append(MatchData{0, 0, info.fileName(), path, fileIcon(info)});
    }
    std::stable_sort(files.begin(), files.end(), [](const MatchData &a, const MatchData &b) {
        return a.text != b.text ? a.text < b.text : a.badge < b.badge;
    });
    for (const MatchData &file : files)
        if (m_entries.isEmpty() || m_entries.last().text != file.text || m_entries.last().badge != file.badge)
            m_entries.append(file);
}

void VirtualStore::listDirectory(const QString &directory)
{
    if (directory.isEmpty())
        return;  // a project place while there is no project: nothing to list (not the current directory)
    addDirectoryEntries(QDir(directory).entryInfoList());
}

void VirtualStore::addDirectoryEntries(const QList<QFileInfo> &files)
{
    const QPixmap folder = folderIcon();
    for (const QFileInfo &info : files) {
        if (info.fileName() == QLatin1String("."))
            continue;
        const bool directory = info.isDir();
        // A drive (the root) has no file name: show its path.
        const QString text = info.fileName().isEmpty() ? info.filePath() : info.fileName();
        const QString path = QDir::cleanPath(info.absoluteFilePath());
        m_entries.append(MatchData{0, 0, text, path, directory ? folder : fileIcon(info)});
        if (directory)
            m_marked.insert(path, true);
    }
}
