// The object module of one compilation and what several code-generator parts share about
// it: section lookup, labels, run-time and thunk symbols, debug types, line records, output.
#include "toolchain/compiler/BackEndModule.h"

#include "core/HException.h"
#include "core/NameTable.h"
#include "core/OutputFile.h"
#include "objfile/MSP430InstructionSet.h"
#include "objfile/VobjModule.h"
#include "objfile/VobjType.h"
#include "objfile/VobjWriter.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/CompilerCommandLine.h"
#include "toolchain/compiler/InstructionEmission.h"
#include "toolchain/compiler/TargetInterface.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

BackEndModule &backEnd()
{
    static BackEndModule state;
    return state;
}

VobjSection *sectionNamed(const char *name)
{
    BackEndModule &b = backEnd();
    const VobjName interned = vobjIntern(name);
    VobjSection *section = b.module->findSectionInfo(interned);
    return section ? section : b.module->newSection(interned);
}

VobjSymbol *thunkSymbol(const SymbolEntry *function)
{
    const std::string objectName =
        function->objectName ? std::string(function->objectName->text, size_t(function->objectName->length))
                             : std::string("_");
    return runtimeSymbol(("___thunk_" + objectName.substr(1)).c_str());
}

VobjExpr *thunkSymbolExpr(const SymbolEntry *function)
{
    return new VobjSymbolExpr(thunkSymbol(function));
}

VobjSymbol *objectSymbolOf(const SymbolEntry *symbol)
{
    auto *expr = vobjCast<VobjSymbolExpr>(static_cast<VobjObject *>(symbol->backEndExpression));
    return expr ? expr->symbol : nullptr;
}

namespace {

VobjName typeName(const CType *type, const std::string &inner = std::string())
{
    return vobjIntern(typeToText(type, inner));
}

VobjType *newDebugType(CType *t)
{
    BackEndModule &b = backEnd();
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
        static_cast<VobjPtrType *>(result)->target = debugType(t->base);
        break;
    case KindVoid:
        result = new VobjUntypedType(t->size);
        break;
    case KindStruct:
    case KindUnion: {
        auto *s = new VobjStrucType(t->size);
        s->setName(typeName(t));
        b.debugTypes[t] = s;  // registered first, so recursive members end
        for (Field *f = t->tag ? t->tag->fields : nullptr; f; f = f->next) {
            auto *member = new VobjDynamicField(f->name, debugType(f->type));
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
        result->setName(typeName(t, "(*)"));
        return result;
    case KindArray: {
        VobjType *element = debugType(t->base);
        const int elementSize = t->base ? t->base->size : 0;
        VobjType *array = new VobjArrayType(element, elementSize ? t->size / elementSize : 0);
        array->setName(typeName(t));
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
        return debugType(t->base);
    case KindThread:
        return new VobjQualifiedType(debugType(t->base), VobjQualifierThreadLocal);
    default:
        printType(t);
        return nullptr;
    }
    if (result && !result->storedName())
        result->setName(typeName(t));
    return result;
}

} // namespace

VobjType *debugType(CType *type)
{
    if (!type)
        return nullptr;
    BackEndModule &b = backEnd();
    const auto found = b.debugTypes.find(type);
    if (found != b.debugTypes.end())
        return found->second;
    VobjType *result = newDebugType(type);
    b.debugTypes[type] = result;
    return result;
}

std::string libraryLetters(const BackEndSettings &s)
{
    return std::string(1, s.hardwareMultiplier ? 'h' : 's') + (s.longDoubles ? 'd' : 'f');
}

void selectLibraries(const BackEndSettings &settings)
{
    BackEndModule &b = backEnd();
    if (b.librariesSelected || !b.module)
        return;
    b.librariesSelected = true;
    b.module->addLibrary(vobjIntern("c_" + libraryLetters(settings)));
    b.module->addLibrary(vobjIntern("m_" + libraryLetters(settings)));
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

std::vector<VobjInsn *> lineInfoItems(const SourcePosition &position)
{
    std::vector<VobjInsn *> items;
    BackEndModule &b = backEnd();
    if (compilerSettings().debugLevel >= 2 && position.fileName) {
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

bool writeObjectFile(const std::string &path)
{
    BackEndModule &b = backEnd();
    std::string joined;
    for (size_t i = 0; i < b.files.size(); ++i)
        joined += (i ? ";" : "") + b.files[i];
    b.module->setAttribute(vobjIntern("dependencies"), vobjIntern(joined));

    bool ok = true;
    try {
        VobjWriter writer(true);
        b.module->write(writer);
        const HByteStream &bytes = writer.finish();
        // Written aside and renamed, so a failed write never leaves a partial object.
        ok = writeOutputFile(path, bytes.start(), bytes.size()) == 0;
    } catch (const HException &e) {
        std::cerr << e.message() << '\n';
        ok = false;
    }
    if (!ok)
        std::cerr << "can't write to " << path << std::endl;
    return ok;
}

void dropModule()
{
    BackEndModule &b = backEnd();
    if (b.module)
        VobjModule::releaseData(b.module);
    b = BackEndModule();
    CodeGenContext &c = codeGenContext();
    c.module = nullptr;
    c.section = c.codeSection = nullptr;
    c.runtimeSymbols.clear();
}
