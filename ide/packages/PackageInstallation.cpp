// Installing a package archive into its directory and the registry, and removing an
// installed package again. Installation stages every file first and puts them in place
// together, so a failure or a cancellation leaves the previous version as it was; removal
// deletes only recorded files inside the package's own directories.
#include "ide/packages/PackageSystem.h"

#include "ide/packages/PackageArchive.h"
#include "ide/packages/PackageInstallTransaction.h"

#include "core/Checksums.h"
#include "core/FileOperations.h"
#include "core/FilePath.h"
#include "core/HException.h"
#include "core/ProductIdentity.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"
#include "properties/EnvironmentPropertyValue.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

const char incompatibleTail[] =
    "</p><p>We recommend that you terminate the installation as it is unlikely that the package will function "
    "correctly.</p><p>Click <b>Cancel</b> to cancel the installation or <b>OK</b> to continue.</p>";

QString hexCrc(quint32 crc)
{
    return QStringLiteral("0x") + QString::number(crc, 16);
}

// The cancellation of an installation by the user: no further message.
struct InstallationCancelled {};

} // namespace

bool PackageSystem::checkCompatibility(const PackageDescriptionFile &description)
{
    const QStringList parts = description.productVersions().split(QLatin1Char(':'));
    const QString product = parts.value(0);
    const QString caption = QStringLiteral("Package Manager");
    const QString heading = QStringLiteral("Installing incompatible package");
    if (!product.isEmpty()) {
        bool isNumber = false;
        const int number = product.toInt(&isNumber, 10);
        if (isNumber && number != productNumber()
            && !host().askOkCancel(caption, heading,
                                   QStringLiteral("<p>The package you are installing is incompatible with this "
                                                  "release of Tarvex.")
                                       + QLatin1String(incompatibleTail)))
            return false;
        const QString rangeText = parts.value(1);
        if (!rangeText.isEmpty()) {
            const PackageVersionRange range = PackageVersionRange::parse(rangeText);
            if (isOutsideIdeVersion(range)
                && !host().askOkCancel(caption, heading,
                                       QStringLiteral("<p>The package you are installing is incompatible with this "
                                                      "release of Tarvex - version ")
                                           + range.toString() + QStringLiteral(" is required.")
                                           + QLatin1String(incompatibleTail)))
                return false;
        }
    }
    return true;
}

