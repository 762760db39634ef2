// Modules, scopes, sections and fragments: the containers of an object file's contents,
// with the section address ranges and images the linker and the lister work from.
#pragma once

#include "objfile/VobjInsn.h"
#include "objfile/VobjNameIndex.h"

class VobjMarkerExpr;
class VobjWriter;

// Register symbols that modules of a link share (see VobjRegisterValues), in name-handle
// order, the order of a scope's names.
using VobjSharedSymbols = std::vector<VobjSymbol *>;

class VobjScope : public VobjObject {
public:
    VobjScope(int32_t scopeKind, VobjMarkerExpr *start, VobjMarkerExpr *end)
        : VobjScope(VobjClass::Scope, scopeKind, vobjCurrentArena())
    {
        this->start = start;
        this->end = end;
    }
    static bool classOf(VobjClass c) { return c == VobjClass::Scope || c == VobjClass::Module; }

    // A scope's scope is its parent: every call records it and joins its child list.
    void setScope(VobjScope *parent) override { setParent(parent); }
    void setParent(VobjScope *parent);
    VobjScope *parent() const { return scope; }
    void markReached(bool value, VobjMarkWalk &walk) override;
    VobjName name() override { return m_name; }
    VobjName storedName() const { return m_name; }
    void setName(VobjName name) override { m_name = name; }

    // One of the scope kinds (VobjScopeModule and the others), all below 256: first, in the
    // byte the object has to spare before its next word (a link holds a scope for every module).
    uint8_t kind = VobjScopeBlock;

private:
    VobjName m_name = nullptr;

public:
    VobjScope *scope = nullptr; // the parent

    VobjNameIndex<VobjObject *> names;
    VobjList<VobjScope *> children;
    VobjMarkerExpr *start = nullptr;
    VobjMarkerExpr *end = nullptr;
    VobjSymbol *functionSymbol = nullptr;

protected:
    VobjScope(VobjClass c, int32_t scopeKind, MemoryArena *arena);
};

class VobjFragment : public VobjObject {
public:
    explicit VobjFragment(VobjSection *section) : VobjObject(VobjClass::Fragment), section(section) {}
    static bool classOf(VobjClass c) { return c == VobjClass::Fragment; }

    void appendInsn(VobjInsn *item);
    // Moves the given items to the end of this fragment.
    void splice(const VobjList<VobjInsn *> &moved);
    void markReached(bool value, VobjMarkWalk &walk) override;

    VobjList<VobjInsn *> items;
    VobjSection *section;
};

// Section flag word: the kind in the low four bits, the keep bit, the rest the linker's.
enum : uint32_t {
    VobjSectionKindMask = 0xF,
    VobjSectionKindUntyped = 0,
    VobjSectionKindCode = 1,
    VobjSectionKindData = 2,
    VobjSectionKindZeroData = 3,
    VobjSectionKindConst = 4,
    VobjSectionKindEeprom = 6,
    VobjSectionKindThreadLocal = 7,
    VobjSectionKeep = 0x10, // linked even when nothing refers to it
};

class VobjSection : public VobjObject {
public:
    explicit VobjSection(VobjName name) : VobjObject(VobjClass::Section), m_name(name) {}
    static bool classOf(VobjClass c) { return c == VobjClass::Section; }
    VobjName name() override { return m_name; }
    VobjName storedName() const { return m_name; }
    void setName(VobjName name) override { m_name = name; }

    VobjFragment *newFragment();
    void appendInsn(VobjInsn *item);
    // Appends a fragment made elsewhere; it becomes current.
    void appendFragment(VobjFragment *fragment);
    // Moves every item of the fragment to the end of the current fragment.
    void merge(VobjFragment *fragment);
    void setKind(uint32_t sectionKind) { flags = (flags & ~VobjSectionKindMask) | (sectionKind & VobjSectionKindMask); }
    void addFlags(uint32_t bits) { flags |= bits; }
    uint32_t sectionKind() const { return flags & VobjSectionKindMask; }

