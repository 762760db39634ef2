// The one writer of object files and executables: the compiler, the assembler and the linker
// serialise a module through it, in the canonical layout that the reader turns back into it.
#pragma once

#include "core/HByteStream.h"
#include "objfile/VobjCodes.h"
#include "objfile/VobjModule.h"
#include "objfile/VobjType.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <sys/types.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class ReplacingOutput;

class VobjWriter {
public:
    // The compiler and the assembler write fragment breaks; the linker does not.
    explicit VobjWriter(bool writeBreaks);
    VobjWriter(const VobjWriter &) = delete;
    VobjWriter &operator=(const VobjWriter &) = delete;

    bool writesBreaks() const { return m_writeBreaks; }

    // The encodings of the format. Every byte of the body passes through writeNumber or
    // writeCode, so their common cases are inline.
    [[gnu::always_inline]] void writeNumber(int64_t value)
    {
        trackStack(1);
        if (uint64_t(value) <= 7)
            m_body->putByte(uint8_t(value));
        else
            writeLongNumber(uint64_t(value));
    }
    // Appends the bytes to the pool and writes [offset] [length] MKSTRING. A pool beyond
    // the reader's limit is fatal (HException): such a file could never be read.
    void writeText(const void *bytes, uint32_t length);
    void writeBytes(const uint8_t *bytes, uint32_t length) { writeText(bytes, length); }
    // NULL for a null name.
    void writeString(VobjName text);
    [[gnu::always_inline]] void writeCode(uint8_t code)
    {
        trackStack(kStackEffects[code]);
        m_body->putByte(code);
    }
    // writeNumber then writeCode, in one run of bytes: an alias number and its code (MKALIAS,
    // ALIAS), an address and SETPC go out for nearly every object of a linked program. The
    // stack is counted before the bytes are stored, since a byte stored could be any field.
    [[gnu::always_inline]] void writeNumberAndCode(int64_t value, uint8_t code)
    {
        trackStack(1);
        trackStack(kStackEffects[code]);
        uint8_t *const bytes = m_body->room(11);
        const auto v = uint64_t(value);
        size_t length = 1;
        if (v <= 7) {
            bytes[0] = uint8_t(v);
        } else {
            const int n = (std::bit_width(v) + 7) / 8;
            bytes[0] = VobjLitX;
            bytes[1] = uint8_t(n);
            const uint64_t high = __builtin_bswap64(v << (64 - 8 * n));
            std::memcpy(bytes + 2, &high, sizeof high);
            length = size_t(n) + 2;
        }
        bytes[length] = code;
        m_body->advance(length + 1);
    }

    // Alias numbers: assigned on first request, counting from 0 per writer.
    int32_t objectNumber(VobjObject *object);
    int32_t markerNumber(VobjMarker *marker);
    // [n] MKALIAS for the object on top of the stack, and [n] ALIAS to push it again. A
    // linked program defines and refers to every module, symbol and label: inline, with the
    // rare paths out of line.
    [[gnu::always_inline]] void define(VobjObject *object)
    {
        const int32_t n = objectNumber(object);
        writeNumberAndCode(n, VobjMkAlias);
        if (size_t(n) >= m_defined.size())
            growDefined(size_t(n));
        m_defined[size_t(n)] = true;
    }
    [[gnu::always_inline]] void reference(VobjObject *object)
    {
        const int32_t n = objectNumber(object);
        if (size_t(n) >= m_defined.size() || !m_defined[size_t(n)])
            failReference();
        writeNumberAndCode(n, VobjAlias);
    }

    // The layouts of the model's objects; each object that may be shared is written once.
    void writeScope(VobjScope *scope);
    void writeSymbol(VobjSymbol *symbol);
    void writeSection(VobjSection *section);
    // An expression where the format needs one; null is written as the constant 0.
    void writeExpr(VobjExpr *expr);
    void writeType(VobjType *type);
    void writeField(VobjField *field);
    void writeFilename(VobjFilename *file);
    void writeLocus(VobjLocus *locus);
    // A symbol's declaring file and line (SYMBOL_LOCUS), never its placed item.
    void writeSymbolLocus(VobjLocus *locus);
    // SETPC when placed and ADJUST_STACK when the stack offset changed.
    void writePosition(VobjInsn *item);
    // INSTRUMENTATION DATA and code 103 for the words the item carries.
    void writeInstrumentation(VobjInsn *item);
    void writeExtraWord(VobjInsn *item);
    // A processor instruction written at once where its operands allow: false, with nothing
    // written, where they do not.
    bool writePlainInsn(VobjProcessorInsn *item);

