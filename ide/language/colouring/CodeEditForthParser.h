// The Forth colouring scanner: blank-delimited words, control words, names made by defining
// words, the text of string words and the three comment forms ("\ ", "( " and "{ ").
#pragma once

#include "ide/language/colouring/CodeEditParser.h"

class CodeEditForthParser : public CodeEditParser {
public:
    CodeEditForthParser();
    char16_t *scanLine(const char16_t *line, char16_t *out, std::size_t capacity,
                       int *bracketDelta) override;
    // Colon definitions are the pairs the editor matches.
    QString bracketPattern() const override;

    const QStringList &literalNextWords() const { return literalNext_; }
    const QStringList &definingWords() const { return defining_; }

private:
    QStringList literalNext_;
    QStringList defining_;
    std::unordered_set<std::u16string_view> literalNextIndex_;
    std::unordered_set<std::u16string_view> definingIndex_;
};
