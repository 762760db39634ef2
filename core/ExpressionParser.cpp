// Recursive descent with precedence climbing over the tokens of a CStyleLexer. Every binary
// level is left-associative, assignments included, and the tree is built bottom-up.
#include "core/ExpressionParser.h"

#include "core/Lexer.h"

using Token = CStyleLexer::Token;

namespace {

template <class Node>
std::unique_ptr<Expression> makeOperator(std::unique_ptr<Expression> left,
                                         std::unique_ptr<Expression> right)
{
    return std::make_unique<Node>(std::move(left), std::move(right));
}

struct OperatorNode {
    int token;
    std::unique_ptr<Expression> (*make)(std::unique_ptr<Expression>, std::unique_ptr<Expression>);
};

const OperatorNode operatorNodes[] = {
    {Token::Plus, makeOperator<PlusExpression>},
    {Token::Minus, makeOperator<MinusExpression>},
    {Token::Star, makeOperator<MultiplyExpression>},
    {Token::Slash, makeOperator<DivideExpression>},
    {Token::Percent, makeOperator<ModExpression>},
    {Token::Ampersand, makeOperator<BitAndExpression>},
    {Token::Pipe, makeOperator<BitOrExpression>},
    {Token::Caret, makeOperator<BitXorExpression>},
    {Token::LogicalAnd, makeOperator<LogicalAndExpression>},
    {Token::LogicalOr, makeOperator<LogicalOrExpression>},
    {Token::Equal, makeOperator<EqExpression>},
    {Token::NotEqual, makeOperator<NeExpression>},
    {Token::Less, makeOperator<LtExpression>},
    {Token::LessEqual, makeOperator<LeExpression>},
    {Token::Greater, makeOperator<GtExpression>},
    {Token::GreaterEqual, makeOperator<GeExpression>},
    {Token::ShiftLeft, makeOperator<LshiftExpression>},
    {Token::ShiftRight, makeOperator<RshiftExpression>},
};

// Compound assignments and the operator each one applies.
const int compoundOperators[][2] = {
    {Token::PlusAssign, Token::Plus},
    {Token::MinusAssign, Token::Minus},
    {Token::StarAssign, Token::Star},
    {Token::SlashAssign, Token::Slash},
    {Token::PercentAssign, Token::Percent},
    {Token::ShiftRightAssign, Token::ShiftRight},
    {Token::ShiftLeftAssign, Token::ShiftLeft},
    {Token::AmpersandAssign, Token::Ampersand},
    {Token::CaretAssign, Token::Caret},
    {Token::PipeAssign, Token::Pipe},
};

const OperatorNode *operatorNode(int token)
{
    for (const OperatorNode &node : operatorNodes) {
        if (node.token == token)
            return &node;
    }
    return nullptr;
}

} // namespace

ExpressionParser::Nesting::Nesting(ExpressionParser &parser) : m_parser(parser)
{
    if (m_parser.m_nesting >= maxNesting)
        throw ParserException("expression nested too deeply");
    ++m_parser.m_nesting;
}

ExpressionParser::ExpressionParser(CStyleLexer *lexer) : m_lexer(lexer)
{
}

ExpressionParser::~ExpressionParser() = default;

ExpressionValue ExpressionParser::addressOf(MarkerType *)
{
    throw ParserException("addressof not implemented");
}

ExpressionValue ExpressionParser::sizeOfType(const BaseType &)
{
    throw ParserException("sizeof(typename) not implemented");
}

ExpressionValue ExpressionParser::sizeOf(MarkerType *)
{
    throw ParserException("sizeof expression not implemented");
}

ExpressionValue ExpressionParser::addressOfLine(const QString &, int)
{
    throw ParserException("addressof not implemented");
}

ExpressionValue ExpressionParser::call(MarkerType *, const QList<ExpressionValue> &)
{
    throw ParserException("function calling not implemented");
}

