// Section items: the contents of a section fragment (data, alignment, fill, labels,
// source positions, link conditions, processor instructions) with their sizes and bytes.
#pragma once

#include "objfile/VobjExpr.h"

class VobjFragment;
class VobjModule;
class VobjWriter;

// The instruction set a translation or link is for, handed to what chooses encodings: the
// MSP430X adds 20-bit jump arithmetic, MOVA branches in relaxation and the #4/#8 constant
// generators for single-operand instructions.
enum class VobjProcessorMode : uint8_t { MSP430, MSP430X };

class VobjInsn : public VobjObject {
public:
    explicit VobjInsn(VobjClass c) : VobjObject(c) {}
    static bool classOf(VobjClass c) { return c >= VobjClass::Marker && c <= VobjClass::ProcessorInsn; }

    // The assembler-like text; markers print their label, other items are the printer's.
    virtual std::string text();
    // The address as the listings show it ("%04X"; processors with wider addresses widen it).
    virtual std::string addressText();
    // The stored bytes in hex, with a tab after short runs so listing columns line up.
    virtual std::string bytesText();
    // Number of bytes the item occupies.
    virtual int32_t size() = 0;
    // Size before relaxation; processor instructions differ.
    virtual int32_t maxSize() { return size(); }
    // Byte i of the item; past the stored bytes it reads 0.
    virtual uint8_t byteAt(int32_t i) { return i >= 0 && i < byteCount ? bytes()[i] : 0; }
    virtual void setAddress(int32_t newAddress) { address = newAddress; }
    // Re-chooses the encoding for the current addresses; items holds this item at position.
    // New items go in after it and position is left on the last of them, so the caller's
    // walk goes on with the item that followed. True when anything changed.
    virtual bool relax(VobjList<VobjInsn *> &items, size_t &position, VobjProcessorMode mode)
    {
        (void)items;
        (void)position;
        (void)mode;
        return false;
    }
    // Recomputes the stored bytes from the operands (data, address and processor items).
    virtual void encode() {}
    // Serialises the item; the generic items and processor instructions share the writer's
    // layout (VobjWriter.cpp), a processor with other operands overrides it.
    virtual void write(VobjWriter &writer);
    void markReached(bool value, VobjMarkWalk &walk) override;

    void appendByte(uint8_t byte);
    void appendBytes(const uint8_t *data, uint32_t count);
    // The low count bytes of value; big-endian handles the counts 1 to 4 only.
    void appendValue(int64_t value, int count, bool bigEndian);
    // The low 16 bits of value, least significant first, as appendValue(value, 2, false) puts
    // them: every word of every instruction of a link goes through here on each encoding, so
    // the case with room for it is inline.
    void appendWord16(uint32_t value)
    {
        if (byteCount + 2 < byteCapacity()) {
            uint8_t *const at = bytes() + byteCount;
            at[0] = uint8_t(value);
            at[1] = uint8_t(value >> 8);
            byteCount += 2;
            return;
        }
        appendValue(value & 0xFFFF, 2, false);
    }
    void clearBytes() { byteCount = 0; }
    bool isMarker() const { return objectClass() >= VobjClass::Marker && objectClass() <= VobjClass::Locus; }

private:
    // Items are most of a link's model, so the buffer pointer and the bytes of a short item
    // share one word, and the capacity, always a power of two, is kept as its exponent.
    static constexpr uint8_t kInlineShift = 3;

public:
    // The stored bytes: the item's own eight until they outgrow them (one is always kept
    // spare), then a buffer in the item's arena that doubles as it fills.
    uint8_t *bytes() { return m_capacityShift == kInlineShift ? m_bytes.held : m_bytes.grown; }
    const uint8_t *bytes() const { return m_capacityShift == kInlineShift ? m_bytes.held : m_bytes.grown; }
    int32_t byteCapacity() const { return int32_t(1) << m_capacityShift; }

    // The two bytes first, where the object has room to spare before its next word.
    bool insnFlag = false;

private:
    uint8_t m_capacityShift = kInlineShift;

public:
    VobjFragment *fragment = nullptr;
    VobjLocus *locus = nullptr;

private:
    union {
        uint8_t held[8];
        uint8_t *grown;
    } m_bytes;

public:
    // Every kind of item has at most two operands (an instruction's source and destination).
    VobjExpr *operands[2] = {nullptr, nullptr};
    int32_t byteCount = 0;
    // Distance of the stack pointer from the return-address slot, negated; 1 = unknown.
    int32_t stackOffset = 1;
    // Attribute word; its low 16 bits travel as code 103.
    int32_t extraWord = 0;
    int32_t instrumentation = 0;
    int32_t address = -1;

private:
    MemoryArena *ownArena() const;
    // Grows the buffer so that it holds more than needed bytes.
    void reserveBytes(uint64_t needed);
};

