// bundletool: options, the file arguments expanded into archive entries, the commands over
// the package archive, the save through a ".part" file, and the project archive command.
#include "cli/bundletool/Bundletool.h"

#include "ide/packages/PackageArchive.h"
#include "ide/packages/PackageDescriptionFile.h"
#include "ide/packages/ProjectPackaging.h"

#include "core/ApplicationPaths.h"
#include "core/Banner.h"
#include "core/FileOperations.h"
#include "core/HException.h"
#include "core/ListingName.h"
#include "core/Wildcard.h"
#include "project/solution/ProjectTemplates.h"
#include "project/solution/SolutionFile.h"
#include "properties/MacroSystem.h"
#include "target/KestrumEnvironmentSettings.h"
#include "target/MSP430ProjectSystem.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const char *const bundleUsageLines[] = {
    "\n",
    "Usage:\n",
    "  bundletool [options] package file...\n",
    "  bundletool -x package output_directory\n",
    "  bundletool -f package file_wildcard\n",
    "  bundletool -t package [file_wildcard]\n",
    "  bundletool -kxr project.kxp [output.kxr]\n",
    "\n",
    "Options:\n",
    "  -c               create new package from files\n",
    "  -compress level  change compression level (0 for none, 9 for maximum)\n",
    "  -d               remove files from package\n",
    "  -exclude path    exclude path from package\n",
    "  -f               output files to stdout\n",
    "  -overwrite       overwrite existing files\n",
    "  -kxr             create kxr file\n",
    "  -r               replace file in package\n",
    "  -readonly        force all files to have read only attribute\n",
    "  -t               list contents of package\n",
    "  -v               verbose\n",
    "  -V               show version\n",
    "  -x               extract files from package\n",
};

const char bannerTitle[] = "Package Maintainer";

QByteArray localBytes(const QString &text)
{
    return text.toLocal8Bit();
}

// An entry name as a listing shows it (Latin-1 in the archive, shown in the terminal's UTF-8).
QByteArray escapedName(const QString &name)
{
    return QByteArray::fromStdString(listingName(name.toUtf8().toStdString()));
}

// "-rw-r--r--" from the permission bits.
QByteArray modeString(std::uint32_t mode)
{
    QByteArray text("-");
    for (int shift = 6; shift >= 0; shift -= 3) {
        text += (mode >> shift) & 4 ? 'r' : '-';
        text += (mode >> shift) & 2 ? 'w' : '-';
        text += (mode >> shift) & 1 ? 'x' : '-';
    }
    return text;
}

QByteArray timeString(std::int64_t seconds)
{
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDateTime time = QDateTime::fromSecsSinceEpoch(seconds);
    const QDate date = time.date();
    char buffer[64];
    if (date.year() == QDate::currentDate().year())
        std::snprintf(buffer, sizeof buffer, "%s %2d %02d:%02d", months[date.month() - 1], date.day(),
                      time.time().hour(), time.time().minute());
    else
        std::snprintf(buffer, sizeof buffer, "%s %2d %5d", months[date.month() - 1], date.day(), date.year());
    return buffer;
}

// Renames over the target; a target that exists is replaced only with `replace`. The rename
// itself replaces it, in one step: removing it first would leave no package at all to a run
// killed between the two.
bool renameFile(const QString &source, const QString &target, bool replace)
{
    if (!replace && (QFileInfo::exists(target) || QFileInfo(target).isSymLink()))
        return false;
    return ::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
}

class Bundletool {
public:
    explicit Bundletool(const BundletoolOptions &options) : m_options(options) {}
    int run();

private:
    void expandArguments(const QStringList &arguments, QStringList &paths) const;
    void walkDirectory(const QString &directory, QStringList &paths) const;
    void addFiles(const QStringList &arguments);
    void save();
    void makeProjectArchive();
    void verbose(const char *format, const QString &text) const
    {
        if (m_options.verbose)
            std::printf(format, localBytes(text).constData());
    }

    const BundletoolOptions &m_options;
    PackageArchive m_archive;
    QString m_package;
};

void Bundletool::walkDirectory(const QString &directory, QStringList &paths) const
{
    const QFileInfoList entries = QDir(directory).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        const QString path = directory + QLatin1Char('/') + entry.fileName();
        if (m_options.excludes.contains(path))
            continue;
        // A link to a directory is not followed: one to a parent would never end.
        if (entry.isDir() && !entry.isSymLink())
            walkDirectory(path, paths);
        else if (entry.isFile())
            paths.append(path);
    }
}

