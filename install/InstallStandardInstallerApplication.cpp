#include "install/InstallStandardInstallerApplication.h"

#include "core/FileOperations.h"
#include "core/RegistryStore.h"
#include "install/InstallComponentTree.h"
#include "install/InstallException.h"
#include "install/InstallItemKinds.h"
#include "install/InstallMacros.h"
#include "install/InstallMedia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace {

const QString recordPath = QStringLiteral("$(InstallerDir)/IConf.xml");

bool isInstallMode(InstallApplication::Mode mode)
{
    return mode <= InstallApplication::Custom;
}

} // namespace

InstallStandardInstallerApplication::InstallStandardInstallerApplication(InstallMacros &macros,
                                                                         InstallPrompter &prompter,
                                                                         RegistryStore &registry, QObject *parent)
    : InstallApplication(macros, prompter, registry, parent)
{
    removerPaths().append(QStringLiteral("$(InstallerDir)/") + QString::fromLatin1(installedInstallerName));
    removerPaths().append(QStringLiteral("$(InstallerDir)/") + QString::fromLatin1(removerProgramName));
}

InstallStandardInstallerApplication::~InstallStandardInstallerApplication()
{
    // Last of all: after a completed removal nothing else may write into the installation.
    if (finishState() == 2)
        launchRemover();
}

InstallStandardInstallerConfigurationList *InstallStandardInstallerApplication::standardList() const
{
    auto *list = dynamic_cast<InstallStandardInstallerConfigurationList *>(configurationList());
    if (!list)
        throw InstallException(QStringLiteral("No installation configuration"));
    return list;
}

QString InstallStandardInstallerApplication::completeHeading(Mode mode)
{
    switch (mode) {
    case Modify:
        return QStringLiteral("Modify Complete");
    case Repair:
        return QStringLiteral("Repair Complete");
    case Remove:
        return QStringLiteral("Uninstall Complete");
    case Upgrade:
        return QStringLiteral("Upgrade Complete");
    default:
        return QStringLiteral("Installation Complete");
    }
}

QString InstallStandardInstallerApplication::failedHeading(Mode mode)
{
    switch (mode) {
    case Modify:
        return QStringLiteral("Modify Failed");
    case Repair:
        return QStringLiteral("Repair Failed");
    case Remove:
        return QStringLiteral("Uninstall Failed");
    case Upgrade:
        return QStringLiteral("Upgrade Failed");
    default:
        return QStringLiteral("Installation Failed");
    }
}

QString InstallStandardInstallerApplication::cancelledText(Mode mode)
{
    switch (mode) {
    case Modify:
        return QStringLiteral("Modify has been cancelled by user.");
    case Repair:
        return QStringLiteral("Repair has been cancelled by user.");
    case Remove:
        return QStringLiteral("Uninstall has been cancelled by user.");
    case Upgrade:
        return QStringLiteral("Upgrade has been cancelled by user.");
    default:
        return QStringLiteral("Installation has been cancelled by user.");
    }
}

void InstallStandardInstallerApplication::start()
{
    if (isInstallMode(mode())) {
        showPageNumber(WelcomePage);
        return;
    }
    InstallStandardInstallerConfigurationList *list = standardList();
    InstallSettingKeyConfigurationItem *settings = list->installerSettings();
    QString destination = settings->readString(QStringLiteral("DestDir"), QString());
    if (destination.isEmpty()) {
        destination = chooseDirectory(macros().expand(QStringLiteral("Please locate $(Product) folder.\n")),
                                      macros().expand(QStringLiteral("$(DestDir)")));
        if (destination.isEmpty())
            throw InstallException(macros().expand(QStringLiteral("$(Product) folder not located")));
    }
    macros().setPathMacro(QStringLiteral("DestDir"), destination);
    if (mode() == Modify || mode() == Repair)
        macros().setMacro(QStringLiteral("SrcDir"), settings->readString(QStringLiteral("SrcDir"), QString()));
    macros().setMacro(QStringLiteral("ProgramFolderDir"),
                      settings->readString(QStringLiteral("ProgramFolderDir"), QString()));
    if (QFileInfo::exists(macros().expand(recordPath)))
        list->loadConfiguration(recordPath);
    showProgressPage(Checking);
    if (!list->checkInstalled())
        throw InstallException(QStringLiteral("Cannot check installation configuration"));
    if (mode() == Upgrade) {
        showPageNumber(UpgradeWelcomePage);
    } else {
        // Modify and repair, like remove, end at the removal start page.
        setMode(Remove);
        showPageNumber(StartRemovalPage);
    }
}

