// Object, Boolean and Function: the root of every prototype chain, the Boolean wrapper and
// functions made from text, with call and apply.
#include "script/engine/ESNativeObject.h"

#include "script/engine/ESCodeBlock.h"
#include "script/engine/ESCompiler.h"
#include "script/engine/ESContext.h"

#include <vector>

namespace {

enum ObjectMethod { ToString = 2, ToLocaleString, ValueOf, HasOwnProperty, IsPrototypeOf, PropertyIsEnumerable };
enum BooleanMethod { BooleanToString = 1, BooleanValueOf };
enum FunctionMethod { FunctionToString = 1, Call, Apply };

const char booleanTypeMessage[] = "Boolean.prototype.toString called on non-Boolean object";

} // namespace

// ---- Object.

ESObject *ESNativeObject::install(ESContext *context)
{
    ESObject *prototype = context->objectPrototype();
    ESObject *constructor = defineClassConstructor(context, prototype, 1);
    defineMethods(context, prototype,
                  {{"toString", 0, ToString},
                   {"toLocaleString", 0, ToLocaleString},
                   {"valueOf", 0, ValueOf},
                   {"hasOwnProperty", 1, HasOwnProperty},
                   {"isPrototypeOf", 1, IsPrototypeOf},
                   {"propertyIsEnumerable", 1, PropertyIsEnumerable}});
    return constructor;
}

void ESNativeObject::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                          ESValue *arguments)
{
    const ESValue argument = esArgument(argumentCount, arguments, 0);
    ESObject *self = thisObject ? thisObject : context->globalObject();
    switch (function->nativeMethodId) {
    case 0:
        if (argument.isUndefined() || argument.isNull()) {
            arguments[0] = ESValue::fromObject(context->newPlainObject());
        } else {
            ESValue value = argument;
            context->toObject(value);
            arguments[0] = value;
        }
        return;
    case ToString:
    case ToLocaleString:
        arguments[0] = context->newString(QStringLiteral("[object ") + self->esClass->name() + QLatin1Char(']'));
        return;
    case ValueOf: {
        ESValue value = ESValue::fromObject(self);
        context->unwrapPrimitive(value);
        arguments[0] = value;
        return;
    }
    case HasOwnProperty:
        arguments[0] = ESContext::makeBoolean(context->ownsProperty(self, context->propertyAtom(argument)));
        return;
    case IsPrototypeOf:
        arguments[0] = ESContext::makeBoolean(ESContext::isInstanceOf(self, argument));
        return;
    case PropertyIsEnumerable:
        arguments[0] = ESContext::makeBoolean(context->isEnumerable(self, context->propertyAtom(argument)));
        return;
    default:
        badCall(context);
    }
}

ESObject *ESNativeObject::construct(ESContext *context, ESObject *function, int argumentCount, ESValue *arguments)
{
    if (function->nativeMethodId != 0)
        badConstruct(context);
    return context->objectConstruct(argumentCount, arguments).objectOrNull();
}

// ---- Boolean.

ESObject *ESNativeBoolean::install(ESContext *context)
{
    ESObject *prototype = context->booleanPrototype();
    prototype->value = ESContext::makeBoolean(false);
    context->putProperty(prototype, ReadOnly | DontEnum | DontDelete, esAtoms().length, ESValue::fromNumber(1));
    ESObject *constructor = defineClassConstructor(context, prototype, 1);
    defineMethods(context, prototype, {{"toString", 0, BooleanToString}, {"valueOf", 0, BooleanValueOf}});
    return constructor;
}

void ESNativeBoolean::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                           ESValue *arguments)
{
    switch (function->nativeMethodId) {
    case 0:
        arguments[0] = ESContext::makeBoolean(context->toBoolean(esArgument(argumentCount, arguments, 0)));
        return;
    case BooleanToString:
        requireThis(context, thisObject, booleanTypeMessage);
        arguments[0] = ESValue::fromAtom(thisObject->value.number != 0 ? esAtoms().trueAtom : esAtoms().falseAtom);
        return;
    case BooleanValueOf:
        requireThis(context, thisObject, booleanTypeMessage);
        arguments[0] = thisObject->value;
        return;
    default:
        badCall(context);
    }
}

// ---- Function.

ESObject *ESNativeFunction::install(ESContext *context)
{
    ESObject *prototype = context->functionPrototype();
    ESObject *constructor = defineClassConstructor(context, prototype, 1);
    defineMethods(context, prototype, {{"toString", 0, FunctionToString}, {"call", 1, Call}, {"apply", 2, Apply}});
    return constructor;
}

ESObject *ESNativeFunction::compile(ESContext *context, int argumentCount, const ESValue *arguments)
{
    QString parameters;
    QString body;
    if (argumentCount == 0) {
        body = QStringLiteral("undefined");
    } else {
        for (int i = 0; i + 1 < argumentCount; ++i) {
            const QString text = context->toString(arguments[i]);
            if (!parameters.isEmpty())
                parameters += QLatin1Char(',');
            parameters += text;
        }
        body = context->toString(arguments[argumentCount - 1]);
    }
    try {
        ESCompiler compiler(context);
        return compiler.compileFunction(parameters, body);
    } catch (const ESCompileError &error) {
        context->throwError(ESContext::SyntaxErrorClass, error.message);
    }
}

void ESNativeFunction::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                            ESValue *arguments)
{
    switch (function->nativeMethodId) {
    case 0:
        arguments[0] = ESValue::fromObject(compile(context, argumentCount, arguments));
        return;
    case FunctionToString:
        arguments[0] = ESValue::fromText(QStringLiteral("<<function>>"));
        return;
    case Call:
    case Apply: {
        if (!thisObject || !thisObject->isCallable())
            context->throwError(ESContext::TypeErrorClass, QStringLiteral("not a function object"));
        ESValue receiver = esArgument(argumentCount, arguments, 0);
        if (receiver.isUndefined() || receiver.isNull())
            receiver = ESValue::fromObject(context->globalObject());
        else
            context->toObject(receiver);
        std::vector<ESValue> list;
        if (function->nativeMethodId == Call) {
            for (int i = 1; i < argumentCount; ++i)
                list.push_back(arguments[i]);
        } else {
            const ESValue array = esArgument(argumentCount, arguments, 1);
            if (!array.isUndefined() && !array.isNull()) {
                ESObject *source = array.objectOrNull();
                if (!source)
                    context->throwError(ESContext::TypeErrorClass,
                                        QStringLiteral("second argument to Function.prototype.apply must be an array"));
                const uint32_t length = context->toUint32(context->getProperty(source, esAtoms().length));
                if (length > uint32_t(ESContext::stackSize))
                    context->stackOverflow();
                list.reserve(length);
                for (uint32_t i = 0; i < length; ++i)
                    list.push_back(context->getIndex(source, i));
            }
        }
        ESValue result;
        context->callWithArguments(thisObject, receiver.object(), int(list.size()), list.data(), result);
        arguments[0] = result;
        return;
    }
    default:
        badCall(context);
    }
}

ESObject *ESNativeFunction::construct(ESContext *context, ESObject *function, int argumentCount, ESValue *arguments)
{
    if (function->nativeMethodId != 0)
        badConstruct(context);
    return compile(context, argumentCount, arguments);
}
