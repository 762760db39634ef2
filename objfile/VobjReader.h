// The reader of the object format: runs the code stream of an object file, archive
// member or executable and returns the module it builds. It trusts nothing in the bytes.
#pragma once

#include "core/HByteStream.h"
#include "objfile/VobjModule.h"
#include "objfile/VobjRegisterValues.h"
#include "objfile/VobjType.h"

#include <iosfwd>

class VobjReader {
public:
    // The bytes are neither copied nor owned: they must outlive the read.
    VobjReader(const uint8_t *begin, const uint8_t *end, bool keepLoci);
    // The stream's data from its start to its end.
    VobjReader(const HByteStream &stream, bool keepLoci) : VobjReader(stream.start(), stream.end(), keepLoci) {}
    VobjReader(const VobjReader &) = delete;
    VobjReader &operator=(const VobjReader &) = delete;
    virtual ~VobjReader();

    // Makes the reader read other bytes from their start, with the settings it has (loci,
    // trace stream, register values, module arena): a program that reads many inputs (the
    // linker) keeps one reader, whose tables keep their storage from one input to the next.
    void restart(const uint8_t *begin, const uint8_t *end);
    void restart(const HByteStream &stream) { restart(stream.start(), stream.end()); }

    // A full read; null when the input holds no module. Throws HException.
    VobjModule *read(bool trace = false) { return readModule(trace, false); }
    // Stops at END_OF_INFO: libraries and attributes, no sections.
    VobjModule *readHeader(bool trace = false) { return readModule(trace, true); }
    VobjModule *readModule(bool trace, bool headerOnly);

    // Where trace lines go; standard output unless set.
    void setTraceStream(std::ostream *stream) { m_traceStream = stream; }
    // A register symbol's value, defined as soon as it is read, comes from these when set
    // (they must outlive the module) instead of an expression of the module's own.
    void setRegisterValues(VobjRegisterValues *values)
    {
        m_registerValues = values;
        // A kept run holds the symbols of the values it was read with.
        m_runBytes.clear();
        m_runSymbols.clear();
        m_runSharedList = nullptr;
    }
    // The module read lives in this arena, with the modules read before it, instead of an
    // arena of its own: a program that reads many modules and keeps them all (the linker)
    // fills one arena's blocks to the end, and storage one module's containers gave up
    // serves the next. The caller owns the arena; a failed read leaves what it made there.
    void setModuleArena(MemoryArena *arena) { m_moduleArena = arena; }

    static constexpr int StackSize = 100;
    static constexpr uint32_t MaxPoolLength = 16777215;
    // Alias and marker numbers must stay below this (and below the input length, which
    // no file can exceed, since every number costs at least one byte).
    static constexpr int32_t MaxTableNumber = 1 << 24;

protected:
    // Builds a processor instruction (codes 45 and 46) from the stack; the base reader
    // knows no processor and refuses them.
    virtual VobjProcessorInsn *readProcessorInsn();
    virtual const char *processorName() const { return ""; }

    uint8_t readByte()
    {
        if (m_cursor >= m_end)
            failInput("premature end of Vobj file");
        return *m_cursor++;
    }
    void push(VobjObject *object)
    {
        Entry e;
        e.tag = object ? Entry::Object : Entry::Null;
        e.length = 0;
        e.object = object;
        pushEntry(e);
    }
    VobjObject *pop();
    int64_t popConstant()
    {
        const Entry e = popEntry();
        return e.tag == Entry::Constant ? e.value : constantOf(e);
    }
    int64_t popConstantInRange(uint32_t low, uint32_t high);
    VobjExpr *popExpr(bool allowNull)
    {
        // An expression already made (an operand's) is the common case and is taken here;
        // numbers, nulls and refusals go to exprOf.
        const Entry e = popEntry();
        if (e.tag == Entry::Object && e.object && VobjExpr::classOf(e.object->objectClass()))
            return static_cast<VobjExpr *>(e.object);
        return exprOf(e, allowNull);
    }
    VobjScope *popScope(bool allowNull);
    VobjSection *popSection();
    VobjString *popString();
    VobjSymbol *popSymbol();
    VobjType *popType();

private:
    // A stack entry. Constants and strings stay unboxed until a code needs them as
    // objects, so the numbers and texts that codes consume cost no allocation.
    struct Entry {
        enum Tag : uint8_t { Null, Object, Constant, String } tag;
        uint32_t length; // of a string
        union {
            VobjObject *object;
            int64_t value;
            const uint8_t *bytes; // of a string, in the pool; interned when named
        };
    };
    struct Text {
        VobjName text;
        uint32_t length;
    };

