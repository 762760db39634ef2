// The support report the window writes about the installation, and the three commands that put
// the IDE back into a known state (all user data, all options, the window layout), each ending
// the run after the solution was closed.

#include "ide/shell/KestWindow.h"

#include "core/ApplicationPaths.h"
#include "core/FileOperations.h"
#include "core/ProductIdentity.h"
#include "core/Settings.h"
#include "ide/packages/PackageSystem.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/CrashHandler.h"
#include "ide/shell/SessionController.h"
#include "ide/shell/SupportReport.h"
#include "kit/KestDialog.h"
#include "kit/KestMessageBox.h"
#include "project/build/BuildRequest.h"
#include "project/build/Builder.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

bool settingIsOn(const char *key)
{
    EnvironmentSettings *settings = environmentSettings();
    PropertyValue *value = settings ? settings->findSetting(QLatin1String(key)) : nullptr;
    return value && value->toBool();
}

// Yes and No, No being the default and the escape button; true only for Yes.
bool confirmReset(QWidget *parent, const QString &heading, const QString &text)
{
    const int answer = KestMessageBox::ask(KestMessageBox::Warning, parent, productTitle(), heading, text,
                                           KestDialog::Yes, KestDialog::No | KestDialog::DefaultButton | KestDialog::EscapeButton);
    return answer == KestDialog::Yes;
}

void tellUser(QWidget *parent, const QString &heading, const QString &text)
{
    KestMessageBox::ask(KestMessageBox::Warning, parent, productTitle(), heading, text,
                        KestDialog::Ok | KestDialog::DefaultButton | KestDialog::EscapeButton);
}

// Removes the directory and each parent that has become empty, never the root itself nor
// anything above or beside it.
void removeEmptyDirectoriesBelow(const QString &directory, const QString &root)
{
    const QString top = QDir::cleanPath(root);
    QString current = QDir::cleanPath(directory);
    while (current.startsWith(top + u'/') && QDir().rmdir(current))
        current = QFileInfo(current).path();
}

} // namespace

// ---- The support report

void KestWindow::checkInstallation(QTextStream &stream)
{
    SupportReportSummary summary;
    const QString installation = installationDirectory();
    QList<ManifestEntry> manifest;
    summary.systemFilesStatus = readInstallationManifest(installation + QStringLiteral("/bin/manifest.xml"), manifest);

    EnvironmentSettings *settings = environmentSettings();
    const int total = (settings ? settings->settingCount() : 0)
                      + (packages ? int(packages->packageList().byName().size()) : 0) + int(manifest.size());
    displayProgress(0, total, "Generating Report", nullptr);
    ReportProgress progress([this, total](int done) { displayProgress(done, total, nullptr, nullptr); });

    const QString status = checkManifestEntries(installation, manifest, summary.modifiedSystemFiles, &progress);
    if (!status.isEmpty())
        summary.systemFilesStatus = status;
    if (settings)
        summary.modifiedOptions = modifiedEnvironmentOptions(*settings, &progress);
    if (packages)
        summary.packageEntries = installedPackageEntries(packages->packageList(), summary.installedPackages, &progress);
    summary.dumpFiles = listCrashDumps();
    displayProgress(total, total, nullptr, nullptr);

    summary.version = reportVersionText();
    summary.variant = reportVariantText();
    summary.operatingSystem = reportOperatingSystemText();
    if (solutionElement()) {
        summary.solutionPath = sessionControl->solutionPath();
        if (summary.solutionPath.isEmpty())
            summary.solutionPath = projectSystem()->solutionFilePath();
    }
    if (ProjectElement *project = activeProjectElement()) {
        ProjectSystem *system = projectSystem();
        summary.activeProject = system->elementDisplayName(project);
        if (const PropertyClass *target = system->findPropertyClass(QStringLiteral("Target")))
            summary.targetProcessor = system->propertyValue(project, target, QStringLiteral("Common"));
        summary.activeConfiguration = buildConfiguration();

        ExportBuilder exporter(createDiagnosticParser());
        Idler idler;
        Builder *builders[] = {&exporter};
        projectBuild(project, {.configuration = buildConfiguration(),
                               .threads = 1,
                               .builders = builders,
                               .idler = &idler,
                               .flags = settingIsOn("Environment/Build/Disable Unity Build") ? 0x40Au : 0xAu,
                               .withDependencies = true,
                               .batch = false});
        summary.buildCommandLines = exporter.lines();
    } else if (solutionElement()) {
        summary.activeConfiguration = buildConfiguration();
    }
    summary.installationDate = installationDate();
    summary.currentDate = QDateTime::currentDateTime();
    writeSupportReport(stream, summary);
}

