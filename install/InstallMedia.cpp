#include "install/InstallMedia.h"

#include "core/FileOperations.h"
#include "core/HException.h"
#include "core/OutputTemporary.h"
#include "ide/packages/PackageArchive.h"
#include "install/InstallException.h"
#include "install/InstallMacros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

QString fileNameOf(const QString &name)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? name : name.mid(slash + 1);
}

QString joined(const QString &directory, const QString &name)
{
    if (directory.isEmpty() || directory == QLatin1String("."))
        return name;
    if (name.isEmpty() || name == QLatin1String("."))
        return directory;
    return directory + QLatin1Char('/') + name;
}

// The path of `name` below `directory`, or an InstallException when the name would leave it
// (absolute, "..") or pass through a symbolic link below it. The file itself may be a link:
// an installed link is replaced, not written through.
QString pathInside(const QString &directory, const QString &name)
{
    const QString refused = QStringLiteral("Cannot install ") + name + QStringLiteral(" outside ") + directory;
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QChar(0)))
        throw InstallException(refused);
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QStringLiteral("..")) || parts.last() == QLatin1String("."))
        throw InstallException(refused);
    QString parent = directory;
    if (parts.size() > 1) {
        try {
            parent = PackageArchive::entryPathInside(directory, parts.mid(0, parts.size() - 1).join(QLatin1Char('/')));
        } catch (const HException &error) {
            throw InstallException(QString::fromStdString(error.message()));
        }
    }
    return parent + QLatin1Char('/') + parts.last();
}

// `made` is the folder made last: files of one folder come together, and asking for it again
// for each of them would cost a walk up the path.
void makeParent(const QString &file, QString &made)
{
    const QString directory = QFileInfo(file).absolutePath();
    if (directory == made && QFileInfo(directory).isDir())
        return;
    if (!QDir().mkpath(directory))
        throw InstallException(QStringLiteral("Cannot create folder ") + directory);
    made = directory;
}

// Files only, depth first, by name ignoring case; dot-files are hidden and left out. Links are
// taken as they are, never followed, so a linked directory is one entry.
void walk(const QString &path, QList<QFileInfo> &files)
{
    const QFileInfo info(path);
    if (!info.isDir() || info.isSymLink()) {
        files.append(info);
        return;
    }
    const QFileInfoList entries = QDir(path).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        walk(entry.absoluteFilePath(), files);
    }
}

bool isInstallable(const QFileInfo &info)
{
    return info.isSymLink() || info.isFile();
}

quint64 fileSize(const QFileInfo &info)
{
    return info.isSymLink() ? 0 : quint64(info.size());
}

// The link is made again with its own target text, whatever that names.
void installLink(const QString &source, const QString &destination)
{
    std::vector<char> buffer(4096);
    const QByteArray sourceName = QFile::encodeName(source);
    const ssize_t length = ::readlink(sourceName.constData(), buffer.data(), buffer.size() - 1);
    const QByteArray destinationName = QFile::encodeName(destination);
    struct stat existing;
    if (length < 0
        || (::lstat(destinationName.constData(), &existing) == 0 && !S_ISDIR(existing.st_mode)
            && ::unlink(destinationName.constData()) != 0)
        || ::symlink(std::string(buffer.data(), std::size_t(length)).c_str(), destinationName.constData()) != 0)
        throw InstallException(QStringLiteral("Cannot copy file ") + source + QStringLiteral(" to ")
                               + QFileInfo(destination).absolutePath());
}

// The files are written without a sync each, and synced together here, before the installer
// records them as installed.
void finishBatch(OutputBatch &batch, const QString &destinationDirectory)
{
    if (!batch.finish())
        throw InstallException(QStringLiteral("Cannot write the installed files to disk in ") + destinationDirectory);
}

} // namespace

InstallMedia::InstallMedia(InstallMacros &macros, QObject *parent) : QObject(parent), m_macros(macros) {}

InstallMedia::~InstallMedia() = default;

FileStoreInstallMedia::FileStoreInstallMedia(const QString &directory, InstallMacros &macros, QObject *parent)
    : InstallMedia(macros, parent), m_root(macros.expand(directory))
{
}

