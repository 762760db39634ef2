// The tree that the expression parser builds. Nodes do the C arithmetic on ExpressionValue and
// ask their parser (the host) for anything that needs symbols, registers, memory or types.
#pragma once

#include "core/ExpressionType.h"
#include "core/ExpressionValue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class ExpressionParser;

class Expression {
public:
    Expression() = default;
    Expression(const Expression &) = delete;
    Expression &operator=(const Expression &) = delete;

    virtual ExpressionValue evaluate() = 0;
    // The bracketed notation that shows how a text was parsed.
    virtual QString print() const = 0;
    virtual ~Expression();
    // Binds a fixed number to every identifier of that name in the subtree (0 unbinds).
    virtual void setIdentifierValue(const QByteArray &name, int value);
    // Deep copy, for increments and compound assignments; only names, members and indexed
    // elements (and constants) can be copied.
    virtual std::unique_ptr<Expression> duplicate() const;

    // Height of the subtree: evaluation, printing and destruction recurse this deep.
    int depth() const { return m_depth; }

protected:
    int m_depth = 1;
};

class ConstantExpression : public Expression {
public:
    explicit ConstantExpression(ExpressionValue value) : m_value(std::move(value)) {}
    ExpressionValue evaluate() override { return m_value; }
    QString print() const override;
    std::unique_ptr<Expression> duplicate() const override;

    const ExpressionValue &value() const { return m_value; }

private:
    ExpressionValue m_value;
};

// A literal integer is a signed value 8 bytes wide, whatever its suffix.
class IntegerConstantExpression : public ConstantExpression {
public:
    explicit IntegerConstantExpression(int64_t value)
        : ConstantExpression(ExpressionValue::fromSigned(value, 8)) {}
};

class FloatConstantExpression : public ConstantExpression {
public:
    explicit FloatConstantExpression(double value)
        : ConstantExpression(ExpressionValue::fromDouble(value, 8)) {}
};

class StringConstantExpression : public ConstantExpression {
public:
    explicit StringConstantExpression(const QString &text)
        : ConstantExpression(ExpressionValue::fromString(text, 0)) {}
};

class IdentifierExpression : public Expression {
public:
    IdentifierExpression(QString name, ExpressionParser *parser)
        : m_name(std::move(name)), m_parser(parser) {}
    ExpressionValue evaluate() override;
    QString print() const override;
    void setIdentifierValue(const QByteArray &name, int value) override;
    std::unique_ptr<Expression> duplicate() const override;

    const QString &name() const { return m_name; }

private:
    QString m_name;
    ExpressionParser *m_parser;
    uint64_t m_boundValue = 0;
};

class ScopedIdentifierExpression : public Expression {
public:
    ScopedIdentifierExpression(QStringList names, ExpressionParser *parser)
        : m_names(std::move(names)), m_parser(parser) {}
    ExpressionValue evaluate() override;
    QString print() const override;
    std::unique_ptr<Expression> duplicate() const override;

    const QStringList &names() const { return m_names; }

private:
    QStringList m_names;
    ExpressionParser *m_parser;
};

class RegisterExpression : public Expression {
public:
    // Takes the token text; the leading at sign is not part of the name.
    RegisterExpression(const QString &token, ExpressionParser *parser);
    ExpressionValue evaluate() override;
    QString print() const override;

private:
    QString m_name;
    ExpressionParser *m_parser;
};

class UnaryExpression : public Expression {
public:
    explicit UnaryExpression(std::unique_ptr<Expression> operand);
    void setIdentifierValue(const QByteArray &name, int value) override;

    Expression &operand() const { return *m_operand; }

protected:
    std::unique_ptr<Expression> m_operand;
};

class LogicalNotExpression : public UnaryExpression {
public:
    using UnaryExpression::UnaryExpression;
    ExpressionValue evaluate() override;
    QString print() const override;
};

class BitNotExpression : public UnaryExpression {
public:
    using UnaryExpression::UnaryExpression;
    ExpressionValue evaluate() override;
    QString print() const override;
};

class NegateExpression : public UnaryExpression {
public:
    using UnaryExpression::UnaryExpression;
    ExpressionValue evaluate() override;
    QString print() const override;
};

class AddressofExpression : public Expression {
public:
    AddressofExpression(std::unique_ptr<Expression> operand, ExpressionParser *parser);
    ExpressionValue evaluate() override;
    QString print() const override;
    void setIdentifierValue(const QByteArray &name, int value) override;

private:
    std::unique_ptr<Expression> m_operand;
    ExpressionParser *m_parser;
};

class BinaryExpression : public Expression {
public:
    BinaryExpression(std::unique_ptr<Expression> left, std::unique_ptr<Expression> right);
    void setIdentifierValue(const QByteArray &name, int value) override;

    Expression &left() const { return *m_left; }
    Expression &right() const { return *m_right; }

protected:
    std::unique_ptr<Expression> m_left;
    std::unique_ptr<Expression> m_right;
};

// The C operators that map one to one onto an ExpressionValue operation. Both operands are
// evaluated, right first, before the operation runs: && and || do not short-circuit.
class OperatorExpression : public BinaryExpression {
public:
    using Operation = ExpressionValue (ExpressionValue::*)(ExpressionValue) const;