void Bundletool::expandArguments(const QStringList &arguments, QStringList &paths) const
{
    for (const QString &argument : arguments) {
        const QFileInfo info(argument);
        if (info.isFile()) {
            paths.append(argument);
        } else if (info.isDir()) {
            QString directory = argument;
            while (directory.size() > 1 && directory.endsWith(QLatin1Char('/')))
                directory.chop(1);
            walkDirectory(directory, paths);
        } else {
            const int slash = argument.lastIndexOf(QLatin1Char('/'));
            const QString directory = slash < 0 ? QString() : (slash == 0 ? QStringLiteral("/") : argument.left(slash));
            const QString pattern = argument.mid(slash + 1);
            const QString listed = directory.isEmpty() ? QStringLiteral(".") : directory;
            if (!QFileInfo(listed).isDir())
                throw HException("can't open " + directory.toStdString());
            const QRegularExpression rx = wildcardRegularExpression(pattern);
            const QFileInfoList entries =
                QDir(listed).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
            for (const QFileInfo &entry : entries) {
                if (!rx.match(entry.fileName()).hasMatch())
                    continue;
                if (directory.isEmpty())
                    paths.append(entry.fileName());
                else
                    paths.append((directory == QLatin1String("/") ? QString() : directory) + QLatin1Char('/')
                                 + entry.fileName());
            }
        }
    }
}

void Bundletool::addFiles(const QStringList &arguments)
{
    QStringList paths;
    expandArguments(arguments, paths);
    for (const QString &path : std::as_const(paths)) {
        verbose("Adding %s\n", path);
        PackageArchiveFile *entry = m_archive.addFile(path, path);
        if (m_options.readOnly)
            entry->setMode(entry->mode() & ~0x92u);
    }
}

void Bundletool::save()
{
    const QString temporary = m_package + QStringLiteral(".part");
    try {
        int version = m_options.formatVersion;
        if (m_options.useBzip2) {
            m_archive.setCompressionAlgorithm(1);
            if (version < 2)
                version = 2;
        }
        if (version != -1) {
            if (m_options.verbose)
                std::printf("Setting file format to version %d\n", version);
            m_archive.setVersion(version);
        }
        verbose("Saving %s\n", m_package);
        std::fflush(stdout);
        m_archive.write(temporary, m_options.compressionLevel);
        m_archive.clear();
        if (!renameFile(temporary, m_package, true))
            throw HException("cannot replace " + localBytes(m_package).toStdString() + ": "
                             + std::strerror(errno));
    } catch (...) {
        if (QFileInfo::exists(temporary))
            removeFile(temporary);
        throw;
    }
}

void Bundletool::makeProjectArchive()
{
    setApplicationPaths(QFile::encodeName(moduleFilePath()).constData(), 1);
    defineSystemMacros(installationDirectory());
    definePackageDirectoryMacros(QStringLiteral("$(KestUserDir)/packages"));
    KestrumEnvironmentSettings settings;
    settings.defineSettings();
    MSP430ProjectSystem system(defaultProjectTemplateFiles(), QStringList());
    setProjectSystem(&system);
    struct Reset {
        ~Reset() { setProjectSystem(nullptr); }
    } reset;
    const QFileInfo solution(m_package);
    system.expandTemplatedProjects(solution.absoluteFilePath(), nullptr, nullptr, nullptr);
    QString output = m_options.arguments.value(1);
    const QString base = solution.fileName().section(QLatin1Char('.'), 0, 0);
    if (output.isEmpty())
        output = base + QStringLiteral(".kxr");
    const QString description = solution.absolutePath() + QLatin1Char('/') + base + QStringLiteral("_package.xml");
    QStringList notPacked;
    packageSolution(system, system.root(), output, QFileInfo(description).isFile() ? description : QString(),
                    &notPacked);
    for (const QString &line : std::as_const(notPacked))
        std::fprintf(stderr, "warning: %s, not packed\n", localBytes(line).constData());
}

