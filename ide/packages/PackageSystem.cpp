// The registry: its packages directory, refreshes from the installed descriptions and the
// cached list of available packages, queries and quick search, and the default host.
#include "ide/packages/PackageSystem.h"

#include "core/FilePath.h"
#include "core/HException.h"
#include "core/ProductIdentity.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"

#include <QFile>
#include <QTimer>

#include <cstdio>

namespace {

// The two endpoints of the maker's download server.
const char contentDeliveryBase[] = "https://cdn.drevik.example";
const char directBase[] = "https://downloads.drevik.example";

} // namespace

// ---- default host

PackageSystemHost::~PackageSystemHost() = default;

void PackageSystemHost::showMessage(const QString &, const QString &heading, const QString &text)
{
    std::fprintf(stderr, "%s: %s\n", heading.toLocal8Bit().constData(), text.toLocal8Bit().constData());
}

bool PackageSystemHost::askOkCancel(const QString &caption, const QString &heading, const QString &text)
{
    showMessage(caption, heading, text);
    return false;
}

int PackageSystemHost::askCheck(const QString &, const QString &, int, int defaultButton)
{
    return defaultButton;
}

bool PackageSystemHost::chooseDirectory(const QString &, const QString &start, QString &chosen)
{
    chosen = start;
    return true;
}

QStringList PackageSystemHost::chooseFiles(const QString &, const QString &, const QString &, const QString &,
                                           const QString &)
{
    return QStringList();
}

void PackageSystemHost::showNote(const QString &) {}

bool PackageSystemHost::hasSolution()
{
    return false;
}

QString PackageSystemHost::solutionPath()
{
    return QString();
}

bool PackageSystemHost::queryCloseSolution(const QString &)
{
    return false;
}

void PackageSystemHost::loadSolution(const QString &) {}

void PackageSystemHost::viewPackages() {}

void PackageSystemHost::download(const QString &, const QString &, std::function<void()> finished)
{
    finished();
}

// ---- registry

PackageSystem::PackageSystem(QObject *parent, PackageSystemHost *host)
    : QObject(parent), m_timer(new QTimer(this)), m_host(host), m_defaultHost(std::make_unique<PackageSystemHost>())
{
    setObjectName(QStringLiteral("package-system"));
    m_timer->setSingleShot(false);
    m_timer->setInterval(86400000);
    connect(m_timer, &QTimer::timeout, this, qOverload<>(&PackageSystem::refreshPackageList));
    m_timer->start();
    m_list.setDocumentedFileAnnouncer([this](PackageSystemPackageInfo *info, const QString &address,
                                             const QString &text, const QString &group) {
        emit documentedFileInstalled(info, address, text, group);
    });
}

PackageSystem::~PackageSystem() = default;

void PackageSystem::setHost(PackageSystemHost *host)
{
    m_host = host;
}

PackageSystemHost &PackageSystem::host() const
{
    return m_host ? *m_host : *m_defaultHost;
}

QString PackageSystem::expand(const QString &text) const
{
    if (MacroSystem *macros = macroSystem())
        return macros->expandMacros(text, MacroMap(), true, true);
    return text;
}

void PackageSystem::setPackagesDirectory(const QString &directory)
{
    m_packagesDirectory = expand(directory);
    try {
        if (macroSystem())
            definePackageDirectoryMacros(m_packagesDirectory);
    } catch (const HException &e) {
        host().showMessage(productTitle(), QStringLiteral("Package installation failure"),
                           QString::fromStdString(e.message()));
    }
    refreshPackageList();
}

QString PackageSystem::downloadsDirectory() const
{
    return m_packagesDirectory + QStringLiteral("/downloads");
}

QString PackageSystem::packageSourceUrl() const
{
    const QString configured = environmentSettingText(EnvironmentSettings::PackageSourceURL, "");
    if (!configured.isEmpty())
        return expand(configured);
    return makerServerBase() + QStringLiteral("/packages");
}

QString PackageSystem::directPackageSourceUrl() const
{
    const QString configured = environmentSettingText(EnvironmentSettings::PackageSourceURL, "");
    if (!configured.isEmpty())
        return expand(configured);
    return QString::fromLatin1(directBase) + QLatin1Char('/') + platformName().toLower() + QStringLiteral("/packages");
}

QString makerServerBase()
{
    const bool cdn = environmentSettingFlag(EnvironmentSettings::PackageUseContentDeliveryNetwork, true);
    return QString::fromLatin1(cdn ? contentDeliveryBase : directBase) + QLatin1Char('/') + platformName().toLower();
}

void PackageSystem::setRefreshDeferred(bool deferred)
{
    m_deferred = deferred;
    if (!deferred && m_pendingRefresh) {
        m_pendingRefresh = false;
        const bool force = m_pendingForce;
        m_pendingForce = false;
        refreshPackageList(force);
    }
}

void PackageSystem::refreshPackageList(bool forceDownload)
{
    if (m_deferred) {
        m_pendingRefresh = true;
        m_pendingForce = m_pendingForce || forceDownload;
        return;
    }
    emit packageListAboutToChange();
    m_list.clear();
    QList<FilePath> installed;
    expandWildcards(m_packagesDirectory + QStringLiteral("/packages/*_package.xml"), installed);
    bool any = false;
    for (const FilePath &file : std::as_const(installed))
        any = loadDescriptionFile(file.path(), true) || any;
    if (any)
        emit packageListChanged();
    if (!forceDownload && !environmentSettingFlag(EnvironmentSettings::InternetCheckPackages, true)) {
        loadDescriptionFile(downloadsDirectory() + QStringLiteral("/available_packages.xml"), false);
        emit packageListChanged();
        return;
    }
    host().download(packageSourceUrl() + QStringLiteral("/available_packages.xml"), downloadsDirectory(),
                    [this] { downloadFinished(); });
}

void PackageSystem::downloadFinished()
{
    loadDescriptionFile(downloadsDirectory() + QStringLiteral("/available_packages.xml"), false);
    emit packageListChanged();
}

bool PackageSystem::loadDescriptionFile(const QString &path, bool installed)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDomDocument document;
    if (!parsePackageXml(file.readAll(), document))
        return false;
    m_list.readPackages(document.documentElement(), installed, true, true);
    return true;
}

bool PackageSystem::anyInstalled() const
{
    for (const PackageSystemPackageInfo *info : m_list.byName())
        if (!info->version().isNull())
            return true;
    return false;
}

QString PackageSystem::statusLink(const PackageSystemPackageInfo &info)
{
    if (info.updateAvailable())
        return QStringLiteral("<a href=\"sw://update-package/") + info.name + QStringLiteral("\">Update Available</a>");
    return info.statusName();
}

QList<PackageSearchHit> PackageSystem::search(const QString &text) const
{
    QList<PackageSearchHit> hits;
    for (const PackageSystemPackageInfo *info : m_list.byName())
        if (info->matches(text))
            hits.append({QStringLiteral("dynamic://packages/docs/") + info->name, info->title,
                         QStringLiteral("Packages")});
    return hits;
}
