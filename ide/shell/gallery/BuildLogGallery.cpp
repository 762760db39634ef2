// buildloggallery: the main window after a real build of the two-project sample solution with
// the suite's own tools, the build log in the bottom dock group and the counts in the status
// bar, for looking at it and for screenshots.
#include "core/ApplicationPaths.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/WindowGroup.h"
#include "ide/shell/testing/GalleryApplication.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "kit/KestListView.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyValue.h"
#include "target/MSP430ProjectSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

int main(int argc, char **argv)
{
    GalleryApplication gallery(argc, argv);
    if (!gallery.ready())
        return 1;
    const QTemporaryDir &home = gallery.home;

    // The sample solution, copied so its outputs land in a throw-away directory.
    const QString source = QStringLiteral(TARVEX_SOURCE_DIR "/examples/blinklib");
    for (const char *name : {"blinklib.kxp", "memory.xml", "delay/delay.s", "blink/main.s"}) {
        const QString target = home.filePath(QLatin1String(name));
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(source + u'/' + QLatin1String(name), target);
    }
    MacroSystem macros;
    setMacroSystem(&macros);
    defineSystemMacros(installationDirectory());
    definePackageDirectoryMacros(home.filePath(QStringLiteral("packages")));
    MSP430ProjectSystem system{QString(), QStringList()};
    setProjectSystem(&system);
    system.expandTemplatedProjects(home.filePath(QStringLiteral("blinklib.kxp")), nullptr, nullptr, nullptr);
    MSP430ProjectSystem::upgradeElement(system.root());

    auto window = std::make_unique<TestKestWindow>();
    window->buildUserInterface();
    window->connectActions();
    window->setUpLayout();
    window->createBuilders();
    window->activeProjectChanged(system.findProject(system.root(), QStringLiteral("Blink")));
    window->setBuildConfiguration(QStringLiteral("Debug"));
    window->resize(1100, 700);
    window->show();
    window->setDisplayEnabled(true);
    window->refreshState();
    BuildLog *log = window->buildLog();
    window->bottomGroup->addWidget(log, WindowGroup::Active);
    log->show();
    gallery.settings().findSetting(QStringLiteral("Environment/Build/Show Command Lines"))->setValue(true);
    window->build(0);
    for (int i = 0; i < log->listView()->topLevelItemCount(); ++i)
        log->listView()->topLevelItem(i)->setExpanded(true);

    const int status = gallery.run(window.get());
    window.reset();
    setProjectSystem(nullptr);
    setMacroSystem(nullptr);
    return status;
}
