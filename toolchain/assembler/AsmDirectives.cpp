// The directive table and the directives that shape the module without instructions:
// sections and location control, data and storage, typed variables and symbol definitions.
#include "toolchain/assembler/Assembler.h"

namespace {

using DirectiveFunction = HAsDirective::Function;

const char *typeNameOfSize(int size)
{
    return size == 1 ? "BYTE" : size == 2 ? "WORD" : "LONG";
}

void giveLabelType(Assembler &as, VobjType *type)
{
    if (!as.labelSymbol)
        return;
    as.labelSymbol->type = type;
    if (as.labelSymbol->value)
        as.labelSymbol->value->type = type;
}

// ---- sections and location control

void defaultSection(Assembler &as, int which)
{
    static const uint32_t kinds[6] = {VobjSectionKindCode, VobjSectionKindData, VobjSectionKindCode,
                                      VobjSectionKindConst, VobjSectionKindCode, VobjSectionKindZeroData};
    as.rejectStatementLabel();
    as.switchSection(vobjIntern(as.sectionNames[which]), kinds[which]);
}

void namedSection(Assembler &as, int kind)
{
    as.rejectStatementLabel();
    if (as.tok() != TokString) {
        as.reader.error() << "string expected after " << as.statementNameText() << '\n';
        as.skipRestOfLine();
        return;
    }
    as.switchSection(as.reader.tokenName(), uint32_t(kind));
    as.next();
}

void rsegSection(Assembler &as, int)
{
    as.rejectStatementLabel();
    if (as.tok() != TokIdentifier) {
        as.reader.error() << "identifier expected after " << as.statementNameText() << '\n';
        as.skipRestOfLine();
        return;
    }
    const VobjName name = as.reader.tokenName();
    as.next();
    uint32_t kind = VobjSectionKindUntyped;
    if (as.tok() == TokColon) {
        as.next();
        if (as.tok() == TokIdentifier) {
            static const struct {
                const char *name;
                uint32_t kind;
            } kinds[] = {{"CODE", 1}, {"DATA", 2}, {"BSS", 3}, {"CONST", 4}, {"UNTYPED", 0}};
            bool found = false;
            for (const auto &k : kinds) {
                if (vobjNameView(as.reader.tokenName()) == k.name) {
                    kind = k.kind;
                    found = true;
                }
            }
            if (!found)
                as.reader.error() << "unsupported section type after " << as.statementNameText() << '\n';
            as.next();
        } else {
            as.reader.error() << "identifier expected after ':' in " << as.statementNameText() << '\n';
        }
    }
    as.switchSection(name, kind);
    if (as.tok() != TokEndOfLine && as.tok() != TokEndOfInput) {
        VobjExpr *alignment = as.parseExpression();
        int64_t power = 0;
        if (as.requireAbsolute(alignment, as.statementNameText()) && as.isAbsolute(alignment, &power)) {
            if (power < 0 || power > 30)
                as.reader.error() << "alignment out of range\n";
            else
                as.appendItem(new VobjAlignInsn(uint32_t(1) << power));
        }
    }
}

void keepSection(Assembler &as, int)
{
    if (!as.requireSection())
        return;
    as.rejectStatementLabel();
    as.currentSection->flags = as.currentSection->sectionKind() | VobjSectionKeep;
}

void breakSection(Assembler &as, int)
{
    if (!as.requireSection())
        return;
    as.rejectStatementLabel();
    as.currentSection->newFragment();
}

void origin(Assembler &as, int)
{
    if (!as.requireSection())
        return;
    as.defineStatementLabel();
    VobjExpr *value = as.parseExpression();
    int64_t offset = 0;
    if (as.requireAbsolute(value, as.statementNameText()) && as.isAbsolute(value, &offset))
        as.appendItem(new VobjOriginInsn(int32_t(offset)));
}

void align(Assembler &as, int)
{
    if (!as.defineStatementLabel())
        return;
    uint32_t alignment = 1;
    if (as.tok() == TokInteger) {
        const int32_t power = as.reader.tokenNumber();
        as.next();
        if (power < 0 || power > 30)
            as.reader.error() << "alignment out of range\n";
        else
            alignment = uint32_t(1) << power;
    } else {
        VobjType *type = as.parseType();
        alignment = type && type->size > 0 ? uint32_t(type->size) : 1;
    }
    as.appendItem(new VobjAlignInsn(alignment));
}

void even(Assembler &as, int)
{
    if (as.defineStatementLabel())
        as.appendItem(new VobjAlignInsn(2));
}

void optimise(Assembler &as, int on)
{
    as.rejectStatementLabel();
    as.noOptimise = !on;
}

void end(Assembler &as, int)
{
    as.rejectStatementLabel();
    as.endSeen = true;
}

// ---- data, storage and typed variables

void defineData(Assembler &as, int size)
{
    if (!as.requireSection() || !as.defineStatementLabel())
        return;
    std::vector<VobjExpr *> list;
    as.parseExpressionList(list, true);
    VobjType *element = as.builtinType(typeNameOfSize(size));
    giveLabelType(as, as.arrayOf(element, int32_t(list.size())));
    for (VobjExpr *value : list)
        as.appendItem(new VobjDefBytesInsn(value, size));
}

void reserve(Assembler &as, int size)
{
    if (!as.defineStatementLabel())
        return;
    VobjExpr *count = as.parseExpression();
    VobjExpr *bytes = size == 1 ? count : vobjFoldBinary(VobjOpMul, count, as.newConstant(size));
    int64_t n = 0;
    if (as.debugInfo && as.labelSymbol && as.isAbsolute(count, &n) && n > 0 && n <= 0x7FFFFFFF)
        giveLabelType(as, as.arrayOf(as.builtinType(typeNameOfSize(size)), int32_t(n)));
    as.appendItem(new VobjSpaceInsn(bytes));
}

void fill(Assembler &as, int)
{
    if (!as.defineStatementLabel())
        return;
    VobjExpr *count = as.parseExpression();
    VobjExpr *value = as.newConstant(0);
    if (as.tok() == TokComma) {
        as.next();
        value = as.parseExpression();
    }
    int64_t n = 0;
    int64_t v = 0;
    if (!as.requireAbsolute(count, as.statementNameText()) || !as.requireAbsolute(value, as.statementNameText()))
        return;
    as.isAbsolute(count, &n);
    as.isAbsolute(value, &v);
    if (n < 0 || n > 0x7FFFFFFF) {
        as.reader.error() << "fill count out of range\n";
        return;
    }
    as.appendItem(new VobjFillInsn(int32_t(n), int32_t(v)));
}

// Lays a list of initialisers over a type, one data item per scalar element, straight
// into a section.
class ExprListInitialiserInSection {
public:
    ExprListInitialiserInSection(Assembler &as, VobjSection *section) : m_as(as), m_section(section) {}

