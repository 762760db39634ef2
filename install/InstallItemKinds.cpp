#include "install/InstallItemKinds.h"

#include "core/FileOperations.h"
#include "core/RegistryStore.h"
#include "install/InstallApplication.h"
#include "install/InstallException.h"
#include "install/InstallMacros.h"
#include "install/InstallMedia.h"
#include "install/InstallPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

InstallApplication::Mode currentMode()
{
    const InstallApplication *application = InstallApplication::current();
    return application ? application->mode() : InstallApplication::Typical;
}

InstallApplication &requireApplication()
{
    InstallApplication *application = InstallApplication::current();
    if (!application)
        throw InstallException(QStringLiteral("No installation media"));
    return *application;
}

void setStateFromCount(InstallConfigurationItem &item, int present, int total)
{
    if (present == total)
        item.setInstalled(InstallConfigurationItem::fullyInstalled);
    else if (present > 0)
        item.setInstalled(InstallConfigurationItem::partiallyInstalled);
    else
        item.setInstalled(InstallConfigurationItem::notInstalled);
}

// Whether a directory may go when it is left empty: the installation's own directories only.
bool insideInstallation(const QString &directory, const QString &destination)
{
    if (destination.isEmpty() || destination == QLatin1String("/"))
        return false;
    return directory == destination || directory.startsWith(destination + QLatin1Char('/'));
}

bool holdsNothing(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty();
}

} // namespace

void removeInstalledFiles(InstallConfigurationItem &item, const QStringList &paths, bool plainDelete,
                          bool climbFromNearestExisting)
{
    emit item.progress(0);
    // setTotalSteps is the items' own; the same bound of two is kept here.
    emit item.totalSteps(qMax<int>(paths.size(), 2));
    // Longest first, each once, so a directory goes only after the ones below it.
    QStringList directories;
    int done = 0;
    for (const QString &path : paths) {
        const QString directory = QFileInfo(path).absolutePath();
        auto at = directories.begin();
        while (at != directories.end() && at->size() > directory.size())
            ++at;
        bool known = false;
        for (auto same = at; same != directories.end() && same->size() == directory.size(); ++same)
            known = known || *same == directory;
        if (!known)
            directories.insert(at, directory);

        const QFileInfo info(path);
        while (info.exists() || info.isSymLink()) {
            const bool removed = plainDelete ? QFile::remove(path) : removeFile(path);
            if (removed)
                break;
            // Nobody to ask (a closed box means Retry): skip the file rather than try for ever.
            if (!installPrompter())
                break;
            const int answer = askUser(
                QStringLiteral("Cannot remove ") + info.fileName(),
                QStringLiteral("The file ") + QDir::toNativeSeparators(info.absoluteFilePath())
                    + QStringLiteral(" cannot be removed, please check that it is not in use.<p>Click Retry to "
                                     "remove file, Ignore to skip the file or Cancel to terminate installation."),
                InstallButton::Retry | InstallButton::Ignore | InstallButton::Cancel, InstallButton::Retry);
            if (answer == InstallButton::Ignore)
                break;
            if (answer == InstallButton::Cancel)
                throw InstallUserCancelException();
        }
        emit item.progress(++done);
    }
    const QString destination = QDir::cleanPath(item.expand(QStringLiteral("$(DestDir)")));
    for (QString directory : directories) {
        if (climbFromNearestExisting) {
            while (!QFileInfo::exists(directory) && !QDir(directory).isRoot())
                directory = QFileInfo(directory).absolutePath();
        }
        while (QFileInfo(directory).isDir() && !QDir(directory).isRoot() && insideInstallation(directory, destination)
               && holdsNothing(directory)) {
            removeDirectory(directory);
            directory = QFileInfo(directory).absolutePath();
        }
    }
}

InstallArchiveConfigurationItem::InstallArchiveConfigurationItem(const QString &sourcePrefix,
                                                                 const QString &destination,
                                                                 InstallConfigurationItem *parent,
                                                                 const QString &name, const QString &description,
                                                                 int level, bool visible, quint32 osMask, int flags)
    : InstallConfigurationItem(parent, name, description, level, visible, osMask), m_sourcePrefix(sourcePrefix),
      m_destination(destination), m_flags(flags)
{
}

