// Package descriptions: the "package" element of a *_package.xml file (one per archive and per
// installed package), and the list of package records built from many such elements.
#pragma once

#include "ide/packages/PackageSystemPackageInfo.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class PackageArchive;
class PackageArchiveFile;

// Descriptions come from third-party archives, so they are parsed as plain XML: Latin-1 text,
// no preprocessing, no includes.
bool parsePackageXml(const QByteArray &bytes, QDomDocument &document, QString *message = nullptr,
                     int *line = nullptr, int *column = nullptr);

class PackageDescriptionFile {
public:
    PackageDescriptionFile() = default;

    QDomElement packageElement() const;
    QString name() const { return attribute("name"); }
    QString productVersions() const { return attribute("kestrum_versions"); }
    QString fileType() const { return attribute("filetype"); }
    QString installationDirectory() const { return attribute("installation_directory"); }
    QString installationDirectoryMacroName() const { return attribute("installation_directory_global_macro_name"); }
    QString installationDirectoryPrompt() const { return attribute("installation_directory_prompt"); }
    QStringList dependencies() const;
    void setName(const QString &name);
    void setFileType(const QString &type);

    // With a null entry the archive's first *_package.xml; an archive without one loads nothing.
    void load(PackageArchive &archive, const PackageArchiveFile *entry = nullptr);
    // Throws HException; an existing file is replaced only with `overwrite`.
    void save(const QString &path, bool overwrite);

    QDomDocument &document() { return m_document; }
    bool isLoaded() const { return !m_document.isNull() && !m_document.documentElement().isNull(); }

private:
    QString attribute(const char *name) const;

    QDomDocument m_document;
    mutable QDomElement m_element;
    mutable bool m_looked = false;
};

// Owns every record; one order by name (the key of every lookup), one by title.
class PackageList {
public:
    PackageList() = default;
    ~PackageList();
    PackageList(const PackageList &) = delete;
    PackageList &operator=(const PackageList &) = delete;

    // Reads every "package" element below the element; the record of the last one accepted.
    PackageSystemPackageInfo *readPackages(const QDomElement &element, bool installed, bool checkCompatibility,
                                           bool readDocumentation);
    PackageSystemPackageInfo *find(const QString &name) const;
    void clear();
    bool anyUpdateAvailable() const;

    const std::vector<PackageSystemPackageInfo *> &byName() const { return m_byName; }
    const std::vector<PackageSystemPackageInfo *> &byTitle() const { return m_byTitle; }
    // Told of the documented files of the installed descriptions read from now on.
    void setDocumentedFileAnnouncer(DocumentedFileAnnouncer announce) { m_announce = std::move(announce); }

private:
    // A "dependents" wildcard: every package it matches, read now or later, needs `dependency`.
    struct DependentsPattern {
        PackageSystemPackageInfo *dependency = nullptr;
        QString item;
        QStringList types;
        QString prefix;
        bool all = false;
        bool prefixOnly = false;
        QRegularExpression expression;
        bool matches(const PackageSystemPackageInfo *other) const;
    };
    // What a description says of a package it names: the record depends on it, is depended on
    // by it, replaces it or removes it on installation.
    enum class TieKind { Dependency, Dependent, Replaces, Uninstalls };
    // A tie named by a description whose other side is not known yet: (record, kind).
    // Descriptions arrive from many files (one per installed package, then the offered list) in
    // no fixed order, so a name not found now may be read later.
    using AwaitedTie = std::pair<PackageSystemPackageInfo *, TieKind>;
    // Ties the record to the package of the name now, or once that package is read.
    void tieByName(PackageSystemPackageInfo *record, TieKind kind, const QString &name);
    static void tie(PackageSystemPackageInfo *record, TieKind kind, PackageSystemPackageInfo *named);
    void tieAwaited(PackageSystemPackageInfo *info);

    DocumentedFileAnnouncer m_announce;
    QHash<QString, std::vector<AwaitedTie>> m_awaited;
    std::vector<DependentsPattern> m_dependentsPatterns;
    std::vector<PackageSystemPackageInfo *> m_byName;
    std::vector<PackageSystemPackageInfo *> m_byTitle;
};
