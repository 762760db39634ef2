// The DocGen markup scanner: backslash commands with their arguments, entities and tags, '%'
// comment lines, '@' control lines, table rows and code blocks. It colours ".dg" files, whose
// code blocks that name a language are handed to that language's scanner, and, embedded, the
// inside of "/*!" documentation comments of the C-like scanners.
#pragma once

#include "ide/language/colouring/CodeEditParser.h"

#include <memory>

class CodeEditDocGenParser : public CodeEditParser {
public:
    CodeEditDocGenParser();
    ~CodeEditDocGenParser() override;

    // Returns null: callers read the output, never the end position.
    char16_t *scanLine(const char16_t *line, char16_t *out, std::size_t capacity,
                       int *bracketDelta) override;

    // Scans from src up to the end of the text or, embedded, up to a "*/" (not consumed),
    // writing into o and advancing src. state is 0 in text and 4 in a code block (3 in a
    // documentation comment). The owner, null when embedded, receives the scanner of a code
    // block that names its language.
    static void scanText(const char16_t *&src, ScannerOutput &o, bool embedded, int *state,
                         CodeEditDocGenParser *owner);

    // The scanner of the code block being coloured; null when the block names no known language.
    CodeEditParser *codeScanner() const { return codeScanner_.get(); }

private:
    std::unique_ptr<CodeEditParser> codeScanner_;
};