    // Builds the file: the pool length, STRINGPOOL, the pool and the body. Throws
    // HException when the pool or the reader's stack would overflow.
    const HByteStream &finish();
    // The final bytes after finish (before it, the body so far).
    const HByteStream &bytes() const { return *m_body; }
    // The string pool's length so far, with what went on to an unnamed file.
    size_t poolSize() const { return m_poolSpilled + m_pool.size(); }

    // Finishes and writes the file through a temporary in the same directory that replaces
    // the target only when complete; throws HException on failure, leaving no partial file.
    void writeFile(const std::string &path);
    // The same, for a tool with messages of its own: 0, or the errno of the step that failed
    // (`opened` as writeOutputFile gives it). Throws HException only when the pool or the
    // reader's stack would overflow.
    int writeFileReturningError(const std::string &path, bool *opened = nullptr);
    // For a file that writeFile will write to `path`: the body goes on into an unnamed file
    // in the target's directory about `chunk` bytes at a time instead of being held whole (a
    // linked program's is tens of megabytes), and so does the string pool, into a second one
    // (a linked program's is megabytes too). A body is held until it passes `held` bytes
    // (0: one chunk), so one no larger is written once instead of written, read back and
    // written again. Where no such file can be made the body or the pool stays in memory.
    // bytes() then holds only the part not handed on yet.
    void spillBodyBeside(const std::string &path, size_t chunk = size_t(1) << 18, size_t held = 0);
    // For a file that writeFile will write to `path`, whose string pool will be `poolSize`
    // bytes long (poolSizeOf tells, before anything is written): the file is made now, and the
    // pool and the body go to their places in it about `chunk` bytes at a time as they are
    // written, their writeback starting as they go, so the disk takes the file while the rest
    // is made and nothing is held whole or copied. A pool that comes out of another length is
    // still written right (the parts move into place in a second file). Where no such file can
    // be made (a pipe or device as target, a file system without unnamed files), the same as
    // spillBodyBeside(path, chunk, held).
    void writeInPlace(const std::string &path, size_t poolSize, size_t chunk = size_t(1) << 18, size_t held = 0);
    // The length of the string pool that writing `module` through a fresh writer makes
    // (VobjPoolSize, for a caller that walks the items anyway).
    static size_t poolSizeOf(VobjModule *module);
    ~VobjWriter();

private:
    void growDefined(size_t n);
    // Throws HException: an object referred to before its definition.
    [[noreturn]] static void failReference();
    void spillIfFull()
    {
        if (m_body->size() >= m_bodySpillAt)
            spill();
        if (m_pool.size() >= m_poolSpillAt)
            spillPool();
    }
    void spill();
    void spillPool();
    // The unnamed file for a spill, made when the first one is due; false when none can be made
    // (both then stay in memory).
    bool openSpillFile(int &fd);
    // Writes the bytes to the unnamed file fd; the count written is added to spilled. A
    // failure is kept in m_spillError, and writeFile or finish reports it.
    void spillBytes(int fd, const uint8_t *data, size_t size, size_t &spilled);
    // The same into the file written in place, at `base` plus what went there before.
    void placeBytes(off_t base, const uint8_t *data, size_t size, size_t &spilled);
    // What the file fd holds from `offset`, read back to the end of the body being finished.
    void readBack(int fd, off_t offset, size_t spilled);

