// Error objects: every kind's objects take the kind's prototype and the base Error class;
// Error.prototype.toString gives the name and the message.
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
    if (isBase) {
        defineNativeMethod(context, prototype, makeMethodSpec(QStringLiteral("toString"), QStringLiteral("toString"), 0, 1),
                           context->functionPrototype(), this);
    }
    setPrototypeObject(prototype);
    setConstructorObject(constructor);
    errorInstalled(context);
    return constructor;
}

void ESNativeError::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                         ESValue *arguments)
{
    if (function->nativeMethodId == 1) {
        // The name, and the message after ": " when there is one.
        ESObject *self = thisObject ? thisObject : context->globalObject();
        const ESValue name = context->getProperty(self, esAtoms().name);
        const ESValue message = context->getProperty(self, esAtoms().message);
        QString text = name.isUndefined() ? QStringLiteral("Error") : context->toString(name);
        const QString messageText = message.isUndefined() ? QString() : context->toString(message);
        if (!messageText.isEmpty())
            text += QStringLiteral(": ") + messageText;
        arguments[0] = context->newString(text);
        return;
    }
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
