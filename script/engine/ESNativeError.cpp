// Error objects: every kind's objects take the kind's prototype and the base Error class.
#include "script/engine/ESNativeError.h"

#include "script/engine/ESContext.h"

ESObject *ESNativeError::install(ESContext *context)
{
    ESClass *base = context->nativeClass(ESContext::ErrorClass);
    const bool isBase = base == this;
    ESObject *prototype =
        context->newObject(isBase ? context->objectPrototype() : base->prototypeObject(), this);
    if (isBase) {
        context->putProperty(prototype, DontEnum | DontDelete, esAtoms().name, ESValue::fromText(name()));
        context->putProperty(prototype, DontEnum | DontDelete, esAtoms().message, ESValue::fromText(QString()));
    } else {
        const uint32_t flags = name() == QLatin1String("EvalError") ? DontEnum | DontDelete : 0;
        context->putProperty(prototype, flags, esAtoms().name, ESValue::fromText(name()));
    }
    ESObject *constructor =
        defineConstructor(context, makeMethodSpec(name(), QStringLiteral("Error"), 1, 0), prototype, this);
    setPrototypeObject(prototype);
    setConstructorObject(constructor);
    errorInstalled(context);
    return constructor;
}

void ESNativeError::call(ESContext *context, ESObject *function, ESObject *, int argumentCount, ESValue *arguments)
{
    if (function->nativeMethodId != 0)
        context->throwError(ESContext::ErrorClass, QStringLiteral("bad signature in builtin call"));
    arguments[0] = ESValue::fromObject(construct(context, function, argumentCount, arguments));
}

ESObject *ESNativeError::construct(ESContext *context, ESObject *function, int argumentCount, ESValue *arguments)
{
    if (function->nativeMethodId != 0)
        context->throwError(ESContext::ErrorClass, QStringLiteral("bad signature in builtin construct"));
    ESObject *error = context->newObject(prototypeObject(), context->nativeClass(ESContext::ErrorClass));
    if (argumentCount > 0 && !arguments[0].isUndefined())
        error->esClass->putProperty(context, error, esAtoms().message, arguments[0]);
    return error;
}
