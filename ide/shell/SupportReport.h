// The plain-text report the IDE writes for support: whether the installed program files and
// packages still have the CRC-32 they were shipped with, which options differ from their
// defaults, which crash dumps exist and what the open solution would build. The checks work
// on paths and records only, so they run without a main window (tests, benchmarks); the
// window's checkInstallation fills a SupportReportSummary and writes it.
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class EnvironmentSettings;
class PackageList;
class QTextStream;

// Counts the report's items and shows them through `show`; while a large file is read it also
// shows the same count again at least every `intervalMs`, so that the window stays responsive.
class ReportProgress {
public:
    explicit ReportProgress(std::function<void(int done)> show = {}, int intervalMs = 50);

    // One item of the report is done.
    void step();
    // Bytes are being read: shows again when the interval has passed.
    void tick();
    int done() const { return m_done; }
    // How often `show` ran.
    int updates() const { return m_updates; }

private:
    void showNow();

    std::function<void(int)> m_show;
    int m_intervalMs;
    int m_done = 0;
    int m_updates = 0;
    QElapsedTimer m_sinceShown;
};

// "0x" and eight upper-case hexadecimal digits.
QString crc32HexText(quint32 value);
// The manifest's "crc32" text, with or without "0x"; false when it is not hexadecimal or does
// not fit 32 bits.
bool parseCrc32Text(const QString &text, quint32 &value);

// One file against its expected CRC-32.
enum class FileCrcCheck { Ok, Missing, Unreadable, Modified };
FileCrcCheck checkFileCrc32(const QString &path, quint32 expected, quint32 &actual, ReportProgress *progress);
// The line text after the file name: ": MISSING", ": UNREADABLE" or ": MODIFIED (read ... expected ...)".
QString fileCheckText(FileCrcCheck result, quint32 actual, quint32 expected);

// The installation manifest "<installation>/bin/manifest.xml": every "file" element at any
// depth, in document order.
struct ManifestEntry {
    QString fileName;
    QString crc32;
};
// Empty when the manifest was read, else "NO MANIFEST FILE", "CANNOT READ MANIFEST" or
// "ERROR IN MANIFEST".
QString readInstallationManifest(const QString &manifestPath, QList<ManifestEntry> &entries);
// Checks each entry below the installation directory and appends a line per problem; answers
// "MODIFIED" when there was one, "OK" when not, and empty when there were no entries.
QString checkManifestEntries(const QString &installationDirectory, const QList<ManifestEntry> &entries,
                             QStringList &lines, ReportProgress *progress);

// "page > group > short name: value", with " (default value is ...)" when the default is not
// empty, for each setting whose value differs from its class default.
QStringList modifiedEnvironmentOptions(const EnvironmentSettings &settings, ReportProgress *progress);

// Each installed package's entry (head line and the lines of its changed files); `count` is the
// number of installed packages.
QStringList installedPackageEntries(const PackageList &packages, int &count, ReportProgress *progress);

// The earliest creation time (modification time where the file system keeps none) of the
// installation's "bin", "html", "html/images", "include" and "lib" that exist; null when none.
QDateTime installationDateOf(const QString &installationDirectory);
// The date of the running installation, worked out at the first call.
QDateTime installationDate();

// Everything the report shows, gathered by the window.
struct SupportReportSummary {
    QString version;
    QString variant;
    QString operatingSystem;
    QString systemFilesStatus;
    int installedPackages = 0;
    QString solutionPath;   // empty: no solution loaded
    QString activeProject;  // empty: none selected
    QString targetProcessor;
    QString activeConfiguration;
    QDateTime installationDate;
    QDateTime currentDate;
    QStringList modifiedSystemFiles;
    QStringList modifiedOptions;
    QStringList packageEntries;
    QStringList dumpFiles;
    QStringList buildCommandLines;
};

// The version, variant and operating-system lines of the running program.
QString reportVersionText();
QString reportVariantText();
QString reportOperatingSystemText();

void writeSupportReport(QTextStream &stream, const SupportReportSummary &summary);
