// peripherygallery: the main window's periphery for screenshots. "new-file" runs the new-file
// dialog of the sample C project; "memory-summary" builds that project with the suite's own
// tools and shows the build log with its memory-usage row; "support-report" opens the support
// report of this installation in an editor; "new-file-in-project" runs the new-file dialog on a
// folder of that project, with the IDE's location field and a name typed in.
#include "GallerySolution.h"
#include "debugger/VobjObjectFileInterface.h"
#include "debugger/VobjProgramCache.h"
#include "ide/editor/CodeEdit.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/WindowGroup.h"
#include "ide/shell/testing/GalleryApplication.h"
#include "ide/windows/FileSelectorPathField.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListView.h"
#include "project/explorer/NewFileDialog.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"
#include "properties/PropertyValue.h"

#include <QApplication>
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

    GallerySolution solution(home, "helloc", "helloc.kxp", {"helloc.kxp", "memory.xml", "main.c", "vectors.s"});
    ProjectElement *project = solution.project("HelloC");
    auto window = std::make_unique<GalleryWindow>();
    showGalleryWindow(*window, project, 1100, 700);

    if (mode == QLatin1String("memory-summary")) {
        BuildLog *log = window->buildController().buildLog();
        window->furniture().sites.bottomGroup->addWidget(log, WindowGroup::Active);
        log->show();
        window->build(7, true, false);
    } else if (mode == QLatin1String("support-report")) {
        // The menu command's own path: the report of this installation in a new editor.
        window->helpSupportReportClicked();
        if (CodeEdit *editor = window->editorController().activeCodeEdit(true))
            editor->documentStart();
    } else if (mode == QLatin1String("new-file-in-project")) {
        window->setPathFieldFactory([](bool directoryMode, QWidget *parent, const QString &name) -> std::unique_ptr<PathField> {
            return std::make_unique<FileSelectorPathField>(directoryMode, parent, name);
        });
        ProjectSystem *system = project->system();
        ProjectElement *folder = system->ensureFolder(project, QStringLiteral("Drivers"), QString());
        // Part of the sample as shown, not an edit to save when the gallery closes.
        system->clearModified(system->root(), true);
        QTimer::singleShot(0, window.get(), [&window, folder] { window->newFileTemplates(folder); });
        QTimer::singleShot(200, window.get(), [] {
            if (auto *dialog = qobject_cast<NewFileDialog *>(QApplication::activeModalWidget()))
                dialog->nameEdit()->setText(QStringLiteral("uart"));
        });
    } else {
        QTimer::singleShot(0, window.get(), [&window, project] { window->newFileTemplates(project); });
    }

    const int status = gallery.run(window.get());
    window.reset();
    return status;
}
