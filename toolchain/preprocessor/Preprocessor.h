// The C preprocessor shared by mccomp and has: it turns one source and everything it
// includes into one text in memory, plus the list of files it read.
#pragma once

#include "toolchain/preprocessor/PreprocessorToken.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ToolDiagnostics;
struct PpMacro;
struct PpSource;

// Never-freed or per-line storage for texts that tokens point at.
class PpTextArena {
public:
    char *allocate(std::size_t size);
    const char *copy(std::string_view text);
    void reset();  // keeps the first block for reuse

private:
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_used = 0;
    std::size_t m_blockSize = 0;
    std::size_t m_firstSize = 0;
};

class Preprocessor {
public:
    static constexpr std::size_t fileBufferSize = 262144;
    static constexpr std::size_t readBlockSize = 32768;
    static constexpr std::size_t shiftPoint = 196608;
    static constexpr std::size_t commentShiftPoint = 229376;
    static constexpr std::size_t madeTextLimit = 2621440;
    static constexpr int maxConditionalDepth = 31;
    static constexpr int maxMacroArguments = 31;
    static constexpr int includeWarningDepth = 10;
    static constexpr int includeFatalDepth = 20;
    // Hide sets have no fixed member cap; a chain this deep is reported and left unexpanded,
    // so that no expansion can run away.
    static constexpr std::size_t maxHideSetSize = 4096;
    // The bounds of expansion. Each lies far above what a real program needs, but stops input
    // made to run away (a doubling chain of macros, a chain of pastes, calls nested in
    // arguments) within a second or two and a few hundred megabytes. A fuzzer sets smaller
    // ones, so that every input ends quickly under instrumentation.
    struct Limits {
        // One line's expansion: a row of more tokens than this (several megabytes of text),
        // or more tokens moved while splicing expansions into it than the work bound, ends
        // the run with "macro expansion too large".
        std::size_t expansionTokens = std::size_t(1) << 20;
        std::uint64_t expansionWork = std::uint64_t(1) << 28;
        // Pasting makes one token of two, so a chain of "##" doubles a token's text at every
        // level without adding tokens: the bytes pasted on one line are bounded as well.
        std::size_t pastedBytes = std::size_t(1) << 24;
        // A macro call in the argument of a call expands while the outer call holds its
        // arguments, so every level keeps a copy of what is inside it (and a few frames of
        // stack). Parentheses nested deeper than this inside one call's arguments, or calls
        // nested deeper inside each other's arguments, end the run; the argument tokens held
        // by all the open calls of a line are bounded too.
        int argumentNesting = 256;
        std::size_t heldArgumentTokens = std::size_t(4) << 20;
        // The whole unit: lines that each stay just below their own bounds would still run
        // for minutes and fill the memory, so the work of all lines and the output are bounded.
        std::uint64_t unitExpansionWork = std::uint64_t(1) << 30;
        std::size_t outputSize = std::size_t(64) << 20;
    };
    Limits limits;

    // Messages go to the run's sink, which must outlive the preprocessor.
    explicit Preprocessor(ToolDiagnostics &diagnostics);
    ~Preprocessor();
    Preprocessor(const Preprocessor &) = delete;
    Preprocessor &operator=(const Preprocessor &) = delete;

    void addUserIncludeDirectory(const std::string &directory);
    void addSystemIncludeDirectory(const std::string &directory);
    // The whole "-D..." or "-U..." argument; an illegal one ends the run (ToolExit 10).
    void defineFromCommandLine(const char *argument);

    // Preprocesses one input file into output(). The macro table, the include lists and
    // the hide sets carry over between calls (the assembler makes one call per input).
    // C mode installs the language-standard macros and makes ';' a token; otherwise ';'
    // starts a comment. Fatal conditions throw ToolExit after their message; unreadable
    // buffers throw HException.
    void openInputFile(const std::string &path, bool cMode);

    const std::string &output() const { return m_output; }
    // The output, handed over whole; output() is empty after it.
    std::string takeOutput() { return std::move(m_output); }
    const std::vector<std::string> &dependencies() const { return m_dependencies; }

    // The place and severity prefix of a preprocessor message (level 0 note, 1 warning,
    // 2 error, 3 fatal); number 0 means 1023. The caller writes the text and the new line.
    std::ostream &writeDiagnosticLocation(int number, int level);
    void note(const std::string &text, int number = 0);
    void warning(const std::string &text, int number = 0);
    void error(const std::string &text, int number = 0);
    [[noreturn]] void fatal(const std::string &text, int status = 10, int number = 0);

    // The time __DATE__ and __TIME__ report; openInputFile notes the current time.
    void setStartTime(std::time_t time) { m_startTime = time; }

private:
    enum ExpandFlags { ReadLines = 1, DefinedIsOperator = 2 };
    struct ConditionalLevel {
        bool taken = false;
        bool elseSeen = false;
    };
    struct IntValue;

