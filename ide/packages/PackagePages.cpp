// The registry's generated pages below "dynamic://packages": the installed and the complete
// package lists, a package's documentation, release notes, entries and status, and the page
// that offers a package not yet installed.
#include "ide/packages/PackagePages.h"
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

QString paneRow(const QString &label, const QString &value)
{
    return QStringLiteral("<tr><td><p><b>") + label + QStringLiteral("</b></p></td><td>") + value
        + QStringLiteral("</td></tr>\n");
}

QString paneHead()
{
    return pageTableOpen + QStringLiteral("<td colspan=\"2\"><h3>Package Information</h3></td></tr>");
}

QString titlesWithVersions(const PackageInfoList &packages)
{
    QStringList titles;
    for (const PackageSystemPackageInfo *package : packages)
        titles.append(pageTitleText(*package) + QLatin1Char(' ') + pageVersionText(package->displayVersion()));
    return titles.join(QStringLiteral("<br/>"));
}

} // namespace

QString packageInformationPane(const PackageSystemPackageInfo &info)
{
    QString html = paneHead() + paneRow(QStringLiteral("Description"), withoutActingLinks(info.description));
    if (!info.version().isNull())
        html += paneRow(QStringLiteral("Installed Version"), pageVersionText(info.version()));
    if (!info.availableVersion().isNull())
        html += paneRow(QStringLiteral("Latest Version"), pageVersionText(info.availableVersion()));
    html += paneRow(QStringLiteral("Author"), htmlEscape(info.author));
    PackageInfoList needed;
    info.collectDependencies(needed);
    if (!needed.isEmpty()) {
        QStringList titles;
        for (const PackageSystemPackageInfo *package : std::as_const(needed))
            titles.append(pageTitleText(*package));
        html += paneRow(QStringLiteral("Required Additional Packages"), titles.join(QStringLiteral("<br/>")));
    }
    if (!info.replacedBy.isEmpty())
        html += paneRow(QStringLiteral("Replaced By"), titlesWithVersions(info.replacedBy));
    if (!info.replaces.isEmpty())
        html += paneRow(QStringLiteral("Replaces"), titlesWithVersions(info.replaces));
    return html + pageTableClose + info.documentationEntryHtml(QStringLiteral("Supported Targets"))
        + htmlEscape(info.history);
}

QString packageTotalsPane(const PackageList &list, const QList<const PackageSystemPackageInfo *> &selected)
{
    const auto counts = [](const auto &records, int &installed, int &updates) {
        installed = 0;
        updates = 0;
        for (const PackageSystemPackageInfo *info : records) {
            installed += info->version().isNull() ? 0 : 1;
            updates += info->updateAvailable() ? 1 : 0;
        }
    };
    int installed = 0;
    int updates = 0;
    counts(list.byName(), installed, updates);
    QString html = paneHead() + paneRow(QStringLiteral("Total Packages"), QString::number(list.byName().size()))
        + paneRow(QStringLiteral("Total Packages Installed"), QString::number(installed))
        + paneRow(QStringLiteral("Total Packages With Updates Available"), QString::number(updates));
    if (selected.size() > 1) {
        counts(selected, installed, updates);
        html += paneRow(QStringLiteral("Total Selected Packages"), QString::number(selected.size()))
            + paneRow(QStringLiteral("Total Selected Packages Installed"), QString::number(installed))
            + paneRow(QStringLiteral("Total Selected Packages With Updates Available"), QString::number(updates));
    }
    return html + pageTableClose;
}

QString packageListWarningPane(bool checkPackages, const QString &productName, const QString &sourceUrl)
{
    QString html = pageTableOpen + QStringLiteral("<td><h3>Warning</h3></td></tr><tr><td>");
    if (checkPackages) {
        html += QStringLiteral("<p>") + productName
            + QStringLiteral(" has been unable to download a list of available packages.</p>"
                             "<p>If you use a proxy server for HTTP communication, please make sure that the "
                             "<b>Environment > Internet Options > HTTP Proxy Host</b> and <b>Environment > Internet "
                             "Options > HTTP Proxy Port</b> environment settings are correctly configured."
                             "<p>If this computer has no Internet access then you can still install the packages by "
                             "downloading them from <b>")
            + htmlEscape(sourceUrl)
            + QStringLiteral("</b> on a machine that does have Internet access, copying them over to this machine and "
                             "manually installing them using <b>Tools > Packages > Manually Install "
                             "Packages...</b>.</p>");
    } else {
        html += QStringLiteral("<p>No packages are visible because the <b>Internet Options > Automatically Check For "
                               "Packages</b> environment option is set to <b>No</b></p><p>Click the refresh button to "
                               "download the latest list of packages or set the <b>Internet Option > Automatically "
                               "Check For Packages</b> environment option to <b>Yes</b> in order to automatically "
                               "update the package list.</p>");
    }
    return html + QStringLiteral("</td></tr>");
}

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
