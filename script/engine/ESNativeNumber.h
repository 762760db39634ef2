// The Number constructor with its constants and Number.prototype, and the Math object.
#pragma once

#include "script/engine/ESNativeBuiltin.h"

class ESNativeNumber : public ESBuiltinClass {
public:
    ESNativeNumber() : ESBuiltinClass(QStringLiteral("Number")) {}
    ESObject *install(ESContext *context) override;
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;
};

// Math is a plain object whose functions carry this class; none of them constructs.
class ESNativeMath : public ESBuiltinClass {
public:
    ESNativeMath() : ESBuiltinClass(QStringLiteral("Math")) {}
    ESObject *install(ESContext *context) override;
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;
    ESObject *construct(ESContext *context, ESObject *function, int argumentCount, ESValue *arguments) override;
};

// toFixed's text of a number with 0 to 20 fraction digits, in the C locale.
QString fixedText(double value, int digits);
