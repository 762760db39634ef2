// The Debug object's class in the IDE: evaluate reads an expression of the program being
// debugged, in the innermost frame, as a script value; every other method of the table ends
// the script with "Not supported". The main window installs the table with this class.
#pragma once

#include "debugger/JavaScriptVariableView.h"
#include "script/engine/ESClass.h"

#include <functional>

class SymbolicDebuggerInterface;

class DebugScriptObjectClass : public ESClass {
public:
    using DebuggerSource = std::function<SymbolicDebuggerInterface *()>;

    // The source answers the session's current debugger, null when none.
    explicit DebugScriptObjectClass(DebuggerSource debugger);
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;
    // Installs the Debug object with its table.
    ESObject *install(ESContext *context) override;

private:
    DebuggerSource m_debugger;
    JavaScriptVariableView m_view;
};
