// The Debug object's method table, in the order the methods are defined (which is the order
// a script console lists them in).
#include "script/host/DebugObjectHelp.h"

#include "script/engine/ESClass.h"
#include "script/engine/ESContext.h"

#include <iterator>

namespace {

struct DebugMethodSpec {
    const char *name;
    const char *helpProperty;
    int arity;
    int id;
    const char *help;
};

const DebugMethodSpec debugMethods[] = {
    {"breakexpr", "Debug.property.breakexpr", 1, DebugBreakExpr,
     "<b>Debug.breakexpr(expression, count, hardware)</b> set a breakpoint on <i>expression</i>, with optional "
     "ignore <i>count</i> and use <i>hardware</i> parameters. Return the, none zero, allocated breakpoint number."},
    {"breakline", "Debug.property.breakline", 2, DebugBreakLine,
     "<b>Debug.breakline(filename, linenumber, temporary, count, hardware)</b> set a breakpoint on <i>filename</i> "
     "and <i>linenumber</i>, with optional <i>temporary</i>, ignore <i>count</i> and use <i>hardware</i> "
     "parameters. Return the, none zero, allocated breakpoint number."},
    {"breaknow", "Debug.property.breaknow", 0, DebugBreakNow, "<b>Debug.breaknow()</b> break execution now."},
    {"deletebreak", "Debug.property.deletebreak", 1, DebugDeleteBreak,
     "<b>Debug.deletebreak(number)</b> delete the specified breakpoint or all breakpoints if zero is supplied."},
    {"showbreak", "Debug.property.showbreak", 1, DebugShowBreak,
     "<b>Debug.showbreak(number)</b> show information on the specified breakpoint or all breakpoints if zero is "
     "supplied."},
    {"showexceptions", "Debug.property.showexceptions", 1, DebugShowExceptions,
     "<b>Debug.showexceptions()</b> show the exceptions."},
    {"enableexception", "Debug.property.enableexception", 1, DebugEnableException,
     "<b>Debug.enableexception(exception, enable)</b> <i>enable</i> break on <i>exception</i>."},
    {"stepinto", "Debug.property.stepinto", 0, DebugStepInto,
     "<b>Debug.stepinto()</b> step an instruction or a statement."},
    {"stepover", "Debug.property.stepover", 0, DebugStepOver,
     "<b>Debug.stepover()</b> step an instruction or a statement stepping over function calls."},
    {"stepout", "Debug.property.stepout", 0, DebugStepOut,
     "<b>Debug.stepout()</b> continue execution and break on return from current function."},
    {"go", "Debug.property.go", 0, DebugGo, "<b>Debug.go()</b> continue execution."},
    {"evaluate", "Debug.prototype.evaluate", 1, DebugEvaluate,
     "<b>Debug.evaluate(expression)</b> evaluates debug <i>expression</i> and returns it as a JavaScript value."},
    {"print", "Debug.property.print", 1, DebugPrint,
     "<b>Debug.print(expression, fmt)</b> evaluate and display debug<i>expression</i> using optional <i>fmt</i>. "
     "Supported formats are <i>b</i> binary, <i>c</i> character, <i>d</i> decimal, <i>e</i> scientific float, "
     "<i>f</i> decimal float, <i>g</i> scientific or decimal float, <i>i</i> signed decimal, <i>o</i> octal, "
     "<i>p</i> pointer value, <i>s</i> null terminated string, <i>u</i> unsigned decimal, <i>x</i> hexadecimal."},
    {"printregisters", "Debug.property.printregisters", 0, DebugPrintRegisters,
     "<b>Debug.printregisters()</b> display CPU registers."},
    {"printlocals", "Debug.property.printlocals", 1, DebugPrintLocals,
     "<b>Debug.printlocals()</b> display local variables."},
    {"printglobals", "Debug.property.printglobals", 1, DebugPrintGlobals,
     "<b>Debug.printglobals()</b> display global variables."},
    {"wait", "Debug.property.wait", 1, DebugWait,
     "<b>Debug.wait(ms)</b> wait <i>ms</i> millseconds for a breakpoint and return the number of the breakpoint "
     "that hit."},
    {"stopped", "Debug.property.stopped", 0, DebugStopped, "<b>Debug.stopped()</b> return stopped state."},
    {"quit", "Debug.property.quit", 0, DebugQuit, "<b>Debug.quit()</b> stop debugging."},
    {"locate", "Debug.property.locate", 0, DebugLocate,
     "<b>Debug.locate(frame)</b> locate the debugger to the optional <i>frame</i> context."},
    {"locatepc", "Debug.property.locatepc", 1, DebugLocatePc,
     "<b>Debug.locatepc(pc)</b> locate the debugger to the specified <i>pc</i>."},
    {"locateregisters", "Debug.property.locateregisters", 0, DebugLocateRegisters,
     "<b>Debug.locateregisters(registers)</b> locate the debugger to the specified <i>register</i> context."},
    {"where", "Debug.property.where", 0, DebugWhere, "<b>Debug.where()</b> display call stack."},
    {"disassembly", "debug.property.disassembly", 0, DebugDisassembly,
     "<b>Debug.disassembly(source, labels, before, after)</b> set debugger mode to disassembly mode. Optionally "
     "specify <i>source</i> and <i>labels</i> to be displayed and the number of bytes to disassemble "
     "<i>before</i> and <i>after</i> the located program counter."},
    {"source", "debug.property.source", 0, DebugSource,
     "<b>Debug.source(before, after)</b> set debugger mode to source mode. Optionally specify the number of "
     "source lines to display <i>before</i> and <i>after</i> the location."},
    {"getfilename", "Debug.property.getfilename", 0, DebugGetFileName,
     "<b>Debug.getfilename()</b> return located filename."},
    {"getlinenumber", "Debug.property.getlinenumber", 0, DebugGetLineNumber,
     "<b>Debug.getlineumber()</b> return located linenumber."},
    {"setprintradix", "Debug.property.setprintradix", 1, DebugSetPrintRadix,
     "<b>Debug.setprintradix(radix)</b> set the default radix for printing variables."},
    {"setprintarray", "Debug.property.setprintarray", 1, DebugSetPrintArray,
     "<b>Debug.setprintarray(elements)</b> set the maximum number of array elements for printing variables."},
    {"setprintstring", "Debug.property.setprintstring", 1, DebugSetPrintString,
     "<b>Debug.setprintstring(c)</b> set the default to print character pointers as strings."},
    {"echo", "Debug.property.echo", 1, DebugEcho, "<b>Debug.echo(s)</b> display string."},
};
static_assert(std::size(debugMethods) == 31);

} // namespace

ESObject *installDebugObjectHelp(ESContext *context, ESClass *debugClass)
{
    ESObject *object = context->newPlainObject();
    context->putProperty(context->globalObject(), DontEnum, internAtom(QStringLiteral("Debug")),
                         ESValue::fromObject(object));
    for (const DebugMethodSpec &method : debugMethods)
        defineNativeMethod(context, object,
                           makeMethodSpec(QString::fromLatin1(method.name), QString::fromLatin1(method.helpProperty),
                                          method.arity, method.id, QString::fromLatin1(method.help)),
                           context->functionPrototype(), debugClass);
    return object;
}
