// The parser of the C-like expression language and the host operations through which its trees
// reach symbols, registers, memory and types; a subclass decides what those mean.
#pragma once

#include "core/Expression.h"
#include "core/ExpressionValue.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <memory>

class CStyleLexer;

class ExpressionParser {
public:
    // Nesting of parentheses and unary operators that the parser follows, and the height of the
    // trees it builds: deeper input is refused rather than allowed to exhaust the stack.
    static constexpr int maxNesting = 256;
    static constexpr int maxTreeDepth = 2000;

    // The lexer is not owned and must outlive the parser.
    explicit ExpressionParser(CStyleLexer *lexer);
    ExpressionParser(const ExpressionParser &) = delete;
    ExpressionParser &operator=(const ExpressionParser &) = delete;

    // Host operations, called by the nodes while they evaluate.
    virtual MarkerType *lookupScopedSymbol(const QStringList &names) = 0;
    virtual MarkerType *lookupSymbol(const QByteArray &name) = 0;
    virtual MarkerType *lookupRegister(const QByteArray &name) = 0;
    virtual bool isTypeName(const QByteArray &name) = 0;
    virtual ExpressionValue cast(const BaseType &type, const ExpressionValue &value) = 0;
    virtual ExpressionValue scopedMember(MarkerType *marker, const QStringList &names) = 0;
    virtual ExpressionValue member(MarkerType *marker, const QByteArray &name) = 0;
    virtual ExpressionValue index(MarkerType *marker, int index) = 0;
    virtual ExpressionValue addressOf(MarkerType *marker);
    virtual ExpressionValue sizeOfType(const BaseType &type);
    virtual ExpressionValue sizeOf(MarkerType *marker);
    virtual ExpressionValue addressOfLine(const QString &fileName, int line);
    virtual ExpressionValue assign(MarkerType *marker, const ExpressionValue &value) = 0;
    virtual ExpressionValue valueOf(MarkerType *marker) = 0;
    virtual ExpressionValue call(MarkerType *marker, const QList<ExpressionValue> &arguments);
    virtual ~ExpressionParser();

    // Null for an empty text. Tokens after the expression that cannot continue it are left
    // unread; endPosition receives the byte offset behind the last token looked at.
    std::unique_ptr<Expression> parseExpression(const QByteArray &text, int *endPosition = nullptr);
    // The value of the text, the none value for an empty text.
    ExpressionValue evaluate(const QByteArray &text, int *endPosition = nullptr);

protected:
    CStyleLexer &lexer() const { return *m_lexer; }

private:
    using ExpressionPointer = std::unique_ptr<Expression>;
    using TypePointer = std::unique_ptr<BaseType>;

    ExpressionPointer parseBinary(int level);
    ExpressionPointer parseUnary();
    ExpressionPointer parsePostfix(ExpressionPointer node);
    ExpressionPointer parseIdentifier(bool global);
    ExpressionPointer parseCast();
    TypePointer parseTypeName();
    TypePointer parseCompoundTypeName();
    TypePointer parseStructType();
    TypePointer parseRegisterType();
    ExpressionPointer combine(int operatorKind, ExpressionPointer left, ExpressionPointer right);
    ExpressionPointer incremented(ExpressionPointer operand, bool increment);
    static ExpressionPointer checkedDepth(ExpressionPointer node);

    void require(int kind, const char *message) const;
    int requireDecimal(const char *message) const;

    // Counts one level of recursion for as long as it lives.
    class Nesting {
    public:
        explicit Nesting(ExpressionParser &parser);
        ~Nesting() { --m_parser.m_nesting; }

    private:
        ExpressionParser &m_parser;
    };

    CStyleLexer *m_lexer;
    int m_nesting = 0;
};
