// The MSP430 assembly colouring scanner: directives, comments, literals, numbers, mnemonics
// (the word after the line's first white space) and register names.
#pragma once

#include "ide/language/colouring/CodeEditParser.h"

class CodeEditAssemblyParser : public CodeEditParser {
public:
    CodeEditAssemblyParser();
    char16_t *scanLine(const char16_t *line, char16_t *out, std::size_t capacity,
                       int *bracketDelta) override;

    const QStringList &registers() const { return registers_; }

private:
    QStringList registers_;
    std::unordered_set<std::u16string_view> registerIndex_;
};
