// The recursive-descent parser: every construct yields a node with its children at fixed
// positions (absent parts are null), and parsing never stops at an error; only a missing ';'
// and a bad statement resynchronise, by skipping past the next ';'.
#include "target/stapl/STAPLPlayer.h"

#include "core/PunctuationProvider.h"

#include <algorithm>

using namespace stapl;


namespace {
Tree *with(Tree *node, std::initializer_list<Tree *> children)
{
    node->children.assign(children.begin(), children.end());
    for (const Tree *child : children)
        if (child)
            node->depth = std::max(node->depth, child->depth + 1);
    return node;
}

// Counts one level of nesting for as long as it lives.
struct Nesting {
    explicit Nesting(int &level) : level(++level) {}
    ~Nesting() { --level; }
    int &level;
};
} // namespace

void STAPLPlayer::skipPastSemicolon()
{
    while (m_token != Semicolon && m_token != End)
        nextToken();
    nextToken();
}

bool STAPLPlayer::expect(int code)
{
    if (accept(code))
        return true;
    reportError(QStringLiteral("%1 expected").arg(tokenName(code)));
    if (code == Semicolon) {
        nextToken();
        if (m_token != Semicolon)
            while (m_token != Semicolon && m_token != End)
                nextToken();
        nextToken();
    }
    return false;
}

bool STAPLPlayer::expectIdentifier(QString &text)
{
    if (acceptText(Identifier, text))
        return true;
    reportError(QStringLiteral("%1 expected").arg(tokenName(Identifier)));
    return false;
}

// ---- Top level.

Tree *STAPLPlayer::parseAction()
{
    QString name;
    if (!expectIdentifier(name))
        return nullptr;
    Tree *action = make(Action, name);
    accept(String);
    expect(Assign);
    for (;;) {
        QString procedure;
        expectIdentifier(procedure);
        const int mark = accept(Optional) || accept(Recommended) ? Optional : Required;
        action->children.push_back(make(mark, procedure));
        if (accept(Semicolon))
            break;
        if (!expect(Comma)) {
            reportError(QStringLiteral("identifier or ';' expected"));
            break;
        }
    }
    return action;
}

Tree *STAPLPlayer::parseDataBlock()
{
    QString name;
    if (!expectIdentifier(name))
        return nullptr;
    m_log.addMessage(QStringLiteral("Parsing data block ") + sharedPunctuationProvider().singleQuoted(name));
    DataBlockNode *block = make<DataBlockNode>(name);
    expect(Semicolon);
    while (m_token == Boolean || m_token == Integer) {
        const int type = m_token;
        nextToken();
        if (Tree *declaration = parseDeclaration(type))
            block->children.insert(block->children.end(), declaration->children.begin(), declaration->children.end());
    }
    expect(EndData);
    expect(Semicolon);
    return block;
}

Tree *STAPLPlayer::parseProcedure()
{
    QString name;
    if (!expectIdentifier(name))
        return nullptr;
    m_log.addMessage(QStringLiteral("Parsing procedure ") + sharedPunctuationProvider().singleQuoted(name));
    ProcedureNode *procedure = make<ProcedureNode>(name);
    Tree *uses = nullptr;
    if (accept(Uses)) {
        do {
            QString used;
            expectIdentifier(used);
            uses = with(make(Uses, used), {uses});
        } while (accept(Comma));
    }
    expect(Semicolon);
    Tree *body = parseStatementList();
    expect(EndProc);
    expect(Semicolon);
    procedure->children = {uses, body};
    return procedure;
}

// ---- Statements.

bool STAPLPlayer::startsStatement() const
{
    switch (m_token) {
    case Identifier: case Boolean: case Call: case DrScan: case DrStop: case Exit: case For: case Goto: case If:
    case Integer: case IrScan: case IrStop: case PostDr: case PostIr: case PreDr: case PreIr: case Print: case State:
    case Wait: case Begin: case While: case Repeat:
        return true;
    default:
        return false;
    }
}

Tree *STAPLPlayer::parseStatementList()
{
    Tree *list = nullptr;
    while (startsStatement()) {
        if (!list)
            list = make(Begin);
        Tree *statement = parseStatement();
        list->children.push_back(statement);
        if (statement)
            list->depth = std::max(list->depth, statement->depth + 1);
    }
    return list;
}