int InstallStandardInstallerApplication::cancelState() const
{
    if (m_shownPage == ProgressPage)
        return 1;
    if (m_shownPage == CompletePage || m_shownPage == FailedPage)
        return 2;
    return 0;
}

void InstallStandardInstallerApplication::onNextClicked(QObject *page)
{
    guarded([this, page] { nextFromPage(pageNumberOf(page)); });
}

void InstallStandardInstallerApplication::nextFromPage(int page)
{
    const Mode current = mode();
    const bool operation = (isInstallMode(current) && page == StartInstallationPage)
                           || (current == Modify && page == StartModifyPage)
                           || (current == Repair && page == StartRepairPage)
                           || (current == Upgrade && page == StartUpgradePage);
    try {
        if (operation && isInstallMode(current)) {
            installOperation();
        } else if (current == Remove && page == StartRemovalPage) {
            removeOperation();
        } else if (operation && current == Modify) {
            modifyOperation();
        } else if (operation && current == Repair) {
            if (removeOperation())
                installOperation();
        } else if (operation && current == Upgrade) {
            upgradeOperation();
        } else if (page == CompletePage) {
            if (current != Remove)
                runFinishActions();
            setFinishState(current == Remove ? 2 : 1);
            quit();
        } else if (page == FailedPage) {
            setFinishState(0);
            quit();
        } else if (page == LicencePage && (isInstallMode(current) || current == Upgrade) && m_hasLicence
                   && !m_licenceAccepted) {
            throw InstallException(QStringLiteral("License agreement not accepted"));
        } else if (isInstallMode(current) || current == Upgrade) {
            const bool upgrade = current == Upgrade;
            int next = 0;
            switch (page) {
            case WelcomePage:
            case UpgradeWelcomePage:
                next = LicencePage;
                break;
            case LicencePage:
                next = upgrade ? StartUpgradePage : DestinationPage;
                break;
            case DestinationPage:
                next = ProgramFolderPage;
                break;
            case ProgramFolderPage:
                next = ConfigurationPage;
                break;
            case ConfigurationPage:
                next = CustomSetupPage;
                break;
            case CustomSetupPage:
                next = AssociateFilesPage;
                break;
            case AssociateFilesPage:
                next = EnvironmentPage;
                break;
            case EnvironmentPage:
                next = OptionalPage;
                break;
            case OptionalPage:
                next = StartInstallationPage;
                break;
            default:
                break;
            }
            if (upgrade && page != UpgradeWelcomePage && page != LicencePage)
                next = 0;
            if (!upgrade && page == UpgradeWelcomePage)
                next = 0;
            if (next > 0)
                showPageNumber(pageReached(next));
        }
    } catch (const InstallException &failure) {
        if (operation)
            saveRecord();
        showFailedPage(failure.message());
        return;
    } catch (const InstallUserCancelException &) {
        if (operation)
            saveRecord();
        showFailedPage(cancelledText(current));
        return;
    } catch (const InstallShutdownException &) {
        if (operation)
            saveRecord();
        throw;
    }
    if (operation)
        saveRecord();
}

int InstallStandardInstallerApplication::pageReached(int page) const
{
    for (;;) {
        switch (page) {
        case LicencePage:
            if (hasPage(LicencePage))
                return page;
            page = mode() == Upgrade ? StartUpgradePage : DestinationPage;
            break;
        case ConfigurationPage: {
            auto *tree = dynamic_cast<InstallConfigurationItem *>(configurationList());
            if (hasPage(page) && tree && tree->hasLevelChoice())
                return page;
            page = CustomSetupPage;
            break;
        }
        case CustomSetupPage:
            if (hasPage(page) && mode() == Custom)
                return page;
            page = AssociateFilesPage;
            break;
        case AssociateFilesPage:
        case EnvironmentPage:
        case OptionalPage:
            if (hasPage(page) && pageItemCount(page) > 0)
                return page;
            page = page == OptionalPage ? StartInstallationPage : page + 1;
            break;
        default:
            return page;
        }
    }
}

bool InstallStandardInstallerApplication::hasPage(int page) const
{
    return page != LicencePage || m_hasLicence;
}

