// The state one run of the assembler shares between the statement loop, the expression
// parser and every directive and instruction handler, with the operations they share.
#pragma once

#include "objfile/VobjModule.h"
#include "objfile/VobjType.h"
#include "toolchain/assembler/AsmMacro.h"
#include "toolchain/assembler/SourceReader.h"

#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

class Assembler;

// A directive or mnemonic handler: parses one statement after its name.
class HAsParser {
public:
    virtual ~HAsParser() = default;
    virtual void parse(Assembler &as) = 0;
};

// A handler that is one function of the directive files; the parameter is what the name
// fixes (a section kind, an element size, a flavour of the directive).
class HAsDirective : public HAsParser {
public:
    using Function = void (*)(Assembler &, int);
    HAsDirective(Function function, int parameter) : m_function(function), m_parameter(parameter) {}
    void parse(Assembler &as) override { m_function(as, m_parameter); }

private:
    Function m_function;
    int m_parameter;
};

// Default section names, filled with their built-in names when no option set them.
enum HasSection { HasCodeSection, HasDataSection, HasIsrSection, HasConstSection, HasVectorSection, HasZeroedSection };

// An operand as the instruction parsers read it.
struct HAsOperand {
    unsigned mode = 0;
    unsigned reg = 0;
    VobjExpr *expr = nullptr;
};

class Assembler {
public:
    explicit Assembler(std::ostream *diagnostics = nullptr);
    ~Assembler();
    Assembler(const Assembler &) = delete;
    Assembler &operator=(const Assembler &) = delete;

    // ---- start-up (tables, then the assembly state once the options are read)
    void buildDirectiveTable();
    void buildMnemonicTable();
    void buildOperatorTable();

    // Assembles the statements of the current input until its end, then the end checks.
    void assembleStatement();
    // Convenience for programs and tests: push a text and assemble it.
    void assembleText(const std::string &text, const std::string &name);

    // ---- settings
    bool debugInfo = false;
    bool cpuxEnabled = false;
    int codeAddressSpace = 0; // KB; 0 when not chosen
    std::string sectionNames[6];
    bool uses20BitCodeAddresses() const;

    // ---- state
    SourceReader reader;
    VobjModule *currentModule;
    VobjSection *currentSection = nullptr;
    bool noOptimise = true;
    bool endSeen = false;
    bool assemblyActive = true;
    VobjFilename *lineFileItem = nullptr;
    std::vector<VobjScope *> scopeStack;
    std::unordered_map<VobjName, VobjType *> typeTable;

    // ---- statement state
    VobjName statementLabel = nullptr;
    VobjSymbol *labelSymbol = nullptr;
    VobjMarker *statementMarker = nullptr;
    VobjName statementName = nullptr;
    std::string statementNameText() const { return vobjNameText(statementName); }

    // ---- token helpers
    int tok() const { return reader.kind(); }
    int next(int mode = LexSkipWhiteSpace) { return reader.nextToken(mode); }
    int skipBlanks(int mode);
    void skipRestOfLine() { reader.skipRestOfLine(); }

    // ---- directive table (each directive file registers its own part)
    struct Directive {
        HAsParser *handler = nullptr;
        bool alwaysRun = false;
    };
    void registerDirective(const char *name, HAsParser *handler, bool alwaysRun = false);
    void registerName(const std::string &name, HAsParser *handler, bool alwaysRun);
    const Directive *lookupDirective(VobjName name) const;
    void registerConditionalDirectives();
    void registerStructureDirectives();
    void registerModuleDirectives();

    // ---- conditional assembly, loops and macros
    // Flag words of the open IFs: 1 assembled, 2 skipped, 4 a branch was taken, 8 ELSE seen.
    std::vector<int> conditionalStack;
    std::vector<std::unique_ptr<LoopRecord>> repeatStack;
    std::unordered_map<VobjName, std::unique_ptr<MacroDefinition>> macroTable;
    // One per expansion over the whole run, so "name?" labels differ in every expansion.
    int macroExpansionCount = 0;
    void updateConditionalState();
    // Calls the macro of that name with the rest of the line; false when there is none.
    bool tryMacroCall(VobjName name);
    // The raw lines up to and including the one that closes the loop; closed is false when
    // the input ended first.
    std::string readLoopBody(bool &closed);
    // The work of ENDLOOP and ENDR.
    void endLoopIteration();

    // ---- structures, procedures and link-time conditions
    int procDepth = 0;
    bool linkIfOpen = false;

    // ---- statements, labels and sections
    bool defineStatementLabel();
    void rejectStatementLabel();
    bool requireSection();
    bool appendItem(VobjInsn *item);
    void markItem(VobjInsn *item);
    void switchSection(VobjName name, uint32_t kind);
    VobjSymbol *lookupSymbol(VobjName name) const;
    VobjSymbol *enterNewSymbol(VobjName name);
    void removeSymbol(const std::string &text);
    void pushScope(VobjScope *scope) { scopeStack.push_back(scope); }
    void fileChanged(const std::string &path);
    VobjLocus *symbolLocus();

    // ---- expressions
    // Parentheses, prefix operators and array suffixes nested deeper than this in one
    // operand are refused: the parser recurses at every level, and so do the walkers over
    // the tree it builds.
    static constexpr int maxExpressionDepth = 256;
    VobjExpr *parseExpression();
    // True while the rest of the statement was dropped at the nesting limit: what is missing
    // after the operand was reported with it.
    bool operandAbandoned() const { return m_expressionAbandoned; }
    int parseRegister();
    // The register number of a name when it names a register, else -1.
    int registerNumber(VobjName name) const;
    VobjExpr *parseRegisterOrExpression();
    void parseExpressionList(std::vector<VobjExpr *> &list, bool explode);
    VobjType *parseType();
    VobjType *parseArraySuffix(VobjType *element);
    bool isAbsolute(VobjExpr *expr, int64_t *value = nullptr);
    bool requireAbsolute(VobjExpr *expr, const std::string &what);
    VobjExpr *symbolReference(VobjName name);
    VobjExpr *newConstant(int64_t value);
    VobjExpr *rebindExpression(VobjExpr *expr);
    VobjType *builtinType(const char *name);
    VobjType *arrayOf(VobjType *element, int32_t count);

    // ---- instructions
    HAsOperand parseOperand();
    void checkOperandSize(const char *which, VobjExpr *expr, bool byteSize);
    void appendInstruction(uint32_t opcode, VobjExpr *source, VobjExpr *destination);
    void requireCpux();

    // Error and warning counts of the reader (located messages).
    int errorCount() const { return reader.errorCount(); }

private:
    int parseBinaryLevel(int level);
    VobjExpr *parseBinary(int level);
    VobjExpr *parsePrimary();
    VobjExpr *parsePostfix(VobjExpr *expr);
    VobjExpr *currentLocation();
    VobjExpr *sectionBound(const char *prefix, VobjName section);
    void applyWordOperator();
    void endOfInputChecks();
    VobjExpr *typed(VobjExpr *expr, VobjType *type);

    std::unordered_map<VobjName, Directive> m_directives;
    std::unordered_map<VobjName, int> m_wordOperators;
    std::vector<std::unique_ptr<HAsParser>> m_handlers;
    VobjName m_sfrNames[4] = {};
    VobjName m_lastPrimaryName = nullptr;
    int m_expressionDepth = 0;
    // Set when an operand passed the nesting limit: the rest of its line is dropped, and the
    // levels still open close without a message of their own.
    bool m_expressionAbandoned = false;
    bool enterExpressionLevel();
};
