// The "Debug" object of a debugging host: its method numbers, names, arities and help texts,
// made once here so the loader's console and the IDE's script console offer the same table.
#pragma once

class ESClass;
class ESContext;
class ESObject;

// The numbers the host's call() receives; 2 and 13 are not used.
enum DebugObjectMethod {
    DebugBreakExpr = 0, DebugBreakLine = 1, DebugBreakNow = 3, DebugDeleteBreak, DebugShowBreak, DebugShowExceptions,
    DebugEnableException, DebugStepInto, DebugStepOver, DebugGo, DebugStepOut, DebugEvaluate, DebugPrint = 14,
    DebugPrintRegisters, DebugPrintLocals, DebugPrintGlobals, DebugWait, DebugStopped, DebugQuit, DebugWhere,
    DebugLocate, DebugLocatePc, DebugLocateRegisters, DebugDisassembly, DebugSource, DebugGetFileName,
    DebugGetLineNumber, DebugSetPrintRadix, DebugSetPrintArray, DebugSetPrintString, DebugEcho
};

// Puts a new object on the global object as "Debug" and defines the 31 methods on it, each
// calling debugClass with its number; returns the object.
ESObject *installDebugObjectHelp(ESContext *context, ESClass *debugClass);
