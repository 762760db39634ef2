// The shared construct and helpers of the built-in classes.
#include "script/engine/ESNativeBuiltin.h"

#include "script/engine/ESContext.h"

#include <vector>

ESObject *ESBuiltinClass::construct(ESContext *context, ESObject *function, int argumentCount, ESValue *arguments)
{
    if (function->nativeMethodId != 0)
        badConstruct(context);
    // A construct's arguments are not padded to the arity and its result slot may lie past
    // the last argument, so the call works on a padded copy.
    const int arity = function->callClosure ? function->callClosure->parameterCount : 0;
    std::vector<ESValue> padded(std::size_t(std::max({argumentCount, arity, 1})));
    for (int i = 0; i < argumentCount; ++i)
        padded[std::size_t(i)] = arguments[i];
    call(context, function, nullptr, std::max(argumentCount, arity), padded.data());
    ESValue result = padded[0];
    context->wrapPrimitive(result);
    return result.objectOrNull();
}

void ESBuiltinClass::badCall(ESContext *context)
{
    context->throwError(ESContext::ErrorClass, QStringLiteral("bad signature in builtin call"));
}

void ESBuiltinClass::badConstruct(ESContext *context)
{
    context->throwError(ESContext::ErrorClass, QStringLiteral("bad signature in builtin construct"));
}

void ESBuiltinClass::requireThis(ESContext *context, ESObject *thisObject, const char *message) const
{
    if (!thisObject || thisObject->esClass != this)
        context->throwError(ESContext::TypeErrorClass, QString::fromLatin1(message));
}

void ESBuiltinClass::defineMethods(ESContext *context, ESObject *target, std::initializer_list<Method> methods)
{
    for (const Method &method : methods) {
        const QString name = QString::fromLatin1(method.name);
        defineNativeMethod(context, target, makeMethodSpec(name, name, method.arity, method.number),
                           context->functionPrototype(), this);
    }
}

ESObject *ESBuiltinClass::defineClassConstructor(ESContext *context, ESObject *prototype, int arity)
{
    ESObject *constructor = defineConstructor(context, makeMethodSpec(name(), name(), arity, 0), prototype, this);
    setPrototypeObject(prototype);
    setConstructorObject(constructor);
    return constructor;
}
