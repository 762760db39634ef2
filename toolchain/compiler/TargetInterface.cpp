// The MSP430 target object: its type metrics, the naming of symbols in the object file,
// the byte layout of constant data and the predefined CPU macros.
#include "toolchain/compiler/TargetInterface.h"

#include "core/NameTable.h"
#include "core/ToolDiagnostics.h"
#include "objfile/VobjModule.h"
#include "objfile/VobjMSP430Insn.h"
#include "toolchain/compiler/BackEndModule.h"
#include "toolchain/compiler/CodeGenContext.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/CompilerCommandLine.h"
#include "toolchain/preprocessor/Preprocessor.h"

#include <cstring>

Interface::~Interface() = default;

MSP430Interface::MSP430Interface(Compilation &compilation) : m_compilation(compilation)
{
    reset();
}

void MSP430Interface::reset()
{
    charMetric = {1, 1, 0};
    shortMetric = {2, 2, 0};
    intMetric = {2, 2, 0};
    longMetric = {4, 2, 0};
    longLongMetric = {8, 2, 0};
    floatMetric = {4, 2, 0};
    doubleMetric = {8, 2, 0};
    longDoubleMetric = {8, 2, 0};
    floatComplexMetric = {0, 0, 0};
    doubleComplexMetric = {0, 0, 0};
    longDoubleComplexMetric = {0, 0, 0};
    pointerMetric = {2, 2, 0};
    structMetric = {0, 1, 0};
    littleEndian = true;
    backEndReturnsStructs = false;
    backEndTakesStructArguments = false;
    unsignedChar = true;
    narrowsConversions = true;
    swapsWideBytes = false;
    m_settings = BackEndSettings();
    m_section.clear();
    m_data.clear();
    m_exported.clear();
    m_intrinsics.clear();
}

void MSP430Interface::defineOffsetSymbol(SymbolEntry *q, SymbolEntry *p, long n)
{
    q->frameOffset = p->frameOffset + static_cast<int>(n);
    q->value = p->value;
    q->offsetBase = p;
    q->offset = n;
    q->objectName = nullptr;
    q->reg = 0;
    auto *base = static_cast<VobjExpr *>(p->backEndExpression);
    if (base && m_compilation.module.module)
        q->backEndExpression = n ? new VobjBinaryExpr(VobjOpAdd, base, newConstExpr(n)) : base;
    else
        q->backEndExpression = nullptr;
}

void MSP430Interface::defineDifferenceSymbol(SymbolEntry *q, SymbolEntry *a, SymbolEntry *b)
{
    q->differenceOf[0] = a;
    q->differenceOf[1] = b;
    q->objectName = nullptr;
    q->reg = 0;
    auto address = [](SymbolEntry *s) {
        if (s->alias)
            s = s->alias;
        return static_cast<VobjExpr *>(s->backEndExpression);
    };
    VobjExpr *left = address(a), *right = address(b);
    if (left && right && m_compilation.module.module)
        q->backEndExpression = new VobjBinaryExpr(VobjOpSub, left, right);
    else
        q->backEndExpression = nullptr;
}

namespace {

// The section the data operations append to; none before beginModule.
VobjSection *dataSection(Compilation &comp)
{
    BackEndModule &b = comp.module;
    if (!b.module)
        return nullptr;
    if (!b.section)
        b.section = sectionNamed(comp, comp.settings.sectionNames[CompilerSettings::UdataSection].c_str());
    return b.section;
}

} // namespace

void MSP430Interface::emitAddressData(SymbolEntry *p)
{
    m_data.push_back({m_section, -1, 0, p});
    if (VobjSection *section = dataSection(m_compilation)) {
        VobjExpr *address = static_cast<VobjExpr *>(p->backEndExpression);
        if (p->type && isFunction(p->type) && uses20BitCodeAddresses())
            address = thunkSymbolExpr(m_compilation, p);
        section->appendInsn(new VobjDefBytesInsn(address ? address : newConstExpr(0), 2));
    }
}

void MSP430Interface::emitDataItem(int size, std::uint64_t value)
{
    m_data.push_back({m_section, size, value, nullptr});
    if (VobjSection *section = dataSection(m_compilation))
        section->appendInsn(new VobjDefBytesInsn(newConstExpr(static_cast<std::int64_t>(value)), size));
}