int Bundletool::run()
{
    m_package = m_options.arguments.first();
    const QStringList rest = m_options.arguments.mid(1);
    using C = BundletoolOptions;
    if (m_options.command == C::ProjectArchive) {
        makeProjectArchive();
        return 0;
    }
    if (m_options.command != C::Create)
        m_archive.readTableOfContents(m_package, 0, false);

    switch (m_options.command) {
    case C::Create:
    case C::Replace:
        addFiles(rest);
        save();
        break;
    case C::Remove:
        for (const QString &name : rest) {
            verbose("Removing %s\n", name);
            if (!m_archive.removeFile(name))
                std::fprintf(stderr, "warning: cannot remove %s\n", localBytes(name).constData());
        }
        save();
        break;
    case C::Cat: {
        const QString pattern = rest.value(0);
        if (pattern.isEmpty())
            throw HException("wildcard expected");
        for (const PackageArchiveFile *entry : m_archive.filesMatching(pattern))
            m_archive.readFileData(entry, [](const char *bytes, std::int64_t n) {
                if (std::fwrite(bytes, 1, std::size_t(n), stdout) != std::size_t(n))
                    throw HException("cannot write to standard output");
            });
        break;
    }
    case C::List: {
        QString pattern = rest.value(0);
        if (pattern.isEmpty())
            pattern = QStringLiteral("*");
        int count = 0;
        std::uint64_t bytes = 0;
        for (const PackageArchiveFile *entry : m_archive.filesMatching(pattern)) {
            std::printf("%s  %8lu  %s  %s\n", modeString(entry->mode()).constData(), (unsigned long)entry->size(),
                        timeString(entry->timeSeconds()).constData(), escapedName(entry->name()).constData());
            ++count;
            bytes += entry->size();
        }
        std::printf("%d Files, %llu Bytes\n", count, (unsigned long long)bytes);
        break;
    }
    case C::Extract: {
        const QString directory = rest.value(0);
        if (directory.isEmpty())
            throw HException("output directory not specified");
        for (const PackageArchiveFile *entry : m_archive.files()) {
            verbose("Extracting %s\n", entry->name());
            m_archive.extractToDirectory(entry, directory, m_options.overwrite);
        }
        break;
    }
    case C::Info: {
        PackageDescriptionFile description;
        description.load(m_archive);
        const QDomElement package = description.packageElement();
        QStringList fields;
        for (const char *name : {"name", "version", "kestrum_versions", "build_version"})
            fields.append(package.attribute(QString::fromLatin1(name)));
        std::printf("%d:%d,%s\n", m_archive.version(), m_archive.compressionAlgorithm(),
                    localBytes(fields.join(QLatin1Char(','))).constData());
        break;
    }
    default:
        break;
    }
    return 0;
}

void usage()
{
    printBanner(bannerTitle);
    for (const char *line : bundleUsageLines)
        std::fputs(line, stderr);
}

} // namespace

void BundletoolOptions::parse(int argc, char **argv)
{
    struct Switch {
        const char *name;
        Command command;
        bool BundletoolOptions::*flag;
    };
    static const Switch switches[] = {
        {"c", Create, nullptr},         {"r", Replace, nullptr},
        {"d", Remove, nullptr},         {"t", List, nullptr},
        {"f", Cat, nullptr},            {"x", Extract, nullptr},
        {"info", Info, nullptr},        {"kxr", ProjectArchive, nullptr},
        {"bzip2", None, &BundletoolOptions::useBzip2},
        {"overwrite", None, &BundletoolOptions::overwrite},
        {"readonly", None, &BundletoolOptions::readOnly},
        {"v", None, &BundletoolOptions::verbose},
        {"V", None, &BundletoolOptions::showVersion},
    };
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (!argument.startsWith(QLatin1Char('-'))) {
            arguments.append(argument);
            continue;
        }
        const QString option = argument.mid(1);
        bool known = false;
        for (const Switch &s : switches) {
            if (option != QLatin1String(s.name))
                continue;
            known = true;
            if (s.flag)
                this->*s.flag = true;
            else
                command = s.command;
        }
        if (known)
            continue;
        if (option == QLatin1String("compress") || option == QLatin1String("format")
            || option == QLatin1String("exclude")) {
            if (i + 1 >= argc)
                throw HException("argument expected");
            const QString value = QString::fromLocal8Bit(argv[++i]);
            if (option == QLatin1String("exclude"))
                excludes.append(value);
            else
                (option == QLatin1String("compress") ? compressionLevel : formatVersion) = value.toInt();
            continue;
        }
        throw HException("unknown option " + option.toStdString());
    }
}

// A solution's load error shows its file and message as one, whether or not it has a place.
const ToolBoundaryTexts bundletoolBoundaryTexts = {"error: {message}\n", "error: {file}{message}\n",
                                                   "error: {file}{message}\n", "error: caught an unknown exception\n"};

int bundletoolMain(int argc, char **argv)
{
    MacroSystem macros;
    setMacroSystem(&macros);
    setApplicationPaths(QFile::encodeName(moduleFilePath()).constData(), 1);
    const int status = runAtToolBoundary(bundletoolBoundaryTexts, [&] {
        BundletoolOptions options;
        options.parse(argc, argv);
        if (options.command == BundletoolOptions::None || options.arguments.isEmpty()) {
            usage();
            return 1;
        }
        if (options.showVersion)
            writeBanner(stdout, bannerTitle);
        return Bundletool(options).run();
    });
    std::fflush(stdout);
    setMacroSystem(nullptr);
    return status;
}
