// View > Project Macros: the macros dialog for the project explorer's current node (the active
// project when nothing is selected there) in the active build configuration.
#include "ide/shell/KestWindow.h"

#include "project/gui/MacroDialog.h"

void KestWindow::viewProjectMacrosClicked()
{
    ProjectElement *node = shellContext.solutionSystem() ? eventState.selectedProjectItem : nullptr;
    if (!node && shellContext.solutionSystem())
        node = activeProjectElement();
    MacroDialog dialog(this, node, buildConfiguration(), shellContext.solutionSystem(), shellContext.environment(),
                       shellContext.macroSystem());
    dialog.exec();
}