bool PackageSystem::installPackages(const QString &archivePath, const QString &packageName, bool report)
{
    QString name = packageName;
    const QString application = productTitle();
    try {
        PackageArchive archive(archivePath);
        PackageDescriptionFile description;
        QString descriptionPath;
        QString target;
        const PackageArchiveFile *descriptionEntry = archive.findPackageDescription();
        if (descriptionEntry) {
            description.load(archive, descriptionEntry);
            descriptionPath = QStringLiteral("packages/") + descriptionEntry->name().section(QLatin1Char('/'), -1);
            if (!description.name().isEmpty())
                name = description.name();
            else
                description.setName(name);
            target = expand(description.installationDirectory());
            if (!target.isEmpty()) {
                const QString prompt = description.installationDirectoryPrompt();
                if (!prompt.isEmpty()) {
                    QString chosen;
                    if (!host().chooseDirectory(prompt, target, chosen)) {
                        host().showMessage(application, QStringLiteral("Installation cancelled"),
                                           QStringLiteral("Package installation cancelled."));
                        return false;
                    }
                    target = chosen;
                }
                const QString macroName = description.installationDirectoryMacroName();
                MacroSystem *macros = macroSystem();
                // A package may name a global macro for its directory, never one of the
                // system's own (KestDir, PackagesDir, ...), which every path relies on.
                if (!macroName.isEmpty() && macros && !macros->systemMacros().contains(macroName)) {
                    macros->setGlobalMacro(macroName, target);
                    if (EnvironmentSettings *settings = environmentSettings())
                        if (EnvironmentPropertyValue *value = settings->setting(EnvironmentSettings::MacrosGlobalMacros))
                            value->setValue(MacroSystem::macroListText(macros->globalMacros()));
                }
            }
            if (target.isEmpty())
                target = m_packagesDirectory;
            if (description.fileType().isEmpty())
                description.setFileType(archivePath.section(QLatin1Char('.'), -1));
            if (!checkCompatibility(description))
                return false;
        } else {
            target = m_packagesDirectory;
        }
        // A macro that nothing defines, or no packages directory at all, would make the files
        // land wherever the program happens to run.
        if (!QDir::isAbsolutePath(target) || target.contains(QLatin1String("$(")))
            throw HException(("cannot install into the directory \"" + target + "\"").toStdString());

        PackageInstallTransaction transaction;
        QMap<QString, quint32> crcs;
        int toAll = 0;
        const int total = int(archive.files().size());
        int done = 0;
        for (const PackageArchiveFile *entry : archive.files()) {
            ++done;
            const QString path = PackageArchive::entryPathInside(target, entry->name());
            transaction.createParentDirectories(path);
            const bool isDescription = path.endsWith(QLatin1String("_package.xml"));
            const std::int64_t existing = fileModificationTime(path);
            const bool exists = QFileInfo::exists(path);
            bool write = false;
            if (isDescription || (exists && existing == entry->timeSeconds())) {
                write = false;
            } else if (!exists || existing < entry->timeSeconds()) {
                write = true;
            } else if (toAll) {
                write = toAll == AnswerYesToAll;
            } else {
                const int answer = host().askCheck(
                    QStringLiteral("Install Package"),
                    QStringLiteral("<p>The file <i>") + path
                        + QStringLiteral("</i> exists and is dated later than package file.</p><p>Do you want to "
                                         "overwrite this file?</p>"),
                    AnswerYes | AnswerYesToAll | AnswerNo | AnswerNoToAll | AnswerCancel, AnswerYes);
                if (answer == AnswerYes || answer == AnswerYesToAll)
                    write = true;
                else if (answer == AnswerNo || answer == AnswerNoToAll)
                    write = false;
                else {
                    transaction.rollback();
                    host().showMessage(application, QStringLiteral("Package installation cancelled"),
                                       QStringLiteral("The package installation was cancelled."));
                    return false;
                }
                if (answer == AnswerYesToAll || answer == AnswerNoToAll)
                    toAll = answer;
            }
            if (write) {
                // Streamed into its staged file, the CRC taken on the way: an entry of any size
                // costs one chunk of memory, and what the stream yields must be the stated size.
                quint32 crc = 0;
                std::uint64_t delivered = 0;
                const bool staged = transaction.stage(
                    path,
                    [&](const PackageInstallTransaction::ChunkWriter &write) {
                        archive.readFileData(entry, [&](const char *bytes, std::int64_t n) {
                            crc = crc32(bytes, std::size_t(n), crc);
                            delivered += std::uint64_t(n);
                            write(bytes, n);
                        });
                    },
                    entry->isReadOnly(), entry->timeSeconds());
                if (staged && entry->source() == PackageArchiveFile::InArchive && delivered != entry->size())
                    throw HException(("cannot read file " + entry->name() + " from archive").toStdString());
                if (!staged
                    && !host().askOkCancel(application, QStringLiteral("Package installation error"),
                                           QStringLiteral("Cannot create ") + path + QStringLiteral(" for writing."))) {
                    transaction.rollback();
                    return false;
                }
                crcs.insert(entry->name(), crc);
            } else if (exists && !isDescription) {
                quint32 crc = 0;
                fileCrc32(FilePath(path), crc);
                crcs.insert(entry->name(), crc);
            }
            emit progress(total, done);
        }

        QDomElement package = description.packageElement();
        QString savedDescription;
        if (!package.isNull()) {
            crcs.insert(descriptionPath, 0);
            QDomDocument &document = description.document();
            for (auto it = crcs.cbegin(); it != crcs.cend(); ++it) {
                QDomElement file = document.createElement(QStringLiteral("installed_file"));
                file.setAttribute(QStringLiteral("file_name"), it.key());
                file.setAttribute(QStringLiteral("crc32"), hexCrc(it.value()));
                package.appendChild(file);
            }
            savedDescription = m_packagesDirectory + QLatin1Char('/') + descriptionPath;
            transaction.createParentDirectories(savedDescription);
            const QByteArray bytes = document.toString(2).toLatin1();
            if (!transaction.stage(savedDescription, bytes, false, QDateTime::currentSecsSinceEpoch()))
                throw HException(("cannot write package description file " + savedDescription).toStdString());
        }
        if (!transaction.commit())
            throw HException("cannot put the installed files in place");
        if (!package.isNull()) {
            PackageSystemPackageInfo *info = m_list.readPackages(package, true, true, true);
            emit packageInstalled(info);
        }
    } catch (const HException &e) {
        host().showMessage(application, QStringLiteral("Installation failed"),
                           QStringLiteral("Package installation error: ") + QString::fromStdString(e.message()));
        return false;
    }
    if (report)
        host().showNote(QStringLiteral("Installed package '%1'").arg(name));
    return true;
}

