// What a second start of the IDE hands over, the command that reloads the most recent
// project, and the offer to install the packages a loaded solution needs.

#include "ide/shell/KestWindow.h"

#include "core/ProductIdentity.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/packages/PackageSystem.h"
#include "ide/packages/PackageSystemPackageInfo.h"
#include "ide/shell/LastExtension.h"
#include "kit/KestMessageBox.h"
#include "project/model/FileType.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QFileInfo>

namespace {

// Message-box button codes and their default and escape marks.
constexpr int Ok = KestDialog::Ok, Yes = KestDialog::Yes, No = KestDialog::No, Cancel = KestDialog::Cancel;
constexpr int Default = KestDialog::DefaultButton, Escape = KestDialog::EscapeButton;

const QString missingPackagesText =
    QStringLiteral("This solution requires the following packages to be installed for it to work correctly:\n\n  - ");

// A package file that another process asked to install: the user confirms it here, as a
// package chosen in the package manager would be.
void installPackageFromMessage(QWidget *parent, PackageSystem *packages, const QString &path, const QString &name)
{
    const int answer = KestMessageBox::ask(
        KestMessageBox::Question, parent, productTitle(), QStringLiteral("Install Package"),
        QStringLiteral("Do you want to install the package file '%1'?").arg(path),
        Yes | Default, No | Escape);
    if (answer != Yes || !packages)
        return;
    packages->installPackages(path, name, true);
}

} // namespace

void KestWindow::handleMessage(const QString &message)
{
    const QString extension = lastExtension(message);
    if (extension == QLatin1String("kxp")) {
        loadSolution(FilePath(message));
    } else if (extension == QLatin1String("kxq")) {
        installPackageFromMessage(this, packages, message, QFileInfo(message).fileName().section(u'.', 0, 0));
    } else if (FileType *type = fileTypes.find(message); type && type->defaultActions() == 4) {
        openFile(FilePath(message));
    }
    activateWindow();
    raise();
}

void KestWindow::projectHistoryChanged()
{
    KestAction *reload = GUIBuilder::findCommand(QStringLiteral("ProjectReload"));
    if (!reload)
        return;
    HistoryManager *projects = history(History::Project);
    const QList<Bookmark> recent = projects ? projects->items(SolutionHistoryKind, 1) : QList<Bookmark>();
    reload->setEnabled(!recent.isEmpty());
    reload->setTextArgument(recent.isEmpty() ? QStringLiteral("Project") : recent.first().title());
}

void KestWindow::checkSolutionPackageDependencies(const QStringList &names)
{
    EnvironmentSettings *settings = environmentSettings();
    PropertyValue *check =
        settings ? settings->findSetting(QStringLiteral("Environment/Package/Check Solution Package Dependencies"))
                 : nullptr;
    if ((check && !check->toBool()) || names.isEmpty())
        return;
    QStringList installable, titles, unknown;
    for (const QString &name : names) {
        PackageSystemPackageInfo *info = packages ? packages->findPackage(name) : nullptr;
        if (!info) {
            if (!unknown.contains(name))
                unknown.append(name);
        } else if (info->version().isNull() && !installable.contains(name)) {
            installable.append(name);
            if (!titles.contains(info->title))
                titles.append(info->title);
        }
    }
    const QString caption = QStringLiteral("Project System");
    const QString heading = QStringLiteral("Missing Packages");
    if (!installable.isEmpty()) {
        const int answer = KestMessageBox::ask(
            KestMessageBox::Warning, this, caption, heading,
            missingPackagesText + titles.join(QStringLiteral("\n  - "))
                + QStringLiteral("\n\nDo you want to install the packages now?"),
            Yes | Default, No, Cancel | Escape);
        if (answer == Yes)
            installMissingPackages(installable);
    }
    if (!unknown.isEmpty())
        KestMessageBox::ask(KestMessageBox::Warning, this, caption, heading,
                            missingPackagesText + unknown.join(QStringLiteral("\n  - ")), Ok | Default | Escape);
}
