// Floating-point contents through the current data context: the target stores IEEE single and
// double values, which travel through the context as their raw bits.
#include "core/DebugExpressionParser.h"

#include <bit>

DebugDataContext::~DebugDataContext() = default;

DebugExpressionParser::DebugExpressionParser(CStyleLexer *lexer) : ExpressionParser(lexer)
{
}

DebugExpressionParser::~DebugExpressionParser() = default;

void DebugExpressionParser::pushDataContext(DebugDataContext *context)
{
    m_contexts.push_back(context);
}

void DebugExpressionParser::popDataContext()
{
    if (!m_contexts.empty())
        m_contexts.pop_back();
}

DebugDataContext *DebugExpressionParser::currentDataContext() const
{
    return m_contexts.empty() ? nullptr : m_contexts.back();
}

DebugDataContext &DebugExpressionParser::requireDataContext() const
{
    DebugDataContext *context = currentDataContext();
    if (!context)
        throw ParserException("no data context for a floating value");
    return *context;
}

double DebugExpressionParser::readFloat(int size)
{
    DebugDataContext &context = requireDataContext();
    if (size == 8)
        return std::bit_cast<double>(context.readValue(8));
    return double(std::bit_cast<float>(uint32_t(context.readValue(4))));
}

void DebugExpressionParser::writeFloat(double value, int size)
{
    DebugDataContext &context = requireDataContext();
    if (size == 8)
        context.writeValue(std::bit_cast<uint64_t>(value), 8);
    else
        context.writeValue(std::bit_cast<uint32_t>(float(value)), 4);
}