void MSP430Interface::emitConstantData(int suffix, int size, std::uint64_t value)
{
    switch (suffix & 15) {
    case 5:
    case 6:
        if (size == 1 || size == 2 || size == 4) {
            emitDataItem(size, value & (size == 4 ? 0xFFFFFFFFULL : (1ULL << (8 * size)) - 1));
        } else if (size == 8) {
            emitDataItem(4, value & 0xFFFFFFFFULL);
            emitDataItem(4, value >> 32);
        }
        break;
    case 7:
        if (size == 2)
            emitDataItem(2, value & 0xFFFF);
        break;
    case 1:
        if (size == 4) {
            double d;
            std::memcpy(&d, &value, sizeof d);
            const float f = static_cast<float>(d);
            std::uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            emitDataItem(4, bits);
        } else if (size == 8) {
            emitDataItem(4, value & 0xFFFFFFFFULL);
            emitDataItem(4, value >> 32);
        }
        break;
    default:
        break;
    }
}

void MSP430Interface::emitStringData(int n, const char *bytes)
{
    for (int i = 0; i < n; ++i)
        m_data.push_back({m_section, 1, static_cast<unsigned char>(bytes[i]), nullptr});
    if (VobjSection *section = dataSection(m_compilation)) {
        // One item per byte, as the format has it, but built without the per-item expression.
        for (int i = 0; i < n; ++i) {
            auto *item = new VobjDefBytesInsn(newConstExpr(static_cast<unsigned char>(bytes[i])), 1);
            section->appendInsn(item);
        }
    }
}

void MSP430Interface::nameSymbol(SymbolEntry *p)
{
    const std::string name = p->name ? std::string(p->name->text, p->name->length) : std::string();
    std::string objectName;
    if (p->storageClass == StorageAbsolute && !p->generated)
        objectName = "_" + name;
    else if (p->storageClass == StorageAbsolute)
        objectName = "_" + name;
    else if (p->generated || isGeneratedName(p->name))
        objectName = "L$" + name;
    else if (p->storageClass == StorageStatic && p->scope > LevelGlobal)
        objectName = "_" + name;
    else if (p->scope == LevelGlobal || p->storageClass == StorageExtern)
        objectName = "_" + name;
    else
        objectName = name;
    p->objectName = internStdString(objectName, 2);
    if (!m_compilation.module.module)
        return;
    if (p->storageClass == StorageAbsolute) {
        p->backEndExpression = newConstExpr(p->address);
        return;
    }
    // Auto locals get their storage from the frame layout; only debug records name them.
    if (!p->generated && !isGeneratedName(p->name) && p->scope > LevelGlobal &&
        p->storageClass != StorageStatic && p->storageClass != StorageExtern)
        return;
    auto *symbol = new VobjSymbol(p->objectName);
    p->backEndExpression = new VobjSymbolExpr(symbol);
}

void MSP430Interface::exportSymbol(SymbolEntry *p)
{
    m_exported.push_back(p);
    BackEndModule &b = m_compilation.module;
    if (!b.module || m_compilation.diagnostics.errorCount() > 0)
        return;
    if (VobjSymbol *symbol = objectSymbolOf(p)) {
        b.module->addPublic(symbol);
        // The thunk exists only where code addresses are 20 bits wide; elsewhere its name
        // would be a public without a definition.
        if (p->type && isFunction(p->type) && uses20BitCodeAddresses())
            b.module->addPublic(thunkSymbol(m_compilation, p));
    }
}

void MSP430Interface::placeGlobal(SymbolEntry *p)
{
    if (p->type && p->type->align > 1)
        m_data.push_back({m_section, 0, 0, nullptr});  // alignment point
    BackEndModule &b = m_compilation.module;
    VobjSymbol *symbol = objectSymbolOf(p);
    VobjSection *section = dataSection(m_compilation);
    if (!section || !symbol)
        return;
    auto *marker = new VobjMarker;
    marker->symbol = symbol;
    marker->setName(symbol->storedName());
    section->newFragment();
    if (m_compilation.settings.debugLevel >= 2 && p->position.fileName) {
        auto *file = new VobjFilename(internName(p->position.fileName, 0x11));
        symbol->locus = new VobjLocus(int32_t(p->position.line), VobjLocusSymbol, file);
    }
    if (p->type && p->type->align > 1)
        section->appendInsn(new VobjAlignInsn(static_cast<std::uint32_t>(p->type->align)));
    section->appendInsn(marker);
    symbol->value = new VobjMarkerExpr(marker);
    if (!b.module->findSymbol(symbol->storedName())) {
        b.module->names[symbol->storedName()] = symbol;
        symbol->scope = b.module;
    }
    b.module->addSymbol(symbol);
    if (m_compilation.settings.debugLevel > 0 && p->type)
        symbol->type = debugType(m_compilation, p->type);
}

