#include "install/InstallApplication.h"

#include "core/Installations.h"
#include "core/RegistryStore.h"
#include "install/InstallException.h"
#include "install/InstallMacros.h"
#include "install/InstallMedia.h"
#include "install/InstallPrompts.h"
#include "install/InstallSystem.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
// The items and pages read the mode and the medium through it; one application per process.
InstallApplication *currentApplication = nullptr;
} // namespace

InstallApplication::InstallApplication(InstallMacros &macros, InstallPrompter &prompter, RegistryStore &registry,
                                       QObject *parent)
    : QObject(parent), m_macros(macros), m_prompter(prompter), m_registry(registry)
{
    currentApplication = this;
}

InstallApplication::~InstallApplication()
{
    if (currentApplication == this)
        currentApplication = nullptr;
}

InstallApplication *InstallApplication::current()
{
    return currentApplication;
}

QString InstallApplication::installerKey() const
{
    return installerRegistryKey(companyKeys().first(), m_macros.expand(QStringLiteral("$(Product)"))) + QLatin1Char('/')
           + m_macros.expand(QStringLiteral("$(Version)"));
}

InstallApplication::Mode InstallApplication::initialMode(const InstallCommandLine &commandLine,
                                                         const QString &registeredDestDir)
{
    Mode mode = Typical;
    if (QFileInfo(commandLine.programPath).fileName().contains(QLatin1String("uninstall"), Qt::CaseInsensitive))
        mode = Remove;
    if (commandLine.modify)
        mode = Modify;
    else if (commandLine.remove)
        mode = Remove;
    else if (commandLine.repair)
        mode = Repair;
    if (mode == Typical && !commandLine.noUpgrade && !registeredDestDir.isEmpty()
        && QFileInfo::exists(registeredDestDir))
        mode = Upgrade;
    return mode;
}

int InstallApplication::initialise(const QStringList &arguments, bool administratorRequired)
{
    m_commandLine = InstallCommandLine::parse(arguments);
    if (!m_commandLine.error.isEmpty()) {
        showError(m_commandLine.error);
        return 1;
    }
    if (m_commandLine.userModeInstall) {
        administratorRequired = false;
        // Already the user's own data directory here; said again so the option keeps its meaning.
        m_macros.setPathMacro(QStringLiteral("OSAppDir"), m_macros.value(QStringLiteral("OSAppDir")));
    }
    if (administratorRequired && !isAdministrator()) {
        showError(QStringLiteral("The installer must be run as an Administrator"));
        return 1;
    }
    const QString registered = m_registry.value(installerKey() + QStringLiteral("/DestDir"));
    setMode(initialMode(m_commandLine, registered));
    try {
        if (!m_commandLine.dataFile.isEmpty())
            setMedia(std::make_unique<PackageArchiveInstallMedia>(m_commandLine.dataFile, m_commandLine.dataOffset,
                                                                  m_macros));
        else
            setMedia(std::make_unique<FileStoreInstallMedia>(QStringLiteral("$(SrcDir)"), m_macros));
    } catch (const InstallException &error) {
        showError(error.message());
        return 1;
    }
    return 0;
}

InstallMedia &InstallApplication::media() const
{
    if (!m_media)
        throw InstallException(QStringLiteral("No installation media"));
    return *m_media;
}

void InstallApplication::setMedia(std::unique_ptr<InstallMedia> media)
{
    m_media = std::move(media);
}

void InstallApplication::setConfigurationList(QObject *list)
{
    if (m_configurationList)
        disconnect(this, nullptr, m_configurationList, nullptr);
    m_configurationList = list;
    if (list && list->metaObject()->indexOfSlot("checkWillInstall()") >= 0)
        connect(this, SIGNAL(modeChanged(InstallApplication::Mode)), list, SLOT(checkWillInstall()));
}

void InstallApplication::setMode(InstallApplication::Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit modeChanged(mode);
}

int InstallApplication::run()
{
    m_ended = false;
    if (!guarded([this] { start(); }) || m_ended)
        return 0;
    QCoreApplication::exec();
    return 0;
}

bool InstallApplication::guarded(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const InstallException &error) {
        showError(error.message());
    } catch (const InstallShutdownException &) {
    } catch (const InstallUserCancelException &) {
    }
    m_ended = true;
    QCoreApplication::exit(0);
    return false;
}

void InstallApplication::showError(const QString &text)
{
    m_prompter.ask(QStringLiteral("Installation Error"), text + QStringLiteral(".<p>Click OK to terminate installation"),
                   InstallButton::Ok, InstallButton::Ok);
}

QString InstallApplication::cancelHeading(Mode mode)
{
    switch (mode) {
    case Modify:
        return QStringLiteral("The installation modify is not complete");
    case Repair:
        return QStringLiteral("The installation repair is not complete");
    case Remove:
        return QStringLiteral("The installation removal is not complete");
    default:
        return QStringLiteral("The installation is not complete");
    }
}

QString InstallApplication::cancelSentence(Mode mode)
{
    switch (mode) {
    case Modify:
        return QStringLiteral("Setup has not modified $(Product).");
    case Repair:
        return QStringLiteral("Setup has not repaired $(Product).");
    case Remove:
        return QStringLiteral("Setup has not removed $(Product).");
    default:
        return QStringLiteral("Setup has not installed $(Product).");
    }
}

QString InstallApplication::cancelQuestion(Mode mode, int cancelState)
{
    if (cancelState == 1)
        return cancelSentence(mode)
               + QStringLiteral("<p>If you terminate the installation now, $(Product) may not work properly."
                                "<p>Are you sure you want to terminate the installation?"
                                "<p>Click Yes to terminate installation or No to continue.");
    return cancelSentence(mode)
           + QStringLiteral("<p>Are you sure you want to terminate the installation?"
                            "<p>Click Yes to terminate or No to continue.");
}

void InstallApplication::quit()
{
    throw InstallShutdownException();
}

void InstallApplication::onHelpClicked(QObject *) {}

void InstallApplication::onBackClicked(QObject *)
{
    if (m_pageHistory.size() < 2)
        return;
    m_pageHistory.removeLast();
    QObject *previous = m_pageHistory.takeLast();
    showPage(previous);
}

void InstallApplication::onNextClicked(QObject *) {}

void InstallApplication::onCancelClicked(QObject *)
{
    const int state = cancelState();
    if (state != 2) {
        const int answer = m_prompter.ask(cancelHeading(m_mode), cancelQuestion(m_mode, state),
                                          InstallButton::Yes | InstallButton::No, InstallButton::Yes);
        if (answer != InstallButton::Yes)
            return;
    }
    quit();
}

void InstallApplication::onCancelClicked()
{
    onCancelClicked(currentPage());
}

void InstallApplication::onAboutToShow(QObject *page)
{
    m_pageHistory.append(page);
}

void InstallApplication::showPage(QObject *page)
{
    // Without a wizard the page is on view at once.
    onAboutToShow(page);
}

QObject *InstallApplication::currentPage() const
{
    return m_pageHistory.isEmpty() ? nullptr : m_pageHistory.last();
}
