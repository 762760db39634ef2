// The launcher: the product a solution names, the installations of it, the user's choice and
// the hand-over.
#include "kit/InstallationLauncher.h"

#include "core/FilePath.h"
#include "core/Installations.h"
#include "kit/KestChooserDialog.h"
#include "properties/EnvironmentSettings.h"

#include <QFileInfo>
#include <QStringList>

int launchInstallationChooser(const QString &fileName)
{
    const QString path = FilePath(fileName).path();
    const int target = isSolutionFile(path) ? solutionTargetId(path) : 0;

    KestInstallations installations;
    installations.scan(target,
                       environmentSettingFlag(EnvironmentSettings::LauncherUseLatestInstallationsOnly, false));

    Installation *chosen = nullptr;
    if (installations.size() == 0)
        return 0;
    if (installations.size() == 1) {
        chosen = installations.at(0);
    } else {
        std::vector<Installation *> list;
        for (const auto &installation : installations.installations())
            list.push_back(installation.get());
        KestChooserDialog dialog(list, target);
        if (dialog.exec() != 1)
            return 1;
        chosen = dialog.selected();
        if (!chosen)
            return 0;
    }
    if (isRunningInstallation(*chosen))
        return 0;

    QStringList arguments{QFileInfo(path).absoluteFilePath()};
    if (acceptsDisableLauncher(chosen->version()))
        arguments.append(QStringLiteral("-disable-launcher"));
    // A start that fails would drop the file with no window anywhere: open it here instead.
    return chosen->launch(arguments) ? 1 : 0;
}
