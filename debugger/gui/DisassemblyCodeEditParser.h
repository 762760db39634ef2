// The colouring of disassembly text, one line at a time: instruction lines (mnemonic, operands,
// symbol references with their offsets), label lines, source headers and source lines. The
// disassembly views own one each; the lines carry no state from one to the next.
#pragma once

#include "ide/language/colouring/CodeEditParser.h"

class DisassemblyCodeEditParser : public CodeEditParser {
public:
    // The styles of the editor's style table the lines are drawn in.
    enum Style { Operands = 0, Offset = 1, Source = 2, Symbol = 3, Mnemonic = 4, Header = 5 };

    char16_t *scanLine(const char16_t *line, char16_t *out, std::size_t capacity, int *bracketDelta) override;
};
