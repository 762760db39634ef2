// What one compilation of script text holds while the parser (ESParser.cpp) builds its tree
// and the code generator (ESCodeGenerator.cpp) turns the tree into code blocks: private to them.
#pragma once

#include "script/engine/ESCodeBlock.h"
#include "script/engine/ESCompiler.h"
#include "script/engine/ESContext.h"

#include <QHash>
#include <QString>

#include <deque>
#include <memory>
#include <vector>

namespace ESCompile {

// Token codes; below 128 a token is its character.
enum Token : int {
    TEnd = 128, TAndAssign, TOrAssign, TXorAssign, TShlAssign, TShrAssign, TUshrAssign, TAddAssign, TSubAssign,
    TMulAssign, TDivAssign, TModAssign, TOrOr, TAndAnd, TIdentity, TNotIdentity, TEq, TNe, TLe, TGe, TShl, TShr,
    TUshr, TInc, TDec, TNumber = 153, TIdentifier = 159, TString = 161,
    TThis = 162, TTypeof, TDelete, TVoid, TWhile, TFor, TBreak, TContinue, TWith, TReturn, TFunction, TVar, TIf,
    TElse, TIn, TNew, TCase, TDefault, TSwitch, TTrue, TFalse, TNull,
    TCatch = 199, TClass, TConst, TDebugger, TDo, TEnum, TExport, TExtends, TFinally, TImport, TSuper, TThrow, TTry,
};

// Node-only kinds.
enum NodeKind : int {
    NComma = 44, NProperty = 58, NList = 59, NConditional = 63, NPostInc = 186, NPostDec = 187, NNeg = 188,
    NPos = 189, NCall = 190, NForIn = 192, NArray = 195, NObject = 196, NElision = 197, NLabel = 198,
    NMember = 46, NIndex = 91, NTry = 211, NThrow = 210, NDo = 203,
};

struct FunctionInfo;

struct Node {
    int kind = 0;
    int line = 0;
    int height = 1;
    bool effects = false;
    ESAtom *atom = nullptr;
    double number = 0;
    Node *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    std::vector<Node *> list;      // statements, arguments, elements, properties, var names, clauses
    std::vector<Node *> functions; // function declarations of a statement list
    FunctionInfo *function = nullptr;
};

struct FunctionInfo {
    std::unique_ptr<ESCodeBlock> block;
    FunctionInfo *parent = nullptr;
    Node *body = nullptr;
    QHash<ESAtom *, int> names; // index into block->variables
    int ordinal = 0;           // position among this compilation's functions
    int registryIndex = -1;
    bool usesArguments = false;
    // Made inside a with body or a catch clause: a name it does not declare may be a property
    // of that scope object, so it is looked up through the scope chain the closure captured.
    bool inWith = false;
    std::vector<int> closureSites; // CLOSURE operand positions in this block (operand = ordinal)
};

enum class NameKind { Global, Argument, Local, ByName };
struct Resolution {
    NameKind kind;
    int slot;
};

struct Frame {
    Node *node;
    bool loop = false;
    bool breakable = false;
    int breakChain = ESCodeBlock::emptyLabel;
    int continueChain = ESCodeBlock::emptyLabel;
    int continueTarget = -1; // a known backward target, else the chain is used
    std::vector<ESAtom *> labels;
    bool isWith = false;
    bool inRegion = false;      // a try whose handler region is open
    Node *finallyBody = nullptr; // run when leaving the try or catch part early
};

// The steps only one half calls are declared inline and defined in that half's file alone, so
// the compiler may fold them into their callers as it could while the compiler was one file:
// the parser's speed depends on it.
class Compilation {
public:
    Compilation(ESContext *context, const QString &source) : m_context(context) { setSource(source); }
    void setEvalCode(bool evalCode) { m_evalCode = evalCode; }

    void setSource(const QString &source)
    {
        m_source = source;
        m_text = reinterpret_cast<const char16_t *>(m_source.constData());
        m_length = int(m_source.size());
        m_position = 0;
        m_line = 1;
        m_pushed = -1;
        m_newlineBefore = false;
        m_nesting = 0;
    }

    std::unique_ptr<ESCodeBlock> compileProgram();
    ESObject *compileFunction(const QString &parameters, const QString &body);

private:
    // ---- Errors.
    [[noreturn]] void fail(const QString &message)
    {
        m_context->setCurrentLine(uint32_t(m_line));
        m_context->throwError(ESContext::SyntaxErrorClass, message);
    }