// A walk over every item of a large link asks for the item this many places ahead, so that
// the item's lines (an item spans two) are in the caches when the walk reaches it.
constexpr size_t VobjPrefetchDistance = 8;
inline void vobjPrefetchItem(const VobjInsn *item)
{
    __builtin_prefetch(item);
    __builtin_prefetch(reinterpret_cast<const char *>(item) + 64);
}

// Each item of a list in turn, with the one VobjPrefetchDistance places ahead asked for.
template <class Visit>
void vobjForEachItem(const VobjList<VobjInsn *> &items, Visit &&visit)
{
    const size_t count = items.size();
    VobjInsn *const *data = items.data();
    for (size_t i = 0; i < count; ++i) {
        if (i + VobjPrefetchDistance < count)
            vobjPrefetchItem(data[i + VobjPrefetchDistance]);
        visit(data[i]);
    }
}

// A label. Expressions refer to it through VobjMarkerExpr.
class VobjMarker : public VobjInsn {
public:
    VobjMarker() : VobjInsn(VobjClass::Marker) {}
    static bool classOf(VobjClass c) { return c >= VobjClass::Marker && c <= VobjClass::Locus; }

    std::string text() override;
    int32_t size() override { return 0; }
    VobjName name() override { return m_name; }
    VobjName storedName() const { return m_name; }
    void setName(VobjName name) override { m_name = name; }

    // First, in the room an item leaves before its next word.
    int32_t markerNumber = -1;

private:
    VobjName m_name = nullptr;

public:
    VobjSymbol *symbol = nullptr;
    int32_t printNumber = -1;
    // What the last walk over the whole program found of this label (see VobjSymbol).
    uint32_t walkStamp = 0;

protected:
    explicit VobjMarker(VobjClass c) : VobjInsn(c) {}
};

class VobjFilename : public VobjMarker {
public:
    explicit VobjFilename(VobjName fileName) : VobjMarker(VobjClass::Filename), fileName(fileName) {}
    static bool classOf(VobjClass c) { return c == VobjClass::Filename; }
    std::string text() override { return std::string(); }

    VobjName fileName;
};

// Locus kinds; they are also the codes that create them.
enum : int32_t {
    VobjLocusPlaced = 53,
    VobjLocusSymbol = 101,
};

class VobjLocus : public VobjMarker {
public:
    VobjLocus(int32_t line, int32_t locusKind, VobjFilename *file)
        : VobjMarker(VobjClass::Locus), line(line), locusKind(locusKind), file(file) {}
    static bool classOf(VobjClass c) { return c == VobjClass::Locus; }
    std::string text() override { return std::string(); }

    int32_t line;
    int32_t locusKind;
    VobjFilename *file;
};

class VobjDefBytesInsn : public VobjInsn {
public:
    VobjDefBytesInsn(VobjExpr *value, int32_t width) : VobjInsn(VobjClass::DefBytesInsn), width(width)
    {
        operands[0] = value;
    }
    static bool classOf(VobjClass c) { return c == VobjClass::DefBytesInsn; }
    VobjExpr *value() const { return operands[0]; }
    int32_t size() override { return width; }
    void encode() override;

    int32_t width;
};

class VobjDefAddrInsn : public VobjInsn {
public:
    explicit VobjDefAddrInsn(VobjExpr *value) : VobjInsn(VobjClass::DefAddrInsn) { operands[0] = value; }
    static bool classOf(VobjClass c) { return c == VobjClass::DefAddrInsn; }
    VobjExpr *value() const { return operands[0]; }
    int32_t size() override { return 2; }
    void encode() override;
};

class VobjAlignInsn : public VobjInsn {
public:
    explicit VobjAlignInsn(uint32_t alignment) : VobjInsn(VobjClass::AlignInsn), alignment(alignment) {}
    static bool classOf(VobjClass c) { return c == VobjClass::AlignInsn; }
    int32_t size() override;
    uint8_t byteAt(int32_t) override { return 0; }

    // Never 0: the reader refuses it, and an item built with 0 takes no room.
    uint32_t alignment;
};