    using BinaryExpression::BinaryExpression;
    ExpressionValue evaluate() override;
    QString print() const override;

protected:
    virtual Operation operation() const = 0;
    virtual const char *className() const = 0;
};

#define TARVEX_OPERATOR_EXPRESSION(Class, valueOperation)                                      \
    class Class final : public OperatorExpression {                                            \
    public:                                                                                    \
        using OperatorExpression::OperatorExpression;                                          \
                                                                                               \
    protected:                                                                                 \
        Operation operation() const override { return &ExpressionValue::valueOperation; }      \
        const char *className() const override { return #Class; }                              \
    }

TARVEX_OPERATOR_EXPRESSION(PlusExpression, add);
TARVEX_OPERATOR_EXPRESSION(MinusExpression, subtract);
TARVEX_OPERATOR_EXPRESSION(MultiplyExpression, multiply);
TARVEX_OPERATOR_EXPRESSION(DivideExpression, divide);
TARVEX_OPERATOR_EXPRESSION(ModExpression, modulo);
TARVEX_OPERATOR_EXPRESSION(LogicalAndExpression, logicalAnd);
TARVEX_OPERATOR_EXPRESSION(LogicalOrExpression, logicalOr);
TARVEX_OPERATOR_EXPRESSION(BitAndExpression, bitAnd);
TARVEX_OPERATOR_EXPRESSION(BitOrExpression, bitOr);
TARVEX_OPERATOR_EXPRESSION(BitXorExpression, bitXor);
TARVEX_OPERATOR_EXPRESSION(EqExpression, compareEqual);
TARVEX_OPERATOR_EXPRESSION(NeExpression, compareNotEqual);
TARVEX_OPERATOR_EXPRESSION(LtExpression, compareLess);
TARVEX_OPERATOR_EXPRESSION(LeExpression, compareLessEqual);
TARVEX_OPERATOR_EXPRESSION(GtExpression, compareGreater);
TARVEX_OPERATOR_EXPRESSION(GeExpression, compareGreaterEqual);
TARVEX_OPERATOR_EXPRESSION(LshiftExpression, shiftLeft);
TARVEX_OPERATOR_EXPRESSION(RshiftExpression, shiftRight);

#undef TARVEX_OPERATOR_EXPRESSION

// Indexing; the unary * is an index 0.
class LeftSquareBracketExpression : public BinaryExpression {
public:
    LeftSquareBracketExpression(std::unique_ptr<Expression> object,
                                std::unique_ptr<Expression> index, ExpressionParser *parser);
    ExpressionValue evaluate() override;
    QString print() const override;
    std::unique_ptr<Expression> duplicate() const override;

private:
    ExpressionParser *m_parser;
};

// Member access; "." and "->" mean the same. The right side names the member and is never
// evaluated.
class DotExpression : public BinaryExpression {
public:
    DotExpression(std::unique_ptr<Expression> object, std::unique_ptr<Expression> member,
                  ExpressionParser *parser);
    ExpressionValue evaluate() override;
    QString print() const override;
    std::unique_ptr<Expression> duplicate() const override;

private:
    ExpressionParser *m_parser;
};

class AssignExpression : public BinaryExpression {
public:
    AssignExpression(std::unique_ptr<Expression> target, std::unique_ptr<Expression> value,
                     ExpressionParser *parser);
    ExpressionValue evaluate() override;
    QString print() const override;

private:
    ExpressionParser *m_parser;
};

class CastExpression : public Expression {
public:
    CastExpression(std::unique_ptr<BaseType> type, std::unique_ptr<Expression> operand,
                   ExpressionParser *parser);
    ExpressionValue evaluate() override;
    QString print() const override;
    void setIdentifierValue(const QByteArray &name, int value) override;

    const BaseType &type() const { return *m_type; }

private:
    std::unique_ptr<BaseType> m_type;
    std::unique_ptr<Expression> m_operand;
    ExpressionParser *m_parser;
};

class CallExpression : public Expression {
public:
    CallExpression(std::unique_ptr<Expression> function,
                   std::vector<std::unique_ptr<Expression>> arguments, ExpressionParser *parser);
    ExpressionValue evaluate() override;
    QString print() const override;

private:
    std::unique_ptr<Expression> m_function;
    std::vector<std::unique_ptr<Expression>> m_arguments;
    ExpressionParser *m_parser;
};

// Exactly one of operand and type is set.
class SizeofExpression : public Expression {
public:
    SizeofExpression(std::unique_ptr<Expression> operand, ExpressionParser *parser);
    SizeofExpression(std::unique_ptr<BaseType> type, ExpressionParser *parser);
    ExpressionValue evaluate() override;
    QString print() const override;
    void setIdentifierValue(const QByteArray &name, int value) override;

private:
    std::unique_ptr<Expression> m_operand;
    std::unique_ptr<BaseType> m_type;
    ExpressionParser *m_parser;
};

// The address of the code of a source line: addressof("file.c", 12).
class AddressofLineExpression : public Expression {
public:
    AddressofLineExpression(QString fileName, int line, ExpressionParser *parser)
        : m_fileName(std::move(fileName)), m_line(line), m_parser(parser) {}
    ExpressionValue evaluate() override;
    QString print() const override;

private:
    QString m_fileName;
    int m_line;
    ExpressionParser *m_parser;
};