    // ---- Lexer (ESParser.cpp).
    int nextToken()
    {
        if (m_pushed >= 0) {
            const int t = m_pushed;
            m_pushed = -1;
            return t;
        }
        return readToken();
    }
    int peekToken()
    {
        if (m_pushed < 0)
            m_pushed = readToken();
        return m_pushed;
    }
    inline void expect(int token);
    char16_t at(int i) const { return i < m_length ? m_text[i] : 0; }
    int readToken();
    inline int readString(char16_t quote);
    inline int readNumber(int start);

    // ---- Parser (ESParser.cpp).
    struct Depth {
        Compilation *c;
        explicit Depth(Compilation *compiler) : c(compiler)
        {
            if (++c->m_nesting > ESCompiler::maxNesting)
                c->fail(QStringLiteral("program too deeply nested"));
        }
        ~Depth() { --c->m_nesting; }
    };
    inline Node *node(int kind, Node *a = nullptr, Node *b = nullptr, Node *c = nullptr);
    inline void finish(Node *n);
    inline Node *parseExpression();
    inline Node *parseAssignment();
    inline Node *parseConditional();
    inline Node *parseLogicalOr();
    inline Node *parseLogicalAnd();
    inline Node *parseBinary(int level);
    inline Node *parseUnary();
    inline Node *parsePostfix();
    inline Node *parseMember(bool allowCall);
    inline Node *parsePrimary();
    inline Node *parseArray();
    inline Node *parseObject();
    inline Node *parseStatement();
    inline Node *parseStatements(int endToken, bool stopAtClause = false);
    Node *parseProgram();
    inline Node *parseFunction(bool declaration);
    void parseParameters(FunctionInfo *f, int endToken);
    inline void parseArguments(Node *n);
    inline Node *parseVar(bool inFor);
    inline void terminator();
    inline bool labelFollows();

    // ---- Declarations and names (ESCodeGenerator.cpp).
    ESCodeBlock *currentBlock() { return m_function ? m_function->block.get() : m_top.get(); }
    void declareVariable(ESAtom *atom, uint32_t flags);
    int globalSlot(ESAtom *atom);
    ESAtom *hiddenName();
    inline Resolution resolve(ESAtom *atom);
    inline void markActivation(FunctionInfo *from);

    // ---- Code generation and the passes (ESCodeGenerator.cpp).
    void op(ESOp::ESOpcode code, int line) { currentBlock()->emitInstruction(code, line); }
    void op(ESOp::ESOpcode code, int operand, int line) { currentBlock()->emitInstruction(code, operand, line); }
    void op(ESOp::ESOpcode code, int o1, int o2, int line) { currentBlock()->emitInstruction(code, o1, o2, line); }
    void jump(ESOp::ESOpcode code, int &label, int line) { currentBlock()->emitJump(code, label, line); }
    void place(int &label) { currentBlock()->placeLabel(label); }
    int here() { return currentBlock()->length; }
    inline void generateExpression(Node *n, bool want);
    inline void generateNumber(double value, int line);
    inline void generateLoad(ESAtom *atom, int line);
    inline void generateStore(Node *target, int line);
    inline void generateStoreName(ESAtom *atom, int line);
    inline void generateCall(Node *n);
    inline void generateIncrement(Node *n, bool want);
    inline void generateComparison(Node *n, bool want);
    inline void generateClosure(FunctionInfo *f, int line);
    inline void generateStatement(Node *n, bool want);
    inline void generateList(Node *n, bool want);
    inline void generateFunctionBody(FunctionInfo *f);
    inline void leaveFrames(std::size_t target, int line);
    inline void generateFunctions();
    inline void registerFunctions();

    ESContext *m_context;
    QString m_source;
    const char16_t *m_text = nullptr;
    int m_length = 0;
    int m_position = 0;
    int m_line = 1;
    int m_pushed = -1;
    bool m_newlineBefore = false;
    int m_tokenLine = 1;
    ESAtom *m_tokenAtom = nullptr;
    double m_tokenNumber = 0;
    int m_nesting = 0;

    std::deque<Node> m_nodes;
    std::vector<std::unique_ptr<FunctionInfo>> m_functions;
    std::vector<FunctionInfo *> m_pending;
    std::unique_ptr<ESCodeBlock> m_top;
    QHash<ESAtom *, int> m_topNames;
    FunctionInfo *m_function = nullptr;
    int m_functionDepth = 0;
    int m_withDepth = 0;
    int m_parseWithDepth = 0; // with bodies and catch clauses around the text being parsed
    std::vector<Frame> m_frames;
    std::vector<ESAtom *> m_pendingLabels;
    std::vector<int> m_topSites;
    QHash<ESAtom *, int> m_globalSlots;
    bool m_globalsIndexed = false;
    bool m_evalCode = false; // eval'd text: names go through the caller's scope chain
};

} // namespace ESCompile
