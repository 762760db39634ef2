// How the host flavours read a node's properties by key while they build command lines: the
// stored value, the escape-aware list with macros expanded, and the ";" list whose items are
// expanded one by one.
#pragma once

#include <QString>
#include <QStringList>

class ProjectElement;
class ProjectSystem;

// Empty when the system has no property of that key.
QString flavourValue(const ProjectSystem &system, ProjectElement *node, const char *key,
                     const QString &configuration);
QStringList flavourEscapedItems(ProjectSystem &system, ProjectElement *node, const char *key,
                                const QString &configuration);
// Each item with the prefix in front.
QStringList flavourPlainItems(ProjectSystem &system, ProjectElement *node, const char *key,
                              const QString &configuration, const QString &prefix);

// A file name up to its first "." (the stem both host flavours name outputs after).
QString nameToFirstDot(const QString &name);
