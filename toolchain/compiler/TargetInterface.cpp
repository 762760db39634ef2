// The MSP430 target object: its type metrics, the naming of symbols in the object file,
// the byte layout of constant data and the predefined CPU macros.
#include "toolchain/compiler/TargetInterface.h"

#include "core/NameTable.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Preprocessor.h"

#include <cstring>

Interface::~Interface() = default;

MSP430Interface::MSP430Interface()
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
    m_cpux = m_code64k = m_code1m = false;
    m_section.clear();
    m_data.clear();
    m_exported.clear();
    m_intrinsics.clear();
}

MSP430Interface &targetInterface()
{
    static MSP430Interface target;
    return target;
}

void MSP430Interface::defineOffsetSymbol(SymbolEntry *q, SymbolEntry *p, long n)
{
    q->frameOffset = p->frameOffset + static_cast<int>(n);
    q->value = p->value;
    q->offsetBase = p;
    q->offset = n;
    q->objectName = nullptr;
}

void MSP430Interface::emitAddressData(SymbolEntry *p)
{
    m_data.push_back({m_section, -1, 0, p});
}

void MSP430Interface::emitDataItem(int size, std::uint64_t value)
{
    m_data.push_back({m_section, size, value, nullptr});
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
        emitDataItem(1, static_cast<unsigned char>(bytes[i]));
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
}

void MSP430Interface::exportSymbol(SymbolEntry *p)
{
    m_exported.push_back(p);
}

void MSP430Interface::placeGlobal(SymbolEntry *p)
{
    if (p->type && p->type->align > 1)
        m_data.push_back({m_section, 0, 0, nullptr});  // alignment point
    p->section = nullptr;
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
}

void MSP430Interface::endModule() {}

void MSP430Interface::selectSection(const char *section)
{
    m_section = section;
}

void MSP430Interface::emitZeroFill(int n)
{
    m_data.push_back({m_section, 0, static_cast<std::uint64_t>(n), nullptr});
}

void MSP430Interface::setDebugType(SymbolEntry *) {}

bool MSP430Interface::handleOption(const char *text)
{
    if (std::strcmp(text, "-msd") == 0) {
        doubleMetric = floatMetric;
        longDoubleMetric = floatMetric;
        return true;
    }
    if (std::strcmp(text, "-m64k") == 0 || std::strcmp(text, "-m1m") == 0 ||
        std::strcmp(text, "-mcpux") == 0) {
        if (text[2] == 'c') {
            m_cpux = true;
        } else {
            m_code64k = text[2] == '6';
            m_code1m = !m_code64k;
        }
        definePredefinedMacros();
        return true;
    }
    static const char *const accepted[] = {"-Zregalloc", "-mmpy", "-mmpyinl"};
    for (const char *option : accepted)
        if (std::strcmp(text, option) == 0)
            return true;
    return std::strncmp(text, "-O", 2) == 0;
}

bool MSP430Interface::uses20BitCodeAddresses() const
{
    return m_code1m || (m_cpux && !m_code64k);
}

bool MSP430Interface::needsHelper(ExprTree *)
{
    return false;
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

ExprTree *MSP430Interface::rewriteTree(ExprTree *tree)
{
    return tree;
}

std::vector<std::string> MSP430Interface::predefinedMacroOptions() const
{
    if (m_cpux)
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
