// Evaluation, printing, binding and copying of expression nodes. Anything beyond constant
// arithmetic goes through the parser's host operations.
#include "core/Expression.h"

#include "core/ExpressionParser.h"

#include <algorithm>

namespace {

QString hexText(uint64_t value)
{
    return QStringLiteral("0x") + QString::number(value, 16);
}

// The location object of a value, or null when the value does not name storage.
MarkerType *markerOf(const ExpressionValue &value)
{
    return value.kind() == ExpressionValue::Marker ? value.marker() : nullptr;
}

MarkerType *requireMarker(const ExpressionValue &value, const char *message)
{
    MarkerType *marker = markerOf(value);
    if (!marker)
        throw ParserException(message);
    return marker;
}

// Assigned values and indexes are taken by value: a location is replaced by its contents.
ExpressionValue contentsOf(ExpressionValue value, ExpressionParser *parser)
{
    if (MarkerType *marker = markerOf(value))
        return parser->valueOf(marker);
    return value;
}

} // namespace

Expression::~Expression() = default;

void Expression::setIdentifierValue(const QByteArray &, int)
{
}

std::unique_ptr<Expression> Expression::duplicate() const
{
    throw ParserException("cannot duplicate expression");
}

QString ConstantExpression::print() const
{
    return hexText(m_value.toUInt64());
}

std::unique_ptr<Expression> ConstantExpression::duplicate() const
{
    return std::make_unique<ConstantExpression>(m_value);
}

ExpressionValue IdentifierExpression::evaluate()
{
    if (m_boundValue != 0)
        return ExpressionValue::fromUnsigned(m_boundValue, 4);
    return ExpressionValue::fromMarker(m_parser->lookupSymbol(m_name.toUtf8()));
}

QString IdentifierExpression::print() const
{
    return m_boundValue != 0 ? hexText(m_boundValue) : m_name;
}

void IdentifierExpression::setIdentifierValue(const QByteArray &name, int value)
{
    if (m_name == QString::fromUtf8(name))
        m_boundValue = uint32_t(value);
}

std::unique_ptr<Expression> IdentifierExpression::duplicate() const
{
    return std::make_unique<IdentifierExpression>(m_name, m_parser);
}

ExpressionValue ScopedIdentifierExpression::evaluate()
{
    return ExpressionValue::fromMarker(m_parser->lookupScopedSymbol(m_names));
}

QString ScopedIdentifierExpression::print() const
{
    return QStringLiteral("Identifier(") + m_names.join(QStringLiteral("::")) + u')';
}

std::unique_ptr<Expression> ScopedIdentifierExpression::duplicate() const
{
    return std::make_unique<ScopedIdentifierExpression>(m_names, m_parser);
}

RegisterExpression::RegisterExpression(const QString &token, ExpressionParser *parser)
    : m_name(token.startsWith(u'@') ? token.mid(1) : token), m_parser(parser)
{
}

ExpressionValue RegisterExpression::evaluate()
{
    return ExpressionValue::fromMarker(m_parser->lookupRegister(m_name.toUtf8()));
}

QString RegisterExpression::print() const
{
    return QStringLiteral("Identifier(") + m_name + u')';
}

UnaryExpression::UnaryExpression(std::unique_ptr<Expression> operand)
    : m_operand(std::move(operand))
{
    m_depth = m_operand->depth() + 1;
}

void UnaryExpression::setIdentifierValue(const QByteArray &name, int value)
{
    m_operand->setIdentifierValue(name, value);
}

ExpressionValue LogicalNotExpression::evaluate()
{
    return m_operand->evaluate().logicalNot();
}

QString LogicalNotExpression::print() const
{
    return QStringLiteral("LogicalNotExpression(") + m_operand->print() + u')';
}

ExpressionValue BitNotExpression::evaluate()
{
    return m_operand->evaluate().bitNot();
}

QString BitNotExpression::print() const
{
    return QStringLiteral("BitNotExpression(") + m_operand->print() + u')';
}