int InstallStandardInstallerApplication::pageItemCount(int) const
{
    return 0;
}

void InstallStandardInstallerApplication::removeEmptyRegistryStore()
{
    // The store the installation made holds nothing once its records are gone: a removal leaves
    // the user's configuration directory as it found it. A store with anything in it stays.
    const QString file = registry().file();
    if (!QFileInfo::exists(file) || !RegistryStore(file).subkeys(QString()).isEmpty())
        return;
    QFile::remove(file);
    QFile::remove(file + QStringLiteral(".bak"));
    QDir().rmdir(QFileInfo(file).absolutePath());
}

void InstallStandardInstallerApplication::saveRecord()
{
    // The record's failure is not reported: the installation itself is in place.
    standardList()->saveConfiguration(recordPath);
}

void InstallStandardInstallerApplication::writeRegistration()
{
    InstallStandardInstallerConfigurationList *list = standardList();
    const QStringList version = macros().expand(QStringLiteral("$(Version)")).split(QLatin1Char('.'), Qt::SkipEmptyParts);
    InstallSettingKeyConfigurationItem *installer = list->installerSettings();
    installer->writeString(QStringLiteral("DestDir"), QStringLiteral("$(DestDir)"));
    installer->writeString(QStringLiteral("SrcDir"), QStringLiteral("$(SrcDir)"));
    installer->writeString(QStringLiteral("ProgramFolderDir"), QStringLiteral("$(ProgramFolderDir)"));
    const QString uninstallProgram = QStringLiteral("$(InstallerDir)/") + QString::fromLatin1(installedInstallerName);
    InstallSettingKeyConfigurationItem *uninstall = list->uninstallSettings();
    uninstall->writeString(QStringLiteral("DisplayName"), QStringLiteral("$(Product) $(Version)"));
    uninstall->writeString(QStringLiteral("DisplayVersion"), QStringLiteral("$(Version)"));
    uninstall->writeString(QStringLiteral("DisplayIcon"), uninstallProgram);
    uninstall->writeString(QStringLiteral("UninstallString"),
                           QLatin1Char('"') + uninstallProgram + QStringLiteral("\" -remove"));
    uninstall->writeString(QStringLiteral("InstallLocation"), QStringLiteral("$(DestDir)"));
    uninstall->writeString(QStringLiteral("Publisher"), QStringLiteral("$(Company)"));
    uninstall->writeInteger(QStringLiteral("VersionMajor"), version.size() > 0 ? version.at(0).toInt() : 0);
    uninstall->writeInteger(QStringLiteral("VersionMinor"), version.size() > 1 ? version.at(1).toInt() : 0);
    uninstall->writeInteger(QStringLiteral("EstimatedSize"), qint32(media().totalSize() / 1024));
}

bool InstallStandardInstallerApplication::installOperation()
{
    showProgressPage(Installing);
    writeRegistration();
    if (standardList()->install()) {
        showCompletePage(QStringLiteral("$(Product) $(Version) has now been installed."));
        return true;
    }
    showFailedPage(QStringLiteral("$(Product) $(Version) has not been installed."));
    return false;
}

bool InstallStandardInstallerApplication::removeOperation()
{
    showProgressPage(Removing);
    if (standardList()->uninstall()) {
        removeEmptyRegistryStore();
        showCompletePage(QStringLiteral("$(Product) $(Version) had now been uninstalled."));
        return true;
    }
    showFailedPage(QStringLiteral("$(Product) $(Version) has not been uninstalled."));
    return false;
}

bool InstallStandardInstallerApplication::upgradeOperation()
{
    showProgressPage(Upgrading);
    InstallStandardInstallerConfigurationList *list = standardList();
    if (list->uninstall()) {
        writeRegistration();
        if (list->install()) {
            showCompletePage(QStringLiteral("$(Product) $(Version) has now been upgraded."));
            return true;
        }
    }
    showFailedPage(QStringLiteral("$(Product) $(Version) has not been upgraded."));
    return false;
}

bool InstallStandardInstallerApplication::modifyOperation()
{
    showProgressPage(Removing);
    InstallStandardInstallerConfigurationList *list = standardList();
    if (list->uninstall()) {
        showProgressPage(Installing);
        if (list->install()) {
            showCompletePage(QStringLiteral("The $(Product) $(Version) installation has now been modified."));
            return true;
        }
    }
    showFailedPage(QStringLiteral("$(Product) $(Version) has not been modified successfully."));
    return false;
}

