#include "ide/shell/SupportReport.h"

#include "core/ApplicationPaths.h"
#include "core/FileOperations.h"
#include "core/FilePath.h"
#include "core/ProductIdentity.h"
#include "core/XMLDepth.h"
#include "ide/packages/PackageDescriptionFile.h"
#include "ide/packages/PackageSystemPackageInfo.h"
#include "ide/services/RunServices.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTextStream>

#include <optional>

ReportProgress::ReportProgress(std::function<void(int done)> show, int intervalMs)
    : m_show(std::move(show)), m_intervalMs(intervalMs)
{
    m_sinceShown.start();
}

void ReportProgress::showNow()
{
    ++m_updates;
    m_sinceShown.restart();
    if (m_show)
        m_show(m_done);
}

void ReportProgress::step()
{
    ++m_done;
    showNow();
}

void ReportProgress::tick()
{
    if (m_sinceShown.elapsed() >= m_intervalMs)
        showNow();
}

QString crc32HexText(quint32 value)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

bool parseCrc32Text(const QString &text, quint32 &value)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits.remove(0, 2);
    if (digits.isEmpty() || digits.size() > 8)
        return false;
    bool ok = false;
    const uint parsed = digits.toUInt(&ok, 16);
    // toUInt takes a sign; a manifest value never has one.
    if (!ok || digits.front() == u'+' || digits.front() == u'-')
        return false;
    value = parsed;
    return true;
}

FileCrcCheck checkFileCrc32(const QString &path, quint32 expected, quint32 &actual, ReportProgress *progress)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FileCrcCheck::Missing;
    quint32 crc = 0;
    const bool read = fileCrc32(FilePath(path), crc, [progress](qint64) {
        if (progress)
            progress->tick();
    });
    if (!read || info.isDir())
        return FileCrcCheck::Unreadable;
    actual = crc;
    return crc == expected ? FileCrcCheck::Ok : FileCrcCheck::Modified;
}

QString fileCheckText(FileCrcCheck result, quint32 actual, quint32 expected)
{
    switch (result) {
    case FileCrcCheck::Ok:
        return QString();
    case FileCrcCheck::Missing:
        return QStringLiteral(": MISSING");
    case FileCrcCheck::Unreadable:
        return QStringLiteral(": UNREADABLE");
    case FileCrcCheck::Modified:
        break;
    }
    return QStringLiteral(": MODIFIED (read ") + crc32HexText(actual) + QStringLiteral(" expected ")
           + crc32HexText(expected) + u')';
}

