// The Serial Vector Format colouring scanner: commands, TAP state names and units, and every
// other word of a command as a value.
#pragma once

#include "ide/language/colouring/CodeEditParser.h"

class CodeEditSVFParser : public CodeEditParser {
public:
    CodeEditSVFParser();
    char16_t *scanLine(const char16_t *line, char16_t *out, std::size_t capacity,
                       int *bracketDelta) override;

    const QStringList &commands() const { return commands_; }
    const QStringList &statesAndUnits() const { return states_; }

private:
    QStringList commands_;
    QStringList states_;
    std::unordered_set<std::u16string_view> commandIndex_;
    std::unordered_set<std::u16string_view> stateIndex_;
};
