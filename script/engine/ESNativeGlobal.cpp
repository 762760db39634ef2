#include "script/engine/ESNativeGlobal.h"

#include "script/engine/ESContext.h"

#include <limits>

ESObject *ESNativeGlobal::install(ESContext *context)
{
    ESObject *global = context->globalObject();
    context->putProperty(global, DontEnum, internAtom(QStringLiteral("NaN")),
                         ESValue::fromNumber(std::numeric_limits<double>::quiet_NaN()));
    context->putProperty(global, DontEnum, internAtom(QStringLiteral("Infinity")),
                         ESValue::fromNumber(std::numeric_limits<double>::infinity()));
    context->putProperty(global, DontEnum, esAtoms().undefined, ESValue());
    return global;
}
