// Positions and ranges in an editor document: 0-based line and character column. Columns may
// lie past a line's end (virtual space) and lines past the last one; (-1, -1) means none.
#pragma once

#include <compare>
#include <utility>

struct CodeBufferPosition {
    int line = -1;
    int column = -1;

    constexpr CodeBufferPosition() = default;
    constexpr CodeBufferPosition(int l, int c) : line(l), column(c) {}

    constexpr bool isNull() const { return line < 0 || column < 0; }
    constexpr auto operator<=>(const CodeBufferPosition &) const = default;
};

inline void swapPositions(CodeBufferPosition &a, CodeBufferPosition &b) { std::swap(a, b); }

// The selection: anchor where it started, end where the caret took it. Either end may come
// first in the document.
struct CodeEditSelection {
    CodeBufferPosition anchor;
    CodeBufferPosition end;

    bool isPresent() const { return !anchor.isNull() && !end.isNull(); }
    CodeBufferPosition begin() const { return anchor < end ? anchor : end; }
    CodeBufferPosition finish() const { return anchor < end ? end : anchor; }
    void clear() { anchor = end = CodeBufferPosition(); }
};

// A run of characters on one line.
struct TextRun {
    int line = 0;
    int start = 0;
    int length = 0;

    CodeBufferPosition endPosition() const { return {line, start + length}; }
};
