// The Object, Boolean and Function natives: their constructors and prototype methods.
#pragma once

#include "script/engine/ESNativeBuiltin.h"

class ESNativeObject : public ESBuiltinClass {
public:
    ESNativeObject() : ESBuiltinClass(QStringLiteral("Object")) {}
    ESObject *install(ESContext *context) override;
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;
    ESObject *construct(ESContext *context, ESObject *function, int argumentCount, ESValue *arguments) override;
};

class ESNativeBoolean : public ESBuiltinClass {
public:
    ESNativeBoolean() : ESBuiltinClass(QStringLiteral("Boolean")) {}
    ESObject *install(ESContext *context) override;
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;
};

// Function also carries call and apply, so natives and scripts can choose this.
class ESNativeFunction : public ESBuiltinClass {
public:
    ESNativeFunction() : ESBuiltinClass(QStringLiteral("Function")) {}
    ESObject *install(ESContext *context) override;
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;
    ESObject *construct(ESContext *context, ESObject *function, int argumentCount, ESValue *arguments) override;

private:
    ESObject *compile(ESContext *context, int argumentCount, const ESValue *arguments);
};
