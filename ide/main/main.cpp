// kestrum: the Tarvex IDE.

#include "core/Banner.h"
#include "ide/main/KestrumWindow.h"
#include "kit/KestStyle.h"
#include "kit/KitTestHook.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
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
    KestrumWindow window;
    window.show();
    startTestSteps(&window);
    const int status = app.exec();
    return status != 0 ? status : testStepFailures() != 0 ? 1 : 0;
}
