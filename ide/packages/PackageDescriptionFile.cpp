// Loading and saving one package description, and merging many of them into the package list
// in three passes: records and versions, then dependencies, then replacements.
#include "ide/packages/PackageDescriptionFile.h"

#include "ide/packages/PackageArchive.h"

#include "core/FileOperations.h"
#include "core/HException.h"
#include "core/ProductIdentity.h"
#include "core/SaveFile.h"
#include "core/Wildcard.h"
#include "core/XMLDepth.h"

#include <QDomNodeList>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

QStringList splitList(const QString &text)
{
    return text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QList<QDomElement> packageElements(const QDomElement &root)
{
    QList<QDomElement> result;
    if (root.isNull())
        return result;
    if (root.tagName() == QLatin1String("package"))
        result.append(root);
    const QDomNodeList nodes = root.elementsByTagName(QStringLiteral("package"));
    for (int i = 0; i < nodes.size(); ++i)
        result.append(nodes.at(i).toElement());
    return result;
}

} // namespace

bool parsePackageXml(const QByteArray &bytes, QDomDocument &document, QString *message, int *line, int *column)
{
    return bool(setDomContentChecked(document, QString::fromLatin1(bytes), message, line, column));
}

// ---- PackageDescriptionFile

QDomElement PackageDescriptionFile::packageElement() const
{
    if (!m_looked) {
        m_looked = true;
        const QList<QDomElement> elements = packageElements(m_document.documentElement());
        m_element = elements.isEmpty() ? QDomElement() : elements.first();
    }
    return m_element;
}

QString PackageDescriptionFile::attribute(const char *name) const
{
    return packageElement().attribute(QString::fromLatin1(name));
}

QStringList PackageDescriptionFile::dependencies() const
{
    return splitList(attribute("dependencies"));
}

void PackageDescriptionFile::setName(const QString &name)
{
    QDomElement element = packageElement();
    if (!element.isNull())
        element.setAttribute(QStringLiteral("name"), name);
}

void PackageDescriptionFile::setFileType(const QString &type)
{
    QDomElement element = packageElement();
    if (!element.isNull())
        element.setAttribute(QStringLiteral("filetype"), type);
}

void PackageDescriptionFile::load(PackageArchive &archive, const PackageArchiveFile *entry)
{
    if (!entry)
        entry = archive.findPackageDescription();
    if (!entry)
        return;
    const QByteArray bytes = archive.readFileData(entry);
    QString message;
    int line = 0;
    int column = 0;
    m_document = QDomDocument();
    m_looked = false;
    if (!parsePackageXml(bytes, m_document, &message, &line, &column)) {
        m_document = QDomDocument();
        throw HException(("cannot load package description file: " + entry->name() + " - " + message
                          + QString::number(column) + ":" + QString::number(line))
                             .toStdString());
    }
}

void PackageDescriptionFile::save(const QString &path, bool overwrite)
{
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        if (!overwrite)
            throw HException(("cannot overwrite package description file" + path).toStdString());
        ::removeFile(path);
    }
    OutputSaveFile file(path);
    const std::string failure = ("cannot write package description file " + path).toStdString();
    if (!file.open(QIODevice::WriteOnly))
        throw HException(failure);
    const QByteArray bytes = m_document.toString(2).toLatin1();
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw HException(failure);
}

// ---- PackageList

PackageList::~PackageList()
{
    clear();
}

void PackageList::clear()
{
    for (PackageSystemPackageInfo *info : m_byName)
        delete info;
    m_byName.clear();
    m_byTitle.clear();
    m_awaited.clear();
    m_dependentsPatterns.clear();
}

bool PackageList::DependentsPattern::matches(const PackageSystemPackageInfo *other) const
{
    if (other == dependency)
        return false;
    // The text before the first wildcard character must begin the name; testing that first
    // spares the expression most names, and "prefix*" needs nothing more.
    if (!all && !other->name.startsWith(prefix))
        return false;
    if (!all && !prefixOnly && !expression.match(other->name).hasMatch())
        return false;
    return types.isEmpty() || types.contains(other->typeKeyword());
}

