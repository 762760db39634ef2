// The explorer's answer when a solution file that an open reads does not exist: it is never
// looked for elsewhere, so the open fails with the missing name in its report.
#pragma once

#include "project/solution/SolutionFile.h"

class ProjectWindowProjectFileNotFoundErrorHandler : public ProjectFileNotFoundErrorHandler {
public:
    bool handleFileNotFound(const QString & /*fileName*/) override { return false; }
};
