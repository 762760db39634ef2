// The parser for constant expressions: description-file conditions, computed definitions and
// the number fields of the windows. It knows no symbols, registers or types.
#pragma once

#include "core/ExpressionParser.h"
#include "core/Lexer.h"

class SimpleExpressionParser : public ExpressionParser {
public:
    SimpleExpressionParser();
    ~SimpleExpressionParser() override;

    // The shared parser of the program, made on first use. Callers that may be re-entered
    // (a parser is not re-entrant) make their own.
    static SimpleExpressionParser &instance();

    // Each gives its fallback (false or 0) with ok cleared when the text does not parse or
    // evaluate, or when the result is not of a fitting kind; ok may be null.
    bool evaluateBool(const QByteArray &text, bool *ok = nullptr);
    int64_t evaluateSigned(const QByteArray &text, bool *ok = nullptr);
    // A floating result gives its bit pattern.
    uint64_t evaluateUnsigned(const QByteArray &text, bool *ok = nullptr);

    MarkerType *lookupScopedSymbol(const QStringList &names) override;
    MarkerType *lookupSymbol(const QByteArray &name) override;
    MarkerType *lookupRegister(const QByteArray &name) override;
    bool isTypeName(const QByteArray &name) override;
    ExpressionValue cast(const BaseType &type, const ExpressionValue &value) override;
    ExpressionValue scopedMember(MarkerType *marker, const QStringList &names) override;
    ExpressionValue member(MarkerType *marker, const QByteArray &name) override;
    ExpressionValue index(MarkerType *marker, int index) override;
    ExpressionValue assign(MarkerType *marker, const ExpressionValue &value) override;
    ExpressionValue valueOf(MarkerType *marker) override;

private:
    // Takes the lexer as an argument so it exists before the base class is given it.
    explicit SimpleExpressionParser(std::unique_ptr<CStyleLexer> lexer);

    std::unique_ptr<CStyleLexer> m_ownLexer;
};