QString readInstallationManifest(const QString &manifestPath, QList<ManifestEntry> &entries)
{
    entries.clear();
    if (!QFileInfo::exists(manifestPath))
        return QStringLiteral("NO MANIFEST FILE");
    QFile file(manifestPath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("CANNOT READ MANIFEST");
    QDomDocument document;
    if (!setDomContentChecked(document, file.readAll()))
        return QStringLiteral("ERROR IN MANIFEST");
    const QDomNodeList files = document.elementsByTagName(QStringLiteral("file"));
    for (int i = 0; i < files.size(); ++i) {
        const QDomElement element = files.item(i).toElement();
        entries.append({element.attribute(QStringLiteral("file_name")), element.attribute(QStringLiteral("crc32"))});
    }
    return QString();
}

QString checkManifestEntries(const QString &installationDirectory, const QList<ManifestEntry> &entries,
                             QStringList &lines, ReportProgress *progress)
{
    const qsizetype before = lines.size();
    for (const ManifestEntry &entry : entries) {
        if (progress)
            progress->step();
        if (entry.fileName.isEmpty())
            continue;
        if (entry.crc32.isEmpty()) {
            lines << entry.fileName + QStringLiteral(": NO CRC-32 IN MANIFEST");
            continue;
        }
        quint32 expected = 0;
        if (!parseCrc32Text(entry.crc32, expected)) {
            lines << entry.fileName + QStringLiteral(": INVALID CRC-32 IN MANIFEST");
            continue;
        }
        quint32 actual = 0;
        const FileCrcCheck result =
            checkFileCrc32(installationDirectory + u'/' + entry.fileName, expected, actual, progress);
        if (result != FileCrcCheck::Ok)
            lines << entry.fileName + fileCheckText(result, actual, expected);
    }
    if (entries.isEmpty())
        return QString();
    return lines.size() > before ? QStringLiteral("MODIFIED") : QStringLiteral("OK");
}

QStringList modifiedEnvironmentOptions(const EnvironmentSettings &settings, ReportProgress *progress)
{
    QStringList lines;
    settings.forEachSetting([&](PropertyValue *value) {
        if (progress)
            progress->step();
        const PropertyClass *type = value ? value->propertyClass() : nullptr;
        if (!type)
            return;
        const QString current = value->value();
        const QString &defaultText = type->defaultText();
        if (current == defaultText)
            return;
        QString line = type->page() + QStringLiteral(" > ") + type->group() + QStringLiteral(" > ")
                       + type->shortText() + QStringLiteral(": ") + current;
        if (!defaultText.isEmpty())
            line += QStringLiteral(" (default value is ") + defaultText + u')';
        lines << line;
    });
    return lines;
}

QStringList installedPackageEntries(const PackageList &packages, int &count, ReportProgress *progress)
{
    QStringList entries;
    count = 0;
    for (const PackageSystemPackageInfo *package : packages.byName()) {
        if (progress)
            progress->step();
        if (package->installedVersion.isNull())
            continue;
        ++count;
        QString head = package->title + QStringLiteral(" version ") + package->installedVersion.toString();
        if (package->updateAvailable())
            head += QStringLiteral(" (NOT LATEST VERSION)");
        QString directory = package->installationDirectory();
        if (MacroSystem *macros = macroSystem())
            directory = macros->expandMacros(directory, MacroMap(), true, true);
        QStringList lines;
        for (auto it = package->installedFiles.cbegin(); it != package->installedFiles.cend(); ++it) {
            const QString path = directory + u'/' + it.key();
            if (path.endsWith(QLatin1String("_package.xml")))
                continue;
            quint32 actual = 0;
            const FileCrcCheck result = checkFileCrc32(path, it.value(), actual, progress);
            if (result != FileCrcCheck::Ok)
                lines << QStringLiteral("  ") + it.key() + fileCheckText(result, actual, it.value());
        }
        if (lines.isEmpty())
            entries << head + QStringLiteral(": OK");
        else
            entries << head + QStringLiteral(": MODIFIED") << lines;
    }
    return entries;
}

QDateTime installationDateOf(const QString &installationDirectory)
{
    QDateTime earliest;
    for (const char *name : {"bin", "html", "html/images", "include", "lib"}) {
        const QFileInfo info(installationDirectory + u'/' + QLatin1String(name));
        if (!info.exists())
            continue;
        QDateTime created = info.birthTime();
        if (!created.isValid())
            created = info.lastModified();
        if (!earliest.isValid() || created < earliest)
            earliest = created;
    }
    return earliest;
}

namespace {

// The installation date and the installation it was computed for.
struct InstallationDateCache {
    QString directory;
    QDateTime date;
};

} // namespace

QDateTime installationDate()
{
    // Computed once for an installation: a date cached for another (the process's paths set
    // again, as by a test) would describe the wrong one.
    InstallationDateCache &cache = RunServices::run().use<InstallationDateCache>();
    const QString directory = installationDirectory();
    if (cache.date.isNull() || directory != cache.directory) {
        cache.directory = directory;
        cache.date = installationDateOf(directory);
    }
    return cache.date;
}

QString reportVersionText()
{
    return versionText() + u'.' + revisionText() + u'.' + buildDateId() + u'.' + buildNumber();
}

// The platform this build runs on takes the place of the single platform the report once knew.
QString reportVariantText()
{
    return QSysInfo::kernelType() + u' ' + QSysInfo::buildCpuArchitecture() + u' ' + platformName();
}

QString reportOperatingSystemText()
{
    return QSysInfo::prettyProductName() + u' ' + QSysInfo::currentCpuArchitecture();
}

namespace {

void writeSection(QTextStream &stream, const char *heading, int dashes, const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    stream << heading << '\n' << QString(dashes, u'-') << '\n' << lines.join(u'\n') << '\n' << '\n';
}

QString dateText(const QDateTime &date)
{
    return date.isValid() ? date.toString(Qt::TextDate) : QString();
}

} // namespace

void writeSupportReport(QTextStream &stream, const SupportReportSummary &summary)
{
    stream << "Overview\n" << QString(8, u'-') << '\n';
    stream << "Version: " << summary.version << '\n';
    stream << "Variant: " << summary.variant << '\n';
    stream << "Operating System: " << summary.operatingSystem << '\n';
    stream << "System Files: " << summary.systemFilesStatus << '\n';
    stream << "Environment Options: " << (summary.modifiedOptions.isEmpty() ? "OK" : "MODIFIED") << '\n';
    stream << "Installed Packages: " << summary.installedPackages << '\n';
    stream << "Dump Files: " << summary.dumpFiles.size() << '\n';
    const bool solution = !summary.solutionPath.isEmpty();
    stream << "Current Solution: " << (solution ? summary.solutionPath : QStringLiteral("NO SOLUTION LOADED")) << '\n';
    if (solution) {
        if (summary.activeProject.isEmpty()) {
            stream << "Active Project: NO ACTIVE PROJECT SELECTED\n";
        } else {
            stream << "Active Project: " << summary.activeProject << '\n';
            if (!summary.targetProcessor.isEmpty())
                stream << "Target Processor: " << summary.targetProcessor << '\n';
        }
        stream << "Active Build Configuration: " << summary.activeConfiguration << '\n';
    }
    stream << "Installation Date: " << dateText(summary.installationDate) << '\n';
    stream << "Current Date: " << dateText(summary.currentDate) << '\n';
    stream << '\n';

    writeSection(stream, "Modified System Files", 25, summary.modifiedSystemFiles);
    writeSection(stream, "Modified Environment Options", 29, summary.modifiedOptions);
    if (summary.installedPackages > 0)
        writeSection(stream, "Installed Packages", 18, summary.packageEntries);
    writeSection(stream, "Dump Files", 10, summary.dumpFiles);
    if (solution && !summary.activeProject.isEmpty())
        writeSection(stream, "Build Command Lines", 19, summary.buildCommandLines);
    stream.flush();
}
