// The preprocessing token and the token row that the tokenizer fills, the directives read
// and macro expansion rewrites, one logical line at a time.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

enum class PpKind : std::uint8_t {
    EndOfFile,
    Other,  // an unclassified character (or "..")
    Name,
    Number,
    String,
    CharConst,
    NewLine,
    // punctuators
    LBracket, RBracket, LParen, RParen, LBrace, RBrace, Comma, Question, Colon, Tilde,
    Semicolon, Dot, Ellipsis,
    Minus, MinusMinus, MinusAssign, Arrow,
    Plus, PlusPlus, PlusAssign,
    Less, ShiftLeft, ShiftLeftAssign, LessEqual,
    Greater, ShiftRight, ShiftRightAssign, GreaterEqual,
    Assign, Equal, Not, NotEqual,
    And, AndAnd, AndAssign, Or, OrOr, OrAssign,
    Hash, HashHash, Percent, PercentAssign, Star, StarAssign, Slash, SlashAssign,
    Caret, CaretAssign,
    // made only by macro processing
    QuotedHashHash,   // a "##" from a macro argument: never pastes
    DefinedOperator,  // the word "defined" inside #if, skipped by the evaluator
    DefinedOperand,   // the name that "defined" asks about
    Placemarker,      // an empty argument next to "##"; never written out
};

struct PpToken {
    const char *text = nullptr;
    std::uint32_t length = 0;
    std::uint32_t hideSet = 0;  // index into the hide-set table; 0 is the empty set
    PpKind kind = PpKind::EndOfFile;
    char space = 0;       // the white-space character written before the token, or 0
    bool copied = false;  // made by expansion rather than read from the source text
    bool padded = false;  // the blank only keeps expansions apart: '#' does not see it

    std::string_view view() const { return {text, length}; }
    bool is(PpKind k) const { return kind == k; }
};

using PpRow = std::vector<PpToken>;
