// Printing of type descriptions in the compact notation that tree dumps and tests show.
// Kept apart from the nodes so that a type can be printed without evaluating anything.
#include "core/ExpressionType.h"

#include "core/Expression.h"

#include <algorithm>

BaseType::~BaseType() = default;

QString SimpleType::print() const
{
    static const char *const names[] = {"char", "short", "int", "long", "long long"};
    QString text = m_unsigned ? QStringLiteral("unsigned ") : QString();
    if (m_code >= 0 && m_code < int(std::size(names)))
        text += QLatin1StringView(names[m_code]);
    return text;
}

PointerType::PointerType(std::unique_ptr<BaseType> target) : m_target(std::move(target))
{
    m_depth = m_target->depth() + 1;
}

QString PointerType::print() const
{
    return m_target->print() + u'*';
}

ArrayType::ArrayType(std::unique_ptr<BaseType> element, std::unique_ptr<Expression> count)
    : m_element(std::move(element)), m_count(std::move(count))
{
    m_depth = std::max(m_element->depth(), m_count->depth()) + 1;
}

ArrayType::~ArrayType() = default;

QString ArrayType::print() const
{
    return m_element->print() + u'[' + m_count->print() + u']';
}

void StructType::append(QString name, std::unique_ptr<BaseType> type, int bits)
{
    m_depth = std::max(m_depth, type->depth() + 1);
    m_members.push_back(StructMember{std::move(name), std::move(type), bits});
}

QString StructType::print() const
{
    QString text;
    for (const StructMember &member : m_members) {
        text += member.type->print() + u' ' + member.name;
        if (member.bits != 0)
            text += u':' + QString::number(member.bits);
        text += u';';
    }
    return text;
}

void RegisterType::append(QString name, int bitOffset, int bitSize)
{
    m_fields.push_back(RegisterField{std::move(name), bitOffset, bitSize});
}

QString RegisterType::print() const
{
    QString text = QString::number(m_size);
    for (const RegisterField &field : m_fields) {
        text += u' ' + field.name + u' ' + QString::number(field.bitOffset) + u' ' +
                QString::number(field.bitSize);
    }
    return text;
}
