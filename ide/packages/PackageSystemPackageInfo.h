// One package the IDE knows, installed or only offered: what its descriptions say, its
// installed and available versions, the IDE versions it supports and its relations to the
// other packages of the same list.
#pragma once

#include "core/PackageVersion.h"

#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QDomElement;
class PackageSystemPackageInfo;

// Relations and collected sets: sorted by name, each name once.
using PackageInfoList = QList<PackageSystemPackageInfo *>;

// Package rich text (a description) with its links and pictures that would run the IDE's
// commands (action:, sw:, project:, external-file:) pointing nowhere instead.
QString withoutActingLinks(const QString &html);

// Inserts at the sorted place unless a record of that name is there; true when inserted.
bool insertPackageSorted(PackageInfoList &list, PackageSystemPackageInfo *info);

// The documentation built from a package's documentation elements; shared between copies.
struct PackageDocumentation {
    struct Entry {
        QString title;
        QString html;
    };
    QMap<QString, QString> groups; // group name to its HTML link rows; "ZZ" is shown as "Other Files"
    QList<Entry> entries;          // the "section"s and the "Supported Targets" table, in order
    QStringList entryTexts;        // the visible text of every link and entry, for searching
};

// Told of each documented file, release-notes link and entry of an installed record while its
// documentation is read: the link address, its text and its group.
using DocumentedFileAnnouncer =
    std::function<void(PackageSystemPackageInfo *, const QString &, const QString &, const QString &)>;

class PackageSystemPackageInfo {
public:
    enum PackageStatus { NotInstalled = 0, Installed = 1, UpdateAvailable = 2 };
    enum PackageType { CpuSupport = 0, BoardSupport = 1, Library = 2, CoreSupport = 3, Other = 4 };

    PackageSystemPackageInfo();

    // Reading from a "package" element (display attributes, release notes, installed files).
    void readDisplayAttributes(const QDomElement &element);
    // The release notes and the version texts from the first "history" element below.
    void readHistory(const QDomElement &element);
    void readInstalledFiles(const QDomElement &element);
    // Rebuilds the documentation groups and entries from the children of the "package"
    // element. An installed record links its files and tells the announcer of each; an offered
    // one links every file to its "preinstall" page.
    void readDocumentation(const QDomElement &element, bool installed,
                           const DocumentedFileAnnouncer &announce = DocumentedFileAnnouncer());
    // The joined descriptions of exactly that version text of the release notes; empty when
    // the notes have no such version.
    QString versionText(const QString &version) const { return versionTexts.value(version); }
    // The HTML of the first documentation entry of that title, empty when there is none.
    QString documentationEntryHtml(const QString &title) const;

    PackageStatus status() const;
    QString statusName() const;
    static QString statusName(int status);
    bool updateAvailable() const;
    PackageVersion version() const { return installedVersion; }
    PackageVersion availableVersion() const { return offeredVersion; }
    PackageVersion displayVersion() const;
    QString typeName() const;
    QString typeKeyword() const;
    static QString typeKeyword(int type);
    QString displayTitle(bool onlyWhenAmbiguous = true) const;
    // The directory with its macros, "$(PackagesDir)" when none is given.
    QString installationDirectory() const;
    bool matches(const QString &text) const;
    // Every package needed for this one, each once, also through cycles.
    void collectDependencies(PackageInfoList &set) const;
    static void collectDependents(const PackageSystemPackageInfo *info, PackageInfoList &set);
    // Installed files that exist and no longer have their recorded CRC-32.
    QStringList modifiedFiles() const;
    QSharedPointer<PackageDocumentation> documentationGroups() const { return m_documentation; }
    void clearInstalledFiles() { installedFiles.clear(); }

    // Plain fields, filled by the package list.
    QString name;
    QString archiveFileName;
    bool isProjectArchive = false;
    QString installationDirectoryText;
    QString title;
    QString description;
    QString cpuManufacturer;
    QString cpuName;
    QString cpuFamily;
    QString boardManufacturer;
    QString boardName;
    QString badge;
    QString author;
    QString history;
    QString releaseNotes;               // the HTML table of the version history
    QMap<QString, QString> versionTexts; // version name to its joined descriptions
    QStringList keywords;
    QStringList trademarkNotes;
    PackageType type = CpuSupport;
    PackageVersion installedVersion;
    PackageVersion offeredVersion;
    PackageVersionRange supportedVersions;
    PackageInfoList dependencies;
    PackageInfoList dependents;
    PackageInfoList replaces;
    PackageInfoList replacedBy;
    PackageInfoList uninstalls;
    bool titleIsUnique = true;
    QMap<QString, quint32> installedFiles;

private:
    QSharedPointer<PackageDocumentation> m_documentation;
};

// True when the record matches every word; an empty list matches.
bool matchesAllWords(const PackageSystemPackageInfo &info, const QStringList &words);
