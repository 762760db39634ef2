// One run of mccomp over one source: its settings, its diagnostics, the target and the state
// the stages share for the unit being compiled. Every stage is handed the compilation it
// works for, so nothing of a run is parked in process-wide state and two runs in one process
// (tests, tools that link the library) cannot see each other.
#pragma once

#include "toolchain/compiler/BackEndModule.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/CodeGenContext.h"
#include "toolchain/compiler/CompilerCommandLine.h"
#include "toolchain/compiler/CompilerDiagnostics.h"
#include "toolchain/compiler/FrontEndState.h"
#include "toolchain/compiler/FunctionCodeGen.h"
#include "toolchain/compiler/TargetInterface.h"

class ToolDiagnostics;
struct OutputSections;

class Compilation {
public:
    // The numbered reports and the run's own messages go to diagnostics.
    explicit Compilation(ToolDiagnostics &diagnostics);
    Compilation(const Compilation &) = delete;
    Compilation &operator=(const Compilation &) = delete;

    ToolDiagnostics &diagnostics;
    CompilerSettings settings;
    CompilerDiagnosticSettings diagnosticSettings;
    MSP430Interface target;
    // The lexer keeps the current token's place here; the reports without a place use it.
    SourcePosition tokenPlace;
    int unitErrors = 0;  // counted towards maxCompilerErrors

    // The front end's state for the unit being compiled; TranslationUnit resets it.
    FrontEndState frontEnd;
    ScopeState scopes{};
    CTypeHandles types{};
    // Chains by kind, base, tag and size: a unit with thousands of structures keeps them short.
    CType *typeHash[16384] = {};
    bool typesInitialised = false;

    // The back end's: the object module, the code generator's context and the function
    // being generated, and the pragmas' sections and aliases while a unit is compiled.
    BackEndModule module;
    CodeGenContext codeGen;
    FunctionState function;
    const OutputSections *outputSections = nullptr;
};
