// The registry's generated pages below "dynamic://packages": the installed and the complete
// package lists, a package's documentation, release notes, entries and status, and the page
// that offers a package not yet installed.
#include "ide/packages/PackageSystem.h"

#include "core/FileOperations.h"
#include "core/FilePath.h"
#include "core/Formatting.h"
#include "properties/MacroSystem.h"

#include <QFileInfo>
#include <QUrl>

namespace {

const QString pageTableOpen = QStringLiteral("<table width=\"100%\" bgcolor=\"#f0f0f0\"><tr bgcolor=\"#cccccc\">");
const QString pageTableClose = QStringLiteral("<tr bgcolor=\"#ffffff\"><td></td></tr></table>");
const QString pageRed = QStringLiteral("<font color=\"#ff0000\">");

QString pageVersionText(const PackageVersion &version)
{
    return version.isNull() ? QString() : version.toString(true, false, false);
}

QString pageTitleText(const PackageSystemPackageInfo &info)
{
    return htmlEscape(info.title);
}

QString pageDocsLink(const PackageSystemPackageInfo &info, const QString &text)
{
    return QStringLiteral("<a href=\"dynamic://packages/docs/") + info.name + QStringLiteral("\">") + text
        + QStringLiteral("</a>");
}

bool pageIsInstalled(const PackageSystemPackageInfo &info)
{
    return !info.version().isNull();
}

QString pageExpand(const QString &text)
{
    if (MacroSystem *macros = macroSystem())
        return macros->expandMacros(text, MacroMap(), true, true);
    return text;
}

void installedPage(const PackageSystem &system, QString &html, QString &title)
{
    title = QStringLiteral("Installed Packages");
    if (system.anyInstalled()) {
        html = QStringLiteral("<p>The following support packages have been installed.  Click on the links to get more "
                              "information on each package and its contents:</p>\n")
            + pageTableOpen + QStringLiteral("<td><h3>Package</h3></td><td><h3>Version</h3></td><td><h3>Status</h3></td></tr>");
        for (const PackageSystemPackageInfo *info : system.packageList().byTitle()) {
            if (!pageIsInstalled(*info))
                continue;
            html += QStringLiteral("<tr><td><p>") + pageDocsLink(*info, pageTitleText(*info)) + QStringLiteral("</p></td><td><p>")
                + pageVersionText(info->version()) + QStringLiteral("</p></td><td><p>") + PackageSystem::statusLink(*info)
                + QStringLiteral("</p></td></tr>\n");
        }
        html += QStringLiteral("</table>");
    } else {
        html = QStringLiteral("<p><br/>No packages are currently installed.</p>");
    }
    html += QStringLiteral("<h5>To install, update and remove packages:</h5><ul><li>Choose <a "
                           "href=\"sw://manage-packages\">Tools > Package Manager</a>.</li></ul>"
                           "<p align=\"right\"><a href=\"dynamic://packages/all\">Show All Packages</a>&nbsp;</p>");
}

void allPage(const PackageSystem &system, QString &html, QString &title)
{
    title = QStringLiteral("All Packages");
    html = pageTableOpen
        + QStringLiteral("<td><h3>Package</h3></td><td><h3>Installed Version</h3></td><td><h3>Latest "
                         "Version<h3></td><td><h3>Status<h3></td></tr>");
    const auto &records = system.packageList().byTitle();
    html.reserve(html.size() + qsizetype(records.size()) * 256);
    for (const PackageSystemPackageInfo *info : records) {
        html += QStringLiteral("<tr><td><p>") + pageDocsLink(*info, pageTitleText(*info)) + QStringLiteral("</p></td><td><p>")
            + pageVersionText(info->version()) + QStringLiteral("</p></td><td><p>") + pageVersionText(info->availableVersion())
            + QStringLiteral("</p></td><td><p>") + PackageSystem::statusLink(*info) + QStringLiteral("</p></td></tr>\n");
    }
    html += QStringLiteral("</table>");
}

void documentationPage(const PackageSystemPackageInfo &info, QString &html, QString &title)
{
    title = htmlEscape(info.displayTitle(true));
    if (pageIsInstalled(info)) {
        PackageInfoList needed;
        info.collectDependencies(needed);
        QString missing;
        for (const PackageSystemPackageInfo *dependency : std::as_const(needed))
            if (!pageIsInstalled(*dependency))
                missing += QStringLiteral("<li>") + pageTitleText(*dependency) + QStringLiteral("</li>");
        if (!missing.isEmpty())
            html += QStringLiteral("<p>") + pageRed
                + QStringLiteral("<b>Warning:</b></font> The following required packages have not been installed:<ul>")
                + missing + QStringLiteral("</ul></p>");
    }
    // The description is the package's own rich text.
    html += QStringLiteral("<p>") + withoutActingLinks(info.description) + QStringLiteral("</p>");
    const QMap<QString, QString> &groups = info.documentationGroups()->groups;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        const QString group = it.key() == QLatin1String("ZZ") ? QStringLiteral("Other Files") : htmlEscape(it.key());
        html += pageTableOpen + QStringLiteral("<td><h3>") + group + QStringLiteral("</h3></td></td>") + it.value() + pageTableClose;
    }
    html += QStringLiteral("<p align=\"right\"><a href=\"dynamic://packages/status/") + info.name
        + QStringLiteral("\">Show Package Status</a>&nbsp;</p>");
}

QString pageRelationTable(const QString &heading, const PackageInfoList &packages, bool markMissing)
{
    QString html = pageTableOpen + QStringLiteral("<td colspan=\"2\"><h3>") + heading + QStringLiteral("</h3></td></tr>");
    for (const PackageSystemPackageInfo *package : packages) {
        const QString state = pageIsInstalled(*package) ? QStringLiteral("Installed")
            : markMissing                           ? pageRed + QStringLiteral("Not Installed</font>")
                                                    : QStringLiteral("Not Installed");
        html += QStringLiteral("<tr><td><p>") + pageDocsLink(*package, pageTitleText(*package)) + QStringLiteral("</p></td><td>")
            + state + QStringLiteral("</td></tr>\n");
    }
    return html + QStringLiteral("</table>");
}

