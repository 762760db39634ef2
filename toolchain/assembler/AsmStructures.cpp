// Scopes that directives open: structures and unions whose members become a type, and
// procedures that give their label a function type; also the link-time conditional blocks.
#include "toolchain/assembler/Assembler.h"

#include <algorithm>

namespace {

// Between STRUC/UNION and ENDSTRUC: members are laid out here and nothing is placed.
class HAsStrucScope : public VobjScope {
public:
    HAsStrucScope(VobjStrucType *strucType, bool isUnion)
        : VobjScope(VobjScopeStructure, nullptr, nullptr), strucType(strucType), isUnion(isUnion) {}

    VobjStrucType *strucType;
    bool isUnion;
    int64_t sizeInBits = 0;
};

// Between PROC and ENDPROC; its markers bracket the procedure's code in the debug data.
class HAsBlockScope : public VobjScope {
public:
    HAsBlockScope(VobjScope *parent, VobjMarkerExpr *startExpression, VobjMarkerExpr *endExpression, bool placed)
        : VobjScope(VobjScopeBlock, startExpression, endExpression)
    {
        // The object file carries the scope only when its markers are placed (debug data
        // on); a scope whose markers are nowhere would point into no section.
        if (placed)
            setParent(parent);
    }

    VobjFunctionType *functionType = nullptr;
};

HAsStrucScope *currentStructure(Assembler &as)
{
    VobjScope *top = as.scopeStack.back();
    return top->kind == VobjScopeStructure ? static_cast<HAsStrucScope *>(top) : nullptr;
}

bool atOutermostLevel(Assembler &as)
{
    return as.scopeStack.back() == as.currentModule;
}

void strucDirective(Assembler &as, int isUnion)
{
    if (!atOutermostLevel(as)) {
        as.reader.error() << "structures must be declared at outermost level\n";
        as.skipRestOfLine();
        return;
    }
    if (as.labelSymbol || !as.statementLabel) {
        as.reader.error() << (as.labelSymbol ? "label must not have ':' for " : "label needed for ")
                          << as.statementNameText() << '\n';
        return;
    }
    auto *type = new VobjStrucType(0);
    type->setName(as.statementLabel);
    as.pushScope(new HAsStrucScope(type, isUnion != 0));
}

void fieldDirective(Assembler &as, int)
{
    HAsStrucScope *structure = currentStructure(as);
    if (!structure) {
        as.reader.error() << "misplaced " << as.statementNameText() << " directive: not within structure\n";
        as.skipRestOfLine();
        return;
    }
    if (as.labelSymbol) {
        as.reader.error() << "label must not have ':' for " << as.statementNameText() << '\n';
        return;
    }
    if (!as.statementLabel)
        as.reader.error() << "label required for " << as.statementNameText() << '\n';
    VobjType *type = as.parseType();
    if (!as.statementLabel)
        return;
    auto *field = new VobjDynamicField(as.statementLabel, type);
    const int64_t bits = int64_t(8) * (type ? type->size : 0);
    // Members follow each other without gaps: no alignment is inserted.
    field->bitOffset = structure->isUnion ? 0 : int32_t(structure->sizeInBits);
    field->bitWidth = int32_t(bits);
    structure->strucType->addMember(field);
    structure->sizeInBits =
        structure->isUnion ? std::max(structure->sizeInBits, bits) : structure->sizeInBits + bits;
    structure->strucType->size = int32_t((structure->sizeInBits + 7) / 8);
}

void endStrucDirective(Assembler &as, int)
{
    HAsStrucScope *structure = currentStructure(as);
    if (!structure) {
        as.reader.error() << "misplaced " << as.statementNameText() << " directive\n";
        as.skipRestOfLine();
        return;
    }
    if (as.labelSymbol) {
        as.reader.error() << "label must not have ':' for " << as.statementNameText() << '\n';
        return;
    }
    const VobjName name = structure->strucType->storedName();
    if (as.statementLabel && as.statementLabel != name)
        as.reader.error() << "structure name " << vobjNameView(as.statementLabel) << " doesn't match "
                          << vobjNameView(name) << " given before\n";
    as.typeTable[name] = structure->strucType;
    as.scopeStack.pop_back();
}

void procDirective(Assembler &as, int)
{
    if (!as.requireSection())
        return;
    as.currentSection->newFragment();
    as.appendItem(new VobjAlignInsn(2));
    as.defineStatementLabel();
    if (!atOutermostLevel(as)) {
        as.reader.error() << "PROC must be declared at outermost level\n";
        as.skipRestOfLine();
        return;
    }
    auto *start = new VobjMarker;
    auto *end = new VobjMarker;
    auto *scope =
        new HAsBlockScope(as.currentModule, new VobjMarkerExpr(start), new VobjMarkerExpr(end), as.debugInfo);
    auto *functionType = new VobjFunctionType;
    if (as.labelSymbol) {
        as.labelSymbol->type = functionType;
        scope->functionType = functionType;
        scope->functionSymbol = as.labelSymbol;
    }
    ++as.procDepth;
    scope->kind = VobjScopeFunction;
    if (as.debugInfo)
        as.appendItem(start);
    as.pushScope(scope);
}

void endProcDirective(Assembler &as, int)
{
    as.rejectStatementLabel();
    VobjScope *top = as.scopeStack.back();
    if (top == as.currentModule || (top->kind != VobjScopeFunction && top->kind != VobjScopeBlock)) {
        as.reader.error() << "misplaced " << as.statementNameText() << '\n';
        as.skipRestOfLine();
        return;
    }
    --as.procDepth;
    if (as.debugInfo && top->end)
        as.appendItem(top->end->marker);
    as.scopeStack.pop_back();
}

void linkIfDirective(Assembler &as, int)
{
    if (as.linkIfOpen)
        as.reader.error() << "cannot nest LINKIF blocks\n";
    as.rejectStatementLabel();
    as.linkIfOpen = true;
    as.appendItem(new VobjLinkIf(as.parseExpression()));
}

void endLinkIfDirective(Assembler &as, int)
{
    if (!as.linkIfOpen)
        as.reader.error() << "ENDLINKIF without LINKIF\n";
    as.rejectStatementLabel();
    as.linkIfOpen = false;
    as.appendItem(new VobjEndLinkIf);
}

} // namespace

void Assembler::registerStructureDirectives()
{
    struct Entry {
        const char *name;
        HAsDirective::Function function;
        int parameter;
    };
    static const Entry entries[] = {
        {".STRUC", strucDirective, 0},       {".UNION", strucDirective, 1},
        {".FIELD", fieldDirective, 0},       {".ENDSTRUC", endStrucDirective, 0},
        {".ENDUNION", endStrucDirective, 0}, {".PROC", procDirective, 0},
        {".ENDPROC", endProcDirective, 0},   {".LINKIF", linkIfDirective, 0},
        {".ENDLINKIF", endLinkIfDirective, 0},
    };
    for (const Entry &e : entries)
        registerDirective(e.name, new HAsDirective(e.function, e.parameter), false);
}
