// The token table of the C-like expression language. Order matters: the first rule that matches
// wins, so longer operators come before their prefixes and number forms before plain digits.
#include "core/Lexer.h"

namespace {

struct CStyleRule {
    const char *pattern;
    int kind;
    int precedence;
};

// Precedences are the binary levels of the parser; 10 means "not a binary operator".
const CStyleRule cStyleRules[] = {
    {R"([\s]+)", CStyleLexer::WhiteSpace, 10},
    {R"("[^"]*")", CStyleLexer::StringToken, 10},
    {R"(0x[0-9A-Fa-f]*U?L?L?u?l?l?)", CStyleLexer::HexInteger, 10},
    {R"(0b[0-1]*)", CStyleLexer::BinaryInteger, 10},
    {R"(\d+\.\d+)", CStyleLexer::FloatNumber, 10},
    {R"(\d+U?L?L?u?l?l?)", CStyleLexer::DecimalInteger, 10},
    {R"([A-Za-z_$][A-Za-z_0-9$]*)", CStyleLexer::Identifier, 10},
    {R"(@[A-Za-z_0-9]*)", CStyleLexer::RegisterName, 10},
    {R"(;)", CStyleLexer::Semicolon, 10},
    {R"(::)", CStyleLexer::Scope, 10},
    {R"(:)", CStyleLexer::Colon, 10},
    {R"(\()", CStyleLexer::LeftParenthesis, 10},
    {R"(\))", CStyleLexer::RightParenthesis, 10},
    {R"(\[)", CStyleLexer::LeftBracket, 10},
    {R"(\])", CStyleLexer::RightBracket, 10},
    {R"(\{)", CStyleLexer::LeftBrace, 10},
    {R"(\})", CStyleLexer::RightBrace, 10},
    {R"(\.)", CStyleLexer::Dot, 10},
    {R"(->)", CStyleLexer::Arrow, 10},
    {R"(\+\+)", CStyleLexer::Increment, 10},
    {R"(\-\-)", CStyleLexer::Decrement, 10},
    {R"(!=)", CStyleLexer::NotEqual, 5},
    {R"(!)", CStyleLexer::Not, 10},
    {R"(~)", CStyleLexer::Tilde, 10},
    {R"(\*=)", CStyleLexer::StarAssign, -3},
    {R"(\*)", CStyleLexer::Star, 9},
    {R"(/=)", CStyleLexer::SlashAssign, -3},
    {R"(/)", CStyleLexer::Slash, 9},
    {R"(%=)", CStyleLexer::PercentAssign, -3},
    {R"(%)", CStyleLexer::Percent, 9},
    {R"(\+=)", CStyleLexer::PlusAssign, -3},
    {R"(\+)", CStyleLexer::Plus, 8},
    {R"(\-=)", CStyleLexer::MinusAssign, -3},
    {R"(-)", CStyleLexer::Minus, 8},
    {R"(<<=)", CStyleLexer::ShiftLeftAssign, -3},
    {R"(<<)", CStyleLexer::ShiftLeft, 7},
    {R"(>>>=)", CStyleLexer::ShiftRightUnsignedAssign, -3},
    {R"(>>>)", CStyleLexer::ShiftRightUnsigned, 7},
    {R"(>>=)", CStyleLexer::ShiftRightAssign, -3},
    {R"(>>)", CStyleLexer::ShiftRight, 7},
    {R"(<=)", CStyleLexer::LessEqual, 6},
    {R"(<)", CStyleLexer::Less, 6},
    {R"(>=)", CStyleLexer::GreaterEqual, 6},
    {R"(>)", CStyleLexer::Greater, 6},
    {R"(==)", CStyleLexer::Equal, 5},
    {R"(\^=)", CStyleLexer::CaretAssign, -3},
    {R"(\^)", CStyleLexer::Caret, 3},
    {R"(&=)", CStyleLexer::AmpersandAssign, -3},
    {R"(&&)", CStyleLexer::LogicalAnd, 1},
    {R"(&)", CStyleLexer::Ampersand, 4},
    {R"(\|=)", CStyleLexer::PipeAssign, -3},
    {R"(\|\|)", CStyleLexer::LogicalOr, 0},
    {R"(\|)", CStyleLexer::Pipe, 2},
    // A quantifier with nothing to repeat: the engine refuses it, so a question mark is an
    // unrecognised token. The parser refuses the conditional operator either way.
    {R"(?)", CStyleLexer::Question, -1},
    {R"(=)", CStyleLexer::Assign, -2},
    {R"(,)", CStyleLexer::Comma, -4},
};

} // namespace

CStyleLexer::CStyleLexer()
{
    for (const CStyleRule &rule : cStyleRules)
        addRule(QString::fromLatin1(rule.pattern), rule.kind, rule.precedence);
}
