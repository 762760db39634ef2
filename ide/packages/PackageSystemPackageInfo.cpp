// The package record: its display data from the description's attributes, its status from
// the two versions, the search match of the package manager and the dependency walks.
#include "ide/packages/PackageSystemPackageInfo.h"

#include "core/FileOperations.h"
#include "core/FilePath.h"
#include "core/Formatting.h"
#include "core/XMLDepth.h"
#include "properties/MacroSystem.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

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

QString expandPackageMacros(const QString &text)
{
    if (MacroSystem *macros = macroSystem())
        return macros->expandMacros(text, MacroMap(), true, true);
    return text;
}

const QString documentationTableClose = QStringLiteral("<tr bgcolor=\"#ffffff\"><td></td></tr></table>");
const QString packageDocumentationGroup = QStringLiteral("Package Documentation");

QString linkRow(const QString &address, const QString &text)
{
    return QStringLiteral("<tr><td><p><a href=\"") + address + QStringLiteral("\">") + text
        + QStringLiteral("</a></p></td></tr>");
}

bool isActingAddress(const QString &address)
{
    static const QRegularExpression acting(QStringLiteral("^\\s*(action|sw|project|external-file)\\s*:"),
                                           QRegularExpression::CaseInsensitiveOption);
    return acting.match(address).hasMatch();
}

// The element's child nodes as XML markup, without added white space. The generated pages
// count as the IDE's own, where links that run commands are followed: the package's markup
// keeps none of those.
QString innerMarkup(const QDomElement &element)
{
    const QDomElement copy = element.cloneNode(true).toElement();
    // Every element below, in document order, without recursion (the depth is the reader's).
    QDomNode node = copy.firstChild();
    while (!node.isNull()) {
        if (node.isElement()) {
            QDomElement descendant = node.toElement();
            for (const char *name : {"href", "src"})
                if (isActingAddress(descendant.attribute(QLatin1String(name))))
                    descendant.removeAttribute(QLatin1String(name));
        }
        if (!node.firstChild().isNull()) {
            node = node.firstChild();
            continue;
        }
        while (!node.isNull() && node != copy && node.nextSibling().isNull())
            node = node.parentNode();
        node = node.isNull() || node == copy ? QDomNode() : node.nextSibling();
    }
    QString markup;
    QTextStream stream(&markup);
    for (QDomNode node = copy.firstChild(); !node.isNull(); node = node.nextSibling())
        node.save(stream, -1);
    stream.flush();
    return markup;
}

// The text of the first "title" element of an HTML file that is well-formed XML.
QString htmlFileTitle(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QDomDocument document;
    if (!setDomContentChecked(document, file.readAll()))
        return QString();
    return document.elementsByTagName(QStringLiteral("title")).item(0).toElement().text();
}

void appendOnce(QStringList &list, const QString &text)
{
    if (!text.isEmpty() && !list.contains(text))
        list.append(text);
}

class DocumentationWalk {
public:
    DocumentationWalk(PackageSystemPackageInfo &info, PackageDocumentation &documentation, bool installed,
                      const DocumentedFileAnnouncer &announce)
        : m_info(info), m_documentation(documentation), m_installed(installed), m_announce(announce)
    {
    }

    void walk(const QDomElement &parent, QString group);
    void addEntry(const QString &title, const QString &html)
    {
        m_documentation.entries.append({title, html});
        appendOnce(m_documentation.entryTexts, title);
    }
    void addRow(const QString &group, const QString &address, const QString &text)
    {
        m_documentation.groups[group] += linkRow(address, text);
        appendOnce(m_documentation.entryTexts, text);
    }
    void announce(const QString &address, const QString &text, const QString &group)
    {
        if (m_installed && m_announce)
            m_announce(&m_info, address, text, group);
    }

private:
    void file(const QDomElement &element, const QString &group);
    void files(const QDomElement &element);
    void targetRows(const QDomElement &parent, QString &html);
    QString installationDirectory()
    {
        if (!m_directoryKnown) {
            m_directory = expandPackageMacros(m_info.installationDirectory());
            m_directoryKnown = true;
        }
        return m_directory;
    }

    PackageSystemPackageInfo &m_info;
    PackageDocumentation &m_documentation;
    bool m_installed;
    const DocumentedFileAnnouncer &m_announce;
    QString m_directory;
    bool m_directoryKnown = false;
};