QString pageReplacementTable(const QString &heading, const PackageInfoList &packages)
{
    QString html = pageTableOpen + QStringLiteral("<td><h3>") + heading + QStringLiteral("</h3></td></tr>");
    for (const PackageSystemPackageInfo *package : packages)
        html += QStringLiteral("<tr><td><p>")
            + pageDocsLink(*package, pageTitleText(*package) + QLatin1Char(' ') + pageVersionText(package->displayVersion()))
            + QStringLiteral("</p></td></tr>\n");
    return html + QStringLiteral("</table>");
}

void statusPage(const PackageSystemPackageInfo &info, QString &html, QString &title)
{
    title = pageTitleText(info) + QStringLiteral(" - Status");
    const QString directory = pageExpand(info.installationDirectory());
    bool modified = false;
    QString files = pageTableOpen + QStringLiteral("<td colspan=\"3\"><h3>Installed Files</h3></td></tr>");
    for (auto it = info.installedFiles.cbegin(); it != info.installedFiles.cend(); ++it) {
        if (it.key().endsWith(QLatin1String("_package.xml")))
            continue;
        const QString path = directory + QLatin1Char('/') + it.key();
        QString state;
        QString crcText;
        if (QFileInfo::exists(path)) {
            quint32 crc = 0;
            if (!fileCrc32(FilePath(path), crc))
                crc = 0;
            if (crc == it.value()) {
                state = QStringLiteral("OK");
            } else {
                state = pageRed + QStringLiteral("Modified</font>");
                modified = true;
            }
            crcText = QStringLiteral("0x") + QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper();
        } else {
            state = pageRed + QStringLiteral("Removed</font>");
            modified = true;
        }
        files += QStringLiteral("<tr><td><p><a href=\"") + path.toHtmlEscaped() + QStringLiteral("\">")
            + htmlEscape(it.key()) + QStringLiteral("</a></p></td><td>") + state + QStringLiteral("</td><td>") + crcText
            + QStringLiteral("</td></tr>\n");
    }
    files += pageTableClose;

    html = pageTableOpen + QStringLiteral("<td colspan=\"2\"><h3>Package Information</h3></td></tr>");
    html += QStringLiteral("<tr><td><p><b>Installed Version</b></p></td><td>") + pageVersionText(info.version())
        + (modified ? QStringLiteral(" <font color=\"#ff0000\">(modified)</font></td></tr>") : QStringLiteral("</td></tr>"))
        + QLatin1Char('\n');
    html += QStringLiteral("<tr><td><p><b>Latest Version</b></p></td><td>") + pageVersionText(info.availableVersion())
        + QStringLiteral("</td></tr>\n");
    if (!info.author.isEmpty())
        html += QStringLiteral("<tr><td><p><b>Author</b></p></td><td>") + htmlEscape(info.author)
            + QStringLiteral("</td></tr>\n");
    html += QStringLiteral("<tr><td><p><b>Installation Directory</b></p></td><td>")
        + htmlEscape(info.installationDirectory()) + QStringLiteral("</td></tr>\n") + pageTableClose;
    html += files;
    if (!info.dependencies.isEmpty()) {
        PackageInfoList needed;
        info.collectDependencies(needed);
        html += pageRelationTable(QStringLiteral("Required Packages"), needed, pageIsInstalled(info));
    }
    if (!info.dependents.isEmpty())
        html += pageRelationTable(QStringLiteral("Associated Packages"), info.dependents, false);
    if (!info.replacedBy.isEmpty())
        html += pageReplacementTable(QStringLiteral("Replaced By Packages"), info.replacedBy);
    if (!info.replaces.isEmpty())
        html += pageReplacementTable(QStringLiteral("Replaces Packages"), info.replaces);
}

} // namespace

void PackageSystem::packagePage(const QString &address, QString &html, QString &title) const
{
    html.clear();
    title.clear();
    QString path = QUrl(address).path();
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString first = parts.value(0);
    if (first == QLatin1String("docs")) {
        const PackageSystemPackageInfo *info = findPackage(parts.value(1));
        if (!info)
            return;
        if (parts.size() == 2) {
            documentationPage(*info, html, title);
        } else if (parts.at(2) == QLatin1String("history")) {
            title = pageTitleText(*info) + QStringLiteral(" - Release Notes");
            html = info->releaseNotes;
        } else {
            // An entry's title may hold a "/" of its own.
            const QString entry = parts.mid(2).join(QLatin1Char('/'));
            title = pageTitleText(*info) + QStringLiteral(" - ") + htmlEscape(entry);
            html = info->documentationEntryHtml(entry);
        }
    } else if (first == QLatin1String("status")) {
        const PackageSystemPackageInfo *info = parts.size() <= 2 ? findPackage(parts.value(1)) : nullptr;
        if (info)
            statusPage(*info, html, title);
    } else if (first == QLatin1String("preinstall")) {
        if (const PackageSystemPackageInfo *info = findPackage(parts.value(1))) {
            title = pageTitleText(*info);
            html = QStringLiteral("<p>This package needs to be installed</p><p>Click <a href=\"sw://install-package/")
                + info->name + QStringLiteral("\">Install ") + pageTitleText(*info)
                + QStringLiteral("</a> to download and install this package.</p>");
        }
    } else if (first == QLatin1String("all")) {
        allPage(*this, html, title);
    } else {
        installedPage(*this, html, title);
    }
}
