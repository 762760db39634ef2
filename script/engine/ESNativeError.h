// The Error constructor and its five kinds. The engine throws its own errors through them,
// and hosts read "message", "fileName", "lineNumber" and "sourceLine" of the objects made.
#pragma once

#include "script/engine/ESClass.h"

class ESNativeError : public ESClass {
public:
    ESNativeError() : ESNativeError(QStringLiteral("Error")) {}
    ESObject *install(ESContext *context) override;
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;
    ESObject *construct(ESContext *context, ESObject *function, int argumentCount, ESValue *arguments) override;
    // Called at the end of the install; a kind that needs more on its prototype adds it here.
    virtual void errorInstalled(ESContext *) {}

protected:
    explicit ESNativeError(const QString &kind) : ESClass(kind) {}
};

// The specific kinds differ only in their names; the name of EvalError is neither enumerated
// nor deletable, the others' are plain properties.
class ESNativeEvalError : public ESNativeError {
public:
    ESNativeEvalError() : ESNativeError(QStringLiteral("EvalError")) {}
};
class ESNativeRangeError : public ESNativeError {
public:
    ESNativeRangeError() : ESNativeError(QStringLiteral("RangeError")) {}
};
class ESNativeReferenceError : public ESNativeError {
public:
    ESNativeReferenceError() : ESNativeError(QStringLiteral("ReferenceError")) {}
};
class ESNativeSyntaxError : public ESNativeError {
public:
    ESNativeSyntaxError() : ESNativeError(QStringLiteral("SyntaxError")) {}
};
class ESNativeTypeError : public ESNativeError {
public:
    ESNativeTypeError() : ESNativeError(QStringLiteral("TypeError")) {}
};
