// Packing an open solution into a project archive (.kxr): the solution file, every file and
// nested solution it names below its own directory, and its package description.
#pragma once

#include <QString>

class ProjectElement;
class ProjectSystem;

// Version 1, zlib, the writer's default level. Throws HException.
void packageSolution(ProjectSystem &system, ProjectElement *root, const QString &outputPath,
                     const QString &descriptionPath);
