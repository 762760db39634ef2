// The explorer as a main window's solution window, whatever the flavour: the session opens,
// shows and closes solutions through it, it follows the window's active project and selection,
// and its current row becomes what the window works on (the Properties window, the build and
// tool commands of the selection). Templates over the window, so that only the flavour windows
// that make an explorer know the main window's class.
#pragma once

#include "ide/explorer/ProjectWindow.h"
#include "ide/shell/SessionController.h"
#include "project/model/ProjectElement.h"

#include <QPointer>

#include <memory>

// The explorer answers the session's solution operations while it exists.
class ExplorerSolutionWindows final : public SessionController::SolutionWindows {
public:
    explicit ExplorerSolutionWindows(ProjectWindow *explorer) : explorer(explorer) {}
    ProjectExplorer *projectExplorer(SessionController &session) override
    {
        if (explorer)
            return explorer.data();
        return SessionController::SolutionWindows::projectExplorer(session);
    }

private:
    QPointer<ProjectWindow> explorer;
};

template <class MainWindow>
void attachExplorer(MainWindow &window, ProjectWindow *explorer)
{
    MainWindow *main = &window;
    window.sessionController().setSolutionWindows(std::make_unique<ExplorerSolutionWindows>(explorer));
    QObject::connect(explorer, &ProjectWindow::activeProjectChanged, main, [main](ProjectElement *project) {
        if (project && project != main->activeProjectElement())
            main->activeProjectChanged(project);
    });
    QObject::connect(main, &MainWindow::activeProjectSwitched, explorer, [explorer](ProjectElement *project) {
        explorer->setActiveProjectItem(explorer->itemOfElement(project));
    });
    // A newly focused editor's file becomes the current row.
    QObject::connect(main, &MainWindow::selectedProjectItemChanged, explorer, [explorer](ProjectElement *element) {
        if (element)
            explorer->selectElement(element);
    });
    QObject::connect(explorer, &ProjectWindow::currentElementChanged, main, [main](ProjectElement *element) {
        if (element)
            main->setSelectedProjectItem(element);
    });
}

// The plain explorer of a flavour without commands of its own, made hidden (its site shows it)
// and attached.
template <class MainWindow>
ProjectWindow *createAttachedExplorer(MainWindow &window, ShellContext context)
{
    auto *explorer = new ProjectWindow(&window, std::move(context));
    explorer->hide();
    attachExplorer(window, explorer);
    return explorer;
}