    // Every code of the stream passes through these, so they stay inline; the failures do not.
    void pushEntry(const Entry &entry)
    {
        if (m_depth >= StackSize)
            failInput("bad object file: reader stack overflow");
        m_stack[m_depth++] = entry;
    }
    Entry popEntry()
    {
        if (m_depth == 0)
            failInput("bad object file: reader empty stack");
        return m_stack[--m_depth];
    }
    [[noreturn]] static void failInput(const char *message);
    void pushConstant(int64_t value)
    {
        Entry e;
        e.tag = Entry::Constant;
        e.length = 0;
        e.value = value;
        pushEntry(e);
    }
    // The value of a constant that was boxed (DUP); anything else is refused.
    int64_t constantOf(const Entry &entry);
    VobjObject *box(const Entry &entry);
    static bool isConstantEntry(const Entry &entry, int64_t *value);
    Text popText();
    Text popTextOrNull(bool *isNull);
    // The bytes of a string operand without interning them (item bytes need no name).
    const uint8_t *popBytes(uint32_t *length);
    static VobjName intern(const uint8_t *bytes, uint32_t length);
    VobjExpr *exprOf(const Entry &entry, bool allowNull);

    void perform(int code, bool headerOnly);
    // The loop a link runs over every code of every object: the commonest codes are done in
    // place, on the cursor and depth held in registers, when their operands are what they
    // must be; every other code, and every one that would fail, goes to perform.
    void readUntraced(bool headerOnly);
    // MKSYMBOL once the symbol is known not to be a shared register symbol.
    void makeSymbol();
    // INSN and INSN_FLAGGED once a section is selected.
    void placeProcessorInsn(bool flagged);
    // SETSCOPE once its operands are popped.
    void enterScope(VobjSymbol *symbol, VobjScope *scope);
    // Whether a stack entry is an object of class T.
    template <class T>
    static bool isObjectOf(const Entry &entry)
    {
        return entry.tag == Entry::Object && entry.object && T::classOf(entry.object->objectClass());
    }
    void traceStack();
    void requireSection();
    void requireModule();
    int32_t popTableNumber();
    // Makes alias number n a place in the table.
    void growAliases(size_t n);
    // Empties the alias tables for the next read.
    void clearAliases();
    VobjMarker *markerAt(int32_t n);
    // Empties the marker table for the next read.
    void clearMarkers();
    void place(VobjInsn *item, bool last);
    VobjInsn *lastItem();
    void readString(uint32_t offset, uint32_t length);
    void readStringZ(uint32_t offset);
    void binary(int code);
    void finish();

    // A register symbol made, defined and entered in the module's scope by the codes that
    // follow MKSYMBOL, with nothing else in between, is taken as the shared one (see
    // VobjRegisterValues) and those codes are skipped; false leaves everything to the codes.
    bool shareRegisterSymbol();
    // The number at p in the stream, as the codes push it (a small number or LITX); p moves
    // past it. False for anything else.
    bool lookNumber(const uint8_t *&p, int64_t *value) const;
    // The module's own copy of shared register symbol i, made once a code refers to it other
    // than through the scope: what the codes would have made, in its place among the
    // module's symbols.
    VobjSymbol *ownCopy(uint32_t i);

    const uint8_t *m_start;
    const uint8_t *m_end;
    const uint8_t *m_cursor;
    bool m_keepLoci;
    std::ostream *m_traceStream = nullptr;
    VobjRegisterValues *m_registerValues = nullptr;
    MemoryArena *m_moduleArena = nullptr;

    Entry m_stack[StackSize];
    int m_depth = 0;

