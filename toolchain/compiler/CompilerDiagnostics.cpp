// The numbered report functions over the process-wide ToolDiagnostics sink. Warnings obey
// -w (dropped) before -we (turned into counted errors with the letter E).
#include "toolchain/compiler/CompilerDiagnostics.h"

#include "core/HException.h"
#include "core/ToolDiagnostics.h"

#include <iostream>

namespace {

SourcePosition g_currentPlace;
int g_unitErrors = 0;

ToolDiagnostics &sink()
{
    return diagnosticsSink();
}

void finish(std::ostream &out, int number, std::initializer_list<MessageArg> args)
{
    out << formatMessage(compilerMessage(number).text, args) << '\n';
}

void errorAt(const SourcePosition &place, int number, std::initializer_list<MessageArg> args)
{
    compilerMessage(number);  // an unknown number must end the run before anything is written
    finish(sink().errorAt(place.fileName, place.line, number), number, args);
    ++g_unitErrors;
}

void checkErrorLimit()
{
    if (g_unitErrors >= maxCompilerErrors)
        throw HException("too many errors");
}

} // namespace

ToolDiagnostics &diagnosticsSink()
{
    if (ToolDiagnostics *current = ToolDiagnostics::current())
        return *current;
    static ToolDiagnostics fallback("mccomp");
    return fallback;
}

CompilerDiagnosticSettings &compilerDiagnosticSettings()
{
    static CompilerDiagnosticSettings settings;
    return settings;
}

void resetCompilerErrorLimit()
{
    g_unitErrors = 0;
}

void setCurrentTokenPlace(const SourcePosition &place)
{
    g_currentPlace = place;
}

const SourcePosition &currentTokenPlace()
{
    return g_currentPlace;
}

void reportErrorAt(const SourcePosition &place, int number, std::initializer_list<MessageArg> args)
{
    errorAt(place, number, args);
    checkErrorLimit();
}

void reportError(int number, std::initializer_list<MessageArg> args)
{
    reportErrorAt(g_currentPlace, number, args);
}

void reportWarningAt(const SourcePosition &place, int number,
                     std::initializer_list<MessageArg> args)
{
    compilerMessage(number);
    const CompilerDiagnosticSettings &settings = compilerDiagnosticSettings();
    if (settings.suppressWarnings > 0)
        return;
    if (settings.warningsAsErrors > 0) {
        errorAt(place, number, args);
        checkErrorLimit();
    } else
        finish(sink().warningAt(place.fileName, place.line, number), number, args);
}

void reportWarning(int number, std::initializer_list<MessageArg> args)
{
    reportWarningAt(g_currentPlace, number, args);
}

void reportNote(int number, std::initializer_list<MessageArg> args)
{
    compilerMessage(number);
    if (compilerDiagnosticSettings().suppressWarnings == 0)
        return;
    finish(sink().noteAt(g_currentPlace.fileName, g_currentPlace.line, number), number, args);
}

void reportRedefinition(int number, const char *name, const SourcePosition &previous)
{
    // The pair stays together even when it reaches the error limit.
    errorAt(g_currentPlace, number, {name});
    errorAt(previous, 2009, {name});
    checkErrorLimit();
}
