// The class of the global object. Its install defines the global constants; the global
// functions come with the other natives.
#pragma once

#include "script/engine/ESClass.h"

class ESNativeGlobal : public ESClass {
public:
    ESNativeGlobal() : ESClass(QStringLiteral("global")) {}
    ESObject *install(ESContext *context) override;
};
