// The explorer's answer when a solution file cannot be written: the user may ignore the failure,
// make a read-only file writable and try once more, or cancel.
#pragma once

#include "project/solution/SolutionFile.h"

#include <QString>

#include <utility>

class QWidget;

class ProjectWindowProjectFileSaveErrorHandler : public ProjectFileSaveErrorHandler {
public:
    // The box is parented on the main window, which is not owned; the path shown is the
    // solution file's in that configuration.
    ProjectWindowProjectFileSaveErrorHandler(QWidget *mainWindow, QString configuration)
        : m_mainWindow(mainWindow), m_configuration(std::move(configuration))
    {
    }

    bool handleSaveError(ProjectElement *root) override;
    // Set by "Ignore": the caller goes on as if the file had been written.
    bool ignored() const { return m_ignore; }

private:
    QWidget *m_mainWindow;
    QString m_configuration;
    bool m_ignore = false;
};
