// The one object through which mccomp's front end reaches the MSP430 back end: the type
// metrics and language choices it reads, and the operations that name and emit data.
#pragma once

#include "toolchain/compiler/TreeResults.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class Compilation;
class Preprocessor;
struct CType;
struct ExprTree;
struct SymbolEntry;

// Settings of the back end's own options.
struct BackEndSettings {
    bool hardwareMultiplier = false;  // -mmpy, -mmpyinl
    int codeModel = 0;                // 0 none, 64 (-m64k) or 1024 (-m1m)
    bool cpux = false;                // -mcpux
    bool longDoubles = true;          // off with -msd
    int registerLevel = 1;            // -Or- 0, -Orl 1, -Org 2

    // Code addresses are 20 bits wide with -m1m, or with -mcpux unless -m64k was chosen.
    bool uses20BitCodeAddresses() const { return codeModel == 1024 || (cpux && codeModel == 0); }
};

struct TypeMetric {
    unsigned char size, align, outOfLine;
};

class Interface {
public:
    virtual ~Interface();

    TypeMetric charMetric, shortMetric, intMetric, longMetric, longLongMetric, floatMetric,
        doubleMetric, longDoubleMetric, floatComplexMetric, doubleComplexMetric,
        longDoubleComplexMetric, pointerMetric, structMetric;
    bool littleEndian = true;
    bool backEndReturnsStructs = false;
    bool backEndTakesStructArguments = false;
    bool unsignedChar = true;
    bool narrowsConversions = true;
    bool swapsWideBytes = false;  // U"..." literals store each character byte-swapped

    virtual void defineOffsetSymbol(SymbolEntry *q, SymbolEntry *p, long n) = 0;
    // q stands for the address of a minus that of b, which the linker computes.
    virtual void defineDifferenceSymbol(SymbolEntry *q, SymbolEntry *a, SymbolEntry *b) = 0;
    virtual void emitAddressData(SymbolEntry *p) = 0;
    virtual void emitConstantData(int suffix, int size, std::uint64_t value) = 0;
    virtual void emitStringData(int n, const char *bytes) = 0;
    virtual void nameSymbol(SymbolEntry *p) = 0;
    virtual void exportSymbol(SymbolEntry *p) = 0;
    virtual void placeGlobal(SymbolEntry *p) = 0;
    virtual void importSymbol(SymbolEntry *p) = 0;
    virtual void nameLocal(SymbolEntry *p) = 0;
    virtual void beginModule() = 0;
    virtual void endModule() = 0;
    virtual void selectSection(const char *section) = 0;
    virtual void emitZeroFill(int n) = 0;
    virtual void setDebugType(SymbolEntry *p) = 0;
    virtual bool handleOption(const char *text) = 0;
    virtual bool needsHelper(ExprTree *tree) = 0;
    virtual void addIntrinsic(const char *name) = 0;
    virtual ExprTree *rewriteTree(ExprTree *tree) = 0;
    virtual void definePredefinedMacros() = 0;
};

// The MSP430 target. The data operations build the object module once beginModule made one;
// they also keep what they were given in a data list, so the front end's output can be checked.
class MSP430Interface : public Interface {
public:
    struct DataItem {
        std::string section;
        int size;  // bytes; 0 for a zero fill of `value` bytes, -1 for an address of `symbol`
        std::uint64_t value;
        const SymbolEntry *symbol;
    };

    // The target of that compilation: its data operations build the compilation's module.
    explicit MSP430Interface(Compilation &compilation);

    void defineOffsetSymbol(SymbolEntry *q, SymbolEntry *p, long n) override;
    void defineDifferenceSymbol(SymbolEntry *q, SymbolEntry *a, SymbolEntry *b) override;
    void emitAddressData(SymbolEntry *p) override;
    void emitConstantData(int suffix, int size, std::uint64_t value) override;
    void emitStringData(int n, const char *bytes) override;
    void nameSymbol(SymbolEntry *p) override;
    void exportSymbol(SymbolEntry *p) override;
    void placeGlobal(SymbolEntry *p) override;
    void importSymbol(SymbolEntry *p) override;
    void nameLocal(SymbolEntry *p) override;
    void beginModule() override;
    void endModule() override;
    void selectSection(const char *section) override;
    void emitZeroFill(int n) override;
    void setDebugType(SymbolEntry *p) override;
    bool handleOption(const char *text) override;
    bool needsHelper(ExprTree *tree) override;
    void addIntrinsic(const char *name) override;
    ExprTree *rewriteTree(ExprTree *tree) override;
    void definePredefinedMacros() override;

    // Where definePredefinedMacros sends its options; none means they are dropped.
    void setPreprocessor(Preprocessor *preprocessor) { m_preprocessor = preprocessor; }
    // What the target's options chose; handleOption fills it.
    const BackEndSettings &settings() const { return m_settings; }
    bool uses20BitCodeAddresses() const { return m_settings.uses20BitCodeAddresses(); }
    // The intrinsic set of the pragma, as interned texts.
    const std::vector<const char *> &intrinsics() const { return m_intrinsics; }
    // The -D and -U options definePredefinedMacros passes, in order.
    std::vector<std::string> predefinedMacroOptions() const;
    const std::string &currentSection() const { return m_section; }
    const std::vector<DataItem> &dataItems() const { return m_data; }
    const std::vector<const SymbolEntry *> &exportedSymbols() const { return m_exported; }
    bool isIntrinsic(const char *name) const;
    // Back to the state after construction: metrics, options and emitted data.
    void reset();

protected:
    virtual void emitDataItem(int size, std::uint64_t value);

    Compilation &m_compilation;

private:
    BackEndSettings m_settings;
    Preprocessor *m_preprocessor = nullptr;
    std::string m_section;
    std::vector<DataItem> m_data;
    std::vector<const SymbolEntry *> m_exported;
    std::vector<const char *> m_intrinsics;
    // A tree shared by two parents is rewritten once, so both see the same call; the map
    // lives for one outermost rewriteTree call.
    TreeResults<ExprTree *> m_rewritten;
    int m_rewriteDepth = 0;
};
