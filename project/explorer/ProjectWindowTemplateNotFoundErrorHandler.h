// The explorer's answer when a solution being opened holds a templated project that names no
// template: the user picks one in the template chooser. One object serves one open, so a choice
// taken for all projects covers the rest of that open and no later one.
#pragma once

#include "project/solution/SolutionFile.h"

#include <QString>

class QWidget;

class ProjectWindowTemplateNotFoundErrorHandler : public TemplateNotFoundErrorHandler {
public:
    // The chooser is parented on the main window, which is not owned.
    explicit ProjectWindowTemplateNotFoundErrorHandler(QWidget *mainWindow) : m_mainWindow(mainWindow) {}

    bool chooseTemplate(ProjectTemplates *templates, const QString &projectName, QString &templateName) override;

private:
    QWidget *m_mainWindow;
    // The last accepted choice: the next chooser starts narrowed to it.
    QString m_choice;
    bool m_forAll = false;
};
