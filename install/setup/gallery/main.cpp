// setupgallery: the installer's windows one at a time, for looking at them and for
// tools/screenshots. "locate" shows the locate dialog for the product folder, "help" the
// help page.
#include "install/InstallMacros.h"
#include "install/setup/InstallFindFileDialog.h"
#include "install/setup/InstallHelpDialog.h"
#include "kit/KitTestHook.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    InstallMacros::instance().defineDefaults(QString::fromLocal8Bit(argv[0]));
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("locate");
    if (what == QLatin1String("help")) {
        InstallHelpDialog page;
        page.resize(500, 360);
        page.show();
        startTestSteps(&page);
        return app.exec();
    }
    startTestSteps(nullptr);
    InstallFindFileDialog dialog(nullptr, QStringLiteral("$(DestDir)/IConf.xml"));
    dialog.exec();
    return testStepFailures() > 0 ? 1 : 0;
}
