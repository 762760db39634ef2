#include "script/engine/ESCompiler.h"

#include "script/engine/ESContext.h"

ESCodeBlock *ESCompiler::compile()
{
    m_context->throwError(ESContext::SyntaxErrorClass, QStringLiteral("script text cannot be compiled in this build"));
}

ESObject *ESCompiler::compileFunction(const QString &, const QString &)
{
    m_context->throwError(ESContext::SyntaxErrorClass, QStringLiteral("script text cannot be compiled in this build"));
}
