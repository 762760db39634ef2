// The keyword scanner of the C-like languages and its six keyword sets.
#pragma once

#include "ide/language/colouring/CodeEditParser.h"

class CodeEditStandardParser : public CodeEditParser {
public:
    explicit CodeEditStandardParser(bool caseSensitive);

    char16_t *scanLine(const char16_t *line, char16_t *out, std::size_t capacity,
                       int *bracketDelta) override;

    // The process-wide comment tag lists are read once, at first use; tests start over.
    static void resetCommentTagLists();

protected:
    char16_t *scanStandard(const char16_t *line, char16_t *out, std::size_t capacity,
                           int *bracketDelta);

private:
    const char16_t *commentTag(const char16_t *p, ScannerOutput &o);

    bool caseSensitive_;
};

class CodeEditCParser : public CodeEditStandardParser {
public:
    CodeEditCParser();
};
class CodeEditXCParser : public CodeEditStandardParser {
public:
    CodeEditXCParser();
};
class CodeEditJavaParser : public CodeEditStandardParser {
public:
    CodeEditJavaParser();
};
class CodeEditJavaScriptParser : public CodeEditStandardParser {
public:
    CodeEditJavaScriptParser();
};
class CodeEditSTAPLParser : public CodeEditStandardParser {
public:
    CodeEditSTAPLParser();
};
class CodeEditBatchParser : public CodeEditStandardParser {
public:
    CodeEditBatchParser();
    char16_t *scanLine(const char16_t *line, char16_t *out, std::size_t capacity,
                       int *bracketDelta) override;
};