Tree *STAPLPlayer::parseStatement()
{
    const Nesting nesting(m_nesting);
    if (nesting.level > maxNesting) {
        reportError(QStringLiteral("statements nested too deeply"));
        skipPastSemicolon();
        return nullptr;
    }
    const int code = m_token;
    if (code == Identifier) {
        const QString name = m_tokenText;
        nextToken();
        if (accept(Colon))
            return make(Label, name);
        Tree *target = make(Identifier, name);
        if (accept(LeftBracket))
            target = parseIndex(target);
        expect(Assign);
        Tree *value = parseExpression();
        expect(Semicolon);
        return with(make(Assign), {target, value});
    }
    nextToken();
    switch (code) {
    case Boolean:
    case Integer:
        return parseDeclaration(code);
    case Call: {
        QString name;
        expectIdentifier(name);
        expect(Semicolon);
        return make(Call, name);
    }
    case DrScan:
    case IrScan:
        return parseScan(code);
    case DrStop:
    case IrStop:
        return parseStop(code);
    case Exit: {
        Tree *value = parseExpression();
        expect(Semicolon);
        return with(make(Exit), {value});
    }
    case For:
        return parseFor();
    case Goto: {
        QString name;
        expectIdentifier(name);
        expect(Semicolon);
        return make(Goto, name);
    }
    case If:
        return parseIf();
    case PostDr: case PostIr: case PreDr: case PreIr:
        return parsePadding(code);
    case Print:
        return parsePrint();
    case State:
        return parseState();
    case Begin:
        return parseBlock();
    case While:
        return parseWhile();
    case Repeat:
        return parseRepeat();
    case Wait:
        // Its syntax is open: the keyword and the token after it go, no node is made.
        nextToken();
        return nullptr;
    case Push:
    case Pop:
        return nullptr;
    default:
        reportError(QStringLiteral("bad statement"));
        // The offending token is gone already when it was ';'.
        if (code != Semicolon)
            skipPastSemicolon();
        return nullptr;
    }
}

Tree *STAPLPlayer::parseBlock()
{
    Tree *list = parseStatementList();
    expect(EndBlock);
    expect(Semicolon);
    return list;
}

Tree *STAPLPlayer::parseDeclaration(int type)
{
    QString name;
    expectIdentifier(name);
    Tree *declaration = make(type, name);
    Tree *assignment = nullptr;
    if (accept(LeftBracket)) {
        Tree *size = parseExpression();
        expect(RightBracket);
        declaration->children = {size};
        Tree *whole = with(make(LeftBracket), {make(Identifier, name), make(Range)});
        Tree *initial = nullptr;
        if (accept(Assign)) {
            initial = parseExpression();
        } else {
            initial = make(type == Boolean ? BitVector : IntegerArray);
            initial->value = Value::fromArray(type == Boolean ? Value::BooleanArray : Value::IntegerArray, {});
        }
        assignment = with(make(Assign), {whole, initial});
    } else {
        declaration->children = {nullptr};
        Tree *initial = nullptr;
        if (accept(Assign))
            initial = parseExpression();
        else
            initial = make(Number);
        assignment = with(make(Assign), {make(Identifier, name), initial});
    }
    expect(Semicolon);
    return with(make(Begin), {declaration, assignment});
}

Tree *STAPLPlayer::parseScan(int kind)
{
    Tree *length = parseExpression();
    expect(Comma);
    Tree *data = parseExpression();
    Tree *capture = nullptr, *compare = nullptr;
    if (accept(Comma)) {
        if (accept(Capture)) {
            capture = with(make(Capture), {parseVariable()});
            if (accept(Comma)) {
                expect(Compare);
                compare = parseCompare();
            }
        } else if (accept(Compare)) {
            compare = parseCompare();
        } else {
            reportError(QStringLiteral("expected 'CAPTURE' or 'COMPARE'"));
        }
    }
    expect(Semicolon);
    return with(make(kind), {length, data, capture, compare});
}

Tree *STAPLPlayer::parseCompare()
{
    Tree *expected = parseExpression();
    expect(Comma);
    Tree *mask = parseExpression();
    expect(Comma);
    Tree *result = parseVariable();
    return with(make(Compare), {expected, mask, result});
}

Tree *STAPLPlayer::parseStop(int kind)
{
    int state = Idle;
    if (isState(m_token)) {
        if (m_token == Reset || m_token == Idle || m_token == DrPause || m_token == IrPause)
            state = m_token;
        else
            reportError(QStringLiteral("invalid stop state"));
        nextToken();
    } else {
        reportError(QStringLiteral("expected JTAG state machine state"));
        if (m_token != Semicolon)
            nextToken();
    }
    Tree *node = with(make(kind), {make(state)});
    expect(Semicolon);
    return node;
}

Tree *STAPLPlayer::parseFor()
{
    QString name;
    expectIdentifier(name);
    Tree *variable = make(Identifier, name);
    expect(Assign);
    Tree *start = parseExpression();
    expect(To);
    Tree *end = parseExpression();
    Tree *step = nullptr;
    if (accept(Step)) {
        step = parseExpression();
    } else {
        step = make(Number);
        step->integer = 1;
    }
    expect(Semicolon);
    Tree *body = parseStatementList();
    expect(Next);
    QString after;
    expectIdentifier(after);
    expect(Semicolon);
    return with(make(For), {variable, start, end, step, body});
}

Tree *STAPLPlayer::parseIf()
{
    Tree *condition = parseExpression();
    expect(Then);
    Tree *then = parseStatement();
    Tree *otherwise = accept(Else) ? parseStatement() : nullptr;
    return with(make(If), {condition, then, otherwise});
}

