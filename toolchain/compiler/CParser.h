// mccomp's C parser: expressions into folded trees, declarations into types and symbols,
// static initialisers into data, and function bodies into statement trees.
#pragma once

#include "toolchain/compiler/CLexer.h"
#include "toolchain/compiler/CStatements.h"
#include "toolchain/compiler/FrontEndState.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <memory>
#include <vector>

class Compilation;
struct CType;
struct ExprTree;
struct Field;
struct InternedName;
struct ScopeTable;
struct SymbolEntry;

// The extension attributes of one function definition.
struct FunctionAttributes {
    bool monitor = false, interrupt = false, controlInterrupt = false, topLevel = false;
    std::vector<unsigned> vectors;
    std::string section;  // "@" section of its code; empty for the default
};

// A whole function, as the code generator receives it.
struct FunctionDefinition {
    SymbolEntry *function;
    std::vector<SymbolEntry *> callerParameters;
    std::vector<SymbolEntry *> bodyParameters;
    CompoundStmt *body;
    FunctionAttributes attributes;
    std::string codeSection;
    bool callsSetjmp = false;
    bool oldStyle = false;  // an identifier list: callers pass promoted arguments
    int bodyTrees = -1;     // the run of BodyTrees its trees wait in; -1: none
};

// The sections code and data go to, as pragmas select them, and what the pragmas record
// for the object module.
struct OutputSections {
    std::string code, data, zeroed, constants, isr, vectors;
    std::map<std::string, int> kinds;  // every section asked for, with its kind
    std::set<std::string> libraries;
    std::map<std::string, std::string> attributes;
    std::map<std::string, std::string> aliases;  // function name -> name it is emitted under

    // The section of that name, made with the kind when it is new.
    const std::string &sectionFor(const std::string &name, int kind);
};

class CParser;
class Interface;
// Makes the lexer hand its control lines (line markers, pragmas) to the parser's handler.
void installControlLines(Compilation &comp, CLexer &lexer, CParser &parser);

class CParser {
public:
    // Deeper nesting than this (expressions, declarators, blocks) is refused with 8008. Each
    // parenthesised call argument costs three levels, and generated C nests calls 80 deep.
    static constexpr int maxDepth = 600;
    // Expression trees taller than this are refused the same way: the walkers over trees
    // (folding, rewriting, code generation) recurse on them.
    static constexpr int maxTreeHeight = 1000;
    // The same for trees whose shared subtrees make the walkers visit more nodes than this.
    static constexpr unsigned maxTreeSize = 1000000;
    static constexpr int maxTypeDepth = 1000;  // records on a type's chain of bases

    CParser(Compilation &compilation, CLexer &lexer);
    ~CParser();

    // The whole unit: the declaration loop and the end-of-unit work.
    void parseTranslationUnit();
    void finishTranslationUnit();

    // Called for every function definition parsed without errors.
    std::function<void(const FunctionDefinition &)> onFunction;

    // Where data definitions go (sections, symbols, initialiser bytes): the process's
    // target interface unless a caller records them; none means the default again.
    void setDataTarget(Interface *target);

    // Expressions.
    ExprTree *parseExpression(int follow);
    ExprTree *parseExpressionStatement(int follow);
    ExprTree *parseAssignment(int follow);
    ExprTree *parseConditional();
    ExprTree *parseBinary(int least);
    ExprTree *parseUnary();
    ExprTree *parsePostfix(ExprTree *tree);
    ExprTree *parsePrimary();
    ExprTree *parseConstantExpression(int follow);
    std::int64_t parseIntegerConstant(int follow, CType *type, std::int64_t fallback);

    // Declarations.
    CType *parseSpecifiers(int *storage, bool *thread);
    CType *parseDeclarator(CType *base, const InternedName **name,
                           std::vector<SymbolEntry *> *parameters, bool abstract);
    CType *parseTypeName();
    void parseDeclaration(int scope);
    int vectorPending = -1;
    OutputSections sections;  // the vector number a pragma gave the next interrupt function

    // Statements.
    Stmt *parseStatement(int depth);
    CompoundStmt *parseCompound(int depth);

    // The functions parsed, kept for inspection.
    const std::vector<FunctionDefinition> &functions() const { return m_functions; }
    // The functions whose code waits for the end of the unit: written there, after the
    // functions called once are taken into their callers.
    void generateDeferredFunctions();
    // Whether the unit has functions called once that the optimiser may take into callers.
    bool hasCalledOnceFunctions() const { return m_calledOnceCandidates; }

private:
    struct DeclOp {
        int kind;  // KindPointer, KindFunction, KindArray or a qualifier
        long count;
        CType **params;
        bool oldStyle;
    };
    enum DeclareScope { ScopeGlobal, ScopeLocal, ScopeParameter };

    bool enter();
    void leave() { --m_depth; }
    bool tooDeep();
    std::int64_t parseAddressConstant();
    std::int64_t integerValue(ExprTree *tree, CType *type, std::int64_t fallback);
    ExprTree *bounded(ExprTree *tree);
    int next() { return m_lexer.nextToken(); }
    int token() const { return m_lexer.token(); }
    bool isTypeStart() const;
    bool isTypedefName() const;

