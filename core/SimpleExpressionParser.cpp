// Constant evaluation: every host operation that would need a program answers with an error,
// and the ok-flag helpers turn errors and unfit results into a fallback value.
#include "core/SimpleExpressionParser.h"

#include "core/Lexer.h"

SimpleExpressionParser::SimpleExpressionParser()
    : SimpleExpressionParser(std::make_unique<CStyleLexer>())
{
}

SimpleExpressionParser::SimpleExpressionParser(std::unique_ptr<CStyleLexer> lexer)
    : ExpressionParser(lexer.get()), m_ownLexer(std::move(lexer))
{
}

SimpleExpressionParser::~SimpleExpressionParser() = default;

SimpleExpressionParser &SimpleExpressionParser::instance()
{
    static SimpleExpressionParser parser;
    return parser;
}

namespace {

void setOk(bool *ok, bool value)
{
    if (ok)
        *ok = value;
}

} // namespace

bool SimpleExpressionParser::evaluateBool(const QByteArray &text, bool *ok)
{
    try {
        const ExpressionValue value = evaluate(text);
        const bool isBoolean = value.kind() == ExpressionValue::Boolean;
        setOk(ok, isBoolean);
        return isBoolean && value.toUInt64() != 0;
    } catch (const ParserException &) {
        setOk(ok, false);
        return false;
    }
}

int64_t SimpleExpressionParser::evaluateSigned(const QByteArray &text, bool *ok)
{
    try {
        const ExpressionValue value = evaluate(text);
        setOk(ok, value.isNumeric());
        return value.isNumeric() ? value.toInt64() : 0;
    } catch (const ParserException &) {
        setOk(ok, false);
        return 0;
    }
}

uint64_t SimpleExpressionParser::evaluateUnsigned(const QByteArray &text, bool *ok)
{
    try {
        const ExpressionValue value = evaluate(text);
        setOk(ok, value.isNumeric());
        return value.isNumeric() ? value.toUInt64() : 0;
    } catch (const ParserException &) {
        setOk(ok, false);
        return 0;
    }
}

MarkerType *SimpleExpressionParser::lookupScopedSymbol(const QStringList &names)
{
    throw ParserException(names.join(QStringLiteral("::")) + QStringLiteral(" symbol not found"));
}

MarkerType *SimpleExpressionParser::lookupSymbol(const QByteArray &name)
{
    throw ParserException(QString::fromUtf8(name) + QStringLiteral(" symbol not found"));
}

MarkerType *SimpleExpressionParser::lookupRegister(const QByteArray &)
{
    throw ParserException("unknown register");
}

bool SimpleExpressionParser::isTypeName(const QByteArray &)
{
    return false;
}

ExpressionValue SimpleExpressionParser::cast(const BaseType &, const ExpressionValue &)
{
    throw ParserException("cannot cast");
}

ExpressionValue SimpleExpressionParser::scopedMember(MarkerType *, const QStringList &)
{
    throw ParserException("cannot dereference");
}

ExpressionValue SimpleExpressionParser::member(MarkerType *, const QByteArray &)
{
    throw ParserException("cannot dereference");
}

ExpressionValue SimpleExpressionParser::index(MarkerType *, int)
{
    throw ParserException("cannot dereference");
}

ExpressionValue SimpleExpressionParser::assign(MarkerType *, const ExpressionValue &)
{
    throw ParserException("this symbol not found");
}

ExpressionValue SimpleExpressionParser::valueOf(MarkerType *)
{
    throw ParserException("this symbol not found");
}
