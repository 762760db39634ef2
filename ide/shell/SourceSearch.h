// Finding the source files that debug information names (often relative, often from another
// machine): the solution, the session's file map and the root directories it implies, the
// search paths, and only then the user, whose answer the session remembers. Also the one-file
// line cache behind the debuggers' line texts. Part of the debug controller; the main window's
// source-search operations forward here.
#pragma once

#include "core/FilePath.h"
#include "ide/shell/DebugController.h"

#include <QString>
#include <QStringList>

#include <memory>

class PropertyClass;
class SimplePropertyValue;

class SourceSearch {
public:
    // Searches for the debug session: the host's solution and configuration and its "Locate"
    // question, the session's file map and search paths; all outlive it.
    SourceSearch(DebugController::Host &host, const ShellContext &context, DebugController::SearchPaths &session);
    ~SourceSearch();
    SourceSearch(const SourceSearch &) = delete;
    SourceSearch &operator=(const SourceSearch &) = delete;

    FilePath locate(const FilePath &path);
    // The directory-list search of locate: each directory (its macros expanded for the active
    // project) with the file's path as reported, then with its name alone; true with the file
    // found in result, else false with the last candidate tried there (an empty list tries none).
    bool findInSearchPath(const FilePath &file, const QStringList &directories, QString &result);
    // The text of a 1-based line; empty for a line below 1 or a file that cannot be read.
    QString lineText(const FilePath &path, int line);
    // At the end of a session: the cached file and the user's "ignore" answer are forgotten.
    void forget();

    // The cached file, under the name the debugger asked by, and its lines.
    const FilePath &cachedFile() const { return cacheFile; }
    const QStringList &cachedLines() const { return cacheLines; }
    void setCache(const FilePath &file, const QStringList &lines);
    // The session's "ignore searches for files not found" answer.
    SimplePropertyValue &ignoreMissingChoice() { return *ignoreMissing; }

private:
    DebugController::Host &host;
    const ShellContext &context;
    DebugController::SearchPaths &session;
    std::unique_ptr<PropertyClass> ignoreMissingClass;
    std::unique_ptr<SimplePropertyValue> ignoreMissing;
    FilePath cacheFile;
    QStringList cacheLines;
    // The "Locate" dialog runs a nested event loop in which the debugger's poll may ask for
    // another file: that search must not open a second dialog.
    bool locating = false;
};
