// Debug.evaluate in the IDE.
#include "script/gui/DebugScriptObjectClass.h"

#include "core/FilePath.h"
#include "core/ParserException.h"
#include "debugger/DebuggerTypes.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "script/engine/ESContext.h"
#include "script/engine/ESNativeBuiltin.h"
#include "script/host/DebugObjectHelp.h"

DebugScriptObjectClass::DebugScriptObjectClass(DebuggerSource debugger)
    : ESClass(QStringLiteral("Object")), m_debugger(std::move(debugger))
{
}

ESObject *DebugScriptObjectClass::install(ESContext *context)
{
    return installDebugObjectHelp(context, this);
}

void DebugScriptObjectClass::call(ESContext *context, ESObject *function, ESObject *, int argumentCount,
                                  ESValue *arguments)
{
    if (function->nativeMethodId != DebugEvaluate)
        context->throwError(ESContext::ErrorClass, QStringLiteral("Not supported"));
    const QString expression = context->toString(esArgument(argumentCount, arguments, 0));
    m_view.reset(context);
    // Without a stopped program there is nothing to read: undefined, as for a name the program
    // lacks, rather than the expression handed back.
    arguments[0] = ESValue();
    SymbolicDebuggerInterface *debugger = m_debugger ? m_debugger() : nullptr;
    if (!debugger || debugger->frameCount() <= 0)
        return;
    // Always the innermost frame: a script sees the program where it stopped, whatever frame
    // the user looks at.
    EvaluationContext where;
    where.frame = debugger->frame(0);
    QString program;
    QString functionName;
    unsigned callAddress = 0;
    unsigned stackPointer = 0;
    debugger->frameSourceLocation(where.frame, program, where.file, functionName, where.line, callAddress,
                                  stackPointer);
    try {
        if (debugger->evaluateToText(where, expression, expression, &m_view))
            arguments[0] = m_view.currentValue();
    } catch (const ParserException &) {
        // A script tests the result instead of failing on a name the program lacks.
        arguments[0] = ESValue();
    }
}
