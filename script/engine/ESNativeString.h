// String wrapper objects, the String constructor with fromCharCode and the methods of
// String.prototype.
#pragma once

#include "script/engine/ESNativeBuiltin.h"

class ESNativeString : public ESBuiltinClass {
public:
    ESNativeString() : ESBuiltinClass(QStringLiteral("String")) {}
    ESObject *install(ESContext *context) override;
    // "length" is the length of the internal text, and cannot be stored.
    ESValue getProperty(ESContext *context, ESObject *object, ESAtom *atom) override;
    void putProperty(ESContext *context, ESObject *object, ESAtom *atom, const ESValue &value) override;
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;

private:
    void replace(ESContext *context, const QString &text, int argumentCount, ESValue *arguments);
};