void InstallArchiveConfigurationItem::setFiles(const QStringList &files)
{
    m_files = files;
    m_filesKnown = true;
}

void InstallArchiveConfigurationItem::extractedFile(quint64 bytes)
{
    emit progress(int(bytes / 1024));
}

void InstallArchiveConfigurationItem::doInstall()
{
    if (!(m_flags & InstallArchiveFlag::Install))
        return;
    InstallMedia &media = requireApplication().media();
    quint64 total = 0;
    QStringList files = media.listFiles(m_sourcePrefix, total);
    for (const QString &name : m_excluded)
        files.removeAll(name);
    setFiles(files);
    emit progress(0);
    setTotalSteps(int(total / 1024));
    const QMetaObject::Connection sizes =
        connect(&media, &InstallMedia::extractedFile, this, &InstallArchiveConfigurationItem::extractedFile);
    const QMetaObject::Connection names = connect(&media, &InstallMedia::extractingFile, this,
                                                  qOverload<const QString &>(&InstallConfigurationItem::progress));
    struct Disconnect {
        QMetaObject::Connection a, b;
        ~Disconnect()
        {
            QObject::disconnect(a);
            QObject::disconnect(b);
        }
    } disconnectAfterwards{sizes, names};
    media.extractFiles(m_files, m_sourcePrefix, expand(m_destination));
}

QStringList InstallArchiveConfigurationItem::listedPaths() const
{
    const QString destination = QDir::cleanPath(expand(m_destination));
    QStringList paths;
    paths.reserve(m_files.size());
    for (const QString &file : m_files) {
        // A damaged or hostile record must not make removal reach outside the destination.
        const QString cleaned = QDir::cleanPath(file);
        if (cleaned.isEmpty() || QDir::isAbsolutePath(cleaned) || cleaned == QLatin1String("..")
            || cleaned.startsWith(QLatin1String("../")))
            continue;
        paths.append(destination + QLatin1Char('/') + cleaned);
    }
    return paths;
}

void InstallArchiveConfigurationItem::doRemove()
{
    if (!(m_flags & InstallArchiveFlag::Remove))
        return;
    removeInstalledFiles(*this, listedPaths(), false, false);
}

void InstallArchiveConfigurationItem::checkState()
{
    const QStringList paths = listedPaths();
    int present = 0;
    for (const QString &path : paths)
        present += QFileInfo::exists(path) ? 1 : 0;
    setStateFromCount(*this, present, int(m_files.size()));
}

InstallFilesConfigurationItem::InstallFilesConfigurationItem(const QList<InstallFileEntry> &entries,
                                                             InstallConfigurationItem *parent, const QString &name,
                                                             const QString &description, int level, bool visible,
                                                             quint32 osMask)
    : InstallConfigurationItem(parent, name, description, level, visible, osMask), m_entries(entries)
{
}

void InstallFilesConfigurationItem::doInstall()
{
    setTotalSteps(int(m_entries.size()));
    for (int index = 0; index < m_entries.size(); ++index) {
        emit progress(index);
        const InstallFileEntry &entry = m_entries.at(index);
        if (entry.flags & InstallFileEntryFlag::NotCopied)
            continue;
        const QString source = macros().locateFile(entry.source);
        const QString destination = expand(entry.destination);
        const QFileInfo sourceInfo(source);
        if (!macros().mayOverwrite(sourceInfo.lastModified(), sourceInfo.size(), destination))
            continue;
        const QString directory = QFileInfo(destination).absolutePath();
        if (!makeDirectoryPath(directory))
            throw InstallException(QStringLiteral("Cannot create folder ") + directory);
        if (!copyFile(source, destination, false))
            throw InstallException(QStringLiteral("Cannot copy file ") + sourceInfo.absoluteFilePath()
                                   + QStringLiteral(" to ") + QFileInfo(destination).absoluteFilePath());
    }
}

