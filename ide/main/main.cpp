// kestrum: the Tarvex IDE.

#include "core/ApplicationPaths.h"
#include "core/Banner.h"
#include "core/CheckedFile.h"
#include "core/FilePath.h"
#include "core/ProductIdentity.h"
#include "ide/commands/Actions.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/CodeEditRecovery.h"
#include "ide/language/colouring/ScannerRegistry.h"
#include "ide/main/KestrumWindow.h"
#include "kit/InstallationLauncher.h"
#include "kit/KestMessageBox.h"
#include "kit/KestStyle.h"
#include "kit/KitTestHook.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace {

// The file helpers' questions (replace a file, make a directory) asked in the kit's boxes; the
// button codes are the same numbers.
int kitWarningBox(QWidget *parent, const QString &caption, const QString &heading, const QString &text, int b0,
                  int b1, int b2)
{
    return KestMessageBox::ask(KestMessageBox::Warning, parent ? parent : QApplication::activeWindow(), caption,
                               heading, text, b0, b1, b2);
}

int kitCriticalBox(QWidget *parent, const QString &caption, const QString &heading, const QString &text, int b0,
                   int b1, int b2)
{
    return KestMessageBox::ask(KestMessageBox::Critical, parent ? parent : QApplication::activeWindow(), caption,
                               heading, text, b0, b1, b2);
}

} // namespace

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
    // A missing file or a directory is refused before any window opens.
    if (!fileName.isEmpty() && (!QFileInfo::exists(fileName) || QFileInfo(fileName).isDir())) {
        std::fprintf(stderr, "kestrum: cannot open %s: %s\n", qPrintable(fileName),
                     QFileInfo(fileName).isDir() ? "it is a directory" : "no such file");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrum"));
    QApplication::setOrganizationName(QStringLiteral("Drevik"));
    QApplication::setStyle(new KestStyle);
    warningBoxHook = kitWarningBox;
    criticalBoxHook = kitCriticalBox;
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
    KestrumWindow window;
    window.buildUserInterface();
    window.connectActions();
    window.setUpLayout();
    pruneRecoveryFiles();
    // The steps start before a file is opened, so they can answer its recovery question.
    startTestSteps(&window);
    ScannerRegistry scanners;
    if (!fileName.isEmpty()) {
        scanners.registerStandardScanners(true);
        auto *editor = new CodeEdit(&window);
        if (EnvironmentSettings *settings = environmentSettings())
            if (PropertyValue *depth = settings->findSetting(QStringLiteral("Text Editor/Backup File Depth")))
                CodeEdit::setBackupDepth(depth->value().toInt());
        if (!editor->load(FilePath(fileName)))
            return 1;
        editor->setParser(scanners.parserForFileName(QFileInfo(fileName).fileName()));
        editor->setLineNumberMode(2);
        window.setWindowTitle(QStringLiteral("%1 - Kestrum").arg(QFileInfo(fileName).fileName()));
        window.show();
        window.showEditor(editor);
    }
    window.show();
    // From here on the command enabling follows the focus.
    window.setDisplayEnabled(true);
    const int status = app.exec();
    return status != 0 ? status : testStepFailures() != 0 ? 1 : 0;
}
