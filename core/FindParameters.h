// The one record of a text search: the editor's find and replace, incremental find, find in
// files and the tag searches all pass it, and the search-pattern helpers turn it into a
// regular expression.
#pragma once

#include <QString>
#include <QtGlobal>

class SearchRegExp;

struct FindParameters {
    enum Flag : quint32 {
        Regexp = 0x01,       // the search text is a regular expression, else literal text
        WholeWord = 0x02,    // applied by the searcher, never put into the expression
        MatchCase = 0x04,
        Backwards = 0x08,
        ReportStatus = 0x10, // the editor reports progress, wraps and failures through its signals
        WrapAround = 0x20,   // go on from the other end of the document
        FromPosition = 0x40, // start at the given position even when a selection exists
        Dependencies = 0x80, // find in files also searches the dependencies of the sources
    };
    // The look-in choices of "Find In Files/Context", in their stored order.
    enum Context : int {
        CurrentDocument = 0,
        AllOpenDocuments = 1,
        CurrentProject = 2,
        EntireSolution = 3,
        SingleFolder = 4,
        FolderAndSubfolders = 5,
    };

    quint32 flags = 0;
    int context = 0;
    QString findText;
    QString replaceText;
    QString fileTypes; // file-name wildcards of a find in files, e.g. "*.*"
    QString folder;    // may hold macros; the find-in-files search expands them

    // The expression for findText under the options: literal text escaped, case from
    // MatchCase, minimal matching. Whole word and the direction are left to the searcher.
    SearchRegExp toRegExp() const;
    // "match case, whole word, regexp, dependencies" for the bits that are set, in that order.
    QString describe() const;
};
