// The editor's search over its line buffer: one find from a position (forward or upward, with
// wrapping), and replacing or marking every match inside a range. The widget reports what
// happened through its signals; nothing here talks to the user.
#pragma once

#include "ide/editor/core/CodeBufferPosition.h"

#include <QString>
#include <QtGlobal>

#include <vector>

class CodeEditCore;
class CodeTextBuffer;
class SearchRegExp;

struct CodeSearchResult {
    bool found = false;
    CodeBufferPosition begin;
    CodeBufferPosition end;
    // The search passed the end (or the start) of the document and went on from the other end.
    bool wrapped = false;
    // It came back to its start line without a match (only when wrapping).
    bool exhausted = false;
};

// `flags` are FindParameters bits: Backwards, WholeWord and WrapAround matter here. The start
// line is clamped to the line count; the start column is taken as given.
CodeSearchResult searchBuffer(const CodeTextBuffer &buffer, CodeBufferPosition start, SearchRegExp &expression,
                              quint32 flags);

// Replaces every match that lies wholly inside [begin, end) as one recorded replace each,
// going on after each replacement so the inserted text is never searched again; "\0".."\9"
// in the replacement take the captures when `expandCaptures`. Returns the count. The caller
// holds the edit operation open around it.
int replaceAllInRange(CodeEditCore &core, CodeBufferPosition begin, CodeBufferPosition end,
                      SearchRegExp &expression, const QString &replacement, bool expandCaptures, bool wholeWord);

// The lines of [begin, end) holding at least one match (on the last line only wholly inside).
std::vector<int> matchingLines(const CodeTextBuffer &buffer, CodeBufferPosition begin, CodeBufferPosition end,
                               SearchRegExp &expression, bool wholeWord);

// Plain, case-insensitive occurrences of `text` in the document, overlapping ones included, and how many of them start
// before `before`; for the incremental box's "%1 of %2".
int countOccurrences(const CodeTextBuffer &buffer, const QString &text, CodeBufferPosition before,
                     int *countBefore);