    void initialise(std::vector<VobjExpr *> &list, VobjType *type)
    {
        const size_t given = list.size();
        m_next = 0;
        size_t needed = 0;
        initialiseElement(list, type, needed);
        if (given < needed)
            m_as.reader.warning() << "too few initialisers (need " << needed << ", given " << given
                                  << ": zeroes added\n";
        else if (given > needed)
            m_as.reader.warning() << "too many initialisers (need " << needed << ", given " << given
                                  << ": truncated\n";
    }

private:
    VobjExpr *take(std::vector<VobjExpr *> &list)
    {
        return m_next < list.size() ? list[m_next++] : m_as.newConstant(0);
    }

    void initialiseElement(std::vector<VobjExpr *> &list, VobjType *type, size_t &count)
    {
        while (type && type->isQualified())
            type = static_cast<VobjQualifiedType *>(type)->base;
        if (!type)
            return;
        if (type->isSimple()) {
            place(new VobjDefBytesInsn(take(list), type->size));
            ++count;
        } else if (type->isPointer()) {
            // An address item keeps a structure with pointer members at its full length.
            place(new VobjDefAddrInsn(take(list)));
            ++count;
        } else if (type->isArray()) {
            auto *array = static_cast<VobjArrayType *>(type);
            for (int32_t i = 0; i < array->count; ++i)
                initialiseElement(list, array->element, count);
        } else if (type->isStruc()) {
            for (VobjField *member : static_cast<VobjStrucType *>(type)->members)
                initialiseElement(list, member->type, count);
        } else {
            m_as.skipRestOfLine();
        }
    }

    void place(VobjInsn *item) { m_section->appendInsn(item); }

