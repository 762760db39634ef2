// The installed IDEs of every product of the suite, as the installer recorded them in the
// registry store, and the small facts the launcher decides with: which product a solution
// file names, and whether a file is a solution at all.
#pragma once

#include "core/PackageVersion.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class RegistryStore;

// One installed IDE.
class Installation {
public:
    Installation(const QString &productName, const PackageVersion &version, const QString &executable)
        : m_productName(productName), m_version(version), m_executable(executable)
    {
    }

    const QString &productName() const { return m_productName; }
    const PackageVersion &version() const { return m_version; }
    void setVersion(const PackageVersion &version) { m_version = version; }
    const QString &executable() const { return m_executable; }
    // Set on the record made for the running program when the registry did not list it.
    bool isRunningProgram() const { return m_runningProgram; }
    void setRunningProgram(bool running) { m_runningProgram = running; }

    // Starts the executable with the arguments in the current directory and does not wait;
    // false when it could not be started.
    bool launch(const QStringList &arguments) const;

private:
    QString m_productName;
    PackageVersion m_version;
    QString m_executable;
    bool m_runningProgram = false;
};

// Starts another installation's IDE, detached, with the arguments; false when it could not start.
inline bool startInstallation(const Installation &installation, const QStringList &arguments)
{
    return installation.launch(arguments);
}

// Product names in ascending order; for one product the newer version first.
bool installationLess(const Installation &a, const Installation &b);

class KestInstallations {
public:
    KestInstallations() = default;
    KestInstallations(const KestInstallations &) = delete;
    KestInstallations &operator=(const KestInstallations &) = delete;
    virtual ~KestInstallations();

    // Fills the list from the registry store's default file: the products of `target` (0: every
    // product the store lists), each version recorded under "Installer".
    void scan(int target, bool latestOnly);
    void scan(const RegistryStore &registry, int target, bool latestOnly);
    // Adds a record when the executable exists; true when it is the running program's own
    // installation (this product, registered under the running two-part version).
    bool addInstallation(const QString &productName, const QString &versionKey, const QString &executable);
    // With latestOnly keeps the newest record of each product. When the scan did not find
    // the running program and `target` includes it, adds a record for it.
    void finishScan(bool latestOnly, bool foundSelf, int target);
    // The last step of the scan under the name the launcher's callers know it by.
    void complete(bool removeDuplicates, bool foundSelf, int productFilter)
    {
        finishScan(removeDuplicates, foundSelf, productFilter);
    }

    const std::vector<std::unique_ptr<Installation>> &installations() const { return m_installations; }
    std::size_t size() const { return m_installations.size(); }
    Installation *at(std::size_t index) const { return m_installations.at(index).get(); }

private:
    void insertSorted(std::unique_ptr<Installation> installation);

    std::vector<std::unique_ptr<Installation>> m_installations;
};

// The company keys under which the installer records its products.
QStringList companyKeys();
// The product named by a target identifier from 1 to 19; all nineteen for 0; none otherwise.
QStringList productNamesForTarget(int target);
// The root of an installation's registry records, for example
// "Drevik/Tarvex for MSP430/Installer".
QString installerRegistryKey(const QString &company, const QString &productName);
// The IDE executable below an installation root.
QString installationExecutable(const QString &root);

// Whether the running program is this installation: the record made for it by the scan, one
// with its executable, or its product under its own version.
bool isRunningInstallation(const Installation &installation);

// Whether an installation's IDE understands "-disable-launcher": 2.1 with a revision and later.
bool acceptsDisableLauncher(const PackageVersion &version);

// A solution file is known by its last extension, so "my.app.kxp" is one.
bool isSolutionFile(const QString &path);
// The product identifier in the "target" attribute of a solution file's root element; 0 when
// the file does not parse, has no such attribute or the value is not a decimal number.
int solutionTargetId(const QString &path);
