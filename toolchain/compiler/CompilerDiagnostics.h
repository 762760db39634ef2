// How the compiler's front and back end report numbered errors, warnings and notes: the
// place, the severity letter, the four-digit number and the catalogue text, with -w and -we.
#pragma once

#include "toolchain/compiler/CompilerMessages.h"

class Compilation;
class ToolDiagnostics;

// The place of a C token, declaration or diagnostic. The file name is interned (it lives
// for the whole run) or null.
struct SourcePosition {
    long line = 0;
    int column = 0;
    const char *fileName = nullptr;
};

// The counters of -w and -we; each option occurrence adds 1.
struct CompilerDiagnosticSettings {
    int suppressWarnings = 0;
    int warningsAsErrors = 0;
};

// The lexer keeps the current token's place here; the report functions without a place use it.
void setCurrentTokenPlace(Compilation &comp, const SourcePosition &place);

// Past this many errors in one unit the rest only repeats them (a broken header, a pasted
// block): the report that reaches it throws HException "too many errors", which ends the
// run, as the suite's other parsers stop at 100 errors too.
constexpr int maxCompilerErrors = 100;
// Each translation unit starts counting towards the limit from 0.
void resetCompilerErrorLimit(Compilation &comp);

void reportError(Compilation &comp, int number, std::initializer_list<MessageArg> args = {});
void reportErrorAt(Compilation &comp, const SourcePosition &place, int number, std::initializer_list<MessageArg> args = {});
void reportWarning(Compilation &comp, int number, std::initializer_list<MessageArg> args = {});
void reportWarningAt(Compilation &comp, const SourcePosition &place, int number,
                     std::initializer_list<MessageArg> args = {});
// Printed only with -w: the one note (2119) stands in for the warnings that -w removed.
void reportNote(Compilation &comp, int number, std::initializer_list<MessageArg> args = {});
// Two counted errors: the number at the current place, then 2009 at the earlier definition.
void reportRedefinition(Compilation &comp, int number, const char *name, const SourcePosition &previous);