std::unique_ptr<Expression> ExpressionParser::parseExpression(const QByteArray &text,
                                                              int *endPosition)
{
    if (text.isEmpty())
        return nullptr;
    const QString source = QString::fromUtf8(text);
    m_nesting = 0;
    m_lexer->setText(source);
    ExpressionPointer tree = parseBinary(-4);
    // The lexer counts UTF-16 units; the caller's offsets are bytes of its own text.
    if (endPosition)
        *endPosition = int(source.left(m_lexer->position()).toUtf8().size());
    return tree;
}

ExpressionValue ExpressionParser::evaluate(const QByteArray &text, int *endPosition)
{
    ExpressionPointer tree = parseExpression(text, endPosition);
    if (!tree)
        return ExpressionValue();
    return tree->evaluate();
}

void ExpressionParser::require(int kind, const char *message) const
{
    if (m_lexer->tokenKind() != kind)
        throw ParserException(message);
}

int ExpressionParser::requireDecimal(const char *message) const
{
    require(Token::DecimalInteger, message);
    return int(m_lexer->tokenInteger());
}

ExpressionParser::ExpressionPointer ExpressionParser::checkedDepth(ExpressionPointer node)
{
    if (node->depth() > maxTreeDepth)
        throw ParserException("expression nested too deeply");
    return node;
}

// Level -4 is the whole expression; level 9 reads its operands with the unary parser.
ExpressionParser::ExpressionPointer ExpressionParser::parseBinary(int level)
{
    auto operand = [this, level] { return level >= 9 ? parseUnary() : parseBinary(level + 1); };
    ExpressionPointer left = operand();
    while (m_lexer->tokenKind() != Token::End && m_lexer->tokenPrecedence() == level) {
        const int operatorKind = m_lexer->tokenKind();
        m_lexer->advance();
        ExpressionPointer right = operand();
        left = checkedDepth(combine(operatorKind, std::move(left), std::move(right)));
    }
    return left;
}

ExpressionParser::ExpressionPointer
ExpressionParser::combine(int operatorKind, ExpressionPointer left, ExpressionPointer right)
{
    if (const OperatorNode *node = operatorNode(operatorKind))
        return node->make(std::move(left), std::move(right));
    if (operatorKind == Token::Assign)
        return std::make_unique<AssignExpression>(std::move(left), std::move(right), this);
    for (const auto &compound : compoundOperators) {
        if (compound[0] != operatorKind)
            continue;
        auto value = operatorNode(compound[1])->make(std::move(left), std::move(right));
        ExpressionPointer target = static_cast<BinaryExpression &>(*value).left().duplicate();
        return std::make_unique<AssignExpression>(std::move(target), std::move(value), this);
    }
    // The comma, the conditional and the unsigned shifts.
    throw ParserException("operator not supported");
}

// x++ and ++x both become x = x + 1, so both yield the new value.
ExpressionParser::ExpressionPointer ExpressionParser::incremented(ExpressionPointer operand,
                                                                  bool increment)
{
    ExpressionPointer one = std::make_unique<IntegerConstantExpression>(1);
    ExpressionPointer value = increment
        ? makeOperator<PlusExpression>(std::move(operand), std::move(one))
        : makeOperator<MinusExpression>(std::move(operand), std::move(one));
    ExpressionPointer target = static_cast<BinaryExpression &>(*value).left().duplicate();
    return std::make_unique<AssignExpression>(std::move(target), std::move(value), this);
}

