// kestrum: the Tarvex IDE.

#include "core/Banner.h"
#include "ide/main/KestrumWindow.h"
#include "kit/InstallationLauncher.h"
#include "kit/KestStyle.h"
#include "kit/KitTestHook.h"
#include "properties/EnvironmentSettings.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    bool launcherEnabled = true;
    QString fileName;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-disable-launcher") == 0)
            launcherEnabled = false;
        else if (argv[i][0] != '-' && fileName.isEmpty())
            fileName = QString::fromLocal8Bit(argv[i]);
        if (std::strcmp(argv[i], "-version") == 0) {
            // Printed before the toolkit starts, so it works without a display.
            std::printf("Kestrum %s\n", releaseText().c_str());
            writeBuildLine(stdout);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrum"));
    QApplication::setOrganizationName(QStringLiteral("Drevik"));
    QApplication::setStyle(new KestStyle);
    // Another installation may be the one to open the file; then this process ends here.
    if (launcherEnabled && environmentSettingFlag(EnvironmentSettings::LauncherEnabled, true) && !fileName.isEmpty()
        && QFileInfo(fileName).isFile() && launchInstallationChooser(fileName) != 0)
        return 0;
    KestrumWindow window;
    window.show();
    startTestSteps(&window);
    const int status = app.exec();
    return status != 0 ? status : testStepFailures() != 0 ? 1 : 0;
}
