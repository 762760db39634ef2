// The assembler's one reader of source text: a stack of sources read line by line, the
// tokens the parsers ask for, and the located error and warning lines of the assembler.
#pragma once

#include "objfile/VobjPool.h"
#include "toolchain/assembler/SearchFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// Token kinds. The numbers matter: the expression parser picks binary operators by ranges
// of them (multiplicative in the 30s, additive in the 60s, shifts in the 90s ...).
enum : int {
    TokEndOfLine = 1,
    TokEndOfInput = 2,
    TokWhiteSpace = 3,
    TokInteger = 4,
    TokFloatF = 5,
    TokFloatD = 6,
    TokString = 7,
    TokDefined = 8,
    TokHigh = 9,
    TokLow = 10,
    TokUHalf = 11,
    TokLHalf = 12,
    TokDollar = 13, // also THIS
    TokSizeof = 14,
    TokStartof = 15,
    TokEndof = 16,
    TokTilde = 17,
    TokIdentifier = 18,
    TokLParen = 19,
    TokRParen = 20,
    TokLBracket = 21,
    TokRBracket = 22,
    TokFieldDot = 23,
    TokBang = 24,
    TokStar = 31,
    TokSlash = 32,
    TokPercent = 33,
    TokPlus = 61,
    TokMinus = 62,
    TokShl = 91,
    TokShr = 92,
    TokAshr = 93,
    TokLess = 121,
    TokLessEqual = 122,
    TokGreater = 123,
    TokGreaterEqual = 124,
    TokAssign = 151,
    TokEqual = 152,
    TokNotEqual = 153,
    TokAmpersand = 181,
    TokCaret = 211,
    TokBar = 241,
    TokLogicalAnd = 271,
    TokLogicalOr = 301,
    TokColon = 331,
    TokDoubleColon = 332,
    TokHash = 333,
    TokAt = 334,
    TokComma = 335,
};

// Lexer modes: 0 white space is a token, 1 it is skipped, 2 skipped and '.' may occur in
// identifiers (mnemonics with a size suffix, dotted directive names).
enum : int { LexWhiteSpaceToken = 0, LexSkipWhiteSpace = 1, LexDottedNames = 2 };

class SourceReader {
public:
    static constexpr int maxDepth = 1024;
    // Macro calls and loops make text without reading more input, so a macro that calls
    // itself twice, or redefines and calls itself, could go on for ever within the nesting
    // limit: the lines that expansions and loop passes make in a run are bounded too.
    static constexpr int64_t defaultExpansionLineLimit = 1000000;
    // Past this many errors a run only repeats them (a line of bad characters in a loop
    // gives one per character per pass): the next error ends it with "too many errors".
    static constexpr int maxErrors = 100;
    int64_t expansionLineLimit = defaultExpansionLineLimit;
    // One expansion's text: more than this (no real macro makes a megabyte) ends the run with
    // "macro expansion too large", before arguments that double at every level of a nest of
    // calls can take the memory.
    static constexpr std::size_t maxExpansionBytes = std::size_t(4) << 20;
    // Included files are read a line at a time, and only the innermost one is open; the bytes
    // that INCLUDE reads in a run are bounded, so that files that include each other several
    // times cannot multiply the input without end.
    static constexpr std::uint64_t maxIncludeBytes = std::uint64_t(64) << 20;
    static constexpr int maxNumberLength = 127;
    static constexpr int maxIdentifierLength = 1023;

    explicit SourceReader(std::ostream *diagnostics = nullptr);
    ~SourceReader();
    SourceReader(const SourceReader &) = delete;
    SourceReader &operator=(const SourceReader &) = delete;

    // ---- tokens
    int nextToken(int mode);
    int kind() const { return m_kind; }
    // Text of an identifier or string, interned as written.
    VobjName tokenName() const { return m_name; }
    const std::string &tokenText() const { return m_text; }
    int32_t tokenNumber() const { return m_number; }
    double tokenReal() const { return m_real; }
    // Changes the kind of the current token (word operators, '=' read as SET).
    void setKind(int kind) { m_kind = kind; }

