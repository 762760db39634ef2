#include "debugger/DataBreakpointTerm.h"

#include "core/DebugMarkerType.h"
#include "core/Expression.h"
#include "core/ExpressionParser.h"
#include "core/ParserException.h"
#include "debugger/DebuggerTypes.h"

#include <memory>

namespace {

[[noreturn]] void fail(const char *message)
{
    throw DebuggerBreakpointFailure(QString::fromLatin1(message));
}

// The comparison code of a node; Range when it is not a comparison.
std::uint8_t comparisonOf(const Expression &node)
{
    if (dynamic_cast<const EqExpression *>(&node))
        return DataBreakpointTerm::Equal;
    if (dynamic_cast<const NeExpression *>(&node))
        return DataBreakpointTerm::NotEqual;
    if (dynamic_cast<const GeExpression *>(&node))
        return DataBreakpointTerm::GreaterEqual;
    if (dynamic_cast<const LeExpression *>(&node))
        return DataBreakpointTerm::LessEqual;
    if (dynamic_cast<const GtExpression *>(&node))
        return DataBreakpointTerm::Greater;
    if (dynamic_cast<const LtExpression *>(&node))
        return DataBreakpointTerm::Less;
    return DataBreakpointTerm::Range;
}

void locate(DataBreakpointTerm &term, const ExpressionValue &value)
{
    switch (value.kind()) {
    case ExpressionValue::Signed:
    case ExpressionValue::Unsigned:
        term.address = std::uint32_t(value.toUInt64());
        term.size = 1;
        return;
    case ExpressionValue::Marker: {
        auto *marker = dynamic_cast<DebugMarkerType *>(value.marker());
        if (!marker) {
            term.address = 0;
            term.size = std::uint32_t(value.size());
            return;
        }
        if (marker->locationKind() == DebugMarkerType::RegisterLocation) {
            term.address = std::uint32_t(marker->address());
            term.isRegister = true;
        } else if (marker->locationKind() == DebugMarkerType::ConstantLocation) {
            term.address = std::uint32_t(marker->address());
        } else {
            term.address = std::uint32_t(marker->address() + std::uint64_t(std::int64_t(marker->offset())));
        }
        term.size = std::uint32_t(marker->byteSize());
        return;
    }
    default:
        fail("Expression has no address");
    }
}

void walk(Expression &node, std::vector<DataBreakpointTerm> &terms)
{
    Expression *current = &node;
    // The right operands in a loop, the left ones by recursion.
    for (;;) {
        if (dynamic_cast<LogicalAndExpression *>(current) || dynamic_cast<LogicalOrExpression *>(current)) {
            auto *pair = static_cast<BinaryExpression *>(current);
            walk(pair->left(), terms);
            current = &pair->right();
            continue;
        }
        if (auto *negation = dynamic_cast<LogicalNotExpression *>(current)) {
            DataBreakpointTerm term = dataBreakpointTerm(negation->operand());
            if (term.comparison != DataBreakpointTerm::Range)
                fail("! only applicable to range expressions");
            term.comparison = DataBreakpointTerm::NotRange;
            terms.push_back(term);
        } else {
            terms.push_back(dataBreakpointTerm(*current));
        }
        return;
    }
}

} // namespace

DataBreakpointTerm dataBreakpointTerm(Expression &node)
{
    DataBreakpointTerm term;
    const std::uint8_t comparison = comparisonOf(node);
    if (comparison == DataBreakpointTerm::Range) {
        locate(term, node.evaluate());
        return term;
    }
    auto &compared = static_cast<BinaryExpression &>(node);
    Expression *left = &compared.left();
    if (auto *masked = dynamic_cast<BitAndExpression *>(left)) {
        const ExpressionValue mask = masked->right().evaluate();
        if (!mask.isNumeric())
            fail("Constant required for rhs of mask");
        term.mask = std::uint32_t(mask.toUInt64());
        left = &masked->left();
    }
    // The right side first, as the failures tell.
    const ExpressionValue right = compared.right().evaluate();
    if (!right.isNumeric())
        fail("Constant required for rhs");
    const ExpressionValue location = left->evaluate();
    if (location.kind() != ExpressionValue::Marker)
        fail("Symbol required for lhs");
    term.comparison = comparison;
    term.value = std::uint32_t(right.toUInt64());
    locate(term, location);
    return term;
}

std::vector<DataBreakpointTerm> dataBreakpointTerms(ExpressionParser &parser, const QString &text, bool &conjunction)
{
    // The parser's failures, in parsing and in evaluating the terms (an unknown name), become
    // the breakpoint's.
    try {
        std::unique_ptr<Expression> parsed = parser.parseExpression(text.toUtf8());
        if (!parsed)
            fail("Invalid expression");
        conjunction = !dynamic_cast<LogicalOrExpression *>(parsed.get());
        std::vector<DataBreakpointTerm> terms;
        walk(*parsed, terms);
        return terms;
    } catch (const ParserException &failure) {
        throw DebuggerBreakpointFailure(failure.message());
    }
}
