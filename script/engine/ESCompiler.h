// The compiler from script text to code blocks. This build carries its interface only: every
// text is refused with a SyntaxError, and hosts run hand-assembled blocks with
// ESContext::evaluateBlock.
#pragma once

#include <QString>

class ESCodeBlock;
class ESContext;
class ESObject;

class ESCompiler {
public:
    explicit ESCompiler(ESContext *context) : m_context(context) {}
    void setSource(const QString &source) { m_source = source; }
    // The top-level block, owned by the caller.
    ESCodeBlock *compile();
    ESObject *compileFunction(const QString &parameters, const QString &body);

private:
    ESContext *m_context;
    QString m_source;
};