    Assembler &m_as;
    VobjSection *m_section;
    size_t m_next = 0;
};

bool typedLabelChecks(Assembler &as, const char *scopeMessage)
{
    if (!as.requireSection())
        return false;
    if (as.scopeStack.size() > 1 && as.scopeStack.back() != as.currentModule) {
        as.reader.error() << as.statementNameText() << scopeMessage << '\n';
        as.skipRestOfLine();
        return false;
    }
    if (as.labelSymbol) {
        as.reader.error() << "label must not have ':' for " << as.statementNameText() << '\n';
        as.skipRestOfLine();
        return false;
    }
    if (!as.statementLabel)
        as.reader.error() << "label required for " << as.statementNameText() << '\n';
    return true;
}

void variable(Assembler &as, int)
{
    if (!typedLabelChecks(as, " can't occur within STRUC; FIELD intended?"))
        return;
    VobjType *type = as.parseType();
    as.defineStatementLabel();
    giveLabelType(as, type);
    if (as.tok() == TokAssign) {
        as.next();
        std::vector<VobjExpr *> list;
        as.parseExpressionList(list, true);
        ExprListInitialiserInSection(as, as.currentSection).initialise(list, type);
    } else {
        as.appendItem(new VobjFillInsn(type->size, 0));
    }
}

void label(Assembler &as, int)
{
    if (!typedLabelChecks(as, " can't occur within STRUC"))
        return;
    VobjType *type = as.parseType();
    as.defineStatementLabel();
    giveLabelType(as, type);
}

// ---- symbols

void equ(Assembler &as, int)
{
    if (as.labelSymbol) {
        as.reader.error() << "label must not have ':' for " << as.statementNameText() << '\n';
        as.skipRestOfLine();
        return;
    }
    VobjName name = as.statementLabel;
    if (!name) {
        if (as.tok() != TokIdentifier) {
            as.reader.error() << "label name needed for " << as.statementNameText() << '\n';
            as.skipRestOfLine();
            return;
        }
        name = as.reader.tokenName();
        as.next();
        if (as.tok() != TokAssign) {
            as.reader.error() << "'=' expected\n";
            as.skipRestOfLine();
            return;
        }
        as.next();
    }
    VobjExpr *value = as.parseRegisterOrExpression();
    VobjSymbol *symbol = as.currentModule->findSymbol(name);
    if (symbol && symbol->value) {
        as.reader.error() << vobjNameView(name) << " already defined\n";
        return;
    }
    if (!symbol) {
        symbol = as.enterNewSymbol(name);
        symbol->locus = as.symbolLocus();
    }
    symbol->value = value;
    if (!symbol->type)
        symbol->type = value->objectClass() == VobjClass::RegisterExpr ? nullptr : value->type;
}

void set(Assembler &as, int)
{
    if (as.labelSymbol) {
        as.reader.error() << "label must not have ':' for " << as.statementNameText() << '\n';
        as.skipRestOfLine();
        return;
    }
    if (!as.statementLabel) {
        as.reader.error() << "label needed for " << as.statementNameText() << '\n';
        as.skipRestOfLine();
        return;
    }
    VobjExpr *value = as.parseExpression();
    int64_t v = 0;
    if (!as.requireAbsolute(value, as.statementNameText()))
        return;
    as.isAbsolute(value, &v);
    VobjSymbol *symbol = as.enterNewSymbol(as.statementLabel);
    symbol->value = as.newConstant(v);
}

void undef(Assembler &as, int)
{
    as.rejectStatementLabel();
    if (as.tok() != TokIdentifier) {
        as.reader.error() << "label needed for " << as.statementNameText() << '\n';
        as.skipRestOfLine();
        return;
    }
    as.removeSymbol(vobjNameText(as.reader.tokenName()));
    as.next();
}

void sfr(Assembler &as, int size)
{
    static const VobjName constName = vobjIntern("const");
    if (as.labelSymbol && as.statementLabel != constName)
        as.rejectStatementLabel();
    VobjName name = nullptr;
    if (as.tok() != TokIdentifier) {
        as.reader.error() << "label needed for " << as.statementNameText() << '\n';
    } else {
        name = as.reader.tokenName();
        as.next();
        if (as.tok() != TokAssign)
            as.reader.error() << "'=' expected\n";
    }
    as.next();
    VobjExpr *value = as.parseExpression();
    int64_t v = 0;
    if (!name || !as.requireAbsolute(value, as.statementNameText()))
        return;
    as.isAbsolute(value, &v);
    VobjSymbol *symbol = as.enterNewSymbol(name);
    symbol->value = as.newConstant(v);
    symbol->type = as.builtinType(typeNameOfSize(size));
    symbol->locus = as.symbolLocus();
}

VobjSymbol *findOrEnter(Assembler &as, VobjName name)
{
    VobjSymbol *symbol = as.currentModule->findSymbol(name);
    return symbol ? symbol : as.enterNewSymbol(name);
}

void exportSymbols(Assembler &as, int)
{
    as.rejectStatementLabel();
    for (;;) {
        if (as.tok() != TokIdentifier) {
            as.reader.error() << "identifier expected\n";
            as.skipRestOfLine();
            return;
        }
        as.currentModule->addPublic(findOrEnter(as, as.reader.tokenName()));
        as.next();
        if (as.tok() != TokComma)
            return;
        as.next();
    }
}

void importSymbols(Assembler &as, int)
{
    as.rejectStatementLabel();
    for (;;) {
        if (as.tok() != TokIdentifier) {
            as.reader.error() << "identifier expected after " << as.statementNameText() << '\n';
            as.skipRestOfLine();
            return;
        }
        VobjSymbol *symbol = findOrEnter(as, as.reader.tokenName());
        as.next();
        if (as.tok() == TokDoubleColon) {
            as.next();
            symbol->type = as.parseType();
        }
        if (as.tok() != TokComma)
            return;
        as.next();
    }
}

// The preprocessor's "#line" lines reach this, so diagnostics name the original source.
void line(Assembler &as, int)
{
    if (as.tok() != TokInteger) {
        as.reader.error() << "line number expected for line directive\n";
        as.skipRestOfLine();
        return;
    }
    const int32_t number = as.reader.tokenNumber();
    as.next();
    if (as.tok() != TokString) {
        as.reader.error() << "file name expected for line directive\n";
        as.skipRestOfLine();
        return;
    }
    const std::string &file = as.reader.tokenText();
    as.lineFileItem = new VobjFilename(internNameN(file.data(), int(file.size()), 0x12));
    as.reader.setLocation(number - 1, file);
    as.next();
}

} // namespace

