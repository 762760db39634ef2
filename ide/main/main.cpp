// kestrum: the Tarvex IDE.

#include "core/ApplicationPaths.h"
#include "core/Banner.h"
#include "core/FilePath.h"
#include "ide/editor/CodeEdit.h"
#include "ide/language/colouring/ScannerRegistry.h"
#include "ide/main/KestrumWindow.h"
#include "kit/KestStyle.h"
#include "kit/KitTestHook.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    setApplicationPaths(argv[0], 1);
    const char *fileArgument = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-' && !fileArgument)
            fileArgument = argv[i];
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
    if (fileArgument) {
        QFile file(QString::fromLocal8Bit(fileArgument));
        if (QFileInfo(file.fileName()).isDir() || !file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "kestrum: cannot open %s: %s\n", fileArgument,
                         QFileInfo(file.fileName()).isDir() ? "it is a directory" : qPrintable(file.errorString()));
            return 1;
        }
        text = QString::fromUtf8(file.readAll());
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrum"));
    QApplication::setOrganizationName(QStringLiteral("Drevik"));
    QApplication::setStyle(new KestStyle);
    KestrumWindow window;
    ScannerRegistry scanners;
    if (fileArgument) {
        scanners.registerStandardScanners(true);
        const QString path = QString::fromLocal8Bit(fileArgument);
        auto *editor = new CodeEdit(&window);
        editor->setFilePath(FilePath(path));
        editor->setParser(scanners.parserForFileName(QFileInfo(path).fileName()));
        editor->setText(text);
        editor->setLineNumberMode(2);
        window.setCentralWidget(editor);
        window.setWindowTitle(QStringLiteral("%1 - Kestrum").arg(QFileInfo(path).fileName()));
        editor->setFocus();
    }
    window.show();
    startTestSteps(&window);
    const int status = app.exec();
    return status != 0 ? status : testStepFailures() != 0 ? 1 : 0;
}