ExpressionParser::ExpressionPointer ExpressionParser::parseUnary()
{
    Nesting nesting(*this);
    CStyleLexer &lexer = *m_lexer;
    ExpressionPointer node;
    switch (lexer.tokenKind()) {
    case Token::DecimalInteger:
    case Token::HexInteger:
    case Token::BinaryInteger:
        node = std::make_unique<IntegerConstantExpression>(lexer.tokenInteger());
        lexer.advance();
        break;
    case Token::FloatNumber:
        node = std::make_unique<FloatConstantExpression>(lexer.tokenFloat());
        lexer.advance();
        break;
    case Token::StringToken: {
        const QString &token = lexer.tokenString();
        node = std::make_unique<StringConstantExpression>(token.mid(1, token.size() - 2));
        lexer.advance();
        break;
    }
    case Token::Identifier:
        if (lexer.tokenIs("sizeof")) {
            lexer.advance();
            if (lexer.tokenKind() == Token::LeftParenthesis) {
                lexer.advance();
                if (TypePointer type = parseTypeName()) {
                    node = std::make_unique<SizeofExpression>(std::move(type), this);
                } else {
                    node = std::make_unique<SizeofExpression>(parseBinary(-4), this);
                }
                require(Token::RightParenthesis, "')' expected");
                lexer.advance();
            } else {
                // Without parentheses sizeof takes in the rest of the enclosing expression.
                node = std::make_unique<SizeofExpression>(parseBinary(-4), this);
            }
        } else if (lexer.tokenIs("addressof")) {
            lexer.advance();
            require(Token::LeftParenthesis, "'(' expected");
            lexer.advance();
            require(Token::StringToken, "string expected");
            const QString token = lexer.tokenString();
            lexer.advance();
            require(Token::Comma, "',' expected");
            lexer.advance();
            const int line = requireDecimal("int expected");
            lexer.advance();
            require(Token::RightParenthesis, "')' expected");
            node = std::make_unique<AddressofLineExpression>(token.mid(1, token.size() - 2), line,
                                                             this);
            lexer.advance();
        } else {
            node = parseIdentifier(false);
        }
        break;
    case Token::RegisterName:
        node = std::make_unique<RegisterExpression>(lexer.tokenString(), this);
        lexer.advance();
        break;
    case Token::Scope:
        lexer.advance();
        node = parseIdentifier(true);
        break;
    case Token::LeftParenthesis:
        lexer.advance();
        node = parseCast();
        if (!node) {
            node = parseBinary(-4);
            require(Token::RightParenthesis, "')' expected");
            lexer.advance();
        }
        break;
    case Token::Increment:
    case Token::Decrement: {
        const bool increment = lexer.tokenKind() == Token::Increment;
        lexer.advance();
        node = incremented(parseUnary(), increment);
        break;
    }
    case Token::Tilde:
        lexer.advance();
        node = std::make_unique<BitNotExpression>(parseUnary());
        break;
    case Token::Not:
        lexer.advance();
        node = std::make_unique<LogicalNotExpression>(parseUnary());
        break;
    case Token::Minus:
        lexer.advance();
        node = std::make_unique<NegateExpression>(parseUnary());
        break;
    case Token::Ampersand:
        lexer.advance();
        node = std::make_unique<AddressofExpression>(parseUnary(), this);
        break;
    case Token::Plus:
        lexer.advance();
        node = parseUnary();
        break;
    case Token::Star: {
        // A dereference is an index 0.
        lexer.advance();
        ExpressionPointer operand = parseUnary();
        node = std::make_unique<LeftSquareBracketExpression>(
            std::move(operand),
            std::make_unique<ConstantExpression>(ExpressionValue::fromUnsigned(0, 2)), this);
        break;
    }
    default:
        throw ParserException("expression expected");
    }
    return parsePostfix(checkedDepth(std::move(node)));
}

ExpressionParser::ExpressionPointer ExpressionParser::parsePostfix(ExpressionPointer node)
{
    CStyleLexer &lexer = *m_lexer;
    for (;;) {
        switch (lexer.tokenKind()) {
        case Token::LeftParenthesis: {
            // Arguments are unary expressions: f(a+b) passes a and +b.
            lexer.advance();
            std::vector<ExpressionPointer> arguments;
            while (lexer.tokenKind() != Token::RightParenthesis) {
                arguments.push_back(parseUnary());
                if (lexer.tokenKind() == Token::Comma)
                    lexer.advance();
            }
            node = std::make_unique<CallExpression>(std::move(node), std::move(arguments), this);
            lexer.advance();
            break;
        }
        case Token::LeftBracket: {
            lexer.advance();
            ExpressionPointer index = parseBinary(-4);
            require(Token::RightBracket, "expected ']'");
            node = std::make_unique<LeftSquareBracketExpression>(std::move(node), std::move(index),
                                                                 this);
            lexer.advance();
            break;
        }
        case Token::Dot:
        case Token::Arrow: {
            lexer.advance();
            ExpressionPointer member = parseIdentifier(false);
            node = std::make_unique<DotExpression>(std::move(node), std::move(member), this);
            break;
        }
        case Token::Increment:
        case Token::Decrement:
            node = incremented(std::move(node), lexer.tokenKind() == Token::Increment);
            lexer.advance();
            break;
        default:
            return node;
        }
        node = checkedDepth(std::move(node));
    }
}

