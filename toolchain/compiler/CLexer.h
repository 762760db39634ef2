// The C lexer of mccomp: token codes and their names, and the scanner that turns the
// preprocessed text into tokens with places, typed constants and string literal values.
#pragma once

#include "toolchain/compiler/CompilerDiagnostics.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

class Compilation;
struct CType;
struct InternedName;
struct SymbolEntry;

// The codes the parser names; the rest are in the token-name table.
enum TokenCode : int {
    TokIdentifier = 32, TokNot = 33, TokFloatConstant = 34, TokIntConstant = 35,
    TokString = 36, TokIncrement = 39, TokLeftParen = 40, TokRightParen = 41, TokComma = 44,
    TokEllipsis = 64, TokSizeof = 65, TokLeftBracket = 91, TokRightBracket = 93,
    TokLeftBrace = 123, TokRightBrace = 125, TokEnd = 127, TokPacked = 998,
};

// Classes the parser starts constructs with and recovers to; every other code is its own.
enum TokenClass : int {
    ClassTypeSpecifier = 1001, ClassExpressionStart, ClassStatementStart, ClassStorage,
    ClassFunctionAttribute, ClassEnd,
};

// The printable name of a code (index code & 127), or its number when it has none.
std::string tokenName(int code);
int tokenClass(int code);

struct TokenValue {
    CType *type;
    std::int64_t integer;
    double floating;
    const char *string;  // plain strings interned; wide and packed ones in the lexer's buffer
    int length;          // bytes, the terminator included where there is one
    const InternedName *name;
    SymbolEntry *symbol;
};

class CLexer {
public:
    static constexpr int maxLiteral = 4096;
    static constexpr int gsmBufferSize = 1024;

    explicit CLexer(Compilation &compilation);

    void initLexer(const char *text, std::size_t length);
    int nextToken();
    void expect(int code);
    void skipTo(int code, std::initializer_list<int> classes);
    void expectSkipping(int code, std::initializer_list<int> classes);
    // Drops the rest of the input after a condition nothing sensible can follow; the
    // constructs still open then end without a message for each missing token.
    void abandon();
    bool abandoned() const { return m_abandoned; }
    int peekChar() const { return m_pos < m_end ? static_cast<unsigned char>(*m_pos) : -1; }
    std::string describeToken() const;

    int token() const { return m_token; }
    const TokenValue &value() const { return m_value; }
    const SourcePosition &place() const { return m_place; }
    long line() const { return m_line; }
    const char *fileName() const { return m_fileName; }

    // Control lines (a '#' first on a line) go here with the scan position at the '#';
    // the handler reads up to the line's end. The default one takes line markers
    // ("#line N \"file\"" and "# N \"file\"") and skips anything else.
    std::function<void(CLexer &)> controlLineHandler;
    const char *scanPosition() const { return m_pos; }
    const char *textEnd() const { return m_end; }
    void setScanPosition(const char *p) { m_pos = p; }
    void setLine(long line, const char *fileName);  // the line that the next line start begins
    void handleLineMarker();

private:
    void startLine();
    void scanNumber(const char *start);
    void scanFloating(const char *start);
    void skipBadNumber();
    int scanCharacter(char prefix);
    int scanString(char prefix);
    bool readBody(char quote, int width, std::uint32_t *out, int &count, int &read);
    std::uint32_t readEscape(int width);
    bool nextIsPlainString(bool allowWide);
    void scanIdentifier(const char *start);
    void packGsm(const std::uint32_t *chars, int count);

    Compilation &m_compilation;
    const char *m_text = nullptr;
    const char *m_pos = nullptr;
    const char *m_end = nullptr;
    const char *m_lineStart = nullptr;
    bool m_started = true;
    bool m_abandoned = false;
    long m_line = 0;
    const char *m_fileName = nullptr;
    int m_token = TokEnd;
    TokenValue m_value{};
    SourcePosition m_place;
    std::uint32_t m_chars[maxLiteral + 1];
    char m_bytes[2 * maxLiteral + 2];
    unsigned char m_gsm[gsmBufferSize];
    short m_gsmMap[256];
};
