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

class QDomElement;
class PackageSystemPackageInfo;

// Relations and collected sets: sorted by name, each name once.
using PackageInfoList = QList<PackageSystemPackageInfo *>;

// Inserts at the sorted place unless a record of that name is there; true when inserted.
bool insertPackageSorted(PackageInfoList &list, PackageSystemPackageInfo *info);

// The documentation built from a package's documentation elements; shared between copies.
struct PackageDocumentation {
    QMap<QString, QList<QStringList>> groups; // group name to its rows of links
    QStringList entryTexts;                   // the visible text of every entry, for searching
};

class PackageSystemPackageInfo {
public:
    enum PackageStatus { NotInstalled = 0, Installed = 1, UpdateAvailable = 2 };
    enum PackageType { CpuSupport = 0, BoardSupport = 1, Library = 2, CoreSupport = 3, Other = 4 };

    PackageSystemPackageInfo();

    // Reading from a "package" element (display attributes, release notes, installed files).
    void readDisplayAttributes(const QDomElement &element);
    void readHistory(const QDomElement &element);
    void readInstalledFiles(const QDomElement &element);
    // The documentation entries are built by the documentation pages; until then the record
    // keeps only a fresh, empty set.
    void readDocumentation(const QDomElement &element);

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