    // sources (PreprocessorSource.cpp)
    void pushFileSource(const char *name, int fd, const std::string &path);
    void pushTextSource(const char *name, std::string_view text);
    void popSource();
    bool fillBuffer(PpSource &source);
    int searchInclude(const std::vector<std::string> &list, const std::string &name,
                      std::string &opened) const;
    int openInclude(const std::string &name, bool angled, std::string &opened) const;
    const char *internName(std::string_view text);
    const PpSource *innermostFile() const;

    // tokenizer (PreprocessorTokenizer.cpp)
    bool readTokens(PpRow &row, bool freshLine);
    int byteAt(std::size_t p);
    int charAt(std::size_t &p, std::size_t *tokenStart);
    bool isMacroCandidate(const PpToken &token) const;
    void noteMacroName(std::string_view name);
    void tokenizeText(const char *sourceName, std::string_view text, PpRow &row);
    bool copyPlainLine();

    // line loop and output (Preprocessor.cpp)
    void runLineLoop();
    void writeRow(const PpRow &row);
    void chargeOutput(std::size_t size);
    void writeLineMarker();
    const char *makeText(std::string_view text, bool counted);
    static std::string rowText(const PpRow &row, std::size_t from, std::size_t to);

    // directives (PreprocessorDirectives.cpp)
    void processDirective(PpRow &row);
    void processSkippedDirective(PpRow &row, int code);
    void pushConditional(bool condition);
    void doElif(PpRow &row);
    void doElse(PpRow &row);
    void chooseBranch(ConditionalLevel &level, bool holds);
    void doEndif(PpRow &row);
    void doInclude(PpRow &row);
    void doLine(PpRow &row, std::size_t at, bool expand);
    void doUndef(PpRow &row);
    void unwindConditionals(int count);

    // #if (PreprocessorCondition.cpp)
    bool evaluateCondition(PpRow &row, std::size_t at, int code);
    IntValue tokenValue(const PpToken &token);

    // macros (PreprocessorMacros.cpp)
    void installNames(bool cMode);
    PpMacro *lookupMacro(std::string_view name, bool create);
    void defineMacro(PpRow &row, std::size_t at);
    void defineOrUndefineMacro(PpRow &row, char letter);
    void expandRow(PpRow &row, std::size_t from, const char *pseudoName, int flags);
    void expandFrom(PpRow &row, std::size_t from, int flags);
    bool expandFunctionLike(PpRow &row, std::size_t &i, PpMacro &macro, int flags);
    PpToken builtinValue(const PpMacro &macro, const PpToken &at);
    void substitute(PpMacro &macro, std::vector<PpRow> &args, PpRow &result, int flags);
    void pasteTokens(PpRow &result);
    PpToken stringize(const PpRow &arg);
    void spliceResult(PpRow &row, std::size_t begin, std::size_t end, PpRow &result,
                      std::uint32_t hideSet);
    bool readMoreLine(PpRow &row, bool stopAtDirective);
    void chargeExpansion(std::size_t tokens, std::size_t moved);
    [[noreturn]] void argumentsTooDeep();
    std::uint32_t hideSetAdd(std::uint32_t set, const PpMacro &macro);
    std::uint32_t hideSetUnion(std::uint32_t a, std::uint32_t b);
    bool hideSetHas(std::uint32_t set, const PpMacro &macro) const;
    std::uint32_t internHideSet(std::vector<std::uint32_t> &&members);

    // state
    ToolDiagnostics &m_diagnostics;
    std::vector<std::unique_ptr<PpSource>> m_sources;
    PpSource *m_src = nullptr;
    bool m_cMode = true;
    std::vector<std::string> m_userIncludes;
    std::vector<std::string> m_systemIncludes;
    std::string m_baseDirectory = "./";
    std::vector<std::string> m_dependencies;
    std::string m_output;
    std::size_t m_madeText = 0;
    std::uint64_t m_expansionWork = 0;  // tokens moved by expansion on the current line
    std::uint64_t m_unitExpansionWork = 0;  // ... and on every line of the unit
    std::size_t m_pastedBytes = 0;          // bytes made by "##" on the current line
    std::size_t m_heldArgumentTokens = 0;   // argument tokens held by the open calls
    int m_expandNesting = 0;
    PpTextArena m_permanentText;
    PpTextArena m_lineText;
    PpRow m_row;
    PpRow m_pending;  // a line read ahead while looking for '(' that the line loop must see
    int m_pendingLines = 0;
    bool m_forceLineMarker = false;
    int m_includeDepth = 0;
    int m_condDepth = 0;
    int m_skipLevel = 0;
    ConditionalLevel m_levels[maxConditionalDepth + 2];
    std::time_t m_startTime = 0;

    std::uint32_t m_filter[64] = {};
    std::unordered_map<std::string_view, std::unique_ptr<PpMacro>> m_macros;
    std::vector<PpMacro *> m_macroById;
    std::vector<std::vector<std::uint32_t>> m_hideSets;
    std::unordered_map<std::string, std::uint32_t> m_hideSetIndex;
    std::unordered_map<std::uint64_t, std::uint32_t> m_hideSetAddCache;
    std::unordered_map<std::uint64_t, std::uint32_t> m_hideSetUnionCache;
};
