// The object module of one compilation and what several code-generator parts share about
// it: section lookup, labels, run-time and thunk symbols, debug types, line records, output.
#include "toolchain/compiler/BackEndModule.h"

#include "core/HException.h"
#include "core/NameTable.h"
#include "core/OutputFailure.h"
#include "core/OutputFile.h"
#include "objfile/MSP430InstructionSet.h"
#include "objfile/VobjModule.h"
#include "objfile/VobjType.h"
#include "objfile/VobjWriter.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/CompilerCommandLine.h"
#include "toolchain/compiler/InstructionEmission.h"
#include "toolchain/compiler/TargetInterface.h"

#include <algorithm>
#include <functional>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

VobjSection *sectionNamed(Compilation &comp, const char *name)
{
    BackEndModule &b = comp.module;
    const VobjName interned = vobjIntern(name);
    VobjSection *section = b.module->findSectionInfo(interned);
    return section ? section : b.module->newSection(interned);
}

VobjSymbol *thunkSymbol(Compilation &comp, const SymbolEntry *function)
{
    const std::string objectName =
        function->objectName ? std::string(function->objectName->text, size_t(function->objectName->length))
                             : std::string("_");
    return runtimeSymbol(comp, ("___thunk_" + objectName.substr(1)).c_str());
}

VobjExpr *thunkSymbolExpr(Compilation &comp, const SymbolEntry *function)
{
    return new VobjSymbolExpr(thunkSymbol(comp, function));
}

VobjSymbol *objectSymbolOf(const SymbolEntry *symbol)
{
    auto *expr = vobjCast<VobjSymbolExpr>(static_cast<VobjObject *>(symbol->backEndExpression));
    return expr ? expr->symbol : nullptr;
}

namespace {

VobjName typeName(Compilation &comp, const CType *type, const std::string &inner = std::string())
{
    return vobjIntern(typeToText(comp, type, inner));
}

VobjType *newDebugType(Compilation &comp, CType *t)
{
    BackEndModule &b = comp.module;
    VobjType *result = nullptr;
    switch (t->kind) {
    case KindFloat:
        result = new VobjFloatType(t->size);
        break;
    case KindSigned:
    case KindEnum:
        result = new VobjSimpleType(VobjTypeSigned, t->size);
        break;
    case KindUnsigned:
        result = new VobjSimpleType(VobjTypeUnsigned, t->size);
        break;
    case KindPointer:
        result = new VobjPtrType(nullptr, t->size);
        b.debugTypes[t] = result;  // a pointer may reach its own type through a structure
        static_cast<VobjPtrType *>(result)->target = debugType(comp, t->base);
        break;
    case KindVoid:
        result = new VobjUntypedType(t->size);
        break;
    case KindStruct:
    case KindUnion: {
        auto *s = new VobjStrucType(t->size);
        s->setName(typeName(comp, t));
        b.debugTypes[t] = s;  // registered first, so recursive members end
        for (Field *f = t->tag ? t->tag->fields : nullptr; f; f = f->next) {
            auto *member = new VobjDynamicField(f->name, debugType(comp, f->type));
            if (f->width > 0 && f->position > 0) {
                const int unit = f->type ? f->type->size : 0;
                member->bitOffset = 8 * (f->offset + unit) - f->position - f->width + 1;
                member->bitWidth = f->width;
            } else {
                member->bitOffset = 8 * f->offset;
                member->bitWidth = 8 * (f->type ? f->type->size : 0);
            }
            s->addMember(member);
        }
        return s;
    }
    case KindFunction:
        result = new VobjFunctionType;
        result->setName(typeName(comp, t, "(*)"));
        return result;
    case KindArray: {
        VobjType *element = debugType(comp, t->base);
        const int elementSize = t->base ? t->base->size : 0;
        VobjType *array = new VobjArrayType(element, elementSize ? t->size / elementSize : 0);
        array->setName(typeName(comp, t));
        if (auto *q = vobjCast<VobjQualifiedType>(element))
            array = new VobjQualifiedType(array, q->qualifier);
        return array;
    }
    case KindConst:
    case KindVolatile:
    case KindRestrict:
    case KindCodeSpace:
    case KindUnaligned:
    case KindPacked:
        return debugType(comp, t->base);
    case KindThread:
        return new VobjQualifiedType(debugType(comp, t->base), VobjQualifierThreadLocal);
    default:
        printType(comp, t);
        return nullptr;
    }
    if (result && !result->storedName())
        result->setName(typeName(comp, t));
    return result;
}

} // namespace