void PackageSystem::installPackageFiles()
{
    EnvironmentSettings *settings = environmentSettings();
    EnvironmentPropertyValue *sourceDirectory =
        settings ? settings->setting(EnvironmentSettings::PackageSourceDirectory) : nullptr;
    const QStringList files =
        host().chooseFiles(QStringLiteral("Install Target Support Packages"), QStringLiteral("&Install"),
                           QStringLiteral("Support Package Files"), QStringLiteral("*.kxq;*.kxr"),
                           sourceDirectory ? sourceDirectory->value() : QString());
    if (files.isEmpty())
        return;
    if (sourceDirectory)
        sourceDirectory->setValue(QFileInfo(files.first()).absolutePath());
    for (const QString &file : files)
        installPackages(file, QFileInfo(file).fileName().section(QLatin1Char('.'), 0, 0), true);
    if (files.size() == 1)
        host().showNote(QStringLiteral("Installed package '%1'").arg(QFileInfo(files.first()).completeBaseName()));
    else
        host().showNote(QStringLiteral("Installed %1 packages").arg(files.size()));
    if (host().hasSolution()) {
        const QString solution = host().solutionPath();
        if (host().queryCloseSolution(QStringLiteral("Install Package")))
            host().loadSolution(solution);
    }
    host().viewPackages();
}

void PackageSystem::removePackage(const QString &name)
{
    PackageSystemPackageInfo *info = findPackage(name);
    if (!info || info->version().isNull())
        return;
    const QString target = expand(info->installationDirectory());
    const QString packages = m_packagesDirectory;
    struct Directory {
        QString path;
        QString base;
    };
    QList<Directory> directories;
    const int total = int(info->installedFiles.size());
    int done = 0;
    for (auto it = info->installedFiles.cbegin(); it != info->installedFiles.cend(); ++it) {
        ++done;
        const QString base = it.key().endsWith(QLatin1String("_package.xml")) ? packages : target;
        // Recorded names come from a third-party description: only files inside the
        // package's own directory are ever deleted, and only below a real directory.
        QString path;
        try {
            if (!QDir::isAbsolutePath(base) || base.contains(QLatin1String("$(")))
                throw HException("no directory");
            path = PackageArchive::entryPathInside(base, it.key());
        } catch (const HException &) {
            emit progress(total, done);
            continue;
        }
        const QString directory = path.left(path.lastIndexOf(QLatin1Char('/')));
        bool known = false;
        for (const Directory &d : std::as_const(directories))
            known = known || d.path == directory;
        if (!known)
            directories.append({directory, base});
        ::removeFile(path);
        emit progress(total, done);
    }
    info->installedVersion = PackageVersion();
    info->clearInstalledFiles();
    for (const Directory &d : std::as_const(directories)) {
        // Climb while the directories are empty, but never to the package's directory itself
        // or above it: those were there before the package and may be system directories.
        const QString base = QDir::cleanPath(d.base);
        QString directory = QDir::cleanPath(d.path);
        while (directory.startsWith(base + QLatin1Char('/')) && QFileInfo(directory).isDir()) {
            if (!QDir(directory).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
                break;
            if (!removeDirectory(directory))
                break;
            directory = QFileInfo(directory).absolutePath();
        }
    }
    emit packageRemoved(info);
}