    void computeAddressRange();
    int32_t size();
    int32_t totalSize();
    // Writes the bytes of every placed item at its offset from the low address; bytes
    // beyond bufferSize are dropped.
    void copyImage(uint8_t *buffer, uint32_t bufferSize);
    // Writes byte i of every placed item whose address + i lies in [start, start + length)
    // at offset address + i - start; other bytes of the buffer are untouched.
    void copySectionBytes(uint8_t *buffer, uint32_t start, uint32_t length);
    void markReached(bool value, VobjMarkWalk &walk) override;

    bool rangeComputed = false;
    bool totalComputed = false;

private:
    VobjName m_name;

public:
    int32_t low = -1; // inclusive; -1 when no item is placed
    int32_t high = -1;
    int32_t total = 0;
    // Beside the other numbers, so that the section ends with its pointers and no padding.
    uint32_t flags = 0;
    VobjList<VobjFragment *> fragments;
    VobjFragment *currentFragment = nullptr;
};

class VobjModule : public VobjScope {
public:
    // The module lives in the current arena; everything it owns lives in its own arena.
    VobjModule() : VobjModule(new MemoryArena, true) {}
    // A module inside another one (a nested SCOPE_MODULE) lives in the outer module's
    // arena and is released with it.
    explicit VobjModule(VobjModule *outer) : VobjModule(outer->arena(), false) {}
    // A module in an arena that its caller owns and releases, together with whatever else
    // lives there; releaseData leaves it alone.
    static VobjModule *inArena(MemoryArena *arena);
    static bool classOf(VobjClass c) { return c == VobjClass::Module; }

    MemoryArena *arena() const { return m_arena; }

    void addSymbol(VobjSymbol *symbol) { symbols.push_back(symbol); }
    void addPublic(VobjSymbol *symbol);
    // The libraries the module asks for, in handle order.
    const VobjNameSet &libraries() const;
    void addLibrary(VobjName name);
    // The codelet and patchable symbols, in the order they were read.
    const VobjList<VobjSymbol *> &codelets() const;
    void addCodelet(VobjSymbol *symbol);
    VobjSection *newSection(VobjName name);
    VobjSection *findSectionInfo(VobjName name) const;
    // Whether an INIT item of another section carries this section's bytes: the start-up
    // code copies them from that image, so the section itself is no part of what is loaded
    // or written to an image file.
    bool isCopiedFromImage(VobjSection *section) const;
    // The value of an attribute, or null when it was never set.
    VobjName attribute(std::string_view name) const;
    void setAttribute(VobjName name, VobjName value) { attributes[name] = value; }
    // The module's own symbol table is its scope name map.
    VobjSymbol *findSymbol(VobjName name) const;
    void removeSymbol(VobjName name) { names.erase(name); }

    // Writes the module in the canonical layout; with flagItems every item gets insnFlag first.
    void write(VobjWriter &writer, bool flagItems = false);

    // Releases the module's arena and every object in it; the module is not used after.
    static void releaseData(VobjModule *module);

    // A module holds a few sections, publics and attributes: each table is one array in
    // handle order rather than a tree of nodes.
    VobjNameIndex<VobjSection *> sectionsByName;
    VobjList<VobjSection *> sections;
    VobjNameIndex<VobjSymbol *> publics;
    VobjList<VobjSymbol *> symbols;
    VobjNameIndex<VobjName> attributes;
    int32_t linkOrderPriority = 10;

private:
    // Beside the one number, in the word it would otherwise leave half empty.
    bool m_ownsArena;

public:
    VobjName fileName = nullptr;
    // Register symbols of this module's scope that it shares with other modules instead of
    // holding copies: each stands for a symbol of this scope's names that nothing else refers
    // to, and is written as one. A name of the module's own names takes precedence. Null
    // when it shares none (every module not read by a linking program).
    const VobjSharedSymbols *sharedSymbols = nullptr;
    // Set by a linking program while it links the module: INIT items find their section
    // among the output sections through it.
    VobjLinkResolver *linkResolver = nullptr;

private:
    VobjModule(MemoryArena *arena, bool ownsArena);
    // What only some modules hold (those of compiled code name their libraries), made in the
    // module's arena when the first is added: a link of many assembled modules holds none.
    struct Rare {
        explicit Rare(MemoryArena *arena);
        VobjNameSet libraries;
        VobjList<VobjSymbol *> codelets;
    };
    Rare *rare();
    Rare *m_rare = nullptr;
    MemoryArena *m_arena;
};