    // Throws HException when the pool or the reader's stack would overflow.
    void checkComplete() const;
    [[gnu::always_inline]] void trackStack(int effect)
    {
        m_depth += effect;
        if (m_depth < 0)
            m_stackBroken = true;
        if (m_depth > m_maxDepth)
            m_maxDepth = m_depth;
    }
    // LITX with the fewest bytes that hold the value (more than 7). Alias numbers, pool
    // offsets and addresses are most of a linked program's numbers, so this stays inline too.
    [[gnu::always_inline]] void writeLongNumber(uint64_t value)
    {
        const int n = (std::bit_width(value) + 7) / 8;
        // The n bytes go out as the top of one 8-byte big-endian store; room for all eight is
        // asked, n + 2 bytes are kept.
        uint8_t *bytes = m_body->room(10);
        bytes[0] = VobjLitX;
        bytes[1] = uint8_t(n);
        const uint64_t high = __builtin_bswap64(value << (64 - 8 * n));
        std::memcpy(bytes + 2, &high, sizeof high);
        m_body->advance(size_t(n) + 2);
    }
    // How each code changes the reader's stack depth (pushes minus pops).
    static const std::array<int8_t, 256> kStackEffects;
    // Written flag set, alias not yet defined: the object's layout is under way.
    bool inProgress(VobjObject *object) const;
    // Children of a parent, from `from` on, whose layouts are complete are skipped: the
    // index of the first that is not (or the number of children).
    size_t nextIncompleteSibling(VobjScope *parent, size_t from);
    // Where the scope stands among its parent's children (the number of them if nowhere).
    size_t siblingPosition(VobjScope *parent, VobjScope *scope);
    struct Siblings {
        std::vector<uint32_t> next;  // towards the next incomplete child, shortened as it is used
        std::unordered_map<VobjScope *, uint32_t> position;
    };
    Siblings *siblingsOf(VobjScope *parent);
    // Writes the symbols a symbol's value refers to, before the symbol itself puts anything
    // on the reader's stack (only where that stack is already deep).
    void writeValueSymbols(VobjSymbol *symbol);
    // The scopes that waited for the outermost symbol under way, once it is complete.
    void writePendingScopes();
    // A register symbol that a module shares (VobjModule::sharedSymbols), entered in the
    // scope being written as the module's own copy would be.
    void writeSharedSymbol(VobjSymbol *symbol);
    // Shared symbols that follow one another in a scope's names, as writeSharedSymbol writes
    // them one by one: a module of a link begins its scope with dozens of them.
    void writeSharedSymbols(VobjSymbol *const *symbols, size_t count);
    // The bytes of a stretch of shared register symbols that stay the same wherever it is
    // written: modules that share one run of register symbols write that stretch again and
    // again, with only the pool offsets and the alias numbers new each time.
    struct SharedStretch {
        std::vector<VobjSymbol *> symbols; // the stretch, or empty when none is kept
        bool usable = false;               // every one has a name and a register value
        size_t poolBytes = 0;
        std::vector<uint8_t> names;        // their names end to end, as the pool takes them
        struct Symbol {
            uint32_t nameLength;
            uint8_t nameCodeLength;      // [length] MKSTRING MKSYMBOL DUP
            uint8_t registerCodeLength;  // MKALIAS [register] REGISTER SYMBOLDEF
            uint8_t nameCodes[16];
            uint8_t registerCodes[16];
        };
        std::vector<Symbol> layout;
        // The bytes the stretch was last written as, when every pool offset in it took the
        // same number of bytes and so did every alias number: the next module's stretch whose
        // numbers take those widths too is these bytes with its own numbers put in.
        std::vector<uint8_t> bytes;
        std::vector<uint32_t> numberAt; // per symbol: its offset's, its two alias numbers' digits
        int offsetWidth = 0;
        int aliasWidth = 0;
        std::vector<uint32_t> nameLengths; // the layout's, end to end, for the loop that puts them in
    };
    // A copy of stretch.bytes at start takes the numbers of a stretch whose first pool offset and
    // alias number are these.
    static void putStretchNumbers(uint8_t *start, SharedStretch &stretch, uint64_t offset, uint64_t number);
    // The kept stretch for these symbols, made now if the one kept is another; null when
    // they cannot go out through it.
    const SharedStretch *sharedStretch(VobjSymbol *const *symbols, size_t count);

