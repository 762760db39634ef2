// The new-project command: the wizard over the project system, handed what it uses, with the
// window and its explorer answering what it asks of them.
#include "ide/shell/KestWindow.h"

#include "ide/shell/ProjectExplorer.h"
#include "ide/shell/SessionController.h"
#include "project/explorer/NewProjectDialog.h"
#include "project/model/ProjectSystem.h"

namespace {

class WindowNewProjectHost : public NewProjectHost {
public:
    explicit WindowNewProjectHost(KestWindow &window) : window(window) {}

    bool hideProjectTemplate(const QString &name, const QString &type, const QString &templateName) override
    {
        return window.hideProjectTemplate(name, type, templateName);
    }
    bool queryCloseSolution(const QString &action) override { return window.queryCloseSolution(action); }
    void loadSolution(const QString &path) override { window.loadSolution(FilePath(path)); }
    void openDocument(const QString &path) override { window.openFile(FilePath(path), QString()); }
    void showNewProject(ProjectElement *project, bool newSolution) override
    {
        if (ProjectExplorer *explorer = window.sessionController().projectExplorer())
            explorer->showNewProject(project, newSolution);
    }
    bool saveSolutionFile() override
    {
        ProjectExplorer *explorer = window.sessionController().projectExplorer();
        return explorer && explorer->saveSolution();
    }
    void revealProjects() override
    {
        if (ProjectExplorer *explorer = window.sessionController().projectExplorer())
            explorer->revealProjects();
    }
    void importAllFiles(ProjectElement *project, bool outsideProject) override
    {
        if (ProjectExplorer *explorer = window.sessionController().projectExplorer())
            explorer->importAllFiles(project, outsideProject);
    }

private:
    KestWindow &window;
};

}  // namespace

bool KestWindow::hideProjectTemplate(const QString &, const QString &, const QString &) const { return false; }

void KestWindow::newProjectDialog(ProjectElement *node, bool ask)
{
    const int mode = !node ? NewProjectDialog::NewSolution
                     : ask ? NewProjectDialog::AskUser
                           : NewProjectDialog::AddToSolution;
    NewProjectServices services;
    services.projects = shellContext.projectSystem();
    services.macros = shellContext.macroSystem();
    services.settings = shellContext.environment();
    services.packages = packageSystem();
    services.history = history(History::Project);
    services.historyKind = SolutionHistoryKind;
    WindowNewProjectHost host(*this);
    NewProjectDialog dialog(this, node, mode, services, &host);
    customizeNewProjectDialog(&dialog);
    dialog.refresh();
    dialog.exec();
    refreshState();
    if (services.projects && services.projects->hasSolution())
        setPerspective(QStringLiteral("Standard"));
}