VobjType *debugType(Compilation &comp, CType *type)
{
    if (!type)
        return nullptr;
    BackEndModule &b = comp.module;
    const auto found = b.debugTypes.find(type);
    if (found != b.debugTypes.end())
        return found->second;
    VobjType *result = newDebugType(comp, type);
    b.debugTypes[type] = result;
    return result;
}

std::string libraryLetters(const BackEndSettings &s)
{
    return std::string(1, s.hardwareMultiplier ? 'h' : 's') + (s.longDoubles ? 'd' : 'f');
}

void selectLibraries(Compilation &comp, const BackEndSettings &settings)
{
    BackEndModule &b = comp.module;
    if (b.librariesSelected || !b.module)
        return;
    b.librariesSelected = true;
    b.module->addLibrary(vobjIntern("c_" + libraryLetters(settings)));
    b.module->addLibrary(vobjIntern("m_" + libraryLetters(settings)));
}

void dropFunctionCode(Compilation &comp, const SymbolEntry *function)
{
    BackEndModule &b = comp.module;
    const auto found = b.copiedFunctionCode.find(function);
    if (found == b.copiedFunctionCode.end() || !b.module)
        return;
    const BackEndModule::FunctionCode &code = found->second;
    if (code.first) {
        auto &items = code.first->items;
        const auto begin = items.begin() + long(std::min(code.firstItem, items.size()));
        items.erase(begin, begin + long(std::min(code.firstCount, size_t(items.end() - begin))));
    }
    auto remove = [](auto &list, const auto *item) { list.erase(std::remove(list.begin(), list.end(), item), list.end()); };
    for (VobjFragment *fragment : code.fragments)
        remove(code.section->fragments, fragment);
    auto forget = [&](VobjSymbol *symbol) {
        remove(b.module->symbols, symbol);
        if (b.module->findSymbol(symbol->storedName()) == symbol)
            b.module->removeSymbol(symbol->storedName());
    };
    if (VobjSymbol *symbol = objectSymbolOf(function))
        forget(symbol);
    if (code.thunk) {
        remove(code.thunk->section->fragments, code.thunk);
        VobjSymbol *thunk = thunkSymbol(comp, function);
        forget(thunk);
        comp.codeGen.runtimeSymbols.erase(thunk->storedName());
    }
    if (VobjScope *scope = code.debugScope; scope && scope->parent()) {
        auto &siblings = scope->parent()->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), scope), siblings.end());
    }
    b.stacks.erase(function);
    b.copiedFunctionCode.erase(found);
}

void appendInstructions(VobjSection *section, VobjList<VobjInsn *> &items)
{
    if (!section->currentFragment)
        section->newFragment();
    VobjFragment *fragment = section->currentFragment;
    for (VobjInsn *item : items)
        item->fragment = fragment;
    fragment->splice(items);
    items.clear();
}

std::vector<VobjInsn *> lineInfoItems(Compilation &comp, const SourcePosition &position)
{
    std::vector<VobjInsn *> items;
    BackEndModule &b = comp.module;
    if (comp.settings.debugLevel >= 2 && position.fileName) {
        const bool newFile = position.fileName != b.lineFileName;
        if (newFile) {
            b.lineFile = new VobjFilename(internName(position.fileName, 0x11));
            items.push_back(b.lineFile);
        }
        if (newFile || position.line != b.line)
            items.push_back(new VobjLocus(int32_t(position.line), VobjLocusPlaced, b.lineFile));
    }
    b.lineFileName = position.fileName;
    b.line = position.line;
    return items;
}

namespace {

// The module serialised with its "dependencies" attribute, handed to `take`; false when the
// serialising fails (its message printed when `report`) or `take` does.
bool serialiseObject(Compilation &comp, bool report, const std::function<bool(const unsigned char *, size_t)> &take)
{
    BackEndModule &b = comp.module;
    std::string joined;
    for (size_t i = 0; i < b.files.size(); ++i)
        joined += (i ? ";" : "") + b.files[i];
    b.module->setAttribute(vobjIntern("dependencies"), vobjIntern(joined));
    try {
        VobjWriter writer(true);
        b.module->write(writer);
        const HByteStream &bytes = writer.finish();
        return take(bytes.start(), size_t(bytes.size()));
    } catch (const HException &e) {
        if (report)
            std::cerr << e.message() << '\n';
        return false;
    }
}

// Written aside and renamed, so a failed write never leaves a partial object; a failure is
// reported with the system's reason, in the words mccomp has always used for an object it
// could not make, opened or not.
bool writeObjectBytes(const std::string &path, const unsigned char *data, size_t size)
{
    if (const int error = writeOutputFile(path, data, size)) {
        std::cerr << outputWriteFailure(path, std::strerror(error)) << std::endl;
        return false;
    }
    return true;
}

bool cannotWrite(const std::string &path)
{
    std::cerr << "can't write to " << path << std::endl;
    return false;
}

} // namespace