ExpressionParser::ExpressionPointer ExpressionParser::parseIdentifier(bool global)
{
    CStyleLexer &lexer = *m_lexer;
    require(Token::Identifier, "identifier expected");
    QStringList names{lexer.tokenString()};
    lexer.advance();
    while (lexer.tokenKind() == Token::Scope) {
        lexer.advance();
        require(Token::Identifier, "identifier expected after '::'");
        names.append(lexer.tokenString());
        lexer.advance();
    }
    if (names.size() == 1 && !global)
        return std::make_unique<IdentifierExpression>(names.front(), this);
    return std::make_unique<ScopedIdentifierExpression>(names, this);
}

// Called with the token after "(" current. Gives null, having consumed nothing, when the
// parenthesis does not hold a type.
ExpressionParser::ExpressionPointer ExpressionParser::parseCast()
{
    CStyleLexer &lexer = *m_lexer;
    if (lexer.tokenKind() != Token::Identifier)
        return nullptr;
    TypePointer type;
    if (lexer.tokenIs("struct"))
        type = parseStructType();
    else if (lexer.tokenIs("register"))
        type = parseRegisterType();
    else
        type = parseTypeName();
    if (!type)
        return nullptr;
    for (;;) {
        if (lexer.tokenKind() == Token::Star) {
            type = std::make_unique<PointerType>(std::move(type));
            lexer.advance();
        } else if (lexer.tokenKind() == Token::LeftBracket) {
            lexer.advance();
            ExpressionPointer count = parseBinary(-4);
            type = std::make_unique<ArrayType>(std::move(type), std::move(count));
            require(Token::RightBracket, "']' expected");
            lexer.advance();
        } else {
            break;
        }
        if (type->depth() > maxTreeDepth)
            throw ParserException("expression nested too deeply");
    }
    require(Token::RightParenthesis, "')' expected");
    lexer.advance();
    // A cast takes in the rest of the enclosing expression: (int)a + b casts a + b.
    ExpressionPointer operand = parseBinary(-4);
    return checkedDepth(std::make_unique<CastExpression>(std::move(type), std::move(operand), this));
}

// C type words in any order ("unsigned" alone is unsigned int, "long" alone is long), or a name
// the host knows. Stops before an identifier that follows a complete type.
ExpressionParser::TypePointer ExpressionParser::parseTypeName()
{
    CStyleLexer &lexer = *m_lexer;
    bool longSeen = false;
    bool isUnsigned = false;
    bool wordSeen = false;
    TypePointer result;
    for (;;) {
        if (lexer.tokenIs("long")) {
            if (!longSeen)
                longSeen = wordSeen = true;
            else
                result = std::make_unique<SimpleType>(SimpleType::LongLong, isUnsigned);
        } else if (lexer.tokenIs("int")) {
            result = std::make_unique<SimpleType>(SimpleType::Int, isUnsigned);
        } else if (lexer.tokenIs("short")) {
            result = std::make_unique<SimpleType>(SimpleType::Short, isUnsigned);
        } else if (lexer.tokenIs("char")) {
            result = std::make_unique<SimpleType>(SimpleType::Char, isUnsigned);
        } else if (lexer.tokenIs("unsigned")) {
            isUnsigned = wordSeen = true;
        } else if (lexer.tokenIs("signed") || lexer.tokenIs("const") || lexer.tokenIs("volatile")) {
            wordSeen = true;
        } else if (isTypeName(lexer.tokenText())) {
            result = std::make_unique<UserType>(lexer.tokenString());
        } else {
            result = parseCompoundTypeName();
            break;
        }
        lexer.advance();
        if (lexer.tokenKind() != Token::Identifier || result)
            break;
    }
    if (result)
        return result;
    if (wordSeen)
        return std::make_unique<SimpleType>(longSeen ? SimpleType::Long : SimpleType::Int,
                                            isUnsigned);
    return nullptr;
}