    bool m_writeBreaks;
    bool m_finished = false;
    std::unique_ptr<HByteStream> m_body;
    HByteStream m_pool;
    int m_spillFd = -1;
    // Where the unnamed files go, and the sizes at which the body and the pool are handed on
    // next (SIZE_MAX: they are not).
    std::string m_spillDirectory;
    size_t m_bodySpillAt = SIZE_MAX;
    size_t m_poolSpillAt = SIZE_MAX;
    size_t m_spillChunk = 0;
    size_t m_spillHeld = 0;
    size_t m_spilled = 0;
    int m_poolSpillFd = -1;
    size_t m_poolSpilled = 0;
    // The file written in place, the pool length it was laid out for, and where the pool and
    // the body begin in it; m_poolSpilled and m_spilled count what went there.
    std::unique_ptr<ReplacingOutput> m_output;
    std::string m_outputPath;
    size_t m_placedPool = 0;
    off_t m_poolAt = 0;
    off_t m_bodyAt = 0;
    int m_spillError = 0;
    int32_t m_nextObject = 0;
    int32_t m_nextMarker = 0;
    int32_t m_stackOffset = 0;
    // The reader's operand stack as the written codes leave it: a file that would need more
    // than the reader's 100 entries is refused here rather than written unreadable.
    int m_depth = 0;
    int m_maxDepth = 0;
    bool m_stackBroken = false;
    std::vector<bool> m_defined;
    std::unordered_set<VobjScope *> m_interrupted;
    std::unordered_map<VobjScope *, Siblings> m_siblings;
    // Symbols whose value's symbols are being written first; met again, they are written in
    // place (a cycle of definitions).
    std::unordered_set<VobjSymbol *> m_valuesFirst;
    // Symbol layouts under way, and the scopes of inner ones met deep down the reader's
    // stack: those are written once the outermost symbol is complete, so that a chain of
    // symbols each reached through the scope of the one before does not pile up there.
    int m_symbolNesting = 0;
    bool m_writingPendingScopes = false;
    std::vector<VobjScope *> m_pendingScopes;
    SharedStretch m_stretch;
    // A stretch met once is kept only when the next call asks for it again, so modules whose
    // own names split the run into different stretches do not remake it at every call.
    const VobjSymbol *m_stretchFirst = nullptr;
    const VobjSymbol *m_stretchLast = nullptr;
    size_t m_stretchCount = 0;
};

// Asked for every object and label written: inline.
[[gnu::always_inline]] inline int32_t VobjWriter::objectNumber(VobjObject *object)
{
    if (!object->numbered) {
        object->numbered = true;
        object->number = m_nextObject++;
    }
    return object->number;
}

[[gnu::always_inline]] inline int32_t VobjWriter::markerNumber(VobjMarker *marker)
{
    if (marker->markerNumber < 0)
        marker->markerNumber = m_nextMarker++;
    return marker->markerNumber;
}

// Every item goes through these: inline, like the number and code writers they call.
[[gnu::always_inline]] inline void VobjWriter::writePosition(VobjInsn *item)
{
    if (item->address != -1)
        writeNumberAndCode(item->address, VobjSetPc);
    if (item->stackOffset != m_stackOffset) {
        writeNumberAndCode(item->stackOffset, VobjAdjustStack);
        m_stackOffset = item->stackOffset;
    }
}

[[gnu::always_inline]] inline void VobjWriter::writeInstrumentation(VobjInsn *item)
{
    if (item->instrumentation != 0)
        writeNumberAndCode(int64_t(uint32_t(item->instrumentation)), VobjInstrumentationData);
}

[[gnu::always_inline]] inline void VobjWriter::writeExtraWord(VobjInsn *item)
{
    if (const uint32_t low = uint32_t(item->extraWord) & 0xFFFF; low != 0)
        writeNumberAndCode(low, VobjExtraWord);
}

// The reader's limits the writer keeps to.
constexpr uint32_t VobjMaxPoolLength = 16777215;
constexpr int VobjReaderStackSize = 100;
