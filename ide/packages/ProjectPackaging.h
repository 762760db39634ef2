// Packing an open solution into a project archive (.kxr): the solution file, every file and
// nested solution it names below its own directory, the memory maps, linker scripts and
// placement files its projects name, and its package description.
#pragma once

#include <QString>
#include <QStringList>

class ProjectElement;
class ProjectSystem;

// Version 1, zlib, the writer's default level. Throws HException. Every file the solution
// names that is not packed is said in notPacked: missing, or outside the solution's directory
// (such a name cannot be unpacked anywhere safely).
void packageSolution(ProjectSystem &system, ProjectElement *root, const QString &outputPath,
                     const QString &descriptionPath, QStringList *notPacked = nullptr);