class VobjOriginInsn : public VobjInsn {
public:
    explicit VobjOriginInsn(int32_t origin) : VobjInsn(VobjClass::OriginInsn), origin(origin) {}
    static bool classOf(VobjClass c) { return c == VobjClass::OriginInsn; }
    int32_t size() override { return 0; }
    uint8_t byteAt(int32_t) override { return 0; }

    int32_t origin;
};

class VobjFillInsn : public VobjInsn {
public:
    VobjFillInsn(int32_t count, int32_t value) : VobjInsn(VobjClass::FillInsn), count(count), value(value) {}
    static bool classOf(VobjClass c) { return c == VobjClass::FillInsn; }
    int32_t size() override { return count; }
    uint8_t byteAt(int32_t) override { return uint8_t(value); }

    int32_t count;
    int32_t value;
};

class VobjSpaceInsn : public VobjInsn {
public:
    explicit VobjSpaceInsn(VobjExpr *sizeExpr) : VobjInsn(VobjClass::SpaceInsn) { operands[0] = sizeExpr; }
    static bool classOf(VobjClass c) { return c == VobjClass::SpaceInsn; }
    VobjExpr *sizeExpr() const { return operands[0]; }
    int32_t size() override;
    uint8_t byteAt(int32_t) override { return 0; }
    void markReached(bool value, VobjMarkWalk &walk) override;
};

class VobjBreakInsn : public VobjInsn {
public:
    VobjBreakInsn() : VobjInsn(VobjClass::BreakInsn) {}
    static bool classOf(VobjClass c) { return c == VobjClass::BreakInsn; }
    int32_t size() override { return 0; }
    uint8_t byteAt(int32_t) override { return 0; }
    void markReached(bool value, VobjMarkWalk &) override { marked = value; }
};

class VobjLinkIf : public VobjInsn {
public:
    explicit VobjLinkIf(VobjExpr *condition) : VobjInsn(VobjClass::LinkIf) { operands[0] = condition; }
    static bool classOf(VobjClass c) { return c == VobjClass::LinkIf; }
    VobjExpr *condition() const { return operands[0]; }
    int32_t size() override { return 0; }
};

class VobjEndLinkIf : public VobjInsn {
public:
    VobjEndLinkIf() : VobjInsn(VobjClass::EndLinkIf) {}
    static bool classOf(VobjClass c) { return c == VobjClass::EndLinkIf; }
    int32_t size() override { return 0; }
};

// A debug record: the symbol or register expression whose storage is defined here.
class VobjLocalInsn : public VobjInsn {
public:
    explicit VobjLocalInsn(VobjExpr *expr) : VobjInsn(VobjClass::LocalInsn) { operands[0] = expr; }
    static bool classOf(VobjClass c) { return c == VobjClass::LocalInsn; }
    VobjExpr *expr() const { return operands[0]; }
    int32_t size() override { return 0; }
};

// Stands for the bytes of another section, found by name when its size is asked.
class VobjInitInsn : public VobjInsn {
public:
    VobjInitInsn(VobjName sectionName, VobjModule *module)
        : VobjInsn(VobjClass::InitInsn), sectionName(sectionName), module(module) {}
    static bool classOf(VobjClass c) { return c == VobjClass::InitInsn; }
    int32_t size() override;
    uint8_t byteAt(int32_t i) override;

    VobjName sectionName;
    VobjModule *module;
    VobjSection *section = nullptr;
    uint8_t *image = nullptr;
    int32_t imageSize = 0;

private:
    VobjSection *resolve();
    // Set while this item sizes or copies its section: an INIT that reaches its own
    // section through others counts as empty instead of recursing without end.
    bool m_sizing = false;
    bool m_copying = false;
};

// Ends the source position in force, so it does not run on into the next fragment; the
// linker puts one before each fragment it copies. Written as the lone code 97.
class VobjResetLocusInsn : public VobjInsn {
public:
    VobjResetLocusInsn() : VobjInsn(VobjClass::ResetLocusInsn) {}
    static bool classOf(VobjClass c) { return c == VobjClass::ResetLocusInsn; }
    int32_t size() override { return 0; }
};

// Base of processor instructions (the MSP430 one builds on it).
class VobjProcessorInsn : public VobjInsn {
public:
    explicit VobjProcessorInsn(int32_t opcode) : VobjInsn(VobjClass::ProcessorInsn), opcode(opcode) {}
    static bool classOf(VobjClass c) { return c == VobjClass::ProcessorInsn; }

    int32_t opcode;
};
