// A light colouring of Markdown, line by line: headings, bullets, bold and italic openings.
#pragma once

#include "ide/language/colouring/CodeEditParser.h"

class CodeEditMarkdownParser : public CodeEditParser {
public:
    char16_t *scanLine(const char16_t *line, char16_t *out, std::size_t capacity,
                       int *bracketDelta) override;
};
