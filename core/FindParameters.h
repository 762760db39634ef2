// The option bits of a text search, shared by the editor's find, find in files and the
// search-pattern helpers that turn a search text into a regular expression.
#pragma once

#include <QtGlobal>

struct FindParameters {
    enum Flag : quint32 {
        Regexp = 0x01,    // the search text is a regular expression, else literal text
        WholeWord = 0x02, // applied by the searcher, never put into the expression
        MatchCase = 0x04,
        Backwards = 0x08,
    };
    quint32 flags = 0;
};
