// The colouring scanner of Pellex BASIC: line numbers, keywords in any case, strings,
// apostrophe and REM comments. BASIC has no construct that spans lines, so no state is kept.
#pragma once

#include "ide/language/colouring/CodeEditParser.h"

class CodeEditPellexParser : public CodeEditParser {
public:
    CodeEditPellexParser();
    char16_t *scanLine(const char16_t *line, char16_t *out, std::size_t capacity,
                       int *bracketDelta) override;

    // Letters, digits, '_', '%' and '$'.
    static bool isPellexWordChar(char16_t c);
    // Held in upper case.
    const QStringList &keywords() const { return keywords_; }

private:
    QStringList keywords_;
    std::unordered_set<std::u16string_view> keywordIndex_;
};