Tree *STAPLPlayer::parsePadding(int kind)
{
    Tree *length = parseExpression();
    Tree *data = accept(Comma) ? parseExpression() : nullptr;
    expect(Semicolon);
    return with(make(kind), {length, data});
}

Tree *STAPLPlayer::parsePrint()
{
    Tree *print = make(Print);
    if (m_token != Semicolon) {
        do {
            QString text;
            if (acceptText(String, text))
                print->children.push_back(make(String, text));
            else
                print->children.push_back(parseExpression());
        } while (accept(Comma));
    }
    expect(Semicolon);
    return print;
}

Tree *STAPLPlayer::parseState()
{
    Tree *chain = nullptr;
    if (!isState(m_token))
        reportError(QStringLiteral("bad state requested"));
    while (isState(m_token)) {
        // Only the last state is walked to; an absurdly long list keeps its latest part.
        chain = with(make(m_token), {chain && chain->depth < maxTreeDepth ? chain : nullptr});
        nextToken();
    }
    expect(Semicolon);
    return with(make(State), {chain});
}

Tree *STAPLPlayer::parseWhile()
{
    Tree *condition = parseExpression();
    expect(Semicolon);
    Tree *body = parseStatementList();
    expect(Wend);
    expect(Semicolon);
    return with(make(While), {condition, body});
}

Tree *STAPLPlayer::parseRepeat()
{
    expect(Semicolon);
    Tree *body = parseStatementList();
    expect(Until);
    Tree *condition = parseExpression();
    expect(Semicolon);
    return with(make(Repeat), {body, condition});
}

// ---- Expressions.

bool STAPLPlayer::isOperatorOfLevel(int level) const
{
    switch (level) {
    case 2: return m_token == Times || m_token == Divide || m_token == Modulo;
    case 3: return m_token == Plus || m_token == Minus;
    case 4: return m_token == ShiftLeft || m_token == ShiftRight;
    case 5: return m_token == LessEqual || m_token == GreaterEqual || m_token == Less || m_token == Greater;
    case 6: return m_token == Equal || m_token == NotEqual;
    case 7: return m_token == BitAnd;
    case 8: return m_token == Xor;
    case 9: return m_token == BitOr;
    case 10: return m_token == LogicalAnd;
    case 11: return m_token == LogicalOr;
    default: return false;
    }
}

Tree *STAPLPlayer::parseExpression(int level)
{
    if (level <= 1) {
        if (m_token == Not || m_token == Complement) {
            const int code = m_token;
            nextToken();
            return with(make(code), {parsePrimary()});
        }
        return parsePrimary();
    }
    Tree *left = parseExpression(level - 1);
    // A missing operand ends the expression: "-1" is no binary minus without its left side.
    if (!left)
        return nullptr;
    while (isOperatorOfLevel(level)) {
        if (left->depth >= maxTreeDepth) {
            reportError(QStringLiteral("expression too complex"));
            return left;
        }
        const int code = m_token;
        nextToken();
        Tree *right = parseExpression(level - 1);
        left = with(make(code), {left, right});
    }
    return left;
}

Tree *STAPLPlayer::parsePrimary()
{
    switch (m_token) {
    case Number: {
        Tree *node = make(Number);
        node->integer = m_number;
        nextToken();
        return node;
    }
    case BitVector: {
        Tree *node = make(BitVector);
        node->value = Value::fromArray(Value::BooleanArray, m_bits);
        nextToken();
        return node;
    }
    case Identifier: {
        Tree *node = make(Identifier, m_tokenText);
        nextToken();
        if (accept(LeftBracket))
            node = parseIndex(node);
        return node;
    }
    case LeftParen: {
        const Nesting nesting(m_nesting);
        if (nesting.level > maxNesting) {
            reportError(QStringLiteral("expression too complex"));
            return nullptr;
        }
        nextToken();
        Tree *inner = parseExpression();
        expect(RightParen);
        return inner;
    }
    default:
        reportError(QStringLiteral("bad expression"));
        return nullptr;
    }
}

Tree *STAPLPlayer::parseIndex(Tree *base)
{
    const Nesting nesting(m_nesting);
    if (nesting.level > maxNesting) {
        reportError(QStringLiteral("expression too complex"));
        return base;
    }
    if (accept(RightBracket))
        return with(make(LeftBracket), {base, make(Range)});
    Tree *first = parseExpression();
    Tree *index = first;
    if (accept(Range))
        index = with(make(Range), {first, parseExpression()});
    expect(RightBracket);
    return with(make(LeftBracket), {base, index});
}

Tree *STAPLPlayer::parseVariable()
{
    Tree *node = parseExpression();
    if (!node || (node->kind != Identifier && node->kind != LeftBracket))
        reportError(QStringLiteral("variable expected"));
    return node;
}
