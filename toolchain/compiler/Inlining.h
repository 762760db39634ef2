// With the optimiser, a call of a small static function whose body only returns a value is
// replaced by that value: the call's return address, saved registers and frame go, and the
// caller's code works on the arguments directly. A static function called from one place only
// is generated, statements and all, inside its caller.
#pragma once

#include "toolchain/compiler/CSymbols.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class Compilation;
class Stmt;
struct ExprTree;
struct FunctionDefinition;
struct SymbolEntry;

// The return value of the function being read, as it stands before the target rewrites it,
// kept in case the function turns out to be one that callers may take in line.
void rememberReturnValue(Compilation &comp, ExprTree *value);
// After a definition: the function becomes one callers take in line when its body is a
// single return of a small value that names nothing but its parameters, globals and numbers;
// null after a definition with errors.
void noteInlineBody(Compilation &comp, const FunctionDefinition *definition);
// What the function's code came to out of line: its bytes, of which `savingBytes` (the saved
// registers' pushes and pops) and its return are what only a call needs.
void noteGeneratedSize(Compilation &comp, const SymbolEntry *function, long bytes, int savingBytes);
// The value of a call of such a function with these arguments (the call's argument chain,
// last argument first), or null when the call stays a call.
ExprTree *inlineCall(Compilation &comp, ExprTree *function, ExprTree *arguments, int count);
// At the end of the unit: the function is one callers take in line, and every use of it was a
// call made a copy of its value (or it has none), so its own code is needed by nobody.
bool usedOnlyInCopies(const Compilation &comp, const SymbolEntry *function);
// With the optimiser, each static function called once in the unit, from a statement that
// evaluates the call at most once (not from a loop's test), and used in no other way, becomes
// part of its caller (the functions as read, in the order they were defined). The functions taken in so come
// back: they need no code of their own. New statements are kept in `statements`. Where the
// settings leave such functions alone, nothing changes; `candidates` tells whether the unit has
// any, either way.
// The function whose code a function called once ends in, from the callers each was taken
// into (FrontEndState::calledOnceInto): one taken into one taken in turn ends in the last.
// A function taken into none is its own.
std::string calledOnceHolder(const std::map<std::string, std::string> &into, std::string function);
std::set<const SymbolEntry *, SymbolOrder> inlineCalledOnce(Compilation &comp, const std::vector<FunctionDefinition *> &functions,
                                               std::vector<std::unique_ptr<Stmt>> &statements, bool *candidates);