QStringList FileStoreInstallMedia::listFiles(const QString &directory, quint64 &total)
{
    total = 0;
    QStringList names;
    const QString top = QDir::cleanPath(QFileInfo(directory.isEmpty() ? m_root : joined(m_root, directory)).absoluteFilePath());
    if (!QFileInfo(top).isDir())
        return names;
    QList<QFileInfo> files;
    walk(top, files);
    for (const QFileInfo &info : std::as_const(files)) {
        if (!isInstallable(info))
            continue;
        names.append(info.absoluteFilePath().mid(top.size() + 1));
        total += fileSize(info);
    }
    return names;
}

quint64 FileStoreInstallMedia::totalSize()
{
    quint64 total = 0;
    listFiles(QString(), total);
    return total;
}

void FileStoreInstallMedia::extractFiles(const QStringList &names, const QString &sourceDirectory,
                                         const QString &destinationDirectory)
{
    static std::vector<char> buffer(1 << 20);
    quint64 done = 0;
    QString made;
    OutputBatch batch;
    const QString sourceTop = joined(m_root, sourceDirectory);
    for (const QString &name : names) {
        const QString source = pathInside(sourceTop, name);
        const QString destination = pathInside(destinationDirectory, name);
        emit extractingFile(fileNameOf(name));
        const QFileInfo info(source);
        if (macros().mayOverwrite(info.lastModified(), info.size(), destination)) {
            makeParent(destination, made);
            if (info.isSymLink())
                installLink(source, destination);
            else if (!info.isFile()
                     || copyFileContents(source, destination, buffer.data(), buffer.size(), &batch) != 1)
                throw InstallException(QStringLiteral("Cannot copy file ") + source + QStringLiteral(" to ")
                                       + QFileInfo(destination).absolutePath());
        }
        done += fileSize(info);
        emit extractedFile(done);
    }
    finishBatch(batch, destinationDirectory);
}

PackageArchiveInstallMedia::PackageArchiveInstallMedia(const QString &file, quint64 start, InstallMacros &macros,
                                                       QObject *parent)
    : InstallMedia(macros, parent), m_archive(std::make_unique<PackageArchive>())
{
    try {
        m_archive->readTableOfContents(file, start, true);
    } catch (const HException &error) {
        throw InstallException(QString::fromStdString(error.message()));
    }
}

PackageArchiveInstallMedia::~PackageArchiveInstallMedia() = default;

QStringList PackageArchiveInstallMedia::listFiles(const QString &directory, quint64 &total)
{
    total = 0;
    QStringList names;
    const bool whole = directory.isEmpty() || directory == QLatin1String(".");
    const QString prefix = directory + QLatin1Char('/');
    for (const PackageArchiveFile *entry : m_archive->files()) {
        if (!whole && !entry->name().startsWith(prefix))
            continue;
        names.append(whole ? entry->name() : entry->name().mid(prefix.size()));
        total += entry->size();
    }
    return names;
}

quint64 PackageArchiveInstallMedia::totalSize()
{
    quint64 total = 0;
    for (const PackageArchiveFile *entry : m_archive->files())
        total += entry->size();
    return total;
}

void PackageArchiveInstallMedia::extractFiles(const QStringList &names, const QString &sourceDirectory,
                                              const QString &destinationDirectory)
{
    quint64 done = 0;
    QString made;
    OutputBatch batch;
    for (const QString &name : names) {
        const PackageArchiveFile *entry = m_archive->findFile(joined(sourceDirectory, name));
        if (!entry)
            continue;
        const QString destination = pathInside(destinationDirectory, name);
        emit extractingFile(fileNameOf(name));
        if (macros().mayOverwrite(entry->time(), entry->size(), destination)) {
            makeParent(destination, made);
            try {
                m_archive->extractFile(entry, destination, true, &batch);
            } catch (const HException &error) {
                throw InstallException(QString::fromStdString(error.message()));
            }
        }
        done += entry->size();
        emit extractedFile(done);
    }
    finishBatch(batch, destinationDirectory);
}
