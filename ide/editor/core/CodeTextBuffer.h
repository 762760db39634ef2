// The editor's document as lines: each line's text with its marker flags and the colouring
// scanner's start state, the three mutations, range text, and the lazy rescan that keeps
// line states current so a painted line can be annotated on its own.
#pragma once

#include "ide/editor/core/CodeBufferPosition.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

class CodeEditParser;

struct CodeTextLine {
    QString text;
    quint32 flags = 0;
    qint32 scanState = -1;   // -1: rescan before use
    qint32 lineAddress = -1; // -1: not asked yet

    enum Flag : quint32 {
        Bookmark = 0x1,
        ErrorMarker = 0x2,
        WarningMarker = 0x4,
        BreakpointCached = 0x80,
        BreakpointStateMask = 0x700,
        BreakpointAlternative = 0x8000,
        BookmarkColourMask = 0x1F0000,
    };
    void setBookmark(int colour)
    {
        flags &= ~(Bookmark | BookmarkColourMask);
        flags |= Bookmark | ((quint32(colour) << 16) & BookmarkColourMask);
    }
    void clearBookmark() { flags &= ~(Bookmark | BookmarkColourMask); }
    int bookmarkColour() const { return int((flags & BookmarkColourMask) >> 16); }
};

class CodeTextBuffer {
public:
    CodeTextBuffer() = default;
    CodeTextBuffer(const CodeTextBuffer &) = delete;
    CodeTextBuffer &operator=(const CodeTextBuffer &) = delete;

    int lineCount() const { return int(lines_.size()); }
    // Moves the line cursor; null (cursor back to the first line) outside the buffer.
    CodeTextLine *line(int index);
    CodeTextLine *lineAt(int index);
    const CodeTextLine *lineAt(int index) const;
    CodeTextLine *firstLine();
    CodeTextLine *nextLine();
    QString lineText(int index) const;

    void setLineText(int index, const QString &text);
    // Returns the position just after the inserted text. CR before a line break is dropped
    // unless keepCarriageReturns (text taken from the buffer goes back unchanged).
    CodeBufferPosition insertText(CodeBufferPosition pos, const QString &text, bool keepCarriageReturns = false);
    void removeText(CodeBufferPosition begin, CodeBufferPosition end);
    QString text(CodeBufferPosition begin, CodeBufferPosition end) const;
    QString orderedText(CodeBufferPosition a, CodeBufferPosition b) const;
    // The whole document, lines joined with LF.
    QString allText() const;
    CodeBufferPosition endPosition() const;

    void clear();
    void appendLine(const QString &text);

    CodeEditParser *parser() const { return parser_; }
    // Callers reset the line states afterwards (invalidateScanStates).
    void setParser(CodeEditParser *parser) { parser_ = parser; }
    void invalidateScanStates();
    // Identifiers coloured as keywords on top of the scanner's own; a change rescans the lines.
    void setExtraKeywords(const QStringList &words);

    void updateScanStates();
    // The annotated form of the line (characters with style markers, ending in 0), valid until
    // the next scan of any line; null outside the buffer.
    const char16_t *lineAttributes(int index);
    bool statesDirty() const { return statesDirty_; }

    // Scanner calls made by updateScanStates since the last reset, for tests and benchmarks.
    long long scanCount() const { return scanCount_; }
    void resetScanCount() { scanCount_ = 0; }

    // The shared annotation array, grown to fit a line of the given length.
    static char16_t *annotationArray(int lineLength, std::size_t *capacity = nullptr);

private:
    void markDirty(int first, int last, int shift, int at);
    void scanInto(const QString &text, int state, char16_t *out, std::size_t capacity);

    std::vector<CodeTextLine> lines_;
    CodeEditParser *parser_ = nullptr;
    QStringList extraKeywords_;
    // Views into extraKeywords_, handed to the scanner for each scan.
    std::unordered_set<std::u16string_view> extraKeywordIndex_;
    int cursor_ = 0;
    bool statesDirty_ = false;
    // Bounds of the lines that may hold -1 states, so a rescan need not walk the whole list.
    int firstDirty_ = 0;
    int lastDirty_ = -1;
    long long scanCount_ = 0;
};

// A failed assertion in the toolkit's warning form; the caller carries on.
void reportFailedAssertion(const char *condition, const char *file, int line);