ExpressionValue NegateExpression::evaluate()
{
    return m_operand->evaluate().negate();
}

QString NegateExpression::print() const
{
    return QStringLiteral("NegateExpression(") + m_operand->print() + u')';
}

AddressofExpression::AddressofExpression(std::unique_ptr<Expression> operand,
                                         ExpressionParser *parser)
    : m_operand(std::move(operand)), m_parser(parser)
{
    m_depth = m_operand->depth() + 1;
}

ExpressionValue AddressofExpression::evaluate()
{
    MarkerType *marker =
        requireMarker(m_operand->evaluate(), "cannot take address of a constant");
    return m_parser->addressOf(marker);
}

QString AddressofExpression::print() const
{
    return u'&' + m_operand->print();
}

void AddressofExpression::setIdentifierValue(const QByteArray &name, int value)
{
    m_operand->setIdentifierValue(name, value);
}

BinaryExpression::BinaryExpression(std::unique_ptr<Expression> left,
                                   std::unique_ptr<Expression> right)
    : m_left(std::move(left)), m_right(std::move(right))
{
    m_depth = std::max(m_left->depth(), m_right->depth()) + 1;
}

void BinaryExpression::setIdentifierValue(const QByteArray &name, int value)
{
    m_left->setIdentifierValue(name, value);
    m_right->setIdentifierValue(name, value);
}

ExpressionValue OperatorExpression::evaluate()
{
    // Right first: side effects of the right operand happen before those of the left.
    ExpressionValue right = m_right->evaluate();
    ExpressionValue left = m_left->evaluate();
    return (left.*operation())(std::move(right));
}

QString OperatorExpression::print() const
{
    return u'(' + m_left->print() + QLatin1StringView(className()) + m_right->print() + u')';
}

LeftSquareBracketExpression::LeftSquareBracketExpression(std::unique_ptr<Expression> object,
                                                         std::unique_ptr<Expression> index,
                                                         ExpressionParser *parser)
    : BinaryExpression(std::move(object), std::move(index)), m_parser(parser)
{
}

ExpressionValue LeftSquareBracketExpression::evaluate()
{
    ExpressionValue object = m_left->evaluate();
    MarkerType *marker = requireMarker(object, "bad expression type");
    ExpressionValue index = contentsOf(m_right->evaluate(), m_parser);
    if (index.kind() != ExpressionValue::Signed && index.kind() != ExpressionValue::Unsigned)
        throw ParserException("bad index type");
    return m_parser->index(marker, int(uint32_t(index.toInt64())));
}

QString LeftSquareBracketExpression::print() const
{
    return m_left->print() + u'[' + m_right->print() + u']';
}

std::unique_ptr<Expression> LeftSquareBracketExpression::duplicate() const
{
    std::unique_ptr<Expression> index = m_right->duplicate();
    std::unique_ptr<Expression> object = m_left->duplicate();
    return std::make_unique<LeftSquareBracketExpression>(std::move(object), std::move(index),
                                                         m_parser);
}

DotExpression::DotExpression(std::unique_ptr<Expression> object,
                             std::unique_ptr<Expression> member, ExpressionParser *parser)
    : BinaryExpression(std::move(object), std::move(member)), m_parser(parser)
{
}

ExpressionValue DotExpression::evaluate()
{
    ExpressionValue object = m_left->evaluate();
    MarkerType *marker = requireMarker(object, "bad expression type");
    if (auto *member = dynamic_cast<IdentifierExpression *>(m_right.get()))
        return m_parser->member(marker, member->name().toUtf8());
    if (auto *scoped = dynamic_cast<ScopedIdentifierExpression *>(m_right.get()))
        return m_parser->scopedMember(marker, scoped->names());
    // The parser only ever puts a name on the right.
    throw ParserException("bad expression type");
}

QString DotExpression::print() const
{
    return u'(' + m_left->print() + u'.' + m_right->print() + u')';
}

