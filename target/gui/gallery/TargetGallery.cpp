// targetgallery: the JTAG chain exploration over a software chain of three devices with a
// supported device selected, for explore-target.png.
#include "kit/KestListView.h"
#include "kit/KitTestHook.h"
#include "properties/EnvironmentSettings.h"
#include "target/gui/ExploreTargetDialog.h"
#include "target/testsupport/jtag/SoftwareJtagChain.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir home;
    setRootUserDirectory(home.path());
    const QString table = home.filePath(QStringLiteral("devices.xml"));
    QFile file(table);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write("<devices>\n"
               " <device idcode=\"0x0F0F0F0F\" mask=\"0x0FFFFFFF\" type=\"ARM7\">ARM7 core</device>\n"
               " <device idcode=\"0x0BA00477\" mask=\"0x0FFFFFFF\" type=\"ADIv5\">Debug access port</device>\n"
               " <manufacturer code=\"0x787\">Chain Test Parts</manufacturer>\n"
               " <manufacturer code=\"0x23B\">Core Designs</manufacturer>\n"
               "</devices>\n");
    file.close();

    // Device 0 is nearest TDO: the ARM7 core, then the access port, then a part in BYPASS.
    SoftwareJtagChain chain;
    chain.addDevice(4, 0x3F0F0F0F);
    chain.addDevice(4, 0x4BA00477);
    chain.addDevice(5, 0);
    SoftwareJtagTarget target(chain, nullptr);
    target.tablePath = table;
    ExploreTargetDialog dialog(nullptr, &target, [] { return true; });
    dialog.deviceList()->topLevelItem(0)->setSelected(true);
    dialog.resize(900, 300);
    dialog.show();
    startTestSteps(&dialog, {});
    const int status = app.exec();
    return status != 0 ? status : testStepFailures();
}
