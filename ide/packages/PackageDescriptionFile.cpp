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
    QHash<QString, QRegularExpression> patterns;
    for (const QDomElement &package : elements) {
        const QStringList dependencies = splitList(package.attribute(QStringLiteral("dependencies")));
        const QStringList dependents = splitList(package.attribute(QStringLiteral("dependents")));
        if (dependencies.isEmpty() && dependents.isEmpty())
            continue;
        PackageSystemPackageInfo *info = find(package.attribute(QStringLiteral("name")));
        if (!info)
            continue;
        for (const QString &name : dependencies) {
            if (PackageSystemPackageInfo *dependency = find(name)) {
                insertPackageSorted(info->dependencies, dependency);
                insertPackageSorted(dependency->dependents, info);
            }
        }
        const QStringList types = splitList(package.attribute(QStringLiteral("dependent_types")));
        auto tie = [info](PackageSystemPackageInfo *dependent) {
            insertPackageSorted(info->dependents, dependent);
            insertPackageSorted(dependent->dependencies, info);
        };
        for (const QString &item : dependents) {
            const bool all = item == QLatin1String("*");
            if (!all && !item.contains(QLatin1Char('*')) && !item.contains(QLatin1Char('?'))) {
                if (PackageSystemPackageInfo *dependent = find(item))
                    tie(dependent);
                continue;
            }
            auto pattern = patterns.find(item);
            if (!all && pattern == patterns.end()) {
                pattern = patterns.insert(item, wildcardRegularExpression(item));
                pattern->optimize();
            }
            // The text before the first wildcard character must begin the name; testing that
            // first spares the expression most names, and "prefix*" needs nothing more.
            qsizetype literal = 0;
            while (!all && literal < item.size() && !QStringLiteral("*?[").contains(item.at(literal)))
                ++literal;
            const QString prefix = item.left(literal);
            const bool prefixOnly = !all && literal == item.size() - 1 && item.endsWith(QLatin1Char('*'));
            for (PackageSystemPackageInfo *other : m_byName) {
                if (other == info)
                    continue;
                if (!all && !other->name.startsWith(prefix))
                    continue;
                if (!all && !prefixOnly && !pattern->match(other->name).hasMatch())
                    continue;
                if (!types.isEmpty() && !types.contains(other->typeKeyword()))
                    continue;
                tie(other);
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
        for (const QString &name : replaces) {
            if (PackageSystemPackageInfo *replaced = find(name)) {
                insertPackageSorted(info->replaces, replaced);
                insertPackageSorted(replaced->replacedBy, info);
            }
        }
        for (const QString &name : uninstalls)
            if (PackageSystemPackageInfo *removed = find(name))
                insertPackageSorted(info->uninstalls, removed);
    }
    return result;
}