bool writeObjectFile(Compilation &comp, const std::string &path)
{
    bool serialised = false;
    return serialiseObject(comp, true,
                           [&](const unsigned char *data, size_t size) {
                               serialised = true;
                               return writeObjectBytes(path, data, size);
                           }) ||
           (!serialised && cannotWrite(path));
}

bool holdObjectFile(Compilation &comp, std::vector<unsigned char> &held)
{
    return serialiseObject(comp, false, [&](const unsigned char *data, size_t size) {
        held.assign(data, data + size);
        return true;
    });
}

namespace {

bool writePendingObjectBytes(const std::string &path, const unsigned char *data, size_t size,
                             std::unique_ptr<ReplacingOutput> &pending)
{
    auto output = std::make_unique<ReplacingOutput>();
    if (!output->open(path)) {
        if (!writeObjectBytes(path, data, size))
            return false;
        pending.reset();
        return true;
    }
    if (const int error = output->writeAt(data, size, 0)) {
        std::cerr << outputWriteFailure(path, std::strerror(error)) << std::endl;
        return false;
    }
    pending = std::move(output);
    return true;
}

} // namespace

bool writeHeldObjectFile(const std::string &path, const std::vector<unsigned char> &held,
                         std::unique_ptr<ReplacingOutput> &pending)
{
    return writePendingObjectBytes(path, held.data(), held.size(), pending);
}

bool writePendingObjectFile(Compilation &comp, const std::string &path, std::unique_ptr<ReplacingOutput> &pending)
{
    bool serialised = false;
    return serialiseObject(comp, true,
                           [&](const unsigned char *data, size_t size) {
                               serialised = true;
                               return writePendingObjectBytes(path, data, size, pending);
                           }) ||
           (!serialised && cannotWrite(path));
}

bool commitPendingObjectFile(const std::string &path, std::unique_ptr<ReplacingOutput> &pending)
{
    if (!pending)
        return true;
    const int error = pending->commit();
    pending.reset();
    if (error) {
        std::cerr << outputWriteFailure(path, std::strerror(error)) << std::endl;
        return false;
    }
    return true;
}

void dropModule(Compilation &comp)
{
    BackEndModule &b = comp.module;
    if (b.module)
        VobjModule::releaseData(b.module);
    b = BackEndModule();
    CodeGenContext &c = comp.codeGen;
    c.module = nullptr;
    c.section = c.codeSection = nullptr;
    c.runtimeSymbols.clear();
    c.argumentRegisters.clear();
    c.byteResults.clear();
}

int deepestStack(const Compilation &comp)
{
    int deepest = 0;
    for (const auto &[function, depth] : stackDepths(comp))
        deepest = std::max(deepest, depth);
    return deepest;
}

std::map<const SymbolEntry *, int, SymbolOrder> stackDepths(const Compilation &comp)
{
    const auto &stacks = comp.module.stacks;
    // Walked in the order the functions were declared: a recursive chain counts from where
    // the walk first meets it.
    std::map<const SymbolEntry *, int, SymbolOrder> depths;
    // Depth first over the calls; a function met again on the way (recursion) adds nothing.
    std::function<int(const SymbolEntry *)> depth = [&](const SymbolEntry *function) {
        const auto found = stacks.find(function);
        if (found == stacks.end())
            return 0;
        if (const auto known = depths.find(function); known != depths.end())
            return known->second;
        depths[function] = 0;
        int deepest = found->second.own;
        for (const auto &[callee, below] : found->second.calls)
            deepest = std::max(deepest, below + 2 + (callee == function ? 0 : depth(callee)));
        return depths[function] = deepest;
    };
    for (const auto &[function, stack] : stacks)
        depth(function);
    return depths;
}