void MSP430Interface::importSymbol(SymbolEntry *) {}

void MSP430Interface::nameLocal(SymbolEntry *p)
{
    p->objectName = p->name;
    p->frameOffset = 0;
}

void MSP430Interface::beginModule()
{
    m_data.clear();
    m_exported.clear();
    m_section.clear();
    dropModule(m_compilation);
    BackEndModule &b = m_compilation.module;
    b.module = new VobjModule;
    b.debugScope = b.module;
    m_compilation.codeGen.module = b.module;
    b.stackRegister = new VobjRegisterExpr(1);
}

// The module is written by the back end, which knows the output path (writeObjectFile).
void MSP430Interface::endModule() {}

void MSP430Interface::selectSection(const char *section)
{
    m_section = section;
    if (m_compilation.module.module)
        m_compilation.codeGen.section = m_compilation.module.section = sectionNamed(m_compilation, section);
}

void MSP430Interface::emitZeroFill(int n)
{
    m_data.push_back({m_section, 0, static_cast<std::uint64_t>(n), nullptr});
    if (VobjSection *section = dataSection(m_compilation))
        if (n > 0)
            section->appendInsn(new VobjFillInsn(n, 0));
}

void MSP430Interface::setDebugType(SymbolEntry *p)
{
    if (!m_compilation.module.module || !p->type)
        return;
    if (VobjSymbol *symbol = objectSymbolOf(p))
        symbol->type = debugType(m_compilation, p->type);
}

bool MSP430Interface::handleOption(const char *text)
{
    BackEndSettings &s = m_settings;
    const std::string_view option(text);
    if (option == "-msd") {
        doubleMetric = floatMetric;
        longDoubleMetric = floatMetric;
        s.longDoubles = false;
        if (m_preprocessor) {
            m_preprocessor->defineFromCommandLine("-U__SHORT_DOUBLES");
            m_preprocessor->defineFromCommandLine("-D__SHORT_DOUBLES");
        }
        return true;
    }
    if (option == "-m64k" || option == "-m1m" || option == "-mcpux") {
        if (option == "-mcpux") {
            s.cpux = true;
        } else {
            s.codeModel = option == "-m64k" ? 64 : 1024;
        }
        definePredefinedMacros();
        return true;
    }
    if (option == "-mmpy" || option == "-mmpyinl") {
        s.hardwareMultiplier = true;
        return true;
    }
    if (option == "-Orl" || option == "-Org" || option == "-Or-") {
        s.registerLevel = option == "-Orl" ? 1 : option == "-Org" ? 2 : 0;
        return true;
    }
    if (option == "-Zregalloc")
        return true;
    return option.starts_with("-O");
}

void MSP430Interface::addIntrinsic(const char *name)
{
    m_intrinsics.push_back(internName(name, 2)->text);
}

bool MSP430Interface::isIntrinsic(const char *name) const
{
    const char *interned = internName(name, 2)->text;
    for (const char *n : m_intrinsics)
        if (n == interned)
            return true;
    return false;
}


std::vector<std::string> MSP430Interface::predefinedMacroOptions() const
{
    if (m_settings.cpux)
        return {"-U__MSP430_CODE_ADDRESS_BITS",
                uses20BitCodeAddresses() ? "-D__MSP430_CODE_ADDRESS_BITS=20"
                                         : "-D__MSP430_CODE_ADDRESS_BITS=16",
                "-U__MSP430_CPUX", "-D__MSP430_CPUX"};
    return {"-U__MSP430_CODE_ADDRESS_BITS", "-D__MSP430_CODE_ADDRESS_BITS=16", "-U__MSP430_CPU",
            "-D__MSP430_CPU"};
}

void MSP430Interface::definePredefinedMacros()
{
    if (!m_preprocessor)
        return;
    for (const std::string &option : predefinedMacroOptions())
        m_preprocessor->defineFromCommandLine(option.c_str());
}
