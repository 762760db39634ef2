// The package record: its display data from the description's attributes, its status from
// the two versions, the search match of the package manager and the dependency walks.
#include "ide/packages/PackageSystemPackageInfo.h"

#include "core/FileOperations.h"
#include "core/FilePath.h"
#include "properties/MacroSystem.h"

#include <QDomElement>
#include <QFileInfo>

#include <algorithm>

namespace {

bool lessByName(const PackageSystemPackageInfo *a, const QString &name)
{
    return QString::compare(a->name, name) < 0;
}

bool containsText(const QString &haystack, const QString &text)
{
    return haystack.contains(text, Qt::CaseInsensitive);
}

} // namespace

bool insertPackageSorted(PackageInfoList &list, PackageSystemPackageInfo *info)
{
    auto it = std::lower_bound(list.begin(), list.end(), info->name, lessByName);
    if (it != list.end() && (*it)->name == info->name)
        return false;
    list.insert(it, info);
    return true;
}

PackageSystemPackageInfo::PackageSystemPackageInfo() : m_documentation(new PackageDocumentation) {}

void PackageSystemPackageInfo::readDisplayAttributes(const QDomElement &element)
{
    title = element.attribute(QStringLiteral("title"));
    description = element.attribute(QStringLiteral("description"));
    cpuManufacturer = element.attribute(QStringLiteral("cpu_manufacturer"));
    cpuName = element.attribute(QStringLiteral("cpu_name"));
    cpuFamily = element.attribute(QStringLiteral("cpu_family"));
    boardManufacturer = element.attribute(QStringLiteral("board_manufacturer"));
    boardName = element.attribute(QStringLiteral("board_name"));
    badge = element.attribute(QStringLiteral("badge"));
    author = element.attribute(QStringLiteral("author"));
    keywords = element.attribute(QStringLiteral("keywords")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (boardManufacturer.isEmpty())
        boardManufacturer = cpuManufacturer;
    if (cpuName.isEmpty())
        cpuName = cpuFamily;

    const QString typeText = element.attribute(QStringLiteral("type"));
    if (typeText.isEmpty())
        type = boardName.isEmpty() ? CpuSupport : BoardSupport;
    else if (typeText == QLatin1String("cpu"))
        type = CpuSupport;
    else if (typeText == QLatin1String("board"))
        type = BoardSupport;
    else if (typeText == QLatin1String("library"))
        type = Library;
    else if (typeText == QLatin1String("core"))
        type = CoreSupport;
    else
        type = Other;

    if (title.isEmpty()) {
        if (type == CpuSupport)
            title = cpuManufacturer + QLatin1Char(' ') + cpuName + QStringLiteral(" CPU Support Package");
        else if (type == BoardSupport)
            title = boardManufacturer + QLatin1Char(' ') + boardName
                + (boardName.endsWith(QLatin1String("board"), Qt::CaseInsensitive) ? QStringLiteral(" Support Package")
                                                                                   : QStringLiteral(" Board Support Package"));
    }
    if (description.isEmpty()) {
        if (type == CpuSupport)
            description = QStringLiteral("This package contains project templates and system files for the <b>")
                + cpuManufacturer + QLatin1Char(' ') + cpuName + QStringLiteral("</b>.");
        else if (type == BoardSupport)
            description =
                QStringLiteral("This package contains project templates, system files and example programs for the <b>")
                + boardManufacturer + QLatin1Char(' ') + boardName + QStringLiteral("</b>.");
    }
}

void PackageSystemPackageInfo::readHistory(const QDomElement &element)
{
    const QDomElement historyElement = element.firstChildElement(QStringLiteral("history"));
    if (!historyElement.isNull())
        history = historyElement.text();
}

void PackageSystemPackageInfo::readInstalledFiles(const QDomElement &element)
{
    for (QDomElement file = element.firstChildElement(QStringLiteral("installed_file")); !file.isNull();
         file = file.nextSiblingElement(QStringLiteral("installed_file"))) {
        const QString name = file.attribute(QStringLiteral("file_name"));
        if (name.isEmpty())
            continue;
        QString crcText = file.attribute(QStringLiteral("crc32"));
        if (crcText.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            crcText = crcText.mid(2);
        installedFiles.insert(name, crcText.toUInt(nullptr, 16));
    }
}

void PackageSystemPackageInfo::readDocumentation(const QDomElement &)
{
    m_documentation.reset(new PackageDocumentation);
}

PackageSystemPackageInfo::PackageStatus PackageSystemPackageInfo::status() const
{
    if (updateAvailable())
        return UpdateAvailable;
    return installedVersion.isNull() ? NotInstalled : Installed;
}

QString PackageSystemPackageInfo::statusName(int status)
{
    switch (status) {
    case NotInstalled:
        return QStringLiteral("Not Installed");
    case Installed:
        return QStringLiteral("Installed");
    case UpdateAvailable:
        return QStringLiteral("Update Available");
    default:
        return QString();
    }
}

QString PackageSystemPackageInfo::statusName() const
{
    return statusName(status());
}

bool PackageSystemPackageInfo::updateAvailable() const
{
    return !installedVersion.isNull() && !offeredVersion.isNull() && installedVersion < offeredVersion;
}

PackageVersion PackageSystemPackageInfo::displayVersion() const
{
    return installedVersion.isNull() ? offeredVersion : installedVersion;
}

QString PackageSystemPackageInfo::typeName() const
{
    static const char *const names[] = {"CPU Support Package", "Board Support Package", "Library Package",
                                        "Core Support Package", "Package"};
    return QString::fromLatin1(names[type]);
}

QString PackageSystemPackageInfo::typeKeyword(int type)
{
    static const char *const keywords[] = {"cpu", "board", "library", "core", "other"};
    return QString::fromLatin1(keywords[std::clamp(type, 0, 4)]);
}

QString PackageSystemPackageInfo::typeKeyword() const
{
    return typeKeyword(type);
}

QString PackageSystemPackageInfo::displayTitle(bool onlyWhenAmbiguous) const
{
    if (onlyWhenAmbiguous && titleIsUnique)
        return title;
    return title + QStringLiteral(" v") + QString::number(displayVersion().major());
}

QString PackageSystemPackageInfo::installationDirectory() const
{
    return installationDirectoryText.isEmpty() ? QStringLiteral("$(PackagesDir)") : installationDirectoryText;
}

bool PackageSystemPackageInfo::matches(const QString &text) const
{
    if (containsText(title, text) || containsText(name, text))
        return true;
    if (keywords.contains(text.toLower()))
        return true;
    if (containsText(history, text))
        return true;
    const bool cpuMatch = containsText(cpuName, text) || containsText(cpuManufacturer, text) || containsText(cpuFamily, text);
    if (type == CpuSupport && cpuMatch)
        return true;
    if (type == BoardSupport && (containsText(boardName, text) || containsText(boardManufacturer, text) || cpuMatch))
        return true;
    for (const QString &entry : std::as_const(m_documentation->entryTexts))
        if (containsText(entry, text))
            return true;
    return !replacedBy.isEmpty() && QStringLiteral("legacy").startsWith(text, Qt::CaseInsensitive);
}

void PackageSystemPackageInfo::collectDependencies(PackageInfoList &set) const
{
    // A member already in the set has had its own dependencies collected (or is being
    // collected further up): going into it again is how cycles would never end.
    for (PackageSystemPackageInfo *dependency : dependencies)
        if (insertPackageSorted(set, dependency))
            dependency->collectDependencies(set);
}

void PackageSystemPackageInfo::collectDependents(const PackageSystemPackageInfo *info, PackageInfoList &set)
{
    for (PackageSystemPackageInfo *dependent : info->dependents)
        if (insertPackageSorted(set, dependent))
            collectDependents(dependent, set);
}

QStringList PackageSystemPackageInfo::modifiedFiles() const
{
    QString directory = installationDirectory();
    if (MacroSystem *macros = macroSystem())
        directory = macros->expandMacros(directory, MacroMap(), true, true);
    QStringList modified;
    for (auto it = installedFiles.cbegin(); it != installedFiles.cend(); ++it) {
        if (it.key().endsWith(QLatin1String("_package.xml")))
            continue;
        const QString path = directory + QLatin1Char('/') + it.key();
        if (!QFileInfo::exists(path))
            continue;
        quint32 crc = 0;
        if (fileCrc32(FilePath(path), crc) && crc != it.value())
            modified.append(it.key());
    }
    return modified;
}

bool matchesAllWords(const PackageSystemPackageInfo &info, const QStringList &words)
{
    for (const QString &word : words)
        if (!info.matches(word))
            return false;
    return true;
}