    // The machine state of one read.
    const uint8_t *m_pool = nullptr; // points into the input
    uint32_t m_poolLength = 0;
    std::vector<VobjObject *> m_aliases;
    // One past the highest alias number given an object in this read: none from there on is taken.
    int32_t m_aliasEnd = 0;
    std::vector<VobjMarker *> m_markers;
    // One past the highest marker number given in this read.
    int32_t m_markerEnd = 0;
    VobjModule *m_module = nullptr;
    MemoryArena *m_previousArena = nullptr;
    bool m_arenaSwitched = false;
    VobjSection *m_section = nullptr;
    int32_t m_pc = -1;
    VobjLocus *m_locus = nullptr;
    VobjInsn *m_last = nullptr;
    bool m_pendingBreak = false;
    int32_t m_stackOffset = 0;
    VobjPtrType *m_lastPointer = nullptr;
    int32_t m_tableLimit;
    bool m_trace = false;

    // The register symbols shared so far (null once the module has its own copy), the
    // number of the module's own symbols made before each, and their alias numbers.
    struct SharedRegister {
        VobjSymbol *symbol;
        uint32_t ownBefore;
        int32_t alias;
    };
    std::vector<SharedRegister> m_shared;
    std::vector<uint32_t> m_sharedAlias; // alias number -> index in m_shared + 1, or 0
    uint32_t m_ownCopies = 0;

    // The modules of a link mostly begin their scope with the same run of register symbols,
    // byte for byte: the first module that shares a run from its start keeps it (the codes
    // after its first MKSYMBOL up to its last SETSCOPE, the symbols, their aliases and where
    // their names lie in the pool), and a later module whose codes and names are the same
    // takes the whole run at once, with exactly the checks and effects of the codes.
    struct RunSymbol {
        VobjSymbol *symbol;
        int32_t alias;
        uint32_t nameOffset;
    };
    // Takes the kept run when the module's codes from here are the same; false leaves them.
    bool takeRegisterRun(const Entry &nameEntry);
    // Goes on with the run being recorded after a register symbol shared at entry; p is
    // where its codes end.
    void recordRegisterRun(const uint8_t *entry, const uint8_t *p, const Entry &nameEntry, VobjSymbol *symbol,
                           int32_t alias);
    std::vector<uint8_t> m_runBytes;
    std::vector<RunSymbol> m_runSymbols;
    VobjName m_runHighest = nullptr;
    // What the kept run's checks come to: its lowest and highest alias numbers, and, when its
    // names after the first lay end to end in the pool (as a writer puts them), their bytes
    // from m_runNamesStart, which a module's pool then matches in one comparison.
    bool m_runNamesJoined = false;
    uint32_t m_runNamesStart = 0;
    std::vector<uint8_t> m_runNames;
    int32_t m_runAliasLow = 0;
    int32_t m_runAliasHigh = 0;
    // When the run's alias numbers follow one another from the lowest (as a writer numbers
    // them), what a taken run puts in the tables, made once: the symbols by alias, their
    // places in m_shared and m_shared itself for a module with no symbols before the run.
    bool m_runAliasesInRow = false;
    std::vector<VobjObject *> m_runAliasObjects;
    std::vector<uint32_t> m_runSharedAlias;
    std::vector<SharedRegister> m_runShared;
    // Sets the fields above for the run just kept.
    void summariseRegisterRun();
    // The shared list (see VobjRegisterValues::share) of a module that shares the kept run and
    // no other register symbol, once one has; whether this read took the run at its start.
    const VobjSharedSymbols *m_runSharedList = nullptr;
    bool m_tookRun = false;
    // The run of this module so far, while it may become the kept one.
    bool m_recording = false;
    const uint8_t *m_recordStart = nullptr;
    const uint8_t *m_recordEnd = nullptr;
    std::vector<RunSymbol> m_recordSymbols;
    VobjName m_recordHighest = nullptr;
    VobjName m_sharedHighest = nullptr;
    // Whether the symbols shared so far came in name order (as a writer puts them), so that
    // the module's list of them needs no sorting; whether the kept run's did.
    bool m_sharedInOrder = true;
    bool m_runInOrder = false;
    // The module's list of shared symbols as it is made, its storage kept from one read to
    // the next.
    VobjSharedSymbols m_sharedList;
    // The room a fragment's item list takes with its first item: the longest list of the
    // module read before (inputs of one link look alike), within a bound, so a list grows
    // once instead of doubling from one item.
    static constexpr size_t kMostItemsGuessed = 64;
    void appendItem(VobjInsn *item);
    size_t m_itemsGuess = 0;
    // The same for a module read into a shared arena: its symbols, its names and its publics.
    size_t m_symbolsGuess = 0;
    size_t m_namesGuess = 0;
    size_t m_publicsGuess = 0;
};
