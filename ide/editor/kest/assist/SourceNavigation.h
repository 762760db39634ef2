// The editor's source navigation without windows: include lines, the function definitions of a
// file, and the search for the definition or declaration of the symbol at a place.
#pragma once

#include "ide/language/ClangInterface.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The specification after "#include" on a line that starts with it (blanks around allowed), with
// its brackets or quotes; empty when the line is no well-formed include line. `isInclude` tells
// whether the line starts with "#include" at all.
QString includeSpecification(const QString &line, bool *isInclude = nullptr);
// The file name inside the brackets or quotes.
QString includeFileName(const QString &specification);
// Where the project's include search starts: nowhere for "<name>", the including file's
// directory for "\"name\"".
QString includeBaseDirectory(const QString &specification, const QString &includingFile);

// The 0-based lines of the function definitions the unit has in the file (compared exactly as
// written: file names are case-sensitive), ascending.
QList<int> functionDefinitionLines(ClangInterface &clang, uint32_t unit, const QString &fileName);
// The nearest definition line after (next) or before the caret line; -1 when there is none.
int adjacentFunctionLine(const QList<int> &lines, int caretLine, bool next);

// What a definition or declaration search found.
struct NavigationTarget {
    enum Kind {
        // Nothing to do: no unit, or the caret is on the target already.
        Nothing,
        // Go to `location`.
        Location,
        // libclang knows no target; the source browser is asked for `usr`, then `symbol`.
        NotFound,
    };
    Kind kind = Nothing;
    LocationRecord location;
    QString usr;
};

// The project's side of a search: the files to look through for a definition, and the compiler
// arguments of each (the file itself among them).
struct NavigationProject {
    QStringList indexableFiles;
    std::function<QStringList(const QString &file)> argumentsOf;
};

// The search of go to definition and go to declaration in an already parsed unit, at 1-based
// line and column of `fileName`. A definition missing from the unit is looked for in the
// indexable files whose base name is the declaring file's (a header leads to its source).
NavigationTarget findNavigationTarget(ClangInterface &clang, uint32_t unit, const QString &fileName, int line,
                                      int column, bool definition, const NavigationProject &project);
