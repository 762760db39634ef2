// The compiler from script text to code blocks: a lexer with one token of look-ahead, a
// recursive-descent parser building a tree, and code generation from the tree once the whole
// text is read. Function blocks are registered with the context only when the whole text
// compiled, so a failed compile leaves nothing behind.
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

    // Bounds on nesting, so hostile text ends in a SyntaxError rather than a C++ stack overflow.
    static constexpr int maxNesting = 300;
    static constexpr int maxTreeHeight = 1500;

private:
    ESContext *m_context;
    QString m_source;
};