    // The rest of the current line with its newline; the token becomes end of line (or end
    // of input when the input ends first).
    std::string readRestOfLine();
    // After '<': the text up to the next '>' on the line becomes a string token.
    void readAngleString();
    void skipRestOfLine();
    // The current line from the first character of the current token to its end, without
    // the line end (the operand text of a statement as written); the token becomes end of
    // line. Empty at the end of a line.
    std::string takeLineFromToken();
    // Blanks and tabs are next (for the dotted word operators, which need a blank before).
    bool blankBefore() const { return m_blankBefore; }

    // ---- sources
    // The text is taken over: a caller that has no more use for it moves it in.
    void pushText(std::string text, const std::string &name, int line);
    // Pushes a macro expansion or the first pass of a loop. Past the nesting or the line
    // bound the bound is reported once, every source is dropped and the run stands at end
    // of input for good (later expansions are refused); false then.
    bool pushExpansion(std::string text, const std::string &name, int line);
    // True once an expansion bound or the error limit stopped the run.
    bool stopped() const { return m_stopped; }
    bool pushIncludeFile(const std::string &name, bool system);
    // Reads the current text source again from its start (the next pass of a loop); false
    // when that pass would pass the expansion bound (reported, and the run stopped).
    bool rewind(int line);
    // Gives the current text source a new text to read from its start (the next pass of a
    // repeat over arguments), so the passes do not pile up on the stack.
    bool replaceText(const std::string &text, int line);
    void setLocation(int line, const std::string &name);
    // Drops every source and stands at end of input, ready for the next input file.
    void dropSources();
    std::string fileName() const;
    int lineNumber() const;
    int depth() const { return m_depth; }
    SearchFile userIncludes;
    SearchFile systemIncludes;
    const std::set<std::string> &includedFiles() const { return m_includedFiles; }

    // ---- diagnostics
    std::ostream &error();
    std::ostream &warning();
    int errorCount() const { return m_errors; }
    int warningCount() const { return m_warnings; }
    bool warningsShown = true;
    bool warningsAreErrors = false;
    bool fileTracking = false;
    // Called with the full path of a source that becomes current while file tracking is on.
    std::function<void(const std::string &)> fileChanged;

private:
    struct Source;

    // The next character; within a line, where most are read, without a call.
    void nextChar()
    {
        if (m_ch > 0 && m_pos < m_line.size()) {
            m_ch = (unsigned char)m_line[m_pos++];
            return;
        }
        nextCharSlow();
    }
    void nextCharSlow();
    bool readLine();
    void popSource();
    bool chargeExpansion(const std::string &text);
    bool readFileLine(Source &source);
    void refuseInclude(const std::string &name, const std::string &path);
    void stopRun();
    std::ostream &countError();
    void announce();
    void readNumber();
    void readDollarNumber();
    void readIdentifier(int mode, bool dotName);
    void readString();
    void readCharConstant();
    int readEscape();
    bool atLineStart() const { return m_pos == 1; }
    int peek() const;
    std::ostream &begin(const char *severity);

    std::ostream *m_out;
    std::unique_ptr<Source> m_top;
    int m_depth = 0;
    int64_t m_expansionLines = 0;
    std::uint64_t m_includeBytes = 0;
    bool m_stopped = false;
    std::string m_line;
    size_t m_pos = 0;
    size_t m_tokenStart = 0;
    int m_ch = 0; // 0: read the next line; -1: end of input
    int m_kind = TokEndOfLine;
    int m_previousKind = TokEndOfLine;
    bool m_blankBefore = false;
    VobjName m_name = nullptr;
    std::string m_text;
    // The names read last, by a hash of their text: mnemonics, registers and a program's own
    // names recur on nearly every line, and interned names live as long as the process.
    // A name of up to sixteen bytes is known by its length and two words of its text (the
    // first eight bytes and the last eight, overlapping), so a hit needs no comparison of bytes;
    // a longer one by its text.
    struct RecentName {
        std::uint64_t first = 0;
        std::uint64_t last = 0;
        std::uint32_t length = 0;
        VobjName name = nullptr;
    };
    RecentName m_recentNames[256] = {};
    int32_t m_number = 0;
    double m_real = 0;
    std::set<std::string> m_includedFiles;
    int m_errors = 0;
    int m_warnings = 0;
    std::ostream *m_discard;
};
