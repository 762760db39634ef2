// What the IDE editor's completion, diagnostics and navigation ask of the project system, the
// main window, the error list and the source browser. An editor finds its host through its
// parent chain: an ancestor that is a host, or has one as a child named hostObjectName (the
// main window's host is such a child); an editor outside every window asks the top-level
// windows the same way. Without a host every question has the quiet answer: no arguments, no
// files, no index, so the features that need them do nothing.
#pragma once

#include "ide/editor/kest/assist/SuggestionSet.h"

#include <QList>
#include <QString>
#include <QStringList>

class FilePath;
class KestCodeEdit;
class QObject;
struct Bookmark;

class KestLanguageHost {
public:
    enum SourceBrowserState { NoIndex, Parsing, Parsed };

    virtual ~KestLanguageHost();

    // The compiler arguments of a file: the project's indexer arguments (include directories,
    // definitions, options), "-working-directory=" with the project's directory, the file.
    // Empty for a file outside every project or in a project whose indexing is inhibited.
    virtual QStringList compilerArguments(const FilePath &file);
    // The indexable source files of the active project and the projects it depends on.
    virtual QStringList indexableSourceFiles();
    // The project system's syntax check of the file's element in the active configuration.
    virtual bool canCheckSyntax(const FilePath &file);
    virtual void checkSyntax(const FilePath &file);
    // The include search through the project's include path; `available` tells whether a
    // solution is loaded and the file has a project element. An empty result: not found.
    virtual QString findIncludeFile(const QString &baseDirectory, const QString &name, const FilePath &file,
                                    bool *available);
    // The diagnostics of the IDE's error list.
    virtual QList<Bookmark> errorList();
    // The code templates of the user-interface description, in order.
    virtual QList<CodeTemplate> codeTemplates();
    // Opens the place (with a snapback entry) in the IDE.
    virtual void goToLocation(const Bookmark &where);
    // Shows a diagnostic in the editor of its file (the diagnostic popup).
    virtual void locateBookmark(const Bookmark &diagnostic);
    virtual SourceBrowserState sourceBrowserState();
    // Whether the navigation service answers for an open solution: what Go To Definition,
    // Declaration, Find References and Find Symbol need.
    virtual bool serviceAvailable();
    // Looks the symbol up in the source browser's index, by unified name first and then by
    // name, and goes there; false when the index knows neither.
    virtual bool goToSymbol(const QString &usr, const QString &name);
    // Shows the source browser, which indexes the solution.
    virtual void showSourceBrowser();
    // The references window's search for the symbol at the editor's caret.
    virtual void findReferences(KestCodeEdit *editor);

    // The object name under which a window keeps its host as a child.
    static constexpr const char *hostObjectName = "#Language_Host";

    // The host of the object's window; one with all the quiet answers when there is none.
    static KestLanguageHost &of(const QObject *object);
};
