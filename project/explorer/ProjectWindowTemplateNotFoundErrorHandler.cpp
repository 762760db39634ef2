#include "project/explorer/ProjectWindowTemplateNotFoundErrorHandler.h"

#include "project/explorer/ProjectTemplateChooserDialog.h"
#include "project/solution/ProjectTemplates.h"

bool ProjectWindowTemplateNotFoundErrorHandler::chooseTemplate(ProjectTemplates *templates,
                                                                const QString &projectName, QString &templateName)
{
    if (m_forAll) {
        templateName = m_choice;
        return true;
    }
    ProjectTemplateChooserDialog dialog(m_mainWindow, templates, projectName, m_choice,
                                        templates->projectTemplateNames());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    m_choice = templateName = dialog.chosenTemplate();
    m_forAll = dialog.useForAll();
    return true;
}
