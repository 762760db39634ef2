// kestrum: the Tarvex IDE.

#include "core/ApplicationPaths.h"
#include "core/Banner.h"
#include "core/FilePath.h"
#include "core/ProductIdentity.h"
#include "ide/commands/Actions.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/editor/CodeEdit.h"
#include "ide/language/colouring/ScannerRegistry.h"
#include "ide/main/KestrumWindow.h"
#include "kit/InstallationLauncher.h"
#include "kit/KestMessageBox.h"
#include "kit/KestStyle.h"
#include "kit/KitTestHook.h"
#include "properties/EnvironmentSettings.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    setApplicationPaths(argv[0], 1);
    bool launcherEnabled = true;
    QString fileName;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-disable-launcher") == 0)
            launcherEnabled = false;
        else if (std::strcmp(argv[i], "-enable-crash-test") == 0)
            setCrashTestEnabled(true);
        else if (argv[i][0] != '-' && fileName.isEmpty())
            fileName = QString::fromLocal8Bit(argv[i]);
        if (std::strcmp(argv[i], "-version") == 0) {
            // Printed before the toolkit starts, so it works without a display.
            std::printf("Kestrum %s\n", releaseText().c_str());
            writeBuildLine(stdout);
            return 0;
        }
    }
    // Until the editor opens files itself, a file named on the command line is shown as plain
    // text in an editor.
    QString text;
    if (!fileName.isEmpty()) {
        QFile file(fileName);
        const bool isDirectory = QFileInfo(fileName).isDir();
        if (isDirectory || !file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "kestrum: cannot open %s: %s\n", qPrintable(fileName),
                         isDirectory ? "it is a directory" : qPrintable(file.errorString()));
            return 1;
        }
        text = QString::fromUtf8(file.readAll());
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrum"));
    QApplication::setOrganizationName(QStringLiteral("Drevik"));
    QApplication::setStyle(new KestStyle);
    // Users never see the toolkit's messages; faults in kest.xml are found in the log.
    installUserInterfaceMessageLog();
    GUIBuilder builder;
    if (!builder.load(installationDirectory() + QLatin1String("/bin/kest.xml"))) {
        const QString message =
            QStringLiteral("'kest.xml' user interface configuration file can't be found or isn't valid XML.");
        std::fprintf(stderr, "kestrum: %s\n", qPrintable(message));
        KestMessageBox::ask(3, nullptr, productTitle(), productTitle(), message);
        return 1;
    }
    // Another installation may be the one to open the file; then this process ends here.
    if (launcherEnabled && environmentSettingFlag(EnvironmentSettings::LauncherEnabled, true) && !fileName.isEmpty()
        && QFileInfo(fileName).isFile() && launchInstallationChooser(fileName) != 0)
        return 0;
    KestrumWindow window(builder);
    ScannerRegistry scanners;
    if (!fileName.isEmpty()) {
        scanners.registerStandardScanners(true);
        auto *editor = new CodeEdit(&window);
        editor->setFilePath(FilePath(fileName));
        editor->setParser(scanners.parserForFileName(QFileInfo(fileName).fileName()));
        editor->setText(text);
        editor->setLineNumberMode(2);
        window.setCentralWidget(editor);
        window.setWindowTitle(QStringLiteral("%1 - Kestrum").arg(QFileInfo(fileName).fileName()));
        editor->setFocus();
    }
    window.show();
    startTestSteps(&window);
    const int status = app.exec();
    return status != 0 ? status : testStepFailures() != 0 ? 1 : 0;
}
