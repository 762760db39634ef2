// peripherygallery: the main window's periphery for screenshots. "new-file" runs the new-file
// dialog of the sample C project; "memory-summary" builds that project with the suite's own
// tools and shows the build log with its memory-usage row; "support-report" opens the support
// report of this installation in an editor.
#include "core/ApplicationPaths.h"
#include "debugger/VobjObjectFileInterface.h"
#include "debugger/VobjProgramCache.h"
#include "ide/editor/CodeEdit.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/WindowGroup.h"
#include "ide/shell/testing/GalleryApplication.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "kit/KestListView.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyValue.h"
#include "target/MSP430ProjectSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// Opens executables of the suite's own format, as the MSP430 flavour does.
class GalleryWindow : public TestKestWindow {
public:
    ObjectFileInterface *createObjectFileInterface(const QString &path) override
    {
        return new VobjObjectFileInterface(path, &cache);
    }
    void releaseObjectFileInterface(ObjectFileInterface *view) override { delete view; }
    VobjProgramCache cache;
};

} // namespace

int main(int argc, char **argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("new-file");
    GalleryApplication gallery(argc, argv);
    if (!gallery.ready())
        return 1;
    const QTemporaryDir &home = gallery.home;

    const QString source = QStringLiteral(TARVEX_SOURCE_DIR "/examples/helloc");
    for (const char *name : {"helloc.kxp", "memory.xml", "main.c", "vectors.s"})
        QFile::copy(source + u'/' + QLatin1String(name), home.filePath(QLatin1String(name)));
    MacroSystem macros;
    setMacroSystem(&macros);
    defineSystemMacros(installationDirectory());
    definePackageDirectoryMacros(home.filePath(QStringLiteral("packages")));
    MSP430ProjectSystem system{QString(), QStringList()};
    setProjectSystem(&system);
    system.expandTemplatedProjects(home.filePath(QStringLiteral("helloc.kxp")), nullptr, nullptr, nullptr);
    MSP430ProjectSystem::upgradeElement(system.root());
    ProjectElement *project = system.findProject(system.root(), QStringLiteral("HelloC"));

    auto window = std::make_unique<GalleryWindow>();
    window->buildUserInterface();
    window->connectActions();
    window->setUpLayout();
    window->createBuilders();
    window->activeProjectChanged(project);
    window->setBuildConfiguration(QStringLiteral("Debug"));
    window->resize(1100, 700);
    window->show();
    window->setDisplayEnabled(true);
    window->refreshState();

    if (mode == QLatin1String("memory-summary")) {
        BuildLog *log = window->buildLog();
        window->bottomGroup->addWidget(log, WindowGroup::Active);
        log->show();
        window->build(7, true, false);
    } else if (mode == QLatin1String("support-report")) {
        // The menu command's own path: the report of this installation in a new editor.
        window->helpSupportReportClicked();
        if (CodeEdit *editor = window->activeCodeEdit(true))
            editor->documentStart();
    } else {
        QTimer::singleShot(0, window.get(), [&window, project] { window->newFileTemplates(project); });
    }

    const int status = gallery.run(window.get());
    window.reset();
    setProjectSystem(nullptr);
    setMacroSystem(nullptr);
    return status;
}
