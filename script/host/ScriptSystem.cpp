// The script system's interface; its meta-object is made here.
#include "script/host/ScriptSystem.h"
