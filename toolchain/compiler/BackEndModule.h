// The object module mccomp builds for one translation unit: its sections, labels, run-time
// and thunk symbols, debug types and line records, and the checked write of the object file.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "objfile/VobjPool.h"
#include "toolchain/compiler/CSymbols.h"

class Compilation;
class ReplacingOutput;
class VobjExpr;
class VobjFilename;
class VobjFragment;
class VobjInsn;
class VobjMarkerExpr;
class VobjModule;
class VobjRegisterExpr;
class VobjScope;
class VobjSection;
class VobjSymbol;
class VobjType;
struct CType;
struct BackEndSettings;
struct SourcePosition;
struct SymbolEntry;

struct BackEndModule {
    VobjModule *module = nullptr;
    VobjSection *section = nullptr;  // current section
    VobjRegisterExpr *stackRegister = nullptr;
    VobjScope *debugScope = nullptr;
    std::unordered_map<const CType *, VobjType *> debugTypes;
    std::vector<std::string> files;  // read by the preprocessor, for "dependencies"
    bool librariesSelected = false;
    // Line records: the file-name marker in force, its file, and the line last recorded.
    VobjFilename *lineFile = nullptr;
    const char *lineFileName = nullptr;
    long line = -1;
    // What each function generated holds on the stack: its saved registers and frame, and
    // the bytes below its return address at each direct call it makes.
    struct FunctionStack {
        int own = 0;
        long bytes = 0;  // its code
        std::vector<std::pair<const SymbolEntry *, int>> calls;
    };
    std::map<const SymbolEntry *, FunctionStack, SymbolOrder> stacks;
    // Where the code of a function callers may take in line went, written before its calls were
    // read: the items it added to the fragment it began in, and the fragments it added after.
    struct FunctionCode {
        VobjSection *section = nullptr;
        VobjFragment *first = nullptr;
        size_t firstItem = 0;
        size_t firstCount = 0;
        std::vector<VobjFragment *> fragments;
        VobjScope *debugScope = nullptr;  // the function's, under the module's
        VobjFragment *thunk = nullptr;    // with 20-bit code addresses, the cell that jumps to it
    };
    std::map<const SymbolEntry *, FunctionCode, SymbolOrder> copiedFunctionCode;
};

// Takes out of the module the code and the symbol of a function written with its place noted
// in copiedFunctionCode, once no code of the unit refers to it.
void dropFunctionCode(Compilation &comp, const SymbolEntry *function);

// The deepest stack any function of the module reaches through the calls among them (a call
// outside the module counts its return address only).
int deepestStack(const Compilation &comp);
// Each function's deepest stack from its entry through those calls.
std::map<const SymbolEntry *, int, SymbolOrder> stackDepths(const Compilation &comp);

// The module's section of that name, made on first use.
VobjSection *sectionNamed(Compilation &comp, const char *name);
// "___thunk_" plus the C name of a function: the cell its 20-bit address is kept in.
VobjSymbol *thunkSymbol(Compilation &comp, const SymbolEntry *function);
VobjExpr *thunkSymbolExpr(Compilation &comp, const SymbolEntry *function);
// The object symbol behind a C symbol's back-end expression, or null.
VobjSymbol *objectSymbolOf(const SymbolEntry *symbol);
// The debug type of a C type, cached per module.
VobjType *debugType(Compilation &comp, CType *type);
// The run-time libraries every module asks for ("c_" and "m_" plus two letters).
std::string libraryLetters(const BackEndSettings &settings);
void selectLibraries(Compilation &comp, const BackEndSettings &settings);
// Moves a finished function's items to the end of the section's current fragment.
void appendInstructions(VobjSection *section, VobjList<VobjInsn *> &items);
// The line record items for a statement at position, or none when nothing changed.
std::vector<VobjInsn *> lineInfoItems(Compilation &comp, const SourcePosition &position);

// Serialises the module with its "dependencies" attribute and writes it to path through a
// temporary beside it; on any failure "can't write to <path>" is printed on standard error,
// nothing is left at path, and false is returned.
bool writeObjectFile(Compilation &comp, const std::string &path);
// The same bytes kept in memory, without a word when they cannot be made (false), for a run
// that decides later whether to write them; writeHeldObjectFile reports as writeObjectFile does.
bool holdObjectFile(Compilation &comp, std::vector<unsigned char> &held);
// Both forms of writing can leave the object pending: written into the unnamed file beside
// path, which replaces the old file only when commitPendingObjectFile names it, and leaves
// nothing when dropped. That is for an object a later compile of the run may still replace: it
// pays for no sync and rename unless it stays. A new pending object takes the place of the one
// before only once it is written; where there can be no such file (a special file, a file
// system without them) the object is written at once. All report as writeObjectFile does;
// committing nothing succeeds.
bool writeHeldObjectFile(const std::string &path, const std::vector<unsigned char> &held,
                         std::unique_ptr<ReplacingOutput> &pending);
bool writePendingObjectFile(Compilation &comp, const std::string &path, std::unique_ptr<ReplacingOutput> &pending);
bool commitPendingObjectFile(const std::string &path, std::unique_ptr<ReplacingOutput> &pending);
// Releases the module and forgets the per-module state.
void dropModule(Compilation &comp);
