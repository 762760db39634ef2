// Finding the installed IDEs in the registry store and telling the running one apart.
#include "core/Installations.h"

#include "core/ApplicationPaths.h"
#include "core/FilePath.h"
#include "core/ProductIdentity.h"
#include "core/QTxProcess.h"
#include "core/QXMLDocument.h"
#include "core/RegistryStore.h"
#include "core/XMLNode.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>

namespace {

// Identifier 9 is this product; the others are the sister products the installer may have
// recorded beside it.
const char *const targetProductNames[] = {
    "Tarvex for ARM",    "Tarvex for AVR",    "Tarvex for 8051",   "Tarvex for Z80",
    "Tarvex for 6502",   "Tarvex for 68000",  "Tarvex for PowerPC", "Tarvex for MIPS",
    "Tarvex for MSP430", "Tarvex for RISC-V", "Tarvex for SPARC",  "Tarvex for SuperH",
    "Tarvex for 68HC11", "Tarvex for 68HC12", "Tarvex for H8",     "Tarvex for 8086",
    "Tarvex for x86-64", "Tarvex for 6809",   "Tarvex for 1802",
};
constexpr int targetCount = int(sizeof targetProductNames / sizeof targetProductNames[0]);

QString canonicalPath(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

// The version an installation states for itself: the first line of its "bin/version.txt".
QString versionFileLine(const QString &root)
{
    QFile file(root + QLatin1String("/bin/version.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    return in.readLine().trimmed();
}

} // namespace

bool Installation::launch(const QStringList &arguments) const
{
    QStringList command;
    command.append(m_executable);
    command.append(arguments);
    return runCommand(command, false, QString(), nullptr, nullptr) == 0;
}

bool installationLess(const Installation &a, const Installation &b)
{
    if (a.productName() != b.productName())
        return a.productName() < b.productName();
    return PackageVersion::compare(a.version(), b.version()) > 0;
}

KestInstallations::~KestInstallations() = default;

void KestInstallations::insertSorted(std::unique_ptr<Installation> installation)
{
    // In front of the first record not ordered before it: of equal records the newest
    // arrival comes first.
    auto position = std::lower_bound(m_installations.begin(), m_installations.end(), installation,
                                     [](const std::unique_ptr<Installation> &element,
                                        const std::unique_ptr<Installation> &value) {
                                         return installationLess(*element, *value);
                                     });
    m_installations.insert(position, std::move(installation));
}

void KestInstallations::scan(int target, bool latestOnly)
{
    const RegistryStore registry;
    scan(registry, target, latestOnly);
}

void KestInstallations::scan(const RegistryStore &registry, int target, bool latestOnly)
{
    m_installations.clear();
    QStringList products;
    if (target != 0) {
        products = productNamesForTarget(target);
    } else {
        for (const QString &company : companyKeys())
            products.append(registry.subkeys(company));
    }
    bool foundSelf = false;
    for (const QString &product : products) {
        for (const QString &company : companyKeys()) {
            const QString installer = installerRegistryKey(company, product);
            for (const QString &version : registry.subkeys(installer)) {
                const QString root = registry.value(installer + QLatin1Char('/') + version + QLatin1String("/DestDir"));
                // Without a root there is nothing to start: "/bin/kestrum" is no installation.
                if (root.isEmpty())
                    continue;
                if (addInstallation(product, version, installationExecutable(root)))
                    foundSelf = true;
            }
        }
    }
    finishScan(latestOnly, foundSelf, target);
}

bool KestInstallations::addInstallation(const QString &productName, const QString &versionKey,
                                        const QString &executable)
{
    const QFileInfo info(executable);
    if (!info.exists() || !info.isFile())
        return false;
    auto installation = std::make_unique<Installation>(productName, PackageVersion::parse(versionKey), executable);
    const QString root = QFileInfo(info.absolutePath()).absolutePath();
    const QString stated = versionFileLine(root);
    if (!stated.isEmpty())
        installation->setVersion(PackageVersion::parse(stated));
    insertSorted(std::move(installation));
    return productName == productFamilyTitle() && versionKey == versionText();
}

void KestInstallations::finishScan(bool latestOnly, bool foundSelf, int target)
{
    if (latestOnly) {
        // Records are sorted newest first within a product: keep the first of each name.
        auto last = std::unique(m_installations.begin(), m_installations.end(),
                                [](const std::unique_ptr<Installation> &a, const std::unique_ptr<Installation> &b) {
                                    return a->productName() == b->productName();
                                });
        m_installations.erase(last, m_installations.end());
    }
    if (!foundSelf && (target == 0 || target == productNumber())) {
        // The IDE's own full version ("3.1.2.2020020304.41266"), which the launcher shows; the
        // console banner's release text carries the build's date instead.
        auto self = std::make_unique<Installation>(productFamilyTitle(),
                                                   PackageVersion::parse(QString::fromLatin1(aboutVersionText())),
                                                   moduleFilePath());
        self->setRunningProgram(true);
        insertSorted(std::move(self));
    }
}

QStringList companyKeys()
{
    return {QStringLiteral("Drevik")};
}

QStringList productNamesForTarget(int target)
{
    QStringList names;
    if (target == 0) {
        for (const char *name : targetProductNames)
            names.append(QString::fromLatin1(name));
    } else if (target >= 1 && target <= targetCount) {
        names.append(QString::fromLatin1(targetProductNames[target - 1]));
    }
    return names;
}

QString installerRegistryKey(const QString &company, const QString &productName)
{
    return company + QLatin1Char('/') + productName + QLatin1String("/Installer");
}

QString installationExecutable(const QString &root)
{
    return root + QLatin1String("/bin/kestrum");
}

bool isRunningInstallation(const Installation &installation)
{
    if (installation.isRunningProgram())
        return true;
    const QString running = moduleFilePath();
    if (!running.isEmpty() && canonicalPath(installation.executable()) == canonicalPath(running))
        return true;
    return installation.productName() == productFamilyTitle()
        && installation.version().toString(true) == versionText();
}

bool isSolutionFile(const QString &path)
{
    return FilePath(path).extension(false) == QLatin1String("kxp");
}

int solutionTargetId(const QString &path)
{
    QXMLDocument document;
    if (!document.read(path) || !document.rootElement())
        return 0;
    const char *target = document.rootElement()->attribute("target");
    if (!target)
        return 0;
    bool ok = false;
    const int value = QString::fromUtf8(target).toInt(&ok, 10);
    return ok ? value : 0;
}

bool acceptsDisableLauncher(const PackageVersion &version)
{
    // Older IDEs do not know the option: handed it, they would take it for a file to open.
    const int order = PackageVersion::compare(version, PackageVersion(2, 1));
    return order > 0 || (order == 0 && version.revision() != -1);
}
