// The parser half of the script compiler: the lexer and the recursive descent that turns a text
// into a tree, declaring names as it meets them; nothing here emits code.
#include "script/engine/ESCompilation.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace ESCompile {
namespace {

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

bool isCompoundAssignment(int kind)
{
    return (kind >= TAndAssign && kind <= TModAssign) || kind == '=';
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

} // namespace

// ---------------------------------------------------------------------------------------------
// Lexer

void Compilation::expect(int token)
{
    const int t = nextToken();
    if (t != token)
        fail(QStringLiteral("expected ") + tokenName(token) + QStringLiteral(" found ") + tokenName(t));
}

int Compilation::readToken()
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

int Compilation::readString(char16_t quote)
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

int Compilation::readNumber(int start)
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
    const int integerEnd = p;
    if (at(p) == '.') {
        ++p;
        while (digit(p))
            ++p;
    }
    // With up to 15 digits and no exponent the literal is a whole number below 2^53 over an
    // exact power of ten, and that one division rounds as a full conversion does: done here,
    // without the library's conversion code (most literals are such numbers).
    const int fractionDigits = p > integerEnd ? p - integerEnd - 1 : 0;
    if ((integerEnd - start) + fractionDigits <= 15 && at(p) != 'e' && at(p) != 'E') {
        static constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        double whole = 0;
        for (int i = start; i < p; ++i) {
            if (m_text[i] != '.')
                whole = whole * 10 + (m_text[i] - '0');
        }
        m_position = p;
        m_tokenNumber = whole / powersOfTen[fractionDigits];
        return TNumber;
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

Node *Compilation::node(int kind, Node *a, Node *b, Node *c)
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
void Compilation::finish(Node *n)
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

Node *Compilation::parseExpression()
{
    Node *left = parseAssignment();
    while (peekToken() == ',') {
        nextToken();
        left = node(NComma, left, parseAssignment());
    }
    return left;
}

Node *Compilation::parseAssignment()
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

Node *Compilation::parseConditional()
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

Node *Compilation::parseLogicalOr()
{
    Node *left = parseLogicalAnd();
    while (peekToken() == TOrOr) {
        nextToken();
        left = node(TOrOr, left, parseLogicalAnd());
    }
    return left;
}

Node *Compilation::parseLogicalAnd()
{
    Node *left = parseBinary(0);
    while (peekToken() == TAndAnd) {
        nextToken();
        left = node(TAndAnd, left, parseBinary(0));
    }
    return left;
}

Node *Compilation::parseBinary(int level)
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

Node *Compilation::parseUnary()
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

Node *Compilation::parsePostfix()
{
    Node *operand = parseMember(true);
    const int t = peekToken();
    if ((t == TInc || t == TDec) && !m_newlineBefore) {
        nextToken();
        return node(t == TInc ? NPostInc : NPostDec, operand);
    }
    return operand;
}

Node *Compilation::parseMember(bool allowCall)
{
    Node *n;
    if (peekToken() == TNew) {
        Depth depth(this);
        nextToken();
        Node *constructor = parseMember(false);
        n = node(TNew, constructor);
        if (peekToken() == '(') {
            nextToken();
            parseArguments(n);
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
            parseArguments(call);
            n = call;
        } else {
            return n;
        }
    }
}

// After the (: the arguments up to the ), into the node's list.
void Compilation::parseArguments(Node *n)
{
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

Node *Compilation::parsePrimary()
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

Node *Compilation::parseArray()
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

Node *Compilation::parseObject()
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

void Compilation::terminator()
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

bool Compilation::labelFollows()
{
    int p = m_position;
    while (p < m_length && (m_text[p] == ' ' || m_text[p] == 9 || m_text[p] == 11 || m_text[p] == 12))
        ++p;
    return p < m_length && m_text[p] == ':';
}

Node *Compilation::parseVar(bool inFor)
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

Node *Compilation::parseStatement()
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
        // The error tells the throw's line, not that of the token after its expression (lines
        // below when no semicolon ends the statement).
        const int line = m_tokenLine;
        nextToken();
        Node *n = node(NThrow, parseExpression());
        n->line = line;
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

Node *Compilation::parseStatements(int endToken, bool stopAtClause)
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

// A whole text: a statement list up to its end.
Node *Compilation::parseProgram()
{
    Node *program = parseStatements(TEnd);
    expect(TEnd);
    return program;
}

Node *Compilation::parseFunction(bool declaration)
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
    parseParameters(f, ')');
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

// Identifiers separated by commas up to the end token, each declared as a parameter of f: the
// parameters of a function literal, or the whole parameter text given to the Function constructor.
void Compilation::parseParameters(FunctionInfo *f, int endToken)
{
    if (peekToken() != endToken) {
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
    expect(endToken);
}

} // namespace ESCompile