    ExprTree *addressedOnce(ExprTree *lvalue, ExprTree **hold);
    SymbolEntry *localTemporary(CType *type);
    ExprTree *buildCompoundAssignment(int op, ExprTree *left, ExprTree *right);
    ExprTree *parseSizeofLike(int keyword);
    ExprTree *parseVaArg();
    ExprTree *parseTypecheck();
    ExprTree *parseCast(CType *type);
    ExprTree *identifierPrimary();
    ExprTree *stringPrimary();

    void declaratorOps(std::vector<DeclOp> &ops, const InternedName **name,
                       std::vector<SymbolEntry *> *parameters, bool abstract, bool &gotParams);
    std::vector<SymbolEntry *> parseParameters(DeclOp &node);
    void leaveParameters();
    CType *parseStructSpecifier(int kind, bool packed);
    void parseFields(CType *type, bool packed);
    void layoutFields(CType *type, bool packed, const std::vector<Field *> &all);
    CType *parseEnumSpecifier();
    SymbolEntry *makeTag(int kind, const InternedName *name);

    SymbolEntry *declareGlobal(int storage, const InternedName *name, CType *type,
                               const SourcePosition &position);
    SymbolEntry *declareLocal(int storage, const InternedName *name, CType *type,
                              const SourcePosition &position);
    SymbolEntry *declareParameter(int storage, const InternedName *name, CType *type,
                                  const SourcePosition &position);
    void declareSfr(CType *type);
    void defineGlobal(SymbolEntry *symbol, const std::string &section);
    void initialiseGlobal(SymbolEntry *symbol, bool force);
    std::string defaultSectionFor(CType *type, bool initialised);

    // Static initialisers.
    CType *emitInitialiser(CType *type, int depth);
    int emitConstant(ExprTree *tree, bool define);
    int emitStructMembers(int limit, CType *type, int depth);
    int emitArrayElements(int limit, CType *element, int depth);
    int emitCharElements(int limit, CType *element);
    int emitBitFields(Field *first, Field *end);
    int emitStringConstant(CType *arrayType, int arraySize);
    // The image of a local aggregate's initialiser is copied in whole; the values it cannot
    // hold (addresses of locals, values read at run time) are stored after the copy, each at
    // its offset in the object.
    struct DeferredValue {
        int offset;
        CType *type;
        Field *field;  // a bit-field's, else null
        ExprTree *value;
    };
    bool deferredValue(ExprTree *value, CType *type, Field *field, int offset);
    void storeDeferredValues(SymbolEntry *object, const std::vector<DeferredValue> &values,
                             const SourcePosition &place);
    void parseInitialiserEnd(int depth);
    void space(int bytes);

    // Function definitions and statements.
    void defineFunction(int storage, const InternedName *name, CType *type,
                        std::vector<SymbolEntry *> parameters, const SourcePosition &position,
                        bool oldStyle);
    ExprTree *parseCondition(int closing);
    Stmt *buildReturn(ExprTree *value, const SourcePosition &position);
    bool deferringFunctions() const;
    SymbolEntry *labelFor(const InternedName *name, const SourcePosition &position);
    SwitchStmt *innermostSwitch() const;
    template <class T, class... A> T *make(A &&...args)
    {
        auto *s = new T(std::forward<A>(args)...);
        m_statements.emplace_back(s);
        return s;
    }

    Compilation &m_compilation;
    CLexer &m_lexer;
    Interface *m_target;
    const char *m_selectedSection = nullptr;  // last one selected through m_target
    int m_depth = 0;
    bool m_tooDeepReported = false;
    int m_parameterScopes = 0;
    bool m_keptOldStyleNames = false;  // the kept parameter list is an identifier list
    int m_pendingInterrupt = 0;
    bool m_functionHasParams = false;
    BodyTrees m_bodyTrees;  // goes after the statements, which point into its arenas
    std::vector<std::unique_ptr<Stmt>> m_statements;
    std::vector<FunctionDefinition> m_functions;
    std::vector<size_t> m_deferred;  // into m_functions, in the order of definition
    bool m_calledOnceCandidates = false;
    std::vector<Stmt *> m_loopStack;
    ScopeTable *m_labels = nullptr;
    SymbolEntry *m_function = nullptr;
    SymbolEntry *m_returnPointer = nullptr;
    CompoundStmt *m_block = nullptr;
    std::vector<SymbolEntry *> m_functionLocals;
    std::vector<SymbolEntry *> m_blockLocals, m_blockStatics;
    // Functions given a body so far: a second body is a redefinition, reported once.
    std::set<SymbolEntry *, SymbolOrder> m_definedFunctions;
    std::vector<const InternedName *> m_implicitThisBlock;
    int m_errorsAtFunctionStart = 0;
    int m_sectionsUsed = 0;
    // Where a local aggregate's initialiser collects its deferred values; null while a static
    // initialiser is emitted.
    std::vector<DeferredValue> *m_deferredValues = nullptr;
    int m_initialiserOffset = 0;  // of the value emitted next, in the object being initialised
};
