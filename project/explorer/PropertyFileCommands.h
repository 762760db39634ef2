// What the property grid's context menu does with the file a file-name project value names:
// find it (macros expanded, relative to the project) and copy it into the project, pointing
// the value at the copy.
#pragma once

#include <QString>

class ProjectPropertyValue;
class QWidget;

// A FileName or ProjFileName value.
bool isPropertyFileValue(const ProjectPropertyValue *value);
// A file of the installation or the target packages, which a project may take a copy of.
bool isImportablePropertyFile(const ProjectPropertyValue *value);
// The value with the node's macros expanded; a relative result is taken in the project's
// directory. Empty for an empty value.
QString propertyFilePath(ProjectPropertyValue *value);
// Copies the file into the node's directory and sets the value, in its configuration, to
// "$(ProjectDir)/<name>". False, after telling the user, when the file cannot be read or the
// user keeps the value as it is.
bool importPropertyFile(ProjectPropertyValue *value, QWidget *parent);
