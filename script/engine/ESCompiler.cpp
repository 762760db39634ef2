// The script compiler. Parsing builds a tree of nodes whose kinds are token codes; code is
// generated after the whole text is read, nested functions before the functions that contain
// them, so a function knows whether an inner one reads its variables (and then keeps them in
// an activation object) before its own code is generated for the last time.
#include "script/engine/ESCompiler.h"

#include "script/engine/ESCodeBlock.h"
#include "script/engine/ESContext.h"

#include <QHash>

#include <charconv>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace ESOp;

namespace {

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

const char *const operatorNames[] = {"&=", "|=", "^=", "<<=", ">>=", ">>>=", "+=", "-=", "*=", "/=", "%=", "||",
                                     "&&", "===", "!==", "==", "!=", "<=", ">=", "<<", ">>", ">>>", "++", "--"};

struct Keyword {
    const char *word;
    int code;
};
const Keyword keywords[] = {
    {"this", TThis}, {"typeof", TTypeof}, {"delete", TDelete}, {"void", TVoid}, {"while", TWhile}, {"for", TFor},
    {"break", TBreak}, {"continue", TContinue}, {"with", TWith}, {"return", TReturn}, {"function", TFunction},
    {"var", TVar}, {"if", TIf}, {"else", TElse}, {"in", TIn}, {"new", TNew}, {"case", TCase},
    {"default", TDefault}, {"switch", TSwitch}, {"true", TTrue}, {"false", TFalse}, {"null", TNull},
    {"catch", TCatch}, {"class", TClass}, {"const", TConst}, {"debugger", TDebugger}, {"do", TDo},
    {"enum", TEnum}, {"export", TExport}, {"extends", TExtends}, {"finally", TFinally}, {"import", TImport},
    {"super", TSuper}, {"throw", TThrow}, {"try", TTry},
};

const QHash<QString, int> &keywordMap()
{
    static const QHash<QString, int> map = [] {
        QHash<QString, int> m;
        for (const Keyword &k : keywords)
            m.insert(QString::fromLatin1(k.word), k.code);
        return m;
    }();
    return map;
}

enum CharClass : uint32_t { Lower = 1, Upper = 2, Joiner = 4, Digit = 8, Sign = 16, Exponent = 32, Hex = 64, Octal = 128 };

uint32_t charClass(char16_t c)
{
    if (c > 255)
        return 0;
    uint32_t bits = 0;
    if (c >= 'a' && c <= 'z')
        bits |= Lower;
    if (c >= 'A' && c <= 'Z')
        bits |= Upper;
    if (c == '$' || c == '_')
        bits |= Joiner;
    if (c >= '0' && c <= '9')
        bits |= Digit | Hex;
    if (c == '+' || c == '-')
        bits |= Sign;
    if (c == 'e' || c == 'E')
        bits |= Exponent;
    if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
        bits |= Hex;
    if (c >= '0' && c <= '7')
        bits |= Octal;
    return bits;
}

int hexValue(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QString tokenName(int token)
{
    if (token < 128)
        return QString(QChar(char16_t(token)));
    if (token == TEnd)
        return QStringLiteral("end of input");
    if (token >= TAndAssign && token <= TDec)
        return QString::fromLatin1(operatorNames[token - TAndAssign]);
    if (token == TNumber)
        return QStringLiteral("a number");
    if (token == TIdentifier)
        return QStringLiteral("an identifier");
    if (token == TString)
        return QStringLiteral("a string");
    if ((token >= TThis && token <= TSwitch) || (token >= TCatch && token <= TTry)) {
        for (const Keyword &k : keywords) {
            if (k.code == token)
                return QString::fromLatin1(k.word);
        }
    }
    return QStringLiteral("token<%1>").arg(token);
}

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

bool isCompoundAssignment(int kind)
{
    return (kind >= TAndAssign && kind <= TModAssign) || kind == '=';
}

ESOpcode compoundOpcode(int kind)
{
    switch (kind) {
    case TAndAssign: return BITAND;
    case TOrAssign: return BITOR;
    case TXorAssign: return BITXOR;
    case TShlAssign: return SHL;
    case TShrAssign: return SHR;
    case TUshrAssign: return USHR;
    case TAddAssign: return ADD;
    case TSubAssign: return SUB;
    case TMulAssign: return MUL;
    case TDivAssign: return DIV;
    default: return MOD;
    }
}

int binaryLevel(int token)
{
    switch (token) {
    case '|': return 0;
    case '^': return 1;
    case '&': return 2;
    case TEq: case TNe: case TIdentity: case TNotIdentity: return 3;
    case '<': case '>': case TLe: case TGe: return 4;
    case TShl: case TShr: case TUshr: return 5;
    case '+': case '-': return 6;
    case '*': case '/': case '%': return 7;
    default: return -1;
    }
}

int hiddenCounter = 0;

class Compiler {
public:
    Compiler(ESContext *context, const QString &source) : m_context(context) { setSource(source); }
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

    // ---- Lexer.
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
    void expect(int token)
    {
        const int t = nextToken();
        if (t != token)
            fail(QStringLiteral("expected ") + tokenName(token) + QStringLiteral(" found ") + tokenName(t));
    }
    char16_t at(int i) const { return i < m_length ? m_text[i] : 0; }
    int readToken();
    int readString(char16_t quote);
    int readNumber(int start);

    // ---- Parser.
    struct Depth {
        Compiler *c;
        explicit Depth(Compiler *compiler) : c(compiler)
        {
            if (++c->m_nesting > ESCompiler::maxNesting)
                c->fail(QStringLiteral("program too deeply nested"));
        }
        ~Depth() { --c->m_nesting; }
    };
    Node *node(int kind, Node *a = nullptr, Node *b = nullptr, Node *c = nullptr);
    void finish(Node *n);
    Node *parseExpression();
    Node *parseAssignment();
    Node *parseConditional();
    Node *parseLogicalOr();
    Node *parseLogicalAnd();
    Node *parseBinary(int level);
    Node *parseUnary();
    Node *parsePostfix();
    Node *parseMember(bool allowCall);
    Node *parsePrimary();
    Node *parseArray();
    Node *parseObject();
    Node *parseStatement();
    Node *parseStatements(int endToken, bool stopAtClause = false);
    Node *parseFunction(bool declaration);
    Node *parseVar(bool inFor);
    void terminator();
    bool labelFollows();

    // ---- Declarations and names.
    ESCodeBlock *currentBlock() { return m_function ? m_function->block.get() : m_top.get(); }
    void declareVariable(ESAtom *atom, uint32_t flags);
    int globalSlot(ESAtom *atom);
    ESAtom *hiddenName();
    Resolution resolve(ESAtom *atom);
    void markActivation(FunctionInfo *from);

    // ---- Code generation.
    void op(ESOpcode code, int line) { currentBlock()->emitInstruction(code, line); }
    void op(ESOpcode code, int operand, int line) { currentBlock()->emitInstruction(code, operand, line); }
    void op(ESOpcode code, int o1, int o2, int line) { currentBlock()->emitInstruction(code, o1, o2, line); }
    void jump(ESOpcode code, int &label, int line) { currentBlock()->emitJump(code, label, line); }
    void place(int &label) { currentBlock()->placeLabel(label); }
    int here() { return currentBlock()->length; }
    void generateExpression(Node *n, bool want);
    void generateNumber(double value, int line);
    void generateLoad(ESAtom *atom, int line);
    void generateStore(Node *target, int line);
    void generateStoreName(ESAtom *atom, int line);
    void generateCall(Node *n);
    void generateIncrement(Node *n, bool want);
    void generateComparison(Node *n, bool want);
    void generateClosure(FunctionInfo *f, int line);
    void generateStatement(Node *n, bool want);
    void generateList(Node *n, bool want);
    void generateFunctionBody(FunctionInfo *f);
    void leaveFrames(std::size_t target, int line);
    void generateFunctions();
    void registerFunctions();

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

// ---------------------------------------------------------------------------------------------
// Lexer

int Compiler::readToken()
{
    m_newlineBefore = false;
    for (;;) {
        if (m_position >= m_length) {
            m_tokenLine = m_line;
            return TEnd;
        }
        const char16_t c = m_text[m_position++];
        switch (c) {
        case '\n':
            ++m_line;
            m_newlineBefore = true;
            continue;
        case '\r':
            m_newlineBefore = true;
            continue;
        case 9: case 11: case 12: case 26: case ' ':
            continue;
        default:
            break;
        }
        m_tokenLine = m_line;
        if (c == '"' || c == '\'')
            return readString(c);
        if (c >= '0' && c <= '9')
            return readNumber(m_position - 1);
        const char16_t n1 = at(m_position);
        const char16_t n2 = at(m_position + 1);
        switch (c) {
        case '.':
            if (n1 >= '0' && n1 <= '9')
                return readNumber(m_position - 1);
            return '.';
        case '!':
            if (n1 == '=') {
                m_position += n2 == '=' ? 2 : 1;
                return n2 == '=' ? TNotIdentity : TNe;
            }
            return '!';
        case '=':
            if (n1 == '=') {
                m_position += n2 == '=' ? 2 : 1;
                return n2 == '=' ? TIdentity : TEq;
            }
            return '=';
        case '<':
            if (n1 == '=') { ++m_position; return TLe; }
            if (n1 == '<') {
                if (n2 == '=') { m_position += 2; return TShlAssign; }
                ++m_position;
                return TShl;
            }
            return '<';
        case '>':
            if (n1 == '=') { ++m_position; return TGe; }
            if (n1 == '>') {
                if (n2 == '>') {
                    if (at(m_position + 2) == '=') { m_position += 3; return TUshrAssign; }
                    m_position += 2;
                    return TUshr;
                }
                if (n2 == '=') { m_position += 2; return TShrAssign; }
                ++m_position;
                return TShr;
            }
            return '>';
        case '&':
            if (n1 == '=') { ++m_position; return TAndAssign; }
            if (n1 == '&') { ++m_position; return TAndAnd; }
            return '&';
        case '|':
            if (n1 == '=') { ++m_position; return TOrAssign; }
            if (n1 == '|') { ++m_position; return TOrOr; }
            return '|';
        case '+':
            if (n1 == '=') { ++m_position; return TAddAssign; }
            if (n1 == '+') { ++m_position; return TInc; }
            return '+';
        case '-':
            if (n1 == '=') { ++m_position; return TSubAssign; }
            if (n1 == '-') { ++m_position; return TDec; }
            return '-';
        case '*':
            if (n1 == '=') { ++m_position; return TMulAssign; }
            return '*';
        case '%':
            if (n1 == '=') { ++m_position; return TModAssign; }
            return '%';
        case '^':
            if (n1 == '=') { ++m_position; return TXorAssign; }
            return '^';
        case '/':
            if (n1 == '=') { ++m_position; return TDivAssign; }
            if (n1 == '/') {
                while (m_position < m_length && m_text[m_position] != '\n' && m_text[m_position] != '\r')
                    ++m_position;
                continue;
            }
            if (n1 == '*') {
                m_position += 1;
                for (;;) {
                    if (m_position >= m_length)
                        break;
                    const char16_t k = m_text[m_position++];
                    if (k == '\n') {
                        ++m_line;
                    } else if (k == '*' && at(m_position) == '/') {
                        ++m_position;
                        break;
                    }
                }
                continue;
            }
            return '/';
        case '(': case ')': case ',': case ':': case ';': case '?': case '[': case ']': case '{': case '}': case '~':
            return c;
        default:
            break;
        }
        if (charClass(c) & (Lower | Upper | Joiner)) {
            const int start = m_position - 1;
            while (m_position < m_length && (charClass(m_text[m_position]) & (Lower | Upper | Joiner | Digit)))
                ++m_position;
            const QString word = QString(reinterpret_cast<const QChar *>(m_text + start), m_position - start);
            const auto found = keywordMap().constFind(word);
            if (found != keywordMap().constEnd())
                return found.value();
            m_tokenAtom = internAtom(word);
            return TIdentifier;
        }
        fail(QStringLiteral("unknown character '%1'").arg(QChar(c)));
    }
}

int Compiler::readString(char16_t quote)
{
    QString text;
    for (;;) {
        if (m_position >= m_length)
            fail(QStringLiteral("end of file in string constant"));
        char16_t c = m_text[m_position++];
        if (c == quote)
            break;
        if (c == '\n' || c == '\r')
            fail(QStringLiteral("newline in string constant"));
        if (c != '\\') {
            text.append(QChar(c));
            continue;
        }
        if (m_position >= m_length)
            fail(QStringLiteral("end of file in string constant"));
        c = m_text[m_position++];
        switch (c) {
        case 'b': text.append(QChar(8)); break;
        case 'f': text.append(QChar(12)); break;
        case 'n': text.append(QChar(10)); break;
        case 'r': text.append(QChar(13)); break;
        case 't': text.append(QChar(9)); break;
        case 'x': case 'u': {
            const int digits = c == 'x' ? 2 : 4;
            int value = 0;
            for (int i = 0; i < digits; ++i) {
                const int h = hexValue(at(m_position));
                if (h < 0 || m_position >= m_length)
                    fail(QStringLiteral("malformed hex escape sequence"));
                value = value * 16 + h;
                ++m_position;
            }
            text.append(QChar(char16_t(value)));
            break;
        }
        default:
            if (c >= '0' && c <= '7') {
                int value = c - '0';
                if (at(m_position) >= '0' && at(m_position) <= '7' && m_position < m_length) {
                    value = value * 8 + (m_text[m_position++] - '0');
                    // A third digit only while the value stays below 256.
                    if (value <= 31 && at(m_position) >= '0' && at(m_position) <= '7' && m_position < m_length)
                        value = value * 8 + (m_text[m_position++] - '0');
                }
                text.append(QChar(char16_t(value)));
            } else {
                text.append(QChar(c));
            }
            break;
        }
    }
    m_tokenAtom = internAtom(text);
    return TString;
}

int Compiler::readNumber(int start)
{
    int p = start;
    auto digit = [&](int i) { return i < m_length && m_text[i] >= '0' && m_text[i] <= '9'; };
    if (m_text[p] == '0' && (at(p + 1) == 'x' || at(p + 1) == 'X')) {
        p += 2;
        double value = 0;
        bool any = false;
        while (p < m_length && hexValue(m_text[p]) >= 0) {
            value = value * 16 + hexValue(m_text[p]);
            ++p;
            any = true;
        }
        m_position = p;
        m_tokenNumber = any ? value : std::numeric_limits<double>::quiet_NaN();
        return TNumber;
    }
    if (m_text[p] == '0' && at(p + 1) != '.') {
        ++p;
        double value = 0;
        while (p < m_length && m_text[p] >= '0' && m_text[p] <= '7') {
            value = value * 8 + (m_text[p] - '0');
            ++p;
        }
        m_position = p;
        m_tokenNumber = value;
        return TNumber;
    }
    while (digit(p))
        ++p;
    if (at(p) == '.') {
        ++p;
        while (digit(p))
            ++p;
    }
    // The exponent letter belongs to the literal only when digits follow it.
    if (at(p) == 'e' || at(p) == 'E') {
        int q = p + 1;
        if (at(q) == '+' || at(q) == '-')
            ++q;
        if (digit(q)) {
            p = q;
            while (digit(p))
                ++p;
        }
    }
    std::string ascii;
    ascii.reserve(std::size_t(p - start + 1));
    for (int i = start; i < p; ++i)
        ascii.push_back(char(m_text[i]));
    if (!ascii.empty() && ascii.back() == '.')
        ascii.pop_back();
    double value = 0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large is infinite, too small is zero; from_chars leaves the value alone there.
        value = std::strtod(ascii.c_str(), nullptr);
    }
    m_position = p;
    m_tokenNumber = value;
    return TNumber;
}

// ---------------------------------------------------------------------------------------------
// Parser

Node *Compiler::node(int kind, Node *a, Node *b, Node *c)
{
    Node &n = m_nodes.emplace_back();
    n.kind = kind;
    n.line = m_tokenLine;
    n.a = a;
    n.b = b;
    n.c = c;
    finish(&n);
    return &n;
}

// Height and side effects from the children, checked so code generation stays shallow.
void Compiler::finish(Node *n)
{
    int h = 0;
    bool effects = false;
    for (Node *child : {n->a, n->b, n->c, n->d}) {
        if (child) {
            h = std::max(h, child->height);
            effects = effects || child->effects;
        }
    }
    for (Node *child : n->list) {
        if (child) {
            h = std::max(h, child->height);
            effects = effects || child->effects;
        }
    }
    n->height = h + 1;
    if (n->height > ESCompiler::maxTreeHeight)
        fail(QStringLiteral("program too deeply nested"));
    switch (n->kind) {
    case TInc: case TDec: case NPostInc: case NPostDec: case TDelete: case NCall: case TNew:
        effects = true;
        break;
    default:
        if (isCompoundAssignment(n->kind))
            effects = true;
        break;
    }
    n->effects = effects;
}

Node *Compiler::parseExpression()
{
    Node *left = parseAssignment();
    while (peekToken() == ',') {
        nextToken();
        left = node(NComma, left, parseAssignment());
    }
    return left;
}

Node *Compiler::parseAssignment()
{
    Depth depth(this);
    Node *target = parseConditional();
    const int t = peekToken();
    if (isCompoundAssignment(t)) {
        nextToken();
        return node(t, target, parseAssignment());
    }
    return target;
}

Node *Compiler::parseConditional()
{
    Node *condition = parseLogicalOr();
    if (peekToken() != '?')
        return condition;
    nextToken();
    Node *yes = parseAssignment();
    expect(':');
    Node *no = parseAssignment();
    return node(NConditional, condition, yes, no);
}

Node *Compiler::parseLogicalOr()
{
    Node *left = parseLogicalAnd();
    while (peekToken() == TOrOr) {
        nextToken();
        left = node(TOrOr, left, parseLogicalAnd());
    }
    return left;
}

Node *Compiler::parseLogicalAnd()
{
    Node *left = parseBinary(0);
    while (peekToken() == TAndAnd) {
        nextToken();
        left = node(TAndAnd, left, parseBinary(0));
    }
    return left;
}

Node *Compiler::parseBinary(int level)
{
    Node *left = parseUnary();
    for (;;) {
        const int t = peekToken();
        const int l = binaryLevel(t);
        if (l < level)
            return left;
        nextToken();
        Node *right = l == 7 ? parseUnary() : parseBinary(l + 1);
        left = node(t, left, right);
    }
}

Node *Compiler::parseUnary()
{
    const int t = peekToken();
    switch (t) {
    case TDelete: case TVoid: case TTypeof: case TInc: case TDec: case '+': case '-': case '~': case '!': {
        Depth depth(this);
        nextToken();
        Node *operand = parseUnary();
        const int kind = t == '+' ? NPos : t == '-' ? NNeg : t;
        return node(kind, operand);
    }
    default:
        return parsePostfix();
    }
}

Node *Compiler::parsePostfix()
{
    Node *operand = parseMember(true);
    const int t = peekToken();
    if ((t == TInc || t == TDec) && !m_newlineBefore) {
        nextToken();
        return node(t == TInc ? NPostInc : NPostDec, operand);
    }
    return operand;
}

Node *Compiler::parseMember(bool allowCall)
{
    Node *n;
    if (peekToken() == TNew) {
        Depth depth(this);
        nextToken();
        Node *constructor = parseMember(false);
        n = node(TNew, constructor);
        if (peekToken() == '(') {
            nextToken();
            if (peekToken() != ')') {
                for (;;) {
                    n->list.push_back(parseAssignment());
                    if (peekToken() != ',')
                        break;
                    nextToken();
                }
            }
            expect(')');
            finish(n);
        }
    } else {
        n = parsePrimary();
    }
    for (;;) {
        const int t = peekToken();
        if (t == '.') {
            nextToken();
            expect(TIdentifier);
            Node *member = node(NMember, n);
            member->atom = m_tokenAtom;
            n = member;
        } else if (t == '[') {
            nextToken();
            Node *key = parseExpression();
            expect(']');
            if (key->kind == TString || key->kind == TNumber) {
                Node *member = node(NMember, n);
                member->atom = key->kind == TString
                                   ? key->atom
                                   : internAtom(m_context->toString(ESValue::fromNumber(key->number)));
                n = member;
            } else {
                n = node(NIndex, n, key);
            }
        } else if (t == '(' && allowCall) {
            nextToken();
            Node *call = node(NCall, n);
            if (peekToken() != ')') {
                for (;;) {
                    call->list.push_back(parseAssignment());
                    if (peekToken() != ',')
                        break;
                    nextToken();
                }
            }
            expect(')');
            finish(call);
            n = call;
        } else {
            return n;
        }
    }
}

Node *Compiler::parsePrimary()
{
    const int t = nextToken();
    switch (t) {
    case '(': {
        Node *inner = parseExpression();
        expect(')');
        return inner;
    }
    case '[':
        return parseArray();
    case '{':
        return parseObject();
    case TNumber: {
        Node *n = node(TNumber);
        n->number = m_tokenNumber;
        return n;
    }
    case TIdentifier: case TString: {
        Node *n = node(t);
        n->atom = m_tokenAtom;
        return n;
    }
    case TThis: case TTrue: case TFalse: case TNull:
        return node(t);
    case TFunction:
        return parseFunction(false);
    default:
        fail(QStringLiteral("expected an expression, found ") + tokenName(t));
    }
}

Node *Compiler::parseArray()
{
    Node *array = node(NArray);
    for (;;) {
        const int t = peekToken();
        if (t == ']') {
            nextToken();
            break;
        }
        if (t == ',') {
            nextToken();
            array->list.push_back(node(NElision));
            if (peekToken() == ']')
                array->list.push_back(node(NElision));
            continue;
        }
        array->list.push_back(parseAssignment());
        const int after = nextToken();
        if (after == ']')
            break;
        if (after != ',')
            fail(QStringLiteral("']' or ',' expected, found ") + tokenName(after));
        if (peekToken() == ']')
            array->list.push_back(node(NElision));
    }
    finish(array);
    return array;
}

Node *Compiler::parseObject()
{
    Node *object = node(NObject);
    for (;;) {
        int t = nextToken();
        if (t == '}')
            break;
        ESAtom *key = nullptr;
        if (t == TIdentifier || t == TString)
            key = m_tokenAtom;
        else if (t == TNumber)
            key = internAtom(m_context->toString(ESValue::fromNumber(m_tokenNumber)));
        else
            fail(QStringLiteral("number, string, or identifier expected in object initialiser"));
        expect(':');
        Node *property = node(NProperty, parseAssignment());
        property->atom = key;
        object->list.push_back(property);
        t = nextToken();
        if (t == '}')
            break;
        if (t != ',')
            expect('}');
    }
    finish(object);
    return object;
}

void Compiler::terminator()
{
    const int t = peekToken();
    if (t == ';') {
        nextToken();
        return;
    }
    if (t == '}' || t == TEnd || m_newlineBefore)
        return;
    expect(';');
}

bool Compiler::labelFollows()
{
    int p = m_position;
    while (p < m_length && (m_text[p] == ' ' || m_text[p] == 9 || m_text[p] == 11 || m_text[p] == 12))
        ++p;
    return p < m_length && m_text[p] == ':';
}

Node *Compiler::parseVar(bool inFor)
{
    Node *var = node(TVar);
    for (;;) {
        expect(TIdentifier);
        Node *name = node(TIdentifier);
        name->atom = m_tokenAtom;
        declareVariable(name->atom, DontDelete | DontEnum);
        if (peekToken() == '=') {
            nextToken();
            name->a = parseAssignment();
            finish(name);
        }
        var->list.push_back(name);
        if (peekToken() != ',')
            break;
        nextToken();
    }
    if (inFor && peekToken() == TIn && var->list.size() > 1)
        fail(QStringLiteral("too many variables in for-in expression"));
    finish(var);
    return var;
}

Node *Compiler::parseStatement()
{
    Depth depth(this);
    const int t = peekToken();
    switch (t) {
    case ';':
        nextToken();
        return nullptr;
    case '{': {
        nextToken();
        Node *list = parseStatements('}');
        expect('}');
        return list;
    }
    case TWhile: {
        nextToken();
        Node *n = node(TWhile);
        expect('(');
        n->a = parseExpression();
        expect(')');
        n->b = parseStatement();
        finish(n);
        return n;
    }
    case TDo: {
        nextToken();
        Node *n = node(NDo);
        expect('{');
        n->b = parseStatements('}');
        expect('}');
        expect(TWhile);
        expect('(');
        n->a = parseExpression();
        expect(')');
        finish(n);
        return n;
    }
    case TFor: {
        nextToken();
        Node *n = node(TFor);
        expect('(');
        Node *init = nullptr;
        if (peekToken() == TVar) {
            nextToken();
            init = parseVar(true);
        } else if (peekToken() != ';') {
            init = parseExpression();
        }
        if (init && peekToken() == TIn) {
            nextToken();
            n->kind = NForIn;
            n->a = init->kind == TVar ? init->list[0] : init;
            n->b = parseExpression();
            expect(')');
            n->c = parseStatement();
            finish(n);
            return n;
        }
        expect(';');
        n->a = init;
        if (peekToken() != ';')
            n->b = parseExpression();
        expect(';');
        if (peekToken() != ')')
            n->c = parseExpression();
        expect(')');
        n->d = parseStatement();
        finish(n);
        return n;
    }
    case TBreak: case TContinue: {
        nextToken();
        Node *n = node(t);
        if (peekToken() == TIdentifier && !m_newlineBefore) {
            nextToken();
            n->atom = m_tokenAtom;
        }
        terminator();
        return n;
    }
    case TWith: {
        nextToken();
        Node *n = node(TWith);
        expect('(');
        n->a = parseExpression();
        expect(')');
        ++m_parseWithDepth;
        n->b = parseStatement();
        --m_parseWithDepth;
        finish(n);
        return n;
    }
    case TReturn: {
        nextToken();
        if (m_functionDepth == 0)
            fail(tokenName(TReturn) + QStringLiteral(" not in a function"));
        Node *n = node(TReturn);
        const int next = peekToken();
        if (next != ';' && next != '}' && next != TEnd && !m_newlineBefore)
            n->a = parseExpression();
        finish(n);
        terminator();
        return n;
    }
    case TVar: {
        nextToken();
        Node *n = parseVar(false);
        terminator();
        return n;
    }
    case TIf: {
        nextToken();
        Node *n = node(TIf);
        expect('(');
        n->a = parseExpression();
        expect(')');
        n->b = parseStatement();
        if (peekToken() == TElse) {
            nextToken();
            n->c = parseStatement();
        }
        finish(n);
        return n;
    }
    case TSwitch: {
        nextToken();
        Node *n = node(TSwitch);
        expect('(');
        n->a = parseExpression();
        expect(')');
        expect('{');
        bool haveDefault = false;
        for (;;) {
            const int c = nextToken();
            if (c == '}')
                break;
            Node *clause;
            if (c == TCase) {
                clause = node(TCase, parseExpression());
            } else if (c == TDefault) {
                if (haveDefault)
                    fail(QStringLiteral("default case already defined"));
                haveDefault = true;
                clause = node(TDefault);
            } else if (c == TEnd) {
                fail(QStringLiteral("expected } found ") + tokenName(c));
            } else {
                fail(QStringLiteral("expected 'case' or 'default' but found '") + tokenName(c) + QStringLiteral("'"));
            }
            expect(':');
            clause->b = parseStatements('}', true);
            finish(clause);
            n->list.push_back(clause);
        }
        finish(n);
        return n;
    }
    case TThrow: {
        nextToken();
        Node *n = node(NThrow, parseExpression());
        terminator();
        return n;
    }
    case TTry: {
        nextToken();
        Node *n = node(NTry);
        expect('{');
        n->a = parseStatements('}');
        expect('}');
        if (peekToken() == TCatch) {
            nextToken();
            expect('(');
            expect(TIdentifier);
            n->atom = m_tokenAtom;
            expect(')');
            expect('{');
            ++m_parseWithDepth;
            n->b = parseStatements('}');
            --m_parseWithDepth;
            expect('}');
        }
        if (peekToken() == TFinally) {
            nextToken();
            expect('{');
            n->c = parseStatements('}');
            expect('}');
        }
        if (!n->atom && !n->c)
            fail(QStringLiteral("'catch' or 'finally' clause expected after 'try'"));
        finish(n);
        return n;
    }
    case TIdentifier:
        if (labelFollows()) {
            nextToken();
            Node *n = node(NLabel);
            n->atom = m_tokenAtom;
            expect(':');
            n->a = parseStatement();
            finish(n);
            return n;
        }
        break;
    default:
        break;
    }
    Node *expression = parseExpression();
    terminator();
    return expression;
}

Node *Compiler::parseStatements(int endToken, bool stopAtClause)
{
    Node *list = node(NList);
    for (;;) {
        const int t = peekToken();
        if (t == endToken || t == TEnd)
            break;
        if (stopAtClause && (t == TCase || t == TDefault))
            break;
        if (t == TFunction) {
            nextToken();
            list->functions.push_back(parseFunction(true));
            continue;
        }
        if (Node *statement = parseStatement())
            list->list.push_back(statement);
    }
    finish(list);
    for (Node *f : list->functions)
        list->height = std::max(list->height, f->height + 1);
    return list;
}

Node *Compiler::parseFunction(bool declaration)
{
    Depth depth(this);
    ESAtom *name = nullptr;
    if (declaration) {
        expect(TIdentifier);
        name = m_tokenAtom;
    } else if (peekToken() == TIdentifier) {
        nextToken();
        name = m_tokenAtom;
    }
    if (name) {
        declareVariable(name, 0);
        if (!m_function)
            globalSlot(name);
    }
    expect('(');
    auto info = std::make_unique<FunctionInfo>();
    FunctionInfo *f = info.get();
    f->block = std::make_unique<ESCodeBlock>();
    f->parent = m_function;
    f->ordinal = int(m_functions.size());
    f->inWith = m_parseWithDepth > 0;
    m_functions.push_back(std::move(info));
    FunctionInfo *saved = m_function;
    const int savedWithDepth = m_parseWithDepth;
    m_parseWithDepth = 0;
    m_function = f;
    if (peekToken() != ')') {
        for (;;) {
            expect(TIdentifier);
            ESAtom *parameter = m_tokenAtom;
            const auto existing = f->names.constFind(parameter);
            if (existing != f->names.constEnd()) {
                // The last of equal names wins: the earlier one can no longer be found.
                const int index = existing.value();
                ESAtom *hidden = hiddenName();
                f->block->variables[std::size_t(index)].atom = hidden;
                f->names.insert(hidden, index);
            }
            f->names.insert(parameter, int(f->block->variables.size()));
            f->block->declare(parameter, Parameter | DontDelete);
            if (peekToken() != ',')
                break;
            nextToken();
        }
    }
    expect(')');
    expect('{');
    ++m_functionDepth;
    f->body = parseStatements('}');
    expect('}');
    --m_functionDepth;
    m_function = saved;
    m_parseWithDepth = savedWithDepth;
    if (name)
        declareVariable(name, 0);
    m_pending.push_back(f);
    Node *n = node(TFunction);
    n->function = f;
    n->height = f->body->height + 1;
    if (name) {
        Node *target = node(TIdentifier);
        target->atom = name;
        return node('=', target, n);
    }
    return n;
}

// ---------------------------------------------------------------------------------------------
// Names

void Compiler::declareVariable(ESAtom *atom, uint32_t flags)
{
    ESCodeBlock *block = currentBlock();
    QHash<ESAtom *, int> &names = m_function ? m_function->names : m_topNames;
    if (names.contains(atom))
        return;
    names.insert(atom, int(block->variables.size()));
    block->declare(atom, flags);
    if (!m_function)
        globalSlot(atom);
}

int Compiler::globalSlot(ESAtom *atom)
{
    ESObject *global = m_context->globalObject();
    if (!m_globalsIndexed) {
        m_globalsIndexed = true;
        for (std::size_t i = 0; i < global->properties.size(); ++i) {
            ESAtom *a = global->properties[i].atom;
            if (a && !m_globalSlots.contains(a))
                m_globalSlots.insert(a, int(i));
        }
    }
    const auto found = m_globalSlots.constFind(atom);
    if (found != m_globalSlots.constEnd()) {
        const int slot = found.value();
        if (std::size_t(slot) < global->properties.size() && global->properties[std::size_t(slot)].atom == atom)
            return slot;
    }
    if (ESProperty *own = global->findOwn(atom)) {
        const int slot = int(own - global->properties.data());
        m_globalSlots.insert(atom, slot);
        return slot;
    }
    global->properties.push_back(ESProperty{atom, 0, ESValue()});
    const int slot = int(global->properties.size() - 1);
    m_globalSlots.insert(atom, slot);
    return slot;
}

ESAtom *Compiler::hiddenName()
{
    return internAtom(QStringLiteral("CG%1").arg(hiddenCounter++));
}

void Compiler::markActivation(FunctionInfo *from)
{
    for (FunctionInfo *f = from; f; f = f->parent)
        f->block->needsActivation = true;
}

Resolution Compiler::resolve(ESAtom *atom)
{
    if (m_function && atom == esAtoms().arguments) {
        if (!m_function->names.contains(atom)) {
            m_function->names.insert(atom, int(m_function->block->variables.size()));
            m_function->block->declare(atom, DontEnum);
        }
        const int index = m_function->names.value(atom);
        if (!(m_function->block->variables[std::size_t(index)].flags & Parameter) && !m_function->usesArguments) {
            m_function->usesArguments = true;
            markActivation(m_function);
        }
    }
    // Text a function hands to eval reads the function's variables by name, so they must
    // live in its activation.
    if (m_function && atom == esAtoms().eval)
        markActivation(m_function);
    if (m_withDepth > 0) {
        markActivation(m_function);
        return {NameKind::ByName, atom->index};
    }
    if (m_function) {
        const auto found = m_function->names.constFind(atom);
        if (found != m_function->names.constEnd()) {
            const int index = found.value();
            const ESProperty &entry = m_function->block->variables[std::size_t(index)];
            if (entry.flags & Parameter)
                return {NameKind::Argument, index};
            return {NameKind::Local, index - m_function->block->parameterCount};
        }
        bool throughWith = m_function->inWith;
        for (FunctionInfo *outer = m_function->parent; outer; outer = outer->parent) {
            if (outer->names.contains(atom)) {
                markActivation(m_function);
                return {NameKind::ByName, atom->index};
            }
            throughWith = throughWith || outer->inWith;
        }
        if (throughWith)
            return {NameKind::ByName, atom->index};
    }
    // Top-level text compiled while a function runs is eval'd text: its names are found
    // through the running function's scope chain first.
    if (!m_function && m_evalCode && m_context->scopeHead())
        return {NameKind::ByName, atom->index};
    return {NameKind::Global, globalSlot(atom)};
}

// ---------------------------------------------------------------------------------------------
// Code generation: expressions

void Compiler::generateNumber(double value, int line)
{
    if (value == 0 && !std::signbit(value))
        op(NUM_0, line);
    else if (value == 1)
        op(NUM_1, line);
    else if (value == 2)
        op(NUM_2, line);
    else if (value == 3)
        op(NUM_3, line);
    else if (value == 4)
        op(NUM_4, line);
    else if (value == -1)
        op(NUM_M1, line);
    else
        op(NUM, currentBlock()->addNumber(value), line);
}

void Compiler::generateLoad(ESAtom *atom, int line)
{
    const Resolution r = resolve(atom);
    const bool activation = m_function && m_function->block->needsActivation;
    switch (r.kind) {
    case NameKind::Global: op(GETG, r.slot, line); break;
    case NameKind::Argument: op(activation ? GETAM : GETA, r.slot, line); break;
    case NameKind::Local: op(activation ? GETLM : GETL, r.slot, line); break;
    case NameKind::ByName: op(GETW, r.slot, line); break;
    }
}

void Compiler::generateStoreName(ESAtom *atom, int line)
{
    const Resolution r = resolve(atom);
    const bool activation = m_function && m_function->block->needsActivation;
    switch (r.kind) {
    case NameKind::Global: op(PUTG, r.slot, line); break;
    case NameKind::Argument: op(activation ? PUTAM : PUTA, r.slot, line); break;
    case NameKind::Local: op(activation ? PUTLM : PUTL, r.slot, line); break;
    case NameKind::ByName: op(PUTW, r.slot, line); break;
    }
}

void Compiler::generateStore(Node *target, int line)
{
    switch (target->kind) {
    case TIdentifier:
        generateStoreName(target->atom, line);
        break;
    case NMember:
        generateExpression(target->a, true);
        op(PUTF, target->atom->index, line);
        break;
    case NIndex:
        generateExpression(target->a, true);
        generateExpression(target->b, true);
        op(PUTX, line);
        break;
    default:
        fail(QStringLiteral("not lsh?"));
    }
}

void Compiler::generateClosure(FunctionInfo *f, int line)
{
    // The operand is the function's ordinal until the blocks are registered.
    ESCodeBlock *block = currentBlock();
    op(CLOSURE, f->ordinal, line);
    block->nestedBlocks.pop_back();
    if (m_function)
        m_function->closureSites.push_back(block->length - 2);
    else
        m_topSites.push_back(block->length - 2);
}

void Compiler::generateCall(Node *n)
{
    for (Node *argument : n->list)
        generateExpression(argument, true);
    const int count = int(n->list.size());
    Node *callee = n->a;
    const int line = n->line;
    switch (callee->kind) {
    case TIdentifier: {
        const Resolution r = resolve(callee->atom);
        const bool activation = m_function && m_function->block->needsActivation;
        switch (r.kind) {
        case NameKind::Global: op(CALLG, r.slot, count, line); break;
        case NameKind::Argument: op(activation ? CALLAM : CALLA, r.slot, count, line); break;
        case NameKind::Local: op(activation ? CALLLM : CALLL, r.slot, count, line); break;
        case NameKind::ByName: op(CALLW, r.slot, count, line); break;
        }
        break;
    }
    case NMember:
        generateExpression(callee->a, true);
        op(CALLF, callee->atom->index, count, line);
        break;
    case NIndex:
        generateExpression(callee->a, true);
        generateExpression(callee->b, true);
        op(CALLX, count, line);
        break;
    default:
        generateExpression(callee, true);
        op(CALLV, count, line);
        break;
    }
}

void Compiler::generateIncrement(Node *n, bool want)
{
    const bool increment = n->kind == TInc || n->kind == NPostInc;
    const bool prefix = n->kind == TInc || n->kind == TDec;
    Node *target = n->a;
    const int line = n->line;
    if (target->kind == TIdentifier) {
        const Resolution r = resolve(target->atom);
        const bool activation = m_function && m_function->block->needsActivation;
        if (r.kind == NameKind::ByName) {
            op(STR, target->atom->index, line);
            op(increment ? (prefix ? PREINCX : POSTINCX) : (prefix ? PREDECX : POSTDECX), line);
            if (!want)
                op(DROP, line);
            return;
        }
        ESOpcode code;
        switch (r.kind) {
        case NameKind::Global: code = increment ? INCG : DECG; break;
        case NameKind::Argument: code = activation ? (increment ? INCM : DECAM) : (increment ? INCA : DECA); break;
        default: code = activation ? (increment ? INCLM : DECLM) : (increment ? INCL : DECL); break;
        }
        if (want && !prefix)
            generateLoad(target->atom, line);
        op(code, r.slot, line);
        if (want && prefix)
            generateLoad(target->atom, line);
        return;
    }
    if (target->kind != NMember && target->kind != NIndex)
        fail(QStringLiteral("not lsh?"));
    if (prefix || !want) {
        // current - (-1): the subtraction converts the old value to a number, as ++ must.
        op(increment ? NUM_M1 : NUM_1, line);
        generateExpression(target->a, true);
        if (target->kind == NMember)
            op(STR, target->atom->index, line);
        else
            generateExpression(target->b, true);
        op(SUBX, line);
        if (!want)
            op(DROP, line);
        return;
    }
    // A postfix value needs the old number: object and key go to hidden variables so each
    // is evaluated once.
    ESAtom *objectName = hiddenName();
    ESAtom *keyName = hiddenName();
    ESAtom *oldName = hiddenName();
    for (ESAtom *a : {objectName, keyName, oldName})
        declareVariable(a, DontDelete | DontEnum);
    generateExpression(target->a, true);
    generateStoreName(objectName, line);
    if (target->kind == NMember)
        op(STR, target->atom->index, line);
    else
        generateExpression(target->b, true);
    generateStoreName(keyName, line);
    generateLoad(objectName, line);
    generateLoad(keyName, line);
    op(GETX, line);
    op(POS, line);
    op(DUP, line);
    generateStoreName(oldName, line);
    op(NUM_1, line);
    op(increment ? ADD : SUB, line);
    generateLoad(objectName, line);
    generateLoad(keyName, line);
    op(PUTX, line);
    generateLoad(oldName, line);
}

bool isConstant(const Node *n)
{
    return n->kind == TNumber || n->kind == TString || n->kind == TTrue || n->kind == TFalse || n->kind == TNull;
}

void Compiler::generateComparison(Node *n, bool want)
{
    // a > b is b < a, with a still evaluated first.
    const ESOpcode code = n->kind == '>' ? LT : LE;
    const int line = n->line;
    if (isConstant(n->a) || isConstant(n->b) || (!n->a->effects && !n->b->effects)) {
        generateExpression(n->b, true);
        generateExpression(n->a, true);
    } else {
        ESAtom *left = hiddenName();
        declareVariable(left, DontDelete | DontEnum);
        generateExpression(n->a, true);
        generateStoreName(left, line);
        generateExpression(n->b, true);
        generateLoad(left, line);
    }
    op(code, line);
    if (!want)
        op(DROP, line);
}

void Compiler::generateExpression(Node *n, bool want)
{
    if (!want && !n->effects)
        return;
    const int line = n->line;
    switch (n->kind) {
    case TNumber: generateNumber(n->number, line); break;
    case TString: op(STR, n->atom->index, line); break;
    case TIdentifier: generateLoad(n->atom, line); break;
    case TThis: op(THIS, line); break;
    case TTrue: op(TRUE_, line); break;
    case TFalse: op(FALSE_, line); break;
    case TNull: op(NULL_, line); break;
    case NElision: op(UNDEFINED, line); break;
    case NMember:
        generateExpression(n->a, true);
        op(GETF, n->atom->index, line);
        break;
    case NIndex:
        generateExpression(n->a, true);
        generateExpression(n->b, true);
        op(GETX, line);
        break;
    case '+': case '-': case '*': case '/': case '%': case '&': case '|': case '^': case TShl: case TShr: case TUshr:
    case TEq: case TNe: case '<': case TLe: case TIdentity: case TNotIdentity: {
        generateExpression(n->a, true);
        generateExpression(n->b, true);
        ESOpcode code;
        switch (n->kind) {
        case '+': code = ADD; break;
        case '-': code = SUB; break;
        case '*': code = MUL; break;
        case '/': code = DIV; break;
        case '%': code = MOD; break;
        case '&': code = BITAND; break;
        case '|': code = BITOR; break;
        case '^': code = BITXOR; break;
        case TShl: code = SHL; break;
        case TShr: code = SHR; break;
        case TUshr: code = USHR; break;
        case TEq: code = EQ; break;
        case TNe: code = NE; break;
        case '<': code = LT; break;
        case TLe: code = LE; break;
        case TIdentity: code = IDENTITY; break;
        default: code = NIDENTITY; break;
        }
        op(code, line);
        break;
    }
    case '>': case TGe:
        generateComparison(n, want);
        return;
    case '!': case '~': case TTypeof:
        generateExpression(n->a, want);
        if (want)
            op(n->kind == '!' ? LOGNOT : n->kind == '~' ? BITNOT : TYPEOF, line);
        return;
    case NNeg:
        generateExpression(n->a, true);
        op(NEG, line);
        break;
    case NPos:
        generateExpression(n->a, true);
        op(POS, line);
        break;
    case TVoid:
        if (!n->a->effects) {
            op(UNDEFINED, line);
            break;
        }
        generateExpression(n->a, want);
        if (want)
            op(VOID, line);
        return;
    case NComma:
        generateExpression(n->a, false);
        generateExpression(n->b, want);
        return;
    case NConditional: {
        int otherwise = ESCodeBlock::emptyLabel;
        int end = ESCodeBlock::emptyLabel;
        generateExpression(n->a, true);
        jump(JF, otherwise, line);
        generateExpression(n->b, want);
        jump(J, end, line);
        place(otherwise);
        generateExpression(n->c, want);
        place(end);
        return;
    }
    case TAndAnd: case TOrOr: {
        int end = ESCodeBlock::emptyLabel;
        generateExpression(n->a, true);
        jump(n->kind == TAndAnd ? LOGAND : LOGOR, end, line);
        generateExpression(n->b, true);
        place(end);
        break;
    }
    case '=': {
        Node *target = n->a;
        if (target->kind != TIdentifier && target->kind != NMember && target->kind != NIndex)
            fail(QStringLiteral("not lsh?"));
        generateExpression(n->b, true);
        if (want)
            op(DUP, line);
        generateStore(target, line);
        return;
    }
    case TAndAssign: case TOrAssign: case TXorAssign: case TShlAssign: case TShrAssign: case TUshrAssign:
    case TAddAssign: case TSubAssign: case TMulAssign: case TDivAssign: case TModAssign: {
        Node *target = n->a;
        const ESOpcode code = compoundOpcode(n->kind);
        if (target->kind == TIdentifier) {
            generateLoad(target->atom, line);
            generateExpression(n->b, true);
            op(code, line);
            if (want)
                op(DUP, line);
            generateStoreName(target->atom, line);
            return;
        }
        if (target->kind != NMember && target->kind != NIndex)
            fail(QStringLiteral("not lsh?"));
        generateExpression(n->b, true);
        generateExpression(target->a, true);
        if (target->kind == NMember)
            op(STR, target->atom->index, line);
        else
            generateExpression(target->b, true);
        op(ESOpcode(code + 1), line);
        break;
    }
    case TInc: case TDec: case NPostInc: case NPostDec:
        generateIncrement(n, want);
        return;
    case TDelete: {
        Node *target = n->a;
        if (target->kind == TIdentifier) {
            const Resolution r = resolve(target->atom);
            if (r.kind == NameKind::ByName) {
                op(DELETEW, target->atom->index, line);
            } else {
                if (!want)
                    return;
                op(FALSE_, line);
            }
        } else if (target->kind == NMember) {
            generateExpression(target->a, true);
            op(STR, target->atom->index, line);
            op(DELETEX, line);
        } else if (target->kind == NIndex) {
            generateExpression(target->a, true);
            generateExpression(target->b, true);
            op(DELETEX, line);
        } else {
            fail(QStringLiteral("not lsh?"));
        }
        break;
    }
    case NCall:
        generateCall(n);
        break;
    case TNew:
        if (n->list.empty() && n->b == nullptr) {
            generateExpression(n->a, true);
            op(NEW, line);
        } else {
            for (Node *argument : n->list)
                generateExpression(argument, true);
            generateExpression(n->a, true);
            op(NEWA, int(n->list.size()), line);
        }
        break;
    case TFunction:
        generateClosure(n->function, line);
        break;
    case NArray: {
        // Long literals go out in chunks so the value stack never holds more than a chunk.
        constexpr std::size_t chunk = 256;
        const std::size_t count = n->list.size();
        // An elision is a hole, not an undefined element: MKARRAY fills every slot, so the
        // holes are deleted again (the length stays).
        const auto deleteHoles = [&](std::size_t end) {
            for (std::size_t i = 0; i < end; ++i) {
                if (n->list[i]->kind != NElision)
                    continue;
                op(DUP, line);
                generateNumber(double(i), line);
                op(DELETEX, line);
                op(DROP, line);
            }
        };
        if (count <= chunk) {
            for (Node *element : n->list)
                generateExpression(element, true);
            op(MKARRAY, int(count), line);
            deleteHoles(count);
            break;
        }
        for (std::size_t i = 0; i < chunk; ++i)
            generateExpression(n->list[i], true);
        op(MKARRAY, int(chunk), line);
        deleteHoles(chunk);
        ESAtom *array = hiddenName();
        declareVariable(array, DontDelete | DontEnum);
        generateStoreName(array, line);
        for (std::size_t i = chunk; i < count; ++i) {
            if (n->list[i]->kind == NElision)
                continue;
            generateExpression(n->list[i], true);
            generateLoad(array, line);
            generateNumber(double(i), line);
            op(PUTX, line);
        }
        generateNumber(double(count), line);
        generateLoad(array, line);
        op(PUTF, esAtoms().length->index, line);
        generateLoad(array, line);
        break;
    }
    case NObject:
        op(NEWOBJ, line);
        for (Node *property : n->list) {
            generateExpression(property->a, true);
            op(INITF, property->atom->index, line);
        }
        break;
    default:
        fail(QStringLiteral("compiler error: unknown node %1").arg(n->kind));
    }
    if (!want)
        op(DROP, line);
}

// ---------------------------------------------------------------------------------------------
// Code generation: statements

void Compiler::leaveFrames(std::size_t target, int line)
{
    // Leaving with bodies and try regions on the way out; a finally part runs on the way.
    for (std::size_t i = m_frames.size(); i-- > target;) {
        if (m_frames[i].isWith) {
            op(ENDWITH, line);
        } else if (m_frames[i].inRegion) {
            op(ENDTRY, line);
            if (Node *body = m_frames[i].finallyBody) {
                // The finally part runs outside its own region, and a jump inside it does
                // not run it again.
                m_frames[i].inRegion = false;
                m_frames[i].finallyBody = nullptr;
                generateStatement(body, false);
                m_frames[i].finallyBody = body;
                m_frames[i].inRegion = true;
            }
        }
    }
}

void Compiler::generateList(Node *n, bool want)
{
    for (Node *f : n->functions)
        generateExpression(f, false);
    const std::size_t count = n->list.size();
    for (std::size_t i = 0; i < count; ++i)
        generateStatement(n->list[i], want && i + 1 == count);
    if (want && count == 0)
        op(UNDEFINED, n->line);
}

void Compiler::generateStatement(Node *n, bool want)
{
    if (!n) {
        if (want)
            op(UNDEFINED, m_line);
        return;
    }
    const int line = n->line;
    if (n->kind == NLabel) {
        m_pendingLabels.push_back(n->atom);
        if (!n->a)
            m_pendingLabels.clear();
        generateStatement(n->a, want);
        return;
    }
    Frame frame;
    frame.node = n;
    frame.labels = std::move(m_pendingLabels);
    m_pendingLabels.clear();
    m_frames.push_back(std::move(frame));
    const std::size_t index = m_frames.size() - 1;
    auto self = [&]() -> Frame & { return m_frames[index]; };
    bool valueLeft = false;
    switch (n->kind) {
    case NList:
        generateList(n, want);
        valueLeft = true;
        break;
    case TVar:
        for (Node *name : n->list) {
            if (name->a) {
                generateExpression(name->a, true);
                generateStoreName(name->atom, name->line);
            }
        }
        break;
    case TIf: {
        int otherwise = ESCodeBlock::emptyLabel;
        generateExpression(n->a, true);
        jump(JF, otherwise, line);
        generateStatement(n->b, false);
        if (n->c) {
            int end = ESCodeBlock::emptyLabel;
            jump(J, end, line);
            place(otherwise);
            generateStatement(n->c, false);
            place(end);
        } else {
            place(otherwise);
        }
        break;
    }
    case TWhile: {
        self().loop = self().breakable = true;
        const int top = here();
        self().continueTarget = top;
        generateExpression(n->a, true);
        jump(JF, self().breakChain, line);
        generateStatement(n->b, false);
        op(J, top, line);
        break;
    }
    case NDo: {
        self().loop = self().breakable = true;
        const int top = here();
        generateStatement(n->b, false);
        place(self().continueChain);
        generateExpression(n->a, true);
        op(JT, top, line);
        break;
    }
    case TFor: {
        self().loop = self().breakable = true;
        if (n->a) {
            if (n->a->kind == TVar)
                generateStatement(n->a, false);
            else
                generateExpression(n->a, false);
        }
        int test = ESCodeBlock::emptyLabel;
        jump(J, test, line);
        const int top = here();
        generateStatement(n->d, false);
        place(self().continueChain);
        if (n->c)
            generateExpression(n->c, false);
        place(test);
        if (!n->b) {
            op(J, top, line);
        } else if (n->b->kind == '<') {
            generateExpression(n->b->a, true);
            generateExpression(n->b->b, true);
            op(JLT, top, line);
        } else {
            generateExpression(n->b, true);
            op(JT, top, line);
        }
        break;
    }
    case NForIn: {
        self().loop = self().breakable = true;
        Node *target = n->a;
        if (target->kind == TIdentifier && target->a) {
            generateExpression(target->a, true);
            generateStoreName(target->atom, line);
        }
        if (target->kind != TIdentifier && target->kind != NMember && target->kind != NIndex)
            fail(QStringLiteral("not lsh?"));
        ESAtom *hidden = hiddenName();
        declareVariable(hidden, DontDelete | DontEnum);
        generateExpression(n->b, true);
        op(ENUM, line);
        generateStoreName(hidden, line);
        int test = ESCodeBlock::emptyLabel;
        jump(J, test, line);
        const int top = here();
        generateStore(target, line);
        generateStatement(n->c, false);
        place(self().continueChain);
        place(test);
        generateLoad(hidden, line);
        op(NEXT, top, line);
        break;
    }
    case TSwitch: {
        self().breakable = true;
        generateExpression(n->a, true);
        std::vector<int> labels(n->list.size(), ESCodeBlock::emptyLabel);
        int defaultLabel = ESCodeBlock::emptyLabel;
        Node *defaultClause = nullptr;
        for (std::size_t i = 0; i < n->list.size(); ++i) {
            Node *clause = n->list[i];
            if (clause->kind == TDefault) {
                defaultClause = clause;
                continue;
            }
            op(DUP, clause->line);
            generateExpression(clause->a, true);
            op(IDENTITY, clause->line);
            jump(JT_DROP, labels[i], clause->line);
        }
        op(DROP, line);
        jump(J, defaultClause ? defaultLabel : self().breakChain, line);
        for (std::size_t i = 0; i < n->list.size(); ++i) {
            Node *clause = n->list[i];
            if (clause == defaultClause)
                place(defaultLabel);
            else
                place(labels[i]);
            generateStatement(clause->b, false);
        }
        break;
    }
    case TWith:
        generateExpression(n->a, true);
        op(WITH, line);
        self().isWith = true;
        ++m_withDepth;
        generateStatement(n->b, false);
        --m_withDepth;
        self().isWith = false;
        op(ENDWITH, line);
        break;
    case TReturn:
        if (n->a)
            generateExpression(n->a, true);
        leaveFrames(0, line);
        op(n->a ? RET : RETU, line);
        break;
    case TBreak: case TContinue: {
        const bool isBreak = n->kind == TBreak;
        std::size_t target = m_frames.size();
        for (std::size_t i = index; i-- > 0;) {
            const Frame &candidate = m_frames[i];
            if (n->atom) {
                bool has = false;
                for (ESAtom *label : candidate.labels)
                    has = has || label == n->atom;
                if (!has)
                    continue;
                if (!isBreak && !candidate.loop)
                    fail(QStringLiteral("labeled 'continue' doesn't mark a loop"));
                target = i;
                break;
            }
            if (isBreak ? candidate.breakable : candidate.loop) {
                target = i;
                break;
            }
        }
        if (target == m_frames.size()) {
            if (n->atom)
                fail(QStringLiteral("can't find label ") + n->atom->text);
            if (isBreak)
                fail(QStringLiteral("'break' not in a 'for' or 'while' loop"));
            break;
        }
        // A break that leaves a labelled with or try leaves its scope or region as well.
        const bool leaveGoal = isBreak && (m_frames[target].isWith || m_frames[target].inRegion);
        leaveFrames(leaveGoal ? target : target + 1, line);
        Frame &goal = m_frames[target];
        if (isBreak)
            jump(J, goal.breakChain, line);
        else if (goal.continueTarget >= 0)
            op(J, goal.continueTarget, line);
        else
            jump(J, goal.continueChain, line);
        break;
    }
    case NThrow:
        generateExpression(n->a, true);
        op(THROW, line);
        break;
    case NTry: {
        int handler = ESCodeBlock::emptyLabel;
        int end = ESCodeBlock::emptyLabel;
        jump(TRY, handler, line);
        self().inRegion = true;
        self().finallyBody = n->c;
        generateStatement(n->a, false);
        self().inRegion = false;
        op(ENDTRY, line);
        if (n->atom) {
            int finallyLabel = ESCodeBlock::emptyLabel;
            jump(J, n->c ? finallyLabel : end, line);
            place(handler);
            int rethrow = ESCodeBlock::emptyLabel;
            if (n->c) {
                jump(TRY, rethrow, line);
                self().inRegion = true;
            }
            // The parameter lives in a scope of its own for the clause, which names inside
            // it reach as they reach a with object's properties.
            op(CATCHSCOPE, n->atom->index, line);
            Frame clause;
            clause.node = n;
            clause.isWith = true;
            m_frames.push_back(std::move(clause));
            ++m_withDepth;
            generateStatement(n->b, false);
            --m_withDepth;
            m_frames.pop_back();
            op(ENDWITH, line);
            if (n->c) {
                self().inRegion = false;
                op(ENDTRY, line);
                self().finallyBody = nullptr;
                place(finallyLabel);
                generateStatement(n->c, false);
                jump(J, end, line);
                place(rethrow);
                generateStatement(n->c, false);
                op(THROW, line);
            }
        } else {
            self().finallyBody = nullptr;
            generateStatement(n->c, false);
            jump(J, end, line);
            place(handler);
            generateStatement(n->c, false);
            op(THROW, line);
        }
        place(end);
        break;
    }
    default:
        generateExpression(n, want);
        valueLeft = true;
        break;
    }
    place(m_frames[index].breakChain);
    m_frames.pop_back();
    if (want && !valueLeft)
        op(UNDEFINED, line);
}

void Compiler::generateFunctionBody(FunctionInfo *f)
{
    ESCodeBlock *block = f->block.get();
    if (f->usesArguments) {
        op(ARGUMENTS, f->body->line);
        generateStoreName(esAtoms().arguments, f->body->line);
    }
    generateStatement(f->body, false);
    op(RETU, m_line);
    (void)block;
}

void Compiler::generateFunctions()
{
    for (FunctionInfo *f : m_pending) {
        m_function = f;
        m_frames.clear();
        m_withDepth = 0;
        const bool hadActivation = f->block->needsActivation;
        generateFunctionBody(f);
        if (f->block->needsActivation != hadActivation || f->usesArguments) {
            // Second pass: the slots now live in an activation object.
            ESCodeBlock *block = f->block.get();
            block->length = 0;
            block->nestedBlocks.clear();
            f->closureSites.clear();
            m_frames.clear();
            generateFunctionBody(f);
        }
    }
    m_function = nullptr;
    m_frames.clear();
}

void Compiler::registerFunctions()
{
    // Every block gets its registry index, then the CLOSURE operands are patched to it.
    for (auto &f : m_functions)
        f->registryIndex = m_context->registerCodeBlock(std::move(f->block));
    auto patch = [&](ESCodeBlock *block, const std::vector<int> &sites) {
        block->nestedBlocks.clear();
        for (int position : sites) {
            const int ordinal = block->operandAt(position);
            const int index = m_functions[std::size_t(ordinal)]->registryIndex;
            if (index > 65535)
                throw ESCompileError{QStringLiteral("compiler error: operand too large")};
            block->code[position] = uint8_t(index >> 8);
            block->code[position + 1] = uint8_t(index);
            block->nestedBlocks.push_back(index);
        }
    };
    for (auto &f : m_functions)
        patch(m_context->codeBlock(f->registryIndex), f->closureSites);
    if (m_top)
        patch(m_top.get(), m_topSites);
}

std::unique_ptr<ESCodeBlock> Compiler::compileProgram()
{
    m_top = std::make_unique<ESCodeBlock>();
    m_function = nullptr;
    Node *program = parseStatements(TEnd);
    expect(TEnd);
    generateFunctions();
    m_function = nullptr;
    m_frames.clear();
    generateStatement(program, true);
    op(RET, m_line);
    registerFunctions();
    return std::move(m_top);
}

ESObject *Compiler::compileFunction(const QString &parameters, const QString &body)
{
    auto info = std::make_unique<FunctionInfo>();
    FunctionInfo *f = info.get();
    f->block = std::make_unique<ESCodeBlock>();
    f->ordinal = 0;
    m_functions.push_back(std::move(info));
    m_function = f;
    setSource(parameters);
    if (peekToken() != TEnd) {
        for (;;) {
            expect(TIdentifier);
            ESAtom *parameter = m_tokenAtom;
            const auto existing = f->names.constFind(parameter);
            if (existing != f->names.constEnd()) {
                const int index = existing.value();
                ESAtom *hidden = hiddenName();
                f->block->variables[std::size_t(index)].atom = hidden;
                f->names.insert(hidden, index);
            }
            f->names.insert(parameter, int(f->block->variables.size()));
            f->block->declare(parameter, Parameter | DontDelete);
            if (peekToken() != ',')
                break;
            nextToken();
        }
    }
    expect(TEnd);
    setSource(body);
    m_functionDepth = 1;
    f->body = parseStatements(TEnd);
    expect(TEnd);
    m_functionDepth = 0;
    m_pending.push_back(f);
    generateFunctions();
    registerFunctions();
    m_context->setCurrentLine(0);
    ESCodeBlock *block = m_context->codeBlock(f->registryIndex);
    auto *closure = m_context->newClosure(block->parameterCount);
    closure->localCount = block->localCount;
    closure->codeBlock = block;
    closure->scope = nullptr;
    ESObject *function = m_context->newFunctionObject(m_context->functionPrototype(), closure, closure,
                                                      m_context->nativeClass(ESContext::FunctionClass));
    function->value = ESValue::fromAtom(internAtom(QStringLiteral("anonymous")));
    m_context->putProperty(function, ReadOnly | DontEnum | DontDelete, esAtoms().length,
                           ESValue::fromNumber(block->parameterCount));
    ESObject *prototype = m_context->newPlainObject();
    m_context->putProperty(function, DontEnum, esAtoms().prototype, ESValue::fromObject(prototype));
    m_context->putProperty(prototype, DontEnum, esAtoms().constructor, ESValue::fromObject(function));
    return function;
}

} // namespace

ESCodeBlock *ESCompiler::compile()
{
    Compiler compiler(m_context, m_source);
    // The flag covers this compile only, not texts the eval'd code itself evaluates.
    compiler.setEvalCode(m_context->compilingEvalCode());
    m_context->setCompilingEvalCode(false);
    return compiler.compileProgram().release();
}

ESObject *ESCompiler::compileFunction(const QString &parameters, const QString &body)
{
    Compiler compiler(m_context, QString());
    return compiler.compileFunction(parameters, body);
}