// Names that the host knows only as a whole (scoped or template names): tokens are joined while
// they can still be part of such a name and offered to the host after each one. When no prefix
// is a type, the lexer goes back to where the attempt started.
ExpressionParser::TypePointer ExpressionParser::parseCompoundTypeName()
{
    CStyleLexer &lexer = *m_lexer;
    const Lexer::State start = lexer.saveState();
    QString text = lexer.tokenString();
    bool afterIdentifier = false;
    for (;;) {
        lexer.advance();
        const int kind = lexer.tokenKind();
        if (kind == Token::Identifier) {
            if (afterIdentifier)
                text += u' ';
            text += lexer.tokenString();
        } else if (kind == Token::Scope) {
            text += QStringLiteral("::");
        } else if (kind == Token::Star) {
            text += u'*';
        } else if (kind == Token::ShiftRight) {
            text += QStringLiteral("> >");
        } else if (kind == Token::Less) {
            text += u'<';
        } else if (kind == Token::Greater) {
            text += text.endsWith(u'>') ? QStringLiteral(" >") : QStringLiteral(">");
        } else if (kind == Token::Ampersand) {
            text += u'&';
        } else if (kind == Token::Comma) {
            text += QStringLiteral(", ");
        } else {
            lexer.restoreState(start);
            return nullptr;
        }
        afterIdentifier = kind == Token::Identifier;
        if (isTypeName(text.toUtf8())) {
            lexer.advance();
            return std::make_unique<UserType>(text);
        }
    }
}

ExpressionParser::TypePointer ExpressionParser::parseStructType()
{
    CStyleLexer &lexer = *m_lexer;
    lexer.advance();
    if (lexer.tokenKind() == Token::Identifier) {
        const QString name = QStringLiteral("struct ") + lexer.tokenString();
        if (!isTypeName(name.toUtf8()))
            throw ParserException("struct type not found");
        lexer.advance();
        return std::make_unique<UserType>(name);
    }
    require(Token::LeftBrace, "'{' expected");
    lexer.advance();
    auto structType = std::make_unique<StructType>();
    while (lexer.tokenKind() != Token::RightBrace) {
        TypePointer memberType = parseTypeName();
        if (!memberType)
            throw ParserException("struct parse error");
        QString name;
        if (lexer.tokenKind() == Token::Identifier) {
            name = lexer.tokenString();
            lexer.advance();
        }
        int bits = 0;
        if (lexer.tokenKind() == Token::Colon) {
            lexer.advance();
            bits = requireDecimal("integer must follow ':'");
            lexer.advance();
        }
        require(Token::Semicolon, "';' expected");
        structType->append(name, std::move(memberType), bits);
        lexer.advance();
    }
    lexer.advance();
    return structType;
}

// register SIZE NAME OFFSET BITS ... ; as in (register 16 A 0 4 B 4 4;)x
ExpressionParser::TypePointer ExpressionParser::parseRegisterType()
{
    CStyleLexer &lexer = *m_lexer;
    lexer.advance();
    auto registerType = std::make_unique<RegisterType>(requireDecimal("size expected"));
    for (;;) {
        lexer.advance();
        if (lexer.tokenKind() == Token::Semicolon) {
            lexer.advance();
            return registerType;
        }
        if (lexer.tokenKind() != Token::Identifier && lexer.tokenKind() != Token::StringToken)
            throw ParserException("fieldname expected");
        const QString name = lexer.tokenString();
        lexer.advance();
        const int bitOffset = requireDecimal("bitoffset expected");
        lexer.advance();
        const int bitSize = requireDecimal("bitsize expected");
        registerType->append(name, bitOffset, bitSize);
    }
}