void DocumentationWalk::walk(const QDomElement &parent, QString group)
{
    for (QDomElement element = parent.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        const QString tag = element.tagName();
        if (tag == QLatin1String("file")) {
            QStringList versions =
                element.attribute(QStringLiteral("kestrum_versions")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
            if (!versions.isEmpty() && isOutsideIdeVersion(PackageVersionRange::parse(versions.last())))
                continue;
            file(element, group);
        } else if (tag == QLatin1String("link")) {
            QString linkGroup = element.attribute(QStringLiteral("group"));
            if (linkGroup.isEmpty())
                linkGroup = group.isEmpty() ? QStringLiteral("Links") : group;
            // A package links to pages; it never runs the IDE's commands.
            const QString address = element.attribute(QStringLiteral("url"));
            if (!isActingAddress(address))
                addRow(linkGroup, address.toHtmlEscaped(), htmlEscape(element.attribute(QStringLiteral("title"))));
            continue;
        } else if (tag == QLatin1String("group")) {
            group = element.attribute(QStringLiteral("title"));
        } else if (tag == QLatin1String("files")) {
            if (m_installed)
                files(element);
        } else if (tag == QLatin1String("documentation")) {
            for (QDomElement section = element.firstChildElement(QStringLiteral("section")); !section.isNull();
                 section = section.nextSiblingElement(QStringLiteral("section"))) {
                const QString title = section.attribute(QStringLiteral("name"));
                addEntry(title, QStringLiteral("<table width=\"100%\" bgcolor=\"#f0f0f0\"><tr bgcolor=\"#cccccc\"><td><h3>")
                                    + htmlEscape(title) + QStringLiteral("</h3></td></tr><tr><td>") + innerMarkup(section)
                                    + QStringLiteral("</td></tr>") + documentationTableClose);
            }
            continue;
        } else if (tag == QLatin1String("history")) {
            const QString address = QStringLiteral("dynamic://packages/docs/") + m_info.name + QStringLiteral("/history");
            addRow(packageDocumentationGroup, address, QStringLiteral("Release Notes"));
            announce(address, QStringLiteral("Release Notes"), packageDocumentationGroup);
            continue;
        } else if (tag == QLatin1String("targets")) {
            QString html = QStringLiteral(
                "<table width=\"100%\" bgcolor=\"#f0f0f0\"><tr bgcolor=\"#cccccc\"><td colspan=\"2\"><h3>Supported "
                "Targets</h3></td></tr>");
            targetRows(element, html);
            addEntry(QStringLiteral("Supported Targets"), html + documentationTableClose);
            continue;
        } else if (tag == QLatin1String("trademark")) {
            appendOnce(m_info.trademarkNotes, element.text());
        }
        walk(element, group);
    }
}

void DocumentationWalk::file(const QDomElement &element, const QString &parentGroup)
{
    QString path = expandPackageMacros(element.attribute(QStringLiteral("file_name")));
    const QString rawTitle = element.attribute(QStringLiteral("title"));
    const QString title = htmlEscape(rawTitle);
    QString group = element.attribute(QStringLiteral("group"));
    if (group.isEmpty())
        group = parentGroup;
    if (group.isEmpty()) {
        const int dot = path.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot < 0 ? QString() : path.mid(dot + 1);
        if (extension == QLatin1String("kxp"))
            group = QStringLiteral("Solution Files");
        else if (extension == QLatin1String("htm") || extension == QLatin1String("html"))
            group = packageDocumentationGroup;
        else
            group = QStringLiteral("ZZ");
    }
    if (group == QLatin1String("(Internal)"))
        return;
    if (!m_installed) {
        addRow(group, QStringLiteral("dynamic://packages/preinstall/") + m_info.name, title);
        return;
    }
    const QString prefix =
        element.hasAttribute(QStringLiteral("external-viewer")) ? QStringLiteral("external-file:") : QStringLiteral("file:");
    const QString dependencies = element.attribute(QStringLiteral("dependencies"));
    if (!dependencies.isEmpty())
        path += QStringLiteral("?package_dependencies=") + dependencies;
    addRow(group, (prefix + path).toHtmlEscaped(), title);
    announce(prefix + path, rawTitle, group);
}

void DocumentationWalk::files(const QDomElement &element)
{
    QString wildcard = element.attribute(QStringLiteral("wildcard"));
    if (wildcard.isEmpty())
        wildcard = QStringLiteral("*");
    // The whole name, "/" included, is matched: "*" and "?" cross directories.
    QString expression = QRegularExpression::escape(wildcard);
    expression.replace(QStringLiteral("\\*"), QStringLiteral(".*")).replace(QStringLiteral("\\?"), QStringLiteral("."));
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(expression));
    const QString group = element.attribute(QStringLiteral("group"));
    const QString prefix =
        element.hasAttribute(QStringLiteral("external-viewer")) ? QStringLiteral("external-file:") : QStringLiteral("file:");
    for (auto it = m_info.installedFiles.cbegin(); it != m_info.installedFiles.cend(); ++it) {
        const QString &name = it.key();
        if (!pattern.match(name).hasMatch())
            continue;
        const QString path = installationDirectory() + QLatin1Char('/') + name;
        QString text = QFileInfo(name).fileName();
        if (path.endsWith(QLatin1String(".htm")) || path.endsWith(QLatin1String(".html"))) {
            const QString title = htmlFileTitle(path);
            if (!title.isEmpty())
                text = title;
        }
        if (!name.endsWith(QLatin1String("_package.xml")) && QFileInfo::exists(path))
            addRow(group, (prefix + path).toHtmlEscaped(), htmlEscape(text));
        announce(path, text, group);
    }
}