void PackageList::tie(PackageSystemPackageInfo *record, TieKind kind, PackageSystemPackageInfo *named)
{
    switch (kind) {
    case TieKind::Dependency:
        insertPackageSorted(record->dependencies, named);
        insertPackageSorted(named->dependents, record);
        break;
    case TieKind::Dependent:
        insertPackageSorted(record->dependents, named);
        insertPackageSorted(named->dependencies, record);
        break;
    case TieKind::Replaces:
        insertPackageSorted(record->replaces, named);
        insertPackageSorted(named->replacedBy, record);
        break;
    case TieKind::Uninstalls:
        insertPackageSorted(record->uninstalls, named);
        break;
    }
}

void PackageList::tieByName(PackageSystemPackageInfo *record, TieKind kind, const QString &name)
{
    if (PackageSystemPackageInfo *named = find(name)) {
        tie(record, kind, named);
        return;
    }
    std::vector<AwaitedTie> &ties = m_awaited[name];
    const AwaitedTie awaited(record, kind);
    if (std::find(ties.begin(), ties.end(), awaited) == ties.end())
        ties.push_back(awaited);
}

void PackageList::tieAwaited(PackageSystemPackageInfo *info)
{
    if (auto awaited = m_awaited.find(info->name); awaited != m_awaited.end()) {
        for (const auto &[record, kind] : *awaited)
            tie(record, kind, info);
        m_awaited.erase(awaited);
    }
    for (const DependentsPattern &pattern : m_dependentsPatterns) {
        if (pattern.matches(info)) {
            insertPackageSorted(pattern.dependency->dependents, info);
            insertPackageSorted(info->dependencies, pattern.dependency);
        }
    }
}

PackageSystemPackageInfo *PackageList::find(const QString &name) const
{
    auto it = std::lower_bound(m_byName.begin(), m_byName.end(), name,
                               [](const PackageSystemPackageInfo *info, const QString &key) {
                                   return QString::compare(info->name, key) < 0;
                               });
    return it != m_byName.end() && (*it)->name == name ? *it : nullptr;
}

bool PackageList::anyUpdateAvailable() const
{
    return std::any_of(m_byName.begin(), m_byName.end(),
                       [](const PackageSystemPackageInfo *info) { return info->updateAvailable(); });
}