void Assembler::buildDirectiveTable()
{
    const auto simple = [&](const char *name, int32_t kind, int32_t size) {
        auto *type = new VobjSimpleType(kind, size);
        type->setName(vobjIntern(name));
        typeTable[vobjIntern(name)] = type;
        return type;
    };
    simple("CHAR", VobjTypeChar, 1);
    VobjType *byte = simple("BYTE", VobjTypeUnsigned, 1);
    simple("WORD", VobjTypeUnsigned, 2);
    simple("LONG", VobjTypeUnsigned, 4);
    simple("LONGLONG", VobjTypeUnsigned, 8);
    auto *address = new VobjPtrType(byte, 2);
    address->setName(vobjIntern("ADDR"));
    typeTable[vobjIntern("ADDR")] = address;

    struct Entry {
        const char *name;
        DirectiveFunction function;
        int parameter;
        bool alwaysRun;
    };
    static const Entry entries[] = {
        {".OPT", optimise, 1, false},
        {".NOOPT", optimise, 0, false},
        {".TEXT", defaultSection, HasCodeSection, false},
        {".CODE", defaultSection, HasCodeSection, false},
        {".DATA", defaultSection, HasDataSection, false},
        {".BSS", defaultSection, HasZeroedSection, false},
        {".ZDATA", defaultSection, HasZeroedSection, false},
        {".RODATA", defaultSection, HasConstSection, false},
        {".CONST", defaultSection, HasConstSection, false},
        {".VECTORS", defaultSection, HasVectorSection, false},
        {".ISR", defaultSection, HasIsrSection, false},
        {".EXPORT", exportSymbols, 0, false},
        {".PUBLIC", exportSymbols, 0, false},
        {".IMPORT", importSymbols, 0, false},
        {".EXTERN", importSymbols, 0, false},
        {".EXTRN", importSymbols, 0, false},
        {".ALIGN", align, 0, false},
        {".END", end, 0, false},
        {".SEGEND", breakSection, 0, false},
        {".BREAK", breakSection, 0, false},
        {".DB", defineData, 1, false},
        {".DC.B", defineData, 1, false},
        {".DW", defineData, 2, false},
        {".DC.W", defineData, 2, false},
        {".DH", defineData, 2, false},
        {".WORD", defineData, 2, false},
        {".DL", defineData, 4, false},
        {".DC.L", defineData, 4, false},
        {".DS", reserve, 1, false},
        {".DS.B", reserve, 1, false},
        {".RMB", reserve, 1, false},
        {".SPACE", reserve, 1, false},
        {".DS.W", reserve, 2, false},
        {".RMW", reserve, 2, false},
        {".DS.L", reserve, 4, false},
        {".RML", reserve, 4, false},
        {".FILL", fill, 0, false},
        {".LABEL", label, 0, false},
        {".EQU", equ, 0, false},
        {".DEF", equ, 0, false},
        {".DEFINE", equ, 0, false},
        {".UNDEF", undef, 0, false},
        {".SET", set, 0, false},
        {".SECT", namedSection, 0, false},
        {".PSECT", namedSection, 1, false},
        {".DSECT", namedSection, 2, false},
        {".USECT", namedSection, 3, false},
        {".CSECT", namedSection, 4, false},
        {".RSEG", rsegSection, 0, false},
        {".EVEN", even, 0, false},
        {".ORG", origin, 0, false},
        {".DV", variable, 0, false},
        {".SFRB", sfr, 1, false},
        {".SFRW", sfr, 2, false},
        {".SFRA", sfr, 2, false},
        {".SFRL", sfr, 4, false},
        {".LINE", line, 0, true},
        {".KEEP", keepSection, 0, true},
        {".ROOT", keepSection, 0, true},
    };
    for (const Entry &e : entries)
        registerDirective(e.name, new HAsDirective(e.function, e.parameter), e.alwaysRun);
    registerConditionalDirectives();
    registerStructureDirectives();
    registerModuleDirectives();
}
