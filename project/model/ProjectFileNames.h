// How a file or directory the user brings into a project is named there: below a well-known
// directory macro where one holds it ("$(TargetsDir)/x.h"), else relative to the project's
// directory ("src/x.c", "../lib/y.c"), else (another root) as the absolute path. Adding the file
// element itself, into the folder whose filter takes the file's extension, is the project
// system's; this is the one rule every way of adding a file goes through.
#pragma once

#include <QString>
#include <QStringList>

class MacroSystem;
class ProjectElement;
class ProjectSystem;

// The macro's value (a global macro of the name, else the system macro) holds the file, or the
// directory: the result is "$(macro)/" and the rest of the path below it. False when the macro
// has no value or the path does not lie below it.
bool macroRelativeFileName(const MacroSystem *macros, const QString &macro, const QString &file, QString &result);
bool macroRelativeDirectory(const MacroSystem *macros, const QString &macro, const QString &directory,
                            QString &result);

// The stored name of an absolute file path: the first of the replace macros that holds it, else
// the path relative to `baseDirectory` when one exists; a relative path stays as it is.
QString storedFileName(const QString &path, const QString &baseDirectory, const QStringList &replaceMacros,
                       const MacroSystem *macros);
// The same for a directory; the base directory itself is ".".
QString storedDirectoryName(const QString &directory, const QString &baseDirectory,
                            const QStringList &replaceMacros, const MacroSystem *macros);

// Whether a folder's filter text ("c;h", "c,h") lists the file's extension: the parts are
// compared exactly with the lower-cased extension, so "*.c" never matches.
bool folderFilterTakes(const QString &filter, const QString &fileName);

// Adds a file element for `path` below `item` (in the project's folder whose filter takes it
// when `item` is no folder), named by storedFileName against the item's project directory; the
// element is marked modified. Null without an item or a path.
ProjectElement *addProjectFile(ProjectSystem &system, ProjectElement *item, const QString &path,
                               const QStringList &replaceMacros, const MacroSystem *macros);
