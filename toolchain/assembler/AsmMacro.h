// Text macros of the assembler and the records of loops being replayed: how a body is cut
// into pieces once, how a call's arguments are split, and the raw-line tests of loop bodies.
#pragma once

#include "objfile/VobjExpr.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Assembler;

enum : int {
    MacroPieceParameter = 0,
    MacroPieceText = 1,
    MacroPieceCounter = 2,
    MacroPieceSymbolValue = 3,
};

struct MacroPiece {
    int kind = MacroPieceText;
    int parameterIndex = 0;
    std::string text;
};

class MacroDefinition {
public:
    MacroDefinition(std::string name, std::string fileName, int line)
        : name(std::move(name)), fileName(std::move(fileName)), line(line) {}

    void compileBody(const std::vector<std::string> &parameterNames, const std::string &body);
    // The expansion for a call's argument text, or an empty text after a reported error.
    std::string expand(Assembler &as, const std::string &argumentText) const;
    // The value of an absolute symbol as decimal text; empty (and reported) otherwise.
    static std::string symbolValueText(Assembler &as, const std::string &name);

    std::string name;
    std::string fileName;
    int line;
    int parameterCount = 0;
    std::vector<MacroPiece> body;
    // About how long an expansion is, less its arguments: room reserved at once.
    size_t bodySize = 0;
};

// Appends the items of a comma-separated list; with explode a quoted string gives one
// character constant per character.
void splitItemList(std::vector<std::string> &items, const std::string &text, bool explode);

// True when the line, after leading blanks, begins with word (any letter case) and the word
// ends there (end of text, a blank, a comment or the line end).
bool matchesLeadingWord(std::string_view line, std::string_view word);

// The word in the name field of a raw source line, as the statement loop would find it: the
// first word when the line is indented or the word is a dot-name, else the word after the
// label in the first column. Empty when there is none.
std::string_view statementNameOf(std::string_view line);

struct LoopRecord {
    enum Kind { Rept, Loop, ReptI };
    Kind kind = Rept;
    std::string fileName;
    int line = 0;
    // The reader's depth while the body is the current source; an end of loop met at any
    // other depth does not belong to this record.
    int depth = 0;
    int64_t counter = 0;
    VobjExpr *condition = nullptr;
    std::unique_ptr<MacroDefinition> macro;
    std::deque<std::string> arguments;
};
