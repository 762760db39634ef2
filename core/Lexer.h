// The tokenizer of the expression language: an ordered table of regular-expression rules, so
// the set of tokens lives in one table and the first rule that matches at the cursor wins.
#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "core/LexerPattern.h"

#include <array>
#include <optional>
#include <vector>

struct LexerRule {
    QRegularExpression pattern;
    int kind = 0;
    int precedence = 10;
};

// Reads a stack of texts: a subclass may replace an identifier by a text of its own, which is
// read in place before the lexer returns to the text below it.
class Lexer {
public:
    Lexer();
    virtual ~Lexer();
    Lexer(const Lexer &) = delete;
    Lexer &operator=(const Lexer &) = delete;

    void addRule(const QString &ruleText, int kind, int precedence);
    const std::vector<LexerRule> &rules() const { return m_rules; }

    // Starts a new input, dropping whatever was pending, and makes its first token current.
    void setText(const QString &text);
    // Makes the next token that is not white space current; kind 0 marks the end of the input.
    void advance();

    int tokenKind() const { return m_tokenKind; }
    int tokenPrecedence() const { return m_tokenPrecedence; }
    QByteArray tokenText() const { return m_tokenText.toUtf8(); }
    const QString &tokenString() const { return m_tokenText; }
    bool tokenIs(const char *text) const { return m_tokenText == QLatin1StringView(text); }
    qint64 tokenInteger() const;
    double tokenFloat() const;

    // Scanning position in the current text: just behind the current token.
    int position() const { return m_positions.empty() ? 0 : m_positions.back(); }

    // Replacement text for an identifier, or a null array to keep the identifier.
    virtual QByteArray substitute(const QByteArray &identifier);

    // Everything needed to put the lexer back on a token it has already passed, so a parser can
    // try one reading and fall back to another without consuming input.
    struct State {
        int tokenKind;
        int tokenPrecedence;
        std::vector<int> positions;
        QStringList texts;
        QString tokenText;
    };
    State saveState() const;
    void restoreState(const State &state);

private:
    enum { WhiteSpaceKind = 2, IdentifierKind = 8 };

    void compileRules();
    int matchLength(int rule, const QString &text, int position) const;
    int scan();

    int m_tokenKind = 0;
    int m_tokenPrecedence = 10;
    // The back entries belong to the text being read.
    std::vector<int> m_positions;
    QStringList m_texts;
    QString m_tokenText;
    std::vector<LexerRule> m_rules;

    // Made from the rules on first use: a direct matcher for each rule that allows one (the
    // engine is asked only for the others), and for each ASCII character the rules, in table
    // order, whose match can start with it.
    std::vector<std::optional<LexerPattern>> m_matchers;
    std::array<std::vector<int>, 128> m_candidates;
    bool m_compiled = false;
};

// The lexer of the C-like expression language of watches, conditions and description files.
class CStyleLexer : public Lexer {
public:
    // Token kinds; the numbers are part of the contract with hosts that read tokens themselves.
    enum Token {
        End = 0,
        WhiteSpace = 2,
        DecimalInteger = 3,
        HexInteger = 4,
        BinaryInteger = 5,
        FloatNumber = 6,
        StringToken = 7,
        Identifier = 8,
        RegisterName = 9,
        Semicolon = 10,
        Colon = 11,
        Scope = 12,
        LeftParenthesis = 13,
        RightParenthesis = 14,
        LeftBracket = 15,
        RightBracket = 16,
        LeftBrace = 17,
        RightBrace = 18,
        Dot = 19,
        Arrow = 20,
        Increment = 21,
        Decrement = 22,
        Tilde = 23,
        Not = 24,
        Star = 25,
        Slash = 26,
        Percent = 27,
        Plus = 28,
        Minus = 29,
        ShiftLeft = 30,
        ShiftRight = 31,
        ShiftRightUnsigned = 32,
        Less = 33,
        LessEqual = 34,
        Greater = 35,
        GreaterEqual = 36,
        Equal = 37,
        NotEqual = 38,
        Ampersand = 39,
        Caret = 40,
        Pipe = 41,
        LogicalAnd = 42,
        LogicalOr = 43,
        Question = 44,
        Assign = 45,
        PlusAssign = 46,
        MinusAssign = 47,
        StarAssign = 48,
        SlashAssign = 49,
        PercentAssign = 50,
        ShiftRightAssign = 51,
        ShiftLeftAssign = 52,
        ShiftRightUnsignedAssign = 53,
        AmpersandAssign = 54,
        CaretAssign = 55,
        PipeAssign = 56,
        Comma = 57,
    };

    CStyleLexer();
};