void InstallFilesConfigurationItem::doRemove()
{
    const bool keepRemoverFiles = currentMode() == InstallApplication::Remove;
    QStringList paths;
    for (const InstallFileEntry &entry : m_entries) {
        if (keepRemoverFiles && (entry.flags & InstallFileEntryFlag::KeptForRemover))
            continue;
        paths.append(expand(entry.destination));
    }
    removeInstalledFiles(*this, paths, false, false);
}

void InstallFilesConfigurationItem::checkState()
{
    int present = 0;
    for (const InstallFileEntry &entry : m_entries)
        present += QFileInfo::exists(expand(entry.destination)) ? 1 : 0;
    setStateFromCount(*this, present, int(m_entries.size()));
}

InstallFileRemovalConfigurationItem::InstallFileRemovalConfigurationItem(InstallConfigurationItem *parent,
                                                                         const QString &name,
                                                                         const QString &description, int level,
                                                                         bool visible)
    : InstallConfigurationItem(parent, name, description, level, visible, allSystems)
{
}

void InstallFileRemovalConfigurationItem::addPath(const QString &path)
{
    m_paths.append(path);
}

void InstallFileRemovalConfigurationItem::doRemove()
{
    QStringList paths;
    for (const QString &path : m_paths)
        paths.append(expand(path));
    removeInstalledFiles(*this, paths, true, true);
}

InstallSettingKeyConfigurationItem::InstallSettingKeyConfigurationItem(const QString &key,
                                                                       InstallConfigurationItem *parent,
                                                                       const QString &name,
                                                                       const QString &description, int level,
                                                                       bool visible)
    : InstallConfigurationItem(parent, name, description, level, visible, allSystems), m_key(key)
{
}

void InstallSettingKeyConfigurationItem::registerValue(const QString &name)
{
    m_values.append(name);
}

QString InstallSettingKeyConfigurationItem::valueKey(const QString &name) const
{
    // The store's keys have no leading '/'.
    return InstallMacros::registryKey(expand(m_key + QLatin1Char('/') + name)).mid(1);
}

void InstallSettingKeyConfigurationItem::checkRegistered(const QString &name) const
{
    if (!m_values.contains(name))
        throw InstallException(QStringLiteral("Unregistered key: ") + name);
}

QString InstallSettingKeyConfigurationItem::readString(const QString &name, const QString &defaultValue) const
{
    checkRegistered(name);
    return registry().value(valueKey(name), expand(defaultValue));
}

void InstallSettingKeyConfigurationItem::writeString(const QString &name, const QString &value)
{
    checkRegistered(name);
    registry().setValue(valueKey(name), expand(value));
    save();
}

void InstallSettingKeyConfigurationItem::writeInteger(const QString &name, qint32 value)
{
    checkRegistered(name);
    registry().setValue(valueKey(name), QString::number(value));
    save();
}

void InstallSettingKeyConfigurationItem::save()
{
    if (!registry().save())
        throw InstallException(QStringLiteral("Cannot write the registry store ") + registry().file());
}

void InstallSettingKeyConfigurationItem::doRemove()
{
    emit progress(0);
    setTotalSteps(int(m_values.size()));
    for (const QString &name : m_values)
        registry().removeKey(valueKey(name));
    save();
}

void InstallSettingKeyConfigurationItem::checkState()
{
    // No value is stored as this text, so it tells a missing value from an empty one.
    const QString missing = QStringLiteral("\x01");
    int present = 0;
    for (const QString &name : m_values)
        present += registry().value(valueKey(name), missing) != missing ? 1 : 0;
    setStateFromCount(*this, present, int(m_values.size()));
}

InstallFileAssociationConfigurationItem::InstallFileAssociationConfigurationItem(
    int kind, const QString &extension, const QString &typeDescription, InstallConfigurationItem *parent,
    const QString &name, const QString &description, int level, bool visible, quint32 osMask)
    : InstallConfigurationItem(parent, name, description, level, visible, osMask), m_kind(kind),
      m_extension(extension), m_typeDescription(typeDescription)
{
}
