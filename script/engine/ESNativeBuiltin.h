// What the language's built-in classes share: method tables defined on install, dispatch on
// the method number, the construct that calls method 0 and wraps a primitive result, and the
// errors for unknown numbers and for a this of the wrong class.
#pragma once

#include "script/engine/ESClass.h"

#include <initializer_list>

class ESBuiltinClass : public ESClass {
public:
    using ESClass::ESClass;
    // Method 0 called without this; a primitive result becomes its wrapper object.
    ESObject *construct(ESContext *context, ESObject *function, int argumentCount, ESValue *arguments) override;

    struct Method {
        const char *name;
        int arity;
        int number;
    };

protected:
    [[noreturn]] static void badCall(ESContext *context);
    [[noreturn]] static void badConstruct(ESContext *context);
    // this must be an object of this class, otherwise a TypeError with the message.
    void requireThis(ESContext *context, ESObject *thisObject, const char *message) const;
    void defineMethods(ESContext *context, ESObject *target, std::initializer_list<Method> methods);
    // The constructor (method 0) on the global object under the class name, linked with the
    // prototype, both remembered by the class.
    ESObject *defineClassConstructor(ESContext *context, ESObject *prototype, int arity);
};

// Argument i of a native call, Undefined beyond the count (constructs are not padded).
inline ESValue esArgument(int argumentCount, const ESValue *arguments, int i)
{
    return i < argumentCount ? arguments[i] : ESValue();
}