// ---- Resetting user data and defaults

void KestWindow::requestRestart()
{
    SessionController::setRestartRequested(true);
    QCoreApplication::exit(0);
}

void KestWindow::removeAllUserDataClicked()
{
    const QString heading = QStringLiteral("Removing All User Data");
    const QString text =
        QStringLiteral("<p>All user data will be removed, this includes:  <ul>    <li>Support package files.</li>  "
                       "  <li>Environment options.</li>    <li>Downloaded files.</li>  </ul></p><p>Please note that "
                       "the data being removed is shared by all ")
        + QString::number(majorVersion()) + QStringLiteral(".x releases of ") + productTitle()
        + QStringLiteral(".</p><p>This operation cannot be undone, are you certain you want to continue?</p>");
    if (!confirmReset(this, heading, text) || !queryCloseSolution(heading))
        return;
    // Nothing may write the files back once they are gone: the stores forget their contents
    // and the settings are not saved again in this run.
    if (EnvironmentSettings *settings = environmentSettings()) {
        settings->setSaveEnabled(false);
        if (Settings *store = settings->store(EnvironmentSettings::VersionStore))
            store->open(FilePath());
    }
    const QString directory = userSettingsDirectory();
    // Hidden files are user data too; links are removed, never followed.
    QDir(directory).removeRecursively();
    removeEmptyDirectoriesBelow(QFileInfo(directory).path(), rootUserDirectory());
    tellUser(this, QStringLiteral("Shutting down ") + productTitle(), productTitle() + QStringLiteral(" will now shut down"));
    SessionController::setRestartRequested(false);
    QCoreApplication::exit(0);
}

void KestWindow::restoreDefaultEnvironmentSettingsClicked()
{
    const QString heading = QStringLiteral("Restoring Default Environment Options");
    if (!confirmReset(this, heading,
                      QStringLiteral("<p>All environment options will be reset to their default value.</p><p>This "
                                     "operation cannot be undone, are you certain you want to continue?</p>"))
        || !queryCloseSolution(heading))
        return;
    if (EnvironmentSettings *settings = environmentSettings()) {
        settings->resetAll();
        // The window's teardown would otherwise store its layout again.
        settings->setSaveEnabled(false);
    }
    tellUser(this, QStringLiteral("Restarting ") + productTitle(), productTitle() + QStringLiteral(" will now restart"));
    requestRestart();
}

void KestWindow::restoreDefaultWindowSettingsClicked()
{
    const QString heading = QStringLiteral("Restoring Default Window Settings");
    if (!confirmReset(this, heading,
                      QStringLiteral("<p>All window settings will be reset to their default value.</p><p>This "
                                     "operation cannot be undone, are you certain you want to continue?</p>"))
        || !queryCloseSolution(heading))
        return;
    if (EnvironmentSettings *settings = environmentSettings()) {
        for (const char *pattern : {"Environment/Main Window/*", "Environment/HUD *", "Environment/*/Perspectives/*"})
            settings->removeSettings(QLatin1String(pattern));
        settings->saveSettings();
        // The window's teardown would otherwise store its layout again.
        settings->setSaveEnabled(false);
    }
    tellUser(this, QStringLiteral("Restarting ") + productTitle(), productTitle() + QStringLiteral(" will now restart"));
    requestRestart();
}
