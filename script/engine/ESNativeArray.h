// Array objects: "length" kept in step with the index properties stored, the Array
// constructor and the methods of Array.prototype.
#pragma once

#include "script/engine/ESNativeBuiltin.h"

class ESNativeArray : public ESBuiltinClass {
public:
    ESNativeArray() : ESBuiltinClass(QStringLiteral("Array")) {}
    ESObject *install(ESContext *context) override;
    void putProperty(ESContext *context, ESObject *object, ESAtom *atom, const ESValue &value) override;
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;

    // The index a key names: its decimal text without leading zeros, 0 to 2147483646;
    // -1 for any other key.
    static int64_t arrayIndex(const ESAtom *atom);
};
