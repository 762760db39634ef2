// The VHDL and BSDL colouring scanner: reserved words, "--" comments, numbers, punctuation,
// string and character literals, and the attribute tick after a name (clk'event).
#pragma once

#include "ide/language/colouring/CodeEditParser.h"

class CodeEditVHDLParser : public CodeEditParser {
public:
    CodeEditVHDLParser();
    char16_t *scanLine(const char16_t *line, char16_t *out, std::size_t capacity,
                       int *bracketDelta) override;
};