PackageSystemPackageInfo *PackageList::readPackages(const QDomElement &element, bool installed,
                                                    bool checkCompatibility, bool readDocumentation)
{
    const QList<QDomElement> elements = packageElements(element);
    PackageSystemPackageInfo *result = nullptr;

    // Pass 1: records and versions.
    for (const QDomElement &package : elements) {
        PackageVersionRange range;
        const QStringList product =
            package.attribute(QStringLiteral("kestrum_versions")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
        if (!product.isEmpty()) {
            bool isNumber = false;
            const int number = product.at(0).toInt(&isNumber, 10);
            if (isNumber && number != productNumber() && checkCompatibility)
                continue;
            if (product.size() > 1) {
                range = PackageVersionRange::parse(product.at(1));
                if (checkCompatibility && isOutsideIdeVersion(range))
                    continue;
            }
        }
        const QString name = package.attribute(QStringLiteral("name"));
        if (name.isEmpty())
            continue;
        const QString version = package.attribute(QStringLiteral("version"));
        QString fileType = package.attribute(QStringLiteral("filetype"));
        if (fileType.isEmpty())
            fileType = QStringLiteral("kxq");

        PackageSystemPackageInfo *info = find(name);
        if (!info) {
            info = new PackageSystemPackageInfo;
            info->name = name;
            info->archiveFileName = name + QLatin1Char('.') + fileType;
            info->isProjectArchive = fileType == QLatin1String("kxr");
            info->readDisplayAttributes(package);
            m_byName.insert(std::lower_bound(m_byName.begin(), m_byName.end(), name,
                                             [](const PackageSystemPackageInfo *a, const QString &key) {
                                                 return QString::compare(a->name, key) < 0;
                                             }),
                            info);
            auto at = std::lower_bound(m_byTitle.begin(), m_byTitle.end(), info->title,
                                       [](const PackageSystemPackageInfo *a, const QString &key) {
                                           return QString::compare(a->title, key) < 0;
                                       });
            if (at != m_byTitle.end() && (*at)->title == info->title) {
                (*at)->titleIsUnique = false;
                info->titleIsUnique = false;
            }
            m_byTitle.insert(at, info);
            tieAwaited(info);
        }
        info->readHistory(package);
        info->supportedVersions = range;
        if (installed) {
            info->installedVersion = PackageVersion::parse(version);
            info->readInstalledFiles(package);
            info->installationDirectoryText = package.attribute(QStringLiteral("installation_directory"));
            if (readDocumentation)
                info->readDocumentation(package, true, m_announce);
        } else {
            info->offeredVersion = PackageVersion::parse(version);
            if (info->installedVersion.isNull() && readDocumentation)
                info->readDocumentation(package, false);
        }
        result = info;
    }

    // Pass 2: dependencies, also from the other side's "dependents".
    for (const QDomElement &package : elements) {
        const QStringList dependencies = splitList(package.attribute(QStringLiteral("dependencies")));
        const QStringList dependents = splitList(package.attribute(QStringLiteral("dependents")));
        if (dependencies.isEmpty() && dependents.isEmpty())
            continue;
        PackageSystemPackageInfo *info = find(package.attribute(QStringLiteral("name")));
        if (!info)
            continue;
        for (const QString &name : dependencies)
            tieByName(info, TieKind::Dependency, name);
        const QStringList types = splitList(package.attribute(QStringLiteral("dependent_types")));
        for (const QString &item : dependents) {
            const bool all = item == QLatin1String("*");
            if (!all && !item.contains(QLatin1Char('*')) && !item.contains(QLatin1Char('?'))) {
                tieByName(info, TieKind::Dependent, item);
                continue;
            }
            // Kept, so that packages read later are matched as well; a reread adds nothing.
            auto known = std::find_if(m_dependentsPatterns.begin(), m_dependentsPatterns.end(),
                                      [&](const DependentsPattern &p) {
                                          return p.dependency == info && p.item == item && p.types == types;
                                      });
            if (known == m_dependentsPatterns.end()) {
                DependentsPattern pattern;
                pattern.dependency = info;
                pattern.item = item;
                pattern.types = types;
                pattern.all = all;
                if (!all) {
                    qsizetype literal = 0;
                    while (literal < item.size() && !QStringLiteral("*?[").contains(item.at(literal)))
                        ++literal;
                    pattern.prefix = item.left(literal);
                    pattern.prefixOnly = literal == item.size() - 1 && item.endsWith(QLatin1Char('*'));
                    if (!pattern.prefixOnly) {
                        pattern.expression = wildcardRegularExpression(item);
                        pattern.expression.optimize();
                    }
                }
                m_dependentsPatterns.push_back(std::move(pattern));
                known = m_dependentsPatterns.end() - 1;
            }
            for (PackageSystemPackageInfo *other : m_byName) {
                if (known->matches(other)) {
                    insertPackageSorted(info->dependents, other);
                    insertPackageSorted(other->dependencies, info);
                }
            }
        }
    }

    // Pass 3: replacements and removals on installation.
    for (const QDomElement &package : elements) {
        const QStringList replaces = splitList(package.attribute(QStringLiteral("replaces")));
        const QStringList uninstalls = splitList(package.attribute(QStringLiteral("uninstalls")));
        if (replaces.isEmpty() && uninstalls.isEmpty())
            continue;
        PackageSystemPackageInfo *info = find(package.attribute(QStringLiteral("name")));
        if (!info)
            continue;
        // A name not read yet is tied when its package arrives, as dependencies are.
        for (const QString &name : replaces)
            tieByName(info, TieKind::Replaces, name);
        for (const QString &name : uninstalls)
            tieByName(info, TieKind::Uninstalls, name);
    }
    return result;
}
