// The options record of a text search, shared by the editor's find, the find dialogs, find in
// files and the search-pattern helpers that turn a search text into a regular expression.
#pragma once

#include <QString>
#include <QtGlobal>

struct FindParameters {
    enum Flag : quint32 {
        Regexp = 0x01,    // the search text is a regular expression, else literal text
        WholeWord = 0x02, // applied by the searcher, never put into the expression
        MatchCase = 0x04,
        Backwards = 0x08,
        Report = 0x10,     // the editor reports progress, wraps and failures through its signals
        WrapAround = 0x20, // go on from the other end of the document
        ExactStart = 0x40, // start at the given position even when a selection exists
        InFiles = 0x80,    // find in files only
    };
    quint32 flags = 0;
    int reserved = 0;
    QString findText;
    QString replacement;
    QString fileFilter;
    QString fourthString;
};
