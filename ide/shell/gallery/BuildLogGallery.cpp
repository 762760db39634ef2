// buildloggallery: the main window after a real build of the two-project sample solution with
// the suite's own tools, the build log in the bottom dock group and the counts in the status
// bar, for looking at it and for screenshots.
#include "core/ApplicationPaths.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/WindowGroup.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "kit/KestListView.h"
#include "kit/KestStyle.h"
#include "kit/KitTestHook.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyValue.h"
#include "target/MSP430ProjectSystem.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

int main(int argc, char **argv)
{
    setApplicationPaths(argv[0], 1);
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("TARVEX_ROOT_USER_DIR"))
        qputenv("TARVEX_ROOT_USER_DIR", home.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setStyle(new KestStyle);
    GUIBuilder builder;
    if (!builder.load(installationDirectory() + QStringLiteral("/bin/kest.xml")))
        return 1;
    auto settings = std::make_unique<EnvironmentSettings>();
    settings->setSaveEnabled(false);
    settings->defineSettings();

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
    settings->findSetting(QStringLiteral("Environment/Build/Show Command Lines"))->setValue(true);
    window->build(0);
    for (int i = 0; i < log->listView()->topLevelItemCount(); ++i)
        log->listView()->topLevelItem(i)->setExpanded(true);

    startTestSteps(window.get());
    const int status = app.exec();
    window.reset();
    setProjectSystem(nullptr);
    setMacroSystem(nullptr);
    return status != 0 ? status : testStepFailures() != 0 ? 1 : 0;
}
