// The recursive-descent parser: every construct yields a node with its children at fixed
// positions (absent parts are null), and parsing never stops at an error; only a missing ';'
// and a bad statement resynchronise, by skipping past the next ';'.
#include "target/stapl/STAPLPlayer.h"

#include "core/PunctuationProvider.h"

#include <algorithm>

using namespace stapl;


namespace {
STAPLTree *with(STAPLTree *node, std::initializer_list<STAPLTree *> children)
{
    node->children.assign(children.begin(), children.end());
    for (const STAPLTree *child : children)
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

STAPLTree *STAPLPlayer::parseAction()
{
    QString name;
    if (!expectIdentifier(name))
        return nullptr;
    STAPLTree *action = make(Action, name);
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

STAPLTree *STAPLPlayer::parseDataBlock()
{
    QString name;
    if (!expectIdentifier(name))
        return nullptr;
    m_log.addMessage(QStringLiteral("Parsing data block ") + sharedPunctuationProvider().singleQuoted(name));
    STAPLDataBlock *block = make<STAPLDataBlock>(name);
    expect(Semicolon);
    while (m_token == Boolean || m_token == Integer) {
        const int type = m_token;
        nextToken();
        if (STAPLTree *declaration = parseDeclaration(type))
            block->children.insert(block->children.end(), declaration->children.begin(), declaration->children.end());
    }
    expect(EndData);
    expect(Semicolon);
    return block;
}

STAPLTree *STAPLPlayer::parseProcedure()
{
    QString name;
    if (!expectIdentifier(name))
        return nullptr;
    m_log.addMessage(QStringLiteral("Parsing procedure ") + sharedPunctuationProvider().singleQuoted(name));
    STAPLProcedure *procedure = make<STAPLProcedure>(name);
    STAPLTree *uses = nullptr;
    if (accept(Uses)) {
        do {
            QString used;
            expectIdentifier(used);
            uses = with(make(Uses, used), {uses});
        } while (accept(Comma));
    }
    expect(Semicolon);
    STAPLTree *body = parseStatementList();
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

STAPLTree *STAPLPlayer::parseStatementList()
{
    STAPLTree *list = nullptr;
    while (startsStatement()) {
        if (!list)
            list = make(Begin);
        STAPLTree *statement = parseStatement();
        list->children.push_back(statement);
        if (statement)
            list->depth = std::max(list->depth, statement->depth + 1);
    }
    return list;
}

STAPLTree *STAPLPlayer::parseStatement()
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
        STAPLTree *target = make(Identifier, name);
        if (accept(LeftBracket))
            target = parseIndex(target);
        expect(Assign);
        STAPLTree *value = parseExpression();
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
        STAPLTree *value = parseExpression();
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

STAPLTree *STAPLPlayer::parseBlock()
{
    STAPLTree *list = parseStatementList();
    expect(EndBlock);
    expect(Semicolon);
    return list;
}

STAPLTree *STAPLPlayer::parseDeclaration(int type)
{
    QString name;
    expectIdentifier(name);
    STAPLTree *declaration = make(type, name);
    STAPLTree *assignment = nullptr;
    if (accept(LeftBracket)) {
        STAPLTree *size = parseExpression();
        expect(RightBracket);
        declaration->children = {size};
        STAPLTree *whole = with(make(LeftBracket), {make(Identifier, name), make(Range)});
        STAPLTree *initial = nullptr;
        if (accept(Assign)) {
            initial = parseExpression();
        } else {
            initial = make(type == Boolean ? BitVector : IntegerArray);
            initial->value = STAPLValue::fromArray(type == Boolean ? STAPLValue::BooleanArray : STAPLValue::IntegerArray, {});
        }
        assignment = with(make(Assign), {whole, initial});
    } else {
        declaration->children = {nullptr};
        STAPLTree *initial = nullptr;
        if (accept(Assign))
            initial = parseExpression();
        else
            initial = make(Number);
        assignment = with(make(Assign), {make(Identifier, name), initial});
    }
    expect(Semicolon);
    return with(make(Begin), {declaration, assignment});
}

STAPLTree *STAPLPlayer::parseScan(int kind)
{
    STAPLTree *length = parseExpression();
    expect(Comma);
    STAPLTree *data = parseExpression();
    STAPLTree *capture = nullptr, *compare = nullptr;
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

STAPLTree *STAPLPlayer::parseCompare()
{
    STAPLTree *expected = parseExpression();
    expect(Comma);
    STAPLTree *mask = parseExpression();
    expect(Comma);
    STAPLTree *result = parseVariable();
    return with(make(Compare), {expected, mask, result});
}

STAPLTree *STAPLPlayer::parseStop(int kind)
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
    STAPLTree *node = with(make(kind), {make(state)});
    expect(Semicolon);
    return node;
}

STAPLTree *STAPLPlayer::parseFor()
{
    QString name;
    expectIdentifier(name);
    STAPLTree *variable = make(Identifier, name);
    expect(Assign);
    STAPLTree *start = parseExpression();
    expect(To);
    STAPLTree *end = parseExpression();
    STAPLTree *step = nullptr;
    if (accept(Step)) {
        step = parseExpression();
    } else {
        step = make(Number);
        step->integer = 1;
    }
    expect(Semicolon);
    STAPLTree *body = parseStatementList();
    expect(Next);
    QString after;
    expectIdentifier(after);
    expect(Semicolon);
    return with(make(For), {variable, start, end, step, body});
}

STAPLTree *STAPLPlayer::parseIf()
{
    STAPLTree *condition = parseExpression();
    expect(Then);
    STAPLTree *then = parseStatement();
    STAPLTree *otherwise = accept(Else) ? parseStatement() : nullptr;
    return with(make(If), {condition, then, otherwise});
}

STAPLTree *STAPLPlayer::parsePadding(int kind)
{
    STAPLTree *length = parseExpression();
    STAPLTree *data = accept(Comma) ? parseExpression() : nullptr;
    expect(Semicolon);
    return with(make(kind), {length, data});
}

STAPLTree *STAPLPlayer::parsePrint()
{
    STAPLTree *print = make(Print);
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

STAPLTree *STAPLPlayer::parseState()
{
    STAPLTree *chain = nullptr;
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

STAPLTree *STAPLPlayer::parseWhile()
{
    STAPLTree *condition = parseExpression();
    expect(Semicolon);
    STAPLTree *body = parseStatementList();
    expect(Wend);
    expect(Semicolon);
    return with(make(While), {condition, body});
}

STAPLTree *STAPLPlayer::parseRepeat()
{
    expect(Semicolon);
    STAPLTree *body = parseStatementList();
    expect(Until);
    STAPLTree *condition = parseExpression();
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

STAPLTree *STAPLPlayer::parseExpression(int level)
{
    if (level <= 1) {
        if (m_token == Not || m_token == Complement) {
            const int code = m_token;
            nextToken();
            return with(make(code), {parsePrimary()});
        }
        return parsePrimary();
    }
    STAPLTree *left = parseExpression(level - 1);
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
        STAPLTree *right = parseExpression(level - 1);
        left = with(make(code), {left, right});
    }
    return left;
}

STAPLTree *STAPLPlayer::parsePrimary()
{
    switch (m_token) {
    case Number: {
        STAPLTree *node = make(Number);
        node->integer = m_number;
        nextToken();
        return node;
    }
    case BitVector: {
        STAPLTree *node = make(BitVector);
        node->value = STAPLValue::fromArray(STAPLValue::BooleanArray, m_bits);
        nextToken();
        return node;
    }
    case Identifier: {
        STAPLTree *node = make(Identifier, m_tokenText);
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
        STAPLTree *inner = parseExpression();
        expect(RightParen);
        return inner;
    }
    default:
        reportError(QStringLiteral("bad expression"));
        return nullptr;
    }
}

STAPLTree *STAPLPlayer::parseIndex(STAPLTree *base)
{
    const Nesting nesting(m_nesting);
    if (nesting.level > maxNesting) {
        reportError(QStringLiteral("expression too complex"));
        return base;
    }
    if (accept(RightBracket))
        return with(make(LeftBracket), {base, make(Range)});
    STAPLTree *first = parseExpression();
    STAPLTree *index = first;
    if (accept(Range))
        index = with(make(Range), {first, parseExpression()});
    expect(RightBracket);
    return with(make(LeftBracket), {base, index});
}

STAPLTree *STAPLPlayer::parseVariable()
{
    STAPLTree *node = parseExpression();
    if (!node || (node->kind != Identifier && node->kind != LeftBracket))
        reportError(QStringLiteral("variable expected"));
    return node;
}