void DocumentationWalk::targetRows(const QDomElement &parent, QString &html)
{
    bool anyCpu = false;
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("cpu")) {
            const QString name = child.attribute(QStringLiteral("name"));
            appendOnce(m_info.keywords, name.toLower());
            appendOnce(m_info.keywords, child.attribute(QStringLiteral("alt_name")).toLower());
            html += anyCpu ? QStringLiteral(", ") : QStringLiteral("<tr><td><p>");
            html += htmlEscape(name);
            anyCpu = true;
        } else if (child.tagName() == QLatin1String("category")) {
            html += QStringLiteral("<tr bgcolor=\"#dedede\"><td><h4>") + htmlEscape(child.attribute(QStringLiteral("name")))
                + QStringLiteral("</h4></td></tr>");
        }
        targetRows(child, html);
    }
    if (anyCpu)
        html += QStringLiteral(".</p></td></tr>");
}

} // namespace

QString withoutActingLinks(const QString &html)
{
    static const QRegularExpression acting(
        QStringLiteral("\\b(href|src)\\s*=\\s*([\"']?)\\s*(action|sw|project|external-file)\\s*:"),
        QRegularExpression::CaseInsensitiveOption);
    QString text = html;
    text.replace(acting, QStringLiteral("\\1=\\2#"));
    return text;
}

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
    const QDomElement historyElement = element.elementsByTagName(QStringLiteral("history")).item(0).toElement();
    if (historyElement.isNull())
        return;
    history = historyElement.text();

    struct Block {
        qint64 key;
        QString html;
    };
    QList<Block> blocks;
    versionTexts.clear();
    for (QDomElement version = historyElement.firstChildElement(QStringLiteral("version")); !version.isNull();
         version = version.nextSiblingElement(QStringLiteral("version"))) {
        const QString name = version.attribute(QStringLiteral("name"));
        const QStringList parts = name.split(QLatin1Char('.'));
        const qint64 key = qint64(parts.value(0).toInt()) * 65536 + parts.value(1).toInt();
        QString html = QStringLiteral("<tr bgcolor=\"#dedede\"><td><h4>") + htmlEscape(name)
            + QStringLiteral("</h4></td><td></td></tr>");
        QStringList texts;
        for (QDomElement description = version.firstChildElement(QStringLiteral("description")); !description.isNull();
             description = description.nextSiblingElement(QStringLiteral("description"))) {
            const QString content = innerMarkup(description);
            html += QStringLiteral("<tr><td></td><td>") + content + QStringLiteral("</td></tr>");
            texts.append(content);
        }
        versionTexts.insert(name, texts.join(QLatin1Char(' ')));
        blocks.append({key, html});
    }
    std::stable_sort(blocks.begin(), blocks.end(), [](const Block &a, const Block &b) { return a.key > b.key; });
    releaseNotes = QStringLiteral("<table width=\"100%\" bgcolor=\"#f0f0f0\"><tr bgcolor=\"#cccccc\"><td "
                                  "colspan=\"2\"><h3>Release Notes</h3></td></tr>");
    for (const Block &block : std::as_const(blocks))
        releaseNotes += block.html;
    releaseNotes += documentationTableClose;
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

void PackageSystemPackageInfo::readDocumentation(const QDomElement &element, bool installed,
                                                 const DocumentedFileAnnouncer &announce)
{
    // A fresh set rather than emptying the shared one: a copy taken before keeps what it had.
    m_documentation.reset(new PackageDocumentation);
    DocumentationWalk walk(*this, *m_documentation, installed, announce);
    walk.walk(element, QString());
    for (const PackageDocumentation::Entry &entry : std::as_const(m_documentation->entries)) {
        const QString address = QStringLiteral("dynamic://packages/docs/") + name + QLatin1Char('/') + entry.title;
        const QString text = htmlEscape(entry.title);
        walk.addRow(packageDocumentationGroup, address.toHtmlEscaped(), text);
        walk.announce(address, entry.title, packageDocumentationGroup);
    }
}

QString PackageSystemPackageInfo::documentationEntryHtml(const QString &title) const
{
    for (const PackageDocumentation::Entry &entry : std::as_const(m_documentation->entries))
        if (entry.title == title)
            return entry.html;
    return QString();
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
    const QString directory = expandPackageMacros(installationDirectory());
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