void InstallStandardInstallerApplication::showProgressPage(int kind)
{
    m_progressKinds.append(kind);
    showPageNumber(ProgressPage);
}

void InstallStandardInstallerApplication::showCompletePage(const QString &text)
{
    m_resultHeading = completeHeading(mode());
    m_resultText = macros().expand(text) + QStringLiteral("<p>Click Finish to terminate the installer.");
    showPageNumber(CompletePage);
    runFinishCommands();
}

void InstallStandardInstallerApplication::showFailedPage(const QString &text)
{
    m_resultHeading = failedHeading(mode());
    m_resultText = macros().expand(text) + QStringLiteral("<p>Click Finish to terminate the installer.");
    showPageNumber(FailedPage);
    runFinishCommands();
}

void InstallStandardInstallerApplication::runFinishCommands()
{
    for (const QString &command : finishCommands()) {
        QStringList words = QProcess::splitCommand(macros().expand(command));
        if (words.isEmpty())
            continue;
        const QString program = words.takeFirst();
        QProcess::startDetached(program, words);
    }
}

int InstallStandardInstallerApplication::pageNumberOf(QObject *) const
{
    return -1;
}

void InstallStandardInstallerApplication::showPageNumber(int page)
{
    m_shownPage = page;
}

QString InstallStandardInstallerApplication::chooseDirectory(const QString &, const QString &)
{
    return QString();
}

bool InstallStandardInstallerApplication::holdsRemoverRecord(const QByteArray &bytes)
{
    if (bytes.size() < 40)
        return false;
    char name[32] = "Drevik UnInstaller";
    const qsizetype at = bytes.indexOf(QByteArray(name, sizeof name));
    if (at < 0 || at + 40 > bytes.size())
        return false;
    const auto le32 = [&](qsizetype offset) {
        const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData() + offset);
        return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    };
    return le32(at + 32) == 1 && le32(at + 36) == 4;
}

InstallRemoverLaunch InstallStandardInstallerApplication::prepareRemover()
{
    // A fresh directory of our own: nothing planted in the shared temporary directory is run
    // or reused, and no link there redirects the copy.
    QByteArray pattern = QFile::encodeName(macros().expand(QStringLiteral("$(TmpDir)")) + QStringLiteral("/tarvex-remover-XXXXXX"));
    if (!mkdtemp(pattern.data()))
        return {};
    const QString directory = QFile::decodeName(pattern);
    const QString target = directory + QLatin1Char('/') + QString::fromLatin1(removerProgramName);
    const QString installed = macros().expand(QStringLiteral("$(InstallerDir)/") + QString::fromLatin1(removerProgramName));
    QFile copy(target);
    QFile source(installed);
    bool ready = false;
    if (source.open(QIODevice::ReadOnly) && copy.open(QIODevice::NewOnly | QIODevice::WriteOnly)) {
        const QByteArray bytes = source.readAll();
        ready = holdsRemoverRecord(bytes) && copy.write(bytes) == bytes.size() && copy.flush()
                && copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    copy.close();
    if (!ready) {
        QFile::remove(target);
        QDir().rmdir(directory);
        return {};
    }
    InstallRemoverLaunch launch;
    launch.program = target;
    launch.directory = directory;
    // The remover climbs through emptied directories up to the destination, never above it.
    const QString destination = QDir::cleanPath(macros().expand(QStringLiteral("$(DestDir)")));
    launch.arguments << target << QStringLiteral("--keep") << QFileInfo(destination).absolutePath()
                     << QStringLiteral("--");
    for (const QString &path : removerPaths())
        launch.arguments << QDir::cleanPath(macros().expand(path));
    // Then its own copy and directory, which nothing else would take away.
    launch.arguments << target << directory;
    return launch;
}

void InstallStandardInstallerApplication::launchRemover()
{
    const InstallRemoverLaunch launch = prepareRemover();
    if (launch.program.isEmpty())
        return;
    std::vector<QByteArray> encoded;
    for (const QString &argument : launch.arguments)
        encoded.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (chdir(QFile::encodeName(launch.directory).constData()) != 0)
        return;
    // Replaces this process; on failure the installer's own files simply stay.
    execv(argv.front(), argv.data());
}