std::unique_ptr<Expression> DotExpression::duplicate() const
{
    std::unique_ptr<Expression> member = m_right->duplicate();
    std::unique_ptr<Expression> object = m_left->duplicate();
    return std::make_unique<DotExpression>(std::move(object), std::move(member), m_parser);
}

AssignExpression::AssignExpression(std::unique_ptr<Expression> target,
                                   std::unique_ptr<Expression> value, ExpressionParser *parser)
    : BinaryExpression(std::move(target), std::move(value)), m_parser(parser)
{
}

ExpressionValue AssignExpression::evaluate()
{
    ExpressionValue target = m_left->evaluate();
    MarkerType *marker = requireMarker(target, "bad expression type");
    ExpressionValue value = contentsOf(m_right->evaluate(), m_parser);
    return m_parser->assign(marker, value);
}

QString AssignExpression::print() const
{
    return u'(' + m_left->print() + u'=' + m_right->print() + u')';
}

CastExpression::CastExpression(std::unique_ptr<BaseType> type,
                               std::unique_ptr<Expression> operand, ExpressionParser *parser)
    : m_type(std::move(type)), m_operand(std::move(operand)), m_parser(parser)
{
    m_depth = std::max(m_type->depth(), m_operand->depth()) + 1;
}

ExpressionValue CastExpression::evaluate()
{
    return m_parser->cast(*m_type, m_operand->evaluate());
}

QString CastExpression::print() const
{
    return QStringLiteral("((") + m_type->print() + u')' + m_operand->print() + u')';
}

void CastExpression::setIdentifierValue(const QByteArray &name, int value)
{
    m_operand->setIdentifierValue(name, value);
}

CallExpression::CallExpression(std::unique_ptr<Expression> function,
                               std::vector<std::unique_ptr<Expression>> arguments,
                               ExpressionParser *parser)
    : m_function(std::move(function)), m_arguments(std::move(arguments)), m_parser(parser)
{
    m_depth = m_function->depth();
    for (const auto &argument : m_arguments)
        m_depth = std::max(m_depth, argument->depth());
    ++m_depth;
}

ExpressionValue CallExpression::evaluate()
{
    ExpressionValue function = m_function->evaluate();
    MarkerType *marker = requireMarker(function, "cannot call a constant");
    QList<ExpressionValue> values;
    values.reserve(qsizetype(m_arguments.size()));
    for (const auto &argument : m_arguments)
        values.append(argument->evaluate());
    return m_parser->call(marker, values);
}

QString CallExpression::print() const
{
    QString text = m_function->print() + u'(';
    for (const auto &argument : m_arguments)
        text += argument->print();
    return text + u')';
}

SizeofExpression::SizeofExpression(std::unique_ptr<Expression> operand, ExpressionParser *parser)
    : m_operand(std::move(operand)), m_parser(parser)
{
    m_depth = m_operand->depth() + 1;
}

SizeofExpression::SizeofExpression(std::unique_ptr<BaseType> type, ExpressionParser *parser)
    : m_type(std::move(type)), m_parser(parser)
{
    m_depth = m_type->depth() + 1;
}

ExpressionValue SizeofExpression::evaluate()
{
    if (m_type)
        return m_parser->sizeOfType(*m_type);
    MarkerType *marker =
        requireMarker(m_operand->evaluate(), "cannot determine sizeof of a constant");
    return m_parser->sizeOf(marker);
}

QString SizeofExpression::print() const
{
    if (m_type)
        return QStringLiteral("sizeof(") + m_type->print() + u')';
    return QStringLiteral("sizeof ") + m_operand->print();
}

void SizeofExpression::setIdentifierValue(const QByteArray &name, int value)
{
    if (m_operand)
        m_operand->setIdentifierValue(name, value);
}

ExpressionValue AddressofLineExpression::evaluate()
{
    return m_parser->addressOfLine(m_fileName, m_line);
}

QString AddressofLineExpression::print() const
{
    return QStringLiteral("addressof(\"") + m_fileName + QStringLiteral("\", ") +
           QString::number(m_line) + u')';
}
