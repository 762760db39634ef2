// The numbered report functions over the compilation's ToolDiagnostics sink. Warnings obey
// -w (dropped) before -we (turned into counted errors with the letter E).
#include "toolchain/compiler/CompilerDiagnostics.h"
#include "toolchain/compiler/Compilation.h"

#include "core/HException.h"
#include "core/ToolDiagnostics.h"

#include <iostream>

namespace {

void finish(std::ostream &out, int number, std::initializer_list<MessageArg> args)
{
    out << formatMessage(compilerMessage(number).text, args) << '\n';
}

void errorAt(Compilation &comp, const SourcePosition &place, int number, std::initializer_list<MessageArg> args)
{
    compilerMessage(number);  // an unknown number must end the run before anything is written
    finish(comp.diagnostics.errorAt(place.fileName, place.line, number), number, args);
    ++comp.unitErrors;
}

void checkErrorLimit(Compilation &comp)
{
    if (comp.unitErrors >= maxCompilerErrors)
        throw HException("too many errors");
}

} // namespace

void resetCompilerErrorLimit(Compilation &comp)
{
    comp.unitErrors = 0;
}

void setCurrentTokenPlace(Compilation &comp, const SourcePosition &place)
{
    comp.tokenPlace = place;
}

void reportErrorAt(Compilation &comp, const SourcePosition &place, int number, std::initializer_list<MessageArg> args)
{
    errorAt(comp, place, number, args);
    checkErrorLimit(comp);
}

void reportError(Compilation &comp, int number, std::initializer_list<MessageArg> args)
{
    reportErrorAt(comp, comp.tokenPlace, number, args);
}

void reportWarningAt(Compilation &comp, const SourcePosition &place, int number,
                     std::initializer_list<MessageArg> args)
{
    compilerMessage(number);
    const CompilerDiagnosticSettings &settings = comp.diagnosticSettings;
    if (settings.suppressWarnings > 0)
        return;
    if (settings.warningsAsErrors > 0) {
        errorAt(comp, place, number, args);
        checkErrorLimit(comp);
    } else
        finish(comp.diagnostics.warningAt(place.fileName, place.line, number), number, args);
}

void reportWarning(Compilation &comp, int number, std::initializer_list<MessageArg> args)
{
    reportWarningAt(comp, comp.tokenPlace, number, args);
}

void reportNote(Compilation &comp, int number, std::initializer_list<MessageArg> args)
{
    compilerMessage(number);
    if (comp.diagnosticSettings.suppressWarnings == 0)
        return;
    finish(comp.diagnostics.noteAt(comp.tokenPlace.fileName, comp.tokenPlace.line, number), number, args);
}

void reportRedefinition(Compilation &comp, int number, const char *name, const SourcePosition &previous)
{
    // The pair stays together even when it reaches the error limit.
    errorAt(comp, comp.tokenPlace, number, {name});
    errorAt(comp, previous, 2009, {name});
    checkErrorLimit(comp);
}
