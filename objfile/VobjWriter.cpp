// Serialises a module into the byte-coded object format: numbers, pooled strings, aliases,
// and per object kind the code sequence that makes the reader rebuild that object.
#include "objfile/VobjWriter.h"

#include "core/HException.h"
#include "core/OutputFile.h"
#include "objfile/VobjCodes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int32_t BodyGrowStep = 50000;
// Room beyond a spill's size for the item that passes it.
constexpr size_t spillSlack = size_t(64) << 10;

// How each code changes the reader's stack depth (pushes minus pops), for the stack check.
// Numbers and strings are counted where they are written.
constexpr int stackEffect(uint8_t code)
{
    if (vobjIsOperatorCode(code) || code == VobjWordAddress)
        return -1;
    switch (code) {
    case VobjNull:
    case VobjDup: return 1;
    case VobjNullNull: return 2;
    case VobjMkAlias:
    case VobjMarkerDef:
    case VobjSymbolDef:
    case VobjSetType:
    case VobjDefBytes:
    case VobjFill:
    case VobjLocusCode:
    case VobjPtr:
    case VobjFunction:
    case VobjAttribute:
    case VobjSetFctSymbol:
    case VobjScopeModuleCode:
    case VobjScopeFunctionCode:
    case VobjScopeBlockCode:
    case VobjScopeStructureCode:
    case VobjCountedArray:
    case VobjSymbolLocus: return -2;
    case VobjInsnCode:
    case VobjInsnFlagged:
    case VobjStaticFieldCode: return -3;
    case VobjDynamicFieldCode: return -4;
    case VobjMkString:
    case VobjSelectSection:
    case VobjSetName:
    case VobjAlign:
    case VobjOrigin:
    case VobjPublic:
    case VobjSetPc:
    case VobjSetBytes:
    case VobjArray:
    case VobjParamIn:
    case VobjParamOut:
    case VobjLibrary:
    case VobjSetScope:
    case VobjDrop:
    case VobjSpace:
    case VobjCodelet:
    case VobjLinkOrderPriority:
    case VobjPatchable:
    case VobjInstrumentationData:
    case VobjPatched:
    case VobjLocalInsnCode:
    case VobjSetFlags:
    case VobjAdjustStack:
    case VobjInit:
    case VobjExtraWord:
    case VobjDefAddr:
    case VobjLinkIfCode: return -1;
    default: return 0;
    }
}

[[noreturn]] void failWrite(const std::string &message)
{
    throw HException(message);
}

// The bytes writeNumber puts out for the value, at `at`, which has room for ten; where they
// end.
[[gnu::always_inline]] inline uint8_t *encodeNumber(uint8_t *at, uint64_t value)
{
    if (value <= 7) {
        *at = uint8_t(value);
        return at + 1;
    }
    const int n = (std::bit_width(value) + 7) / 8;
    at[0] = VobjLitX;
    at[1] = uint8_t(n);
    const uint64_t high = __builtin_bswap64(value << (64 - 8 * n));
    std::memcpy(at + 2, &high, sizeof high);
    return at + 2 + n;
}

// The digits a number takes in its LITX form; 0 for the numbers 0 to 7, which are one byte.
[[gnu::always_inline]] inline int numberWidth(uint64_t value)
{
    return value <= 7 ? 0 : (std::bit_width(value) + 7) / 8;
}

// The low `width` bytes of the value, most significant first, as encodeNumber puts them.
[[gnu::always_inline]] inline void putDigits(uint8_t *at, uint64_t value, int width)
{
    for (int k = width - 1; k >= 0; --k) {
        at[k] = uint8_t(value);
        value >>= 8;
    }
}

// A short run of bytes into room made for it, without a call: the names and item bytes of a
// linked program are a few bytes each, and hundreds of thousands of them go to the pool. The
// loads and stores of a length overlap rather than run past either end.
[[gnu::always_inline]] inline void copyShort(uint8_t *to, const uint8_t *from, size_t length)
{
    if (length > 16) {
        std::memcpy(to, from, length);
    } else if (length >= 8) {
        uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + length - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + length - 8, &tail, 8);
    } else if (length >= 4) {
        uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + length - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + length - 4, &tail, 4);
    } else if (length > 0) {
        to[0] = from[0];
        to[length / 2] = from[length / 2];
        to[length - 1] = from[length - 1];
    }
}

// The file's first bytes: the pool's length as writeNumber puts it, then STRINGPOOL; their
// count.
size_t poolHeader(uint64_t length, uint8_t (&header)[11])
{
    size_t size = 0;
    if (length <= 7) {
        header[size++] = uint8_t(length);
    } else {
        const int n = (std::bit_width(length) + 7) / 8;
        header[size++] = VobjLitX;
        header[size++] = uint8_t(n);
        for (int i = n - 1; i >= 0; --i)
            header[size++] = uint8_t(length >> (8 * i));
    }
    header[size++] = VobjStringPool;
    return size;
}

} // namespace

VobjWriter::VobjWriter(bool writeBreaks)
    : m_writeBreaks(writeBreaks), m_body(std::make_unique<HByteStream>(BodyGrowStep)), m_pool(BodyGrowStep)
{
}

VobjWriter::~VobjWriter()
{
    if (m_spillFd >= 0)
        ::close(m_spillFd);
    if (m_poolSpillFd >= 0)
        ::close(m_poolSpillFd);
}

void VobjWriter::spillBodyBeside(const std::string &path, size_t chunk, size_t held)
{
    if (!m_spillDirectory.empty() || m_finished || m_output)
        return;
    // Into a device or a pipe the file is written in place; its directory is no place for
    // the body.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return;
    const size_t slash = path.rfind('/');
    m_spillDirectory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    m_spillChunk = std::max<size_t>(chunk, 1);
    m_spillHeld = std::max(held, m_spillChunk);
    m_bodySpillAt = m_poolSpillAt = m_spillChunk;
    // Each is handed on once it passes a chunk, checked after every item: room for a chunk and
    // the item that passes it, taken at once, so neither grows by doubling, which copied it
    // and touched fresh pages each time and left a buffer of nearly twice the chunk. A body
    // held longer gets the room for all it is held when it passes its first chunk, so a small
    // output's body never touches more than one chunk's pages.
    m_body->room(m_spillChunk + spillSlack);
    m_pool.room(m_spillChunk + spillSlack);
}

void VobjWriter::writeInPlace(const std::string &path, size_t poolSize, size_t chunk, size_t held)
{
    if (!m_spillDirectory.empty() || m_finished || m_output)
        return;
    auto output = std::make_unique<ReplacingOutput>();
    if (poolSize > VobjMaxPoolLength || !output->open(path)) {
        spillBodyBeside(path, chunk, held);
        return;
    }
    m_output = std::move(output);
    m_outputPath = path;
    m_placedPool = poolSize;
    uint8_t header[11];
    m_poolAt = off_t(poolHeader(poolSize, header));
    m_bodyAt = m_poolAt + off_t(poolSize);
    // The header first, where the pool's first part follows it: written at the end, it would
    // make the first page, long on its way to the disk, one more for the final sync to wait for.
    m_spillError = m_output->writeAt(header, size_t(m_poolAt), 0);
    // Every chunk goes to its place as it fills, the first too: a body held back would keep
    // the disk idle until the end.
    m_spillChunk = std::max<size_t>(chunk, 1);
    m_spillHeld = m_spillChunk;
    m_bodySpillAt = m_poolSpillAt = m_spillChunk;
    m_body->room(m_spillChunk + spillSlack);
    m_pool.room(m_spillChunk + spillSlack);
}

// The files are made only when a spill is due: most outputs are small enough to need none.
bool VobjWriter::openSpillFile(int &fd)
{
    if (fd < 0)
        fd = ::open(m_spillDirectory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return true;
    m_bodySpillAt = m_poolSpillAt = SIZE_MAX;
    return false;
}

void VobjWriter::spillBytes(int fd, const uint8_t *data, size_t size, size_t &spilled)
{
    while (size > 0 && !m_spillError) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_spillError = n < 0 ? errno : EIO;
            break;
        }
        data += n;
        size -= size_t(n);
        spilled += size_t(n);
    }
}

void VobjWriter::spill()
{
    if (m_output) {
        placeBytes(m_bodyAt, m_body->start(), m_body->size(), m_spilled);
        m_body->clear();
        return;
    }
    if (m_spilled == 0 && m_body->size() < m_spillHeld) {
        m_body->room(m_spillHeld + spillSlack - m_body->size());
        m_bodySpillAt = m_spillHeld;
        return;
    }
    if (!openSpillFile(m_spillFd))
        return;
    m_bodySpillAt = m_spillChunk;
    spillBytes(m_spillFd, m_body->start(), m_body->size(), m_spilled);
    // After a failed write the rest is dropped: writeFile reports the failure.
    m_body->clear();
}

void VobjWriter::spillPool()
{
    if (m_output) {
        // A pool longer than it was laid out for would run into the body's place: the rest of
        // it stays in memory, and writeFile moves the parts.
        if (m_poolSpilled + m_pool.size() > m_placedPool) {
            m_poolSpillAt = SIZE_MAX;
            return;
        }
        placeBytes(m_poolAt, m_pool.start(), m_pool.size(), m_poolSpilled);
        m_pool.clear();
        return;
    }
    if (!openSpillFile(m_poolSpillFd))
        return;
    // Offsets into the pool count what went on to the file: poolSize() is the pool's length.
    spillBytes(m_poolSpillFd, m_pool.start(), m_pool.size(), m_poolSpilled);
    m_pool.clear();
}

void VobjWriter::placeBytes(off_t base, const uint8_t *data, size_t size, size_t &spilled)
{
    if (m_spillError || size == 0)
        return;
    if (const int error = m_output->writeAt(data, size, base + off_t(spilled)))
        m_spillError = error;
    else
        spilled += size;
}

void VobjWriter::readBack(int fd, off_t offset, size_t spilled)
{
    for (size_t done = 0; done < spilled;) {
        uint8_t *room = m_body->room(std::min<size_t>(spilled - done, (size_t(1) << 20)));
        const ssize_t n =
            ::pread(fd, room, std::min<size_t>(spilled - done, (size_t(1) << 20)), offset + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            failWrite(std::string("cannot write object file: ") + std::strerror(n < 0 ? errno : EIO));
        m_body->advance(size_t(n));
        done += size_t(n);
    }
}

void VobjWriter::writeText(const void *bytes, uint32_t length)
{
    const size_t offset = poolSize();
    if (offset + length > VobjMaxPoolLength)
        failWrite("object file string pool exceeds " + std::to_string(VobjMaxPoolLength) + " bytes");
    // The two numbers and the code go out as one run of bytes, as writeNumber and writeCode
    // would put them: a linked program writes tens of thousands of strings. Each number is
    // stored eight bytes wide, so there is room for the overrun.
    uint8_t *const start = m_body->room(2 * 10 + 1);
    uint8_t *at = encodeNumber(start, uint64_t(offset));
    at = encodeNumber(at, length);
    *at++ = VobjMkString;
    m_body->advance(size_t(at - start));
    // The offset and the length, then the string in their place: the deepest point is two
    // above where it started, and it ends one above.
    static_assert(stackEffect(VobjMkString) == -1);
    trackStack(2);
    trackStack(-1);
    if (length) {
        // room grows the pool where putBytes would, so its storage stays the same.
        uint8_t *const text = m_pool.room(length);
        copyShort(text, static_cast<const uint8_t *>(bytes), length);
        m_pool.advance(length);
    }
}

void VobjWriter::writeString(VobjName text)
{
    if (!text) {
        writeCode(VobjNull);
        return;
    }
    writeText(text->text, uint32_t(text->length));
}

// The effect of every code, worked out when the program is built: the writer puts out one
// code per few bytes.
const std::array<int8_t, 256> VobjWriter::kStackEffects = []() constexpr {
    std::array<int8_t, 256> table{};
    for (int code = 0; code < 256; ++code)
        table[size_t(code)] = int8_t(stackEffect(uint8_t(code)));
    return table;
}();

void VobjWriter::growDefined(size_t n)
{
    // Grown by halves at least: numbers come in order, one at a time.
    m_defined.resize(std::max(n + 1, m_defined.size() + m_defined.size() / 2), false);
}

void VobjWriter::failReference()
{
    // Only a type that reaches itself other than through a pointer or a structure gets
    // here; the format has no way to say that.
    failWrite("object file writer: object referenced before it is defined (cyclic type) ");
}

// ---------------------------------------------------------------------------------------
// Module, scopes, symbols, sections

void VobjModule::write(VobjWriter &writer, bool flagItems)
{
    if (flagItems) {
        for (VobjSection *section : sections)
            for (VobjFragment *fragment : section->fragments)
                for (VobjInsn *item : fragment->items)
                    item->insnFlag = true;
    }
    writer.writeScope(this);
    if (!parent()) {
        for (VobjName library : libraries()) {
            writer.writeString(library);
            writer.writeCode(VobjLibrary);
        }
        for (const auto &[name, value] : attributes) {
            writer.writeString(name);
            writer.writeString(value);
            writer.writeCode(VobjAttribute);
        }
        writer.writeCode(VobjEndOfInfo);
        // Every public of a link, each met again long after its module was written: the one
        // eight ahead is asked for.
        const auto *const publicsEnd = publics.end();
        for (const auto *entry = publics.begin(); entry != publicsEnd; ++entry) {
            if (publicsEnd - entry > 8)
                __builtin_prefetch(entry[8].second);
            VobjSymbol *const symbol = entry->second;
            writer.writeSymbol(symbol);
            writer.reference(symbol);
            writer.writeCode(VobjPublic);
        }
        for (VobjSymbol *symbol : codelets())
            writer.writeSymbol(symbol);
        // Symbols nothing else reaches would be lost otherwise.
        for (VobjSymbol *symbol : symbols)
            writer.writeSymbol(symbol);
        // The list, not the map by name: two sections of one name both survive, in order.
        for (VobjSection *section : sections)
            writer.writeSection(section);
    }
    if (linkOrderPriority != 10) {
        writer.writeNumberAndCode(linkOrderPriority, VobjLinkOrderPriority);
    }
}

void VobjWriter::writeScope(VobjScope *scope)
{
    if (!scope || scope->written)
        return;
    scope->written = true;
    spillIfFull();
    VobjScope *parent = scope->parent();
    if (parent) {
        writeScope(parent);
        // The reader appends a scope to its parent's children when it meets it, so the
        // siblings before this one go first to keep the children's order.
        for (size_t i = nextIncompleteSibling(parent, 0); i < parent->children.size();
             i = nextIncompleteSibling(parent, i + 1)) {
            VobjScope *sibling = parent->children[i];
            if (sibling == scope || inProgress(sibling))
                break;
            writeScope(sibling);
        }
        reference(parent);
    } else {
        writeCode(VobjNull);
    }
    if (scope->start)
        writeExpr(scope->start);
    else
        writeCode(VobjNull);
    if (scope->end)
        writeExpr(scope->end);
    else
        writeCode(VobjNull);
    writeCode(uint8_t(scope->kind));
    writeCode(VobjDup);
    define(scope);
    const auto writeMember = [this](VobjObject *member) {
        auto *symbol = vobjCast<VobjSymbol>(member);
        if (!symbol)
            return;
        writeSymbol(symbol);
        reference(symbol);
        writeCode(VobjSetScope);
    };
    auto *module = scope->objectClass() == VobjClass::Module ? static_cast<VobjModule *>(scope) : nullptr;
    if (!module || !module->sharedSymbols) {
        for (const auto &[name, member] : scope->names)
            writeMember(member);
    } else {
        // The shared symbols take their places among the scope's own names, by handle; those
        // with no own name between them go out together.
        auto own = scope->names.begin();
        const auto ownEnd = scope->names.end();
        const VobjSharedSymbols &shared = *module->sharedSymbols;
        size_t pending = 0;
        size_t count = 0;
        // The shared symbols come sorted by name.
        const VobjName lastShared = shared.empty() ? nullptr : shared.back()->storedName();
        for (size_t i = 0; i < shared.size(); ++i) {
            // Past the last own name that comes before a shared one (a module of a link names
            // its own symbols after every register), the rest go out together.
            if (own == ownEnd || (lastShared && std::less<VobjName>()(lastShared, own->first))) {
                count += shared.size() - i;
                break;
            }
            const VobjName name = shared[i]->storedName();
            if (own != ownEnd && std::less<VobjName>()(own->first, name)) {
                writeSharedSymbols(shared.data() + pending, count);
                for (; own != ownEnd && std::less<VobjName>()(own->first, name); ++own)
                    writeMember(own->second);
                pending = i;
                count = 0;
            }
            if (own != ownEnd && own->first == name) {
                writeSharedSymbols(shared.data() + pending, count);
                pending = i + 1;
                count = 0;
                continue;
            }
            ++count;
        }
        writeSharedSymbols(shared.data() + pending, count);
        for (; own != ownEnd; ++own)
            writeMember(own->second);
    }
    if (scope->functionSymbol) {
        writeSymbol(scope->functionSymbol);
        reference(scope->functionSymbol);
        writeCode(VobjSetFctSymbol);
    } else {
        writeCode(VobjDrop);
    }
    // A child already under way (it wrote this scope as its parent) comes back here to
    // write the children after it, so the reader meets them in order.
    for (VobjScope *child : scope->children) {
        if (inProgress(child)) {
            m_interrupted.insert(scope);
            break;
        }
        writeScope(child);
    }
    if (parent && m_interrupted.count(parent)) {
        bool complete = true;
        const size_t position = siblingPosition(parent, scope);
        for (size_t i = nextIncompleteSibling(parent, position + 1); i < parent->children.size();
             i = nextIncompleteSibling(parent, i + 1)) {
            VobjScope *sibling = parent->children[i];
            if (inProgress(sibling)) {
                complete = false;
                break;
            }
            writeScope(sibling);
        }
        if (complete)
            m_interrupted.erase(parent);
    }
}

// A written sibling whose alias is defined stays so, and writing it again does nothing: the
// walks skip such runs, which a parent of many children (the modules of a link) would
// otherwise make quadratic. Few children are simply walked.
VobjWriter::Siblings *VobjWriter::siblingsOf(VobjScope *parent)
{
    if (parent->children.size() < 16)
        return nullptr;
    auto [it, added] = m_siblings.try_emplace(parent);
    if (added) {
        it->second.next.resize(parent->children.size() + 1);
        for (size_t i = 0; i < it->second.next.size(); ++i)
            it->second.next[i] = uint32_t(i);
    }
    return &it->second;
}

size_t VobjWriter::nextIncompleteSibling(VobjScope *parent, size_t from)
{
    const auto &children = parent->children;
    const auto complete = [&](size_t i) { return children[i]->written && !inProgress(children[i]); };
    Siblings *siblings = siblingsOf(parent);
    if (!siblings) {
        while (from < children.size() && complete(from))
            ++from;
        return from;
    }
    std::vector<uint32_t> &next = siblings->next;
    size_t at = from;
    while (next[at] != at || (at < children.size() && complete(at))) {
        if (next[at] == at)
            next[at] = uint32_t(at + 1);
        at = next[at];
    }
    // Everything passed on the way leads straight to the answer next time.
    while (from != at) {
        const size_t step = next[from];
        next[from] = uint32_t(at);
        from = step;
    }
    return at;
}

size_t VobjWriter::siblingPosition(VobjScope *parent, VobjScope *scope)
{
    const auto &children = parent->children;
    Siblings *siblings = siblingsOf(parent);
    if (!siblings) {
        const auto found = std::find(children.begin(), children.end(), scope);
        return found == children.end() ? children.size() : size_t(found - children.begin());
    }
    if (siblings->position.empty())
        for (size_t i = children.size(); i-- > 0;)
            siblings->position[children[i]] = uint32_t(i);
    const auto found = siblings->position.find(scope);
    return found == siblings->position.end() ? children.size() : found->second;
}

bool VobjWriter::inProgress(VobjObject *object) const
{
    return object->written
        && !(object->numbered && size_t(object->number) < m_defined.size() && m_defined[size_t(object->number)]);
}

void VobjWriter::writeValueSymbols(VobjSymbol *symbol)
{
    if (!symbol->value || !m_valuesFirst.insert(symbol).second)
        return;
    std::vector<VobjExpr *> open{symbol->value};
    while (!open.empty()) {
        VobjExpr *expr = open.back();
        open.pop_back();
        if (auto *binary = vobjCast<VobjBinaryExpr>(expr)) {
            open.push_back(binary->right);
            open.push_back(binary->left);
        } else if (auto *reference = vobjCast<VobjSymbolExpr>(expr)) {
            writeSymbol(reference->symbol);
        }
    }
}

void VobjWriter::writeSymbol(VobjSymbol *symbol)
{
    if (!symbol || symbol->written)
        return;
    // A symbol is written where it is first met, which keeps the entries of the symbols that
    // led to it on the reader's stack; a long chain (one linked module calling the next)
    // would overflow it. Once the stack is half full, the symbols of a value go first.
    const bool deep = m_depth >= VobjReaderStackSize / 2;
    if (deep) {
        writeValueSymbols(symbol);
        if (symbol->written)
            return;
    }
    symbol->written = true;
    ++m_symbolNesting;
    writeString(symbol->storedName());
    writeCode(VobjMkSymbol);
    // CODELET, PATCHABLE and PATCHED take the symbol and leave it for SYMBOLDEF and SETTYPE;
    // a symbol with neither gets a copy of its own, dropped after them. Patch marks are
    // written also without a codelet number, since the reader keeps them apart.
    const bool marks = symbol->codeletNumber != -1 || symbol->patchable || symbol->patched;
    const bool extraCopy = marks && !symbol->value && !symbol->type;
    if (symbol->value)
        writeCode(VobjDup);
    if (symbol->type)
        writeCode(VobjDup);
    if (extraCopy)
        writeCode(VobjDup);
    if (symbol->locus && symbol->locus->file && symbol->locus->file->fileName)
        writeSymbolLocus(symbol->locus);
    define(symbol);
    if (symbol->codeletNumber != -1) {
        writeNumberAndCode(symbol->codeletNumber, VobjCodelet);
    }
    if (symbol->patchable) {
        writeNumberAndCode(symbol->patchNumber, VobjPatchable);
    }
    if (symbol->patched) {
        writeNumberAndCode(symbol->patchNumber, VobjPatched);
    }
    if (extraCopy)
        writeCode(VobjDrop);
    if (symbol->value) {
        writeExpr(symbol->value);
        writeCode(VobjSymbolDef);
    }
    if (symbol->type) {
        writeType(symbol->type);
        reference(symbol->type);
        writeCode(VobjSetType);
    }
    if (!m_valuesFirst.empty())
        m_valuesFirst.erase(symbol);
    --m_symbolNesting;
    if (symbol->scope && !symbol->scope->written) {
        // The scope's other symbols would start a chain of their own from here: deep down,
        // it waits until the outermost symbol is complete.
        if (deep && m_symbolNesting > 0) {
            m_pendingScopes.push_back(symbol->scope);
            return;
        }
        writeScope(symbol->scope);
    }
    writePendingScopes();
}

void VobjWriter::writePendingScopes()
{
    if (m_symbolNesting > 0 || m_writingPendingScopes || m_pendingScopes.empty())
        return;
    m_writingPendingScopes = true;
    // Scopes may add more while they are written; the index keeps up with them.
    for (size_t i = 0; i < m_pendingScopes.size(); ++i)
        writeScope(m_pendingScopes[i]);
    m_pendingScopes.clear();
    m_writingPendingScopes = false;
}

void VobjWriter::writeSharedSymbols(VobjSymbol *const *symbols, size_t count)
{
    size_t i = 0;
    while (i < count) {
        // Scopes that wait for a symbol to complete go out after the first one written; once
        // none waits, none will until something else is written.
        if (m_symbolNesting == 0 && !m_writingPendingScopes && !m_pendingScopes.empty()) {
            writeSharedSymbol(symbols[i++]);
            continue;
        }
        // The rest of the run as a stretch written before, when the pool has room for all of
        // its names: the same bytes as the walk below makes, from the parts kept.
        if (const SharedStretch *stretch = sharedStretch(symbols + i, count - i);
            stretch && poolSize() + stretch->poolBytes <= VobjMaxPoolLength) {
            const size_t n = count - i;
            SharedStretch &kept = m_stretch;
            const size_t firstOffset = poolSize();
            const int32_t firstNumber = m_nextObject;
            const size_t lastOffset = firstOffset + kept.poolBytes - kept.layout.back().nameLength;
            const auto lastNumber = uint64_t(int64_t(firstNumber) + int64_t(n) - 1);
            const int offsetWidth = numberWidth(firstOffset);
            const int aliasWidth = numberWidth(uint64_t(int64_t(firstNumber)));
            const bool uniform = offsetWidth > 0 && aliasWidth > 0 && numberWidth(lastOffset) == offsetWidth
                && numberWidth(lastNumber) == aliasWidth;
            uint8_t *const text = m_pool.room(kept.poolBytes + 1);
            std::memcpy(text, kept.names.data(), kept.poolBytes);
            uint8_t *start;
            uint8_t *at;
            if (uniform && !kept.bytes.empty() && kept.offsetWidth == offsetWidth && kept.aliasWidth == aliasWidth) {
                start = m_body->room(kept.bytes.size());
                std::memcpy(start, kept.bytes.data(), kept.bytes.size());
                putStretchNumbers(start, kept, firstOffset, uint64_t(int64_t(firstNumber)));
                at = start + kept.bytes.size();
            } else {
                // Each symbol's parts are copied sixteen bytes at a time: room for the overrun.
                start = m_body->room(n * (5 * 10 + 8) + 16);
                at = start;
                size_t offset = firstOffset;
                int32_t number = firstNumber;
                kept.numberAt.clear();
                for (const SharedStretch::Symbol &symbol : kept.layout) {
                    uint8_t alias[10] = {};
                    const auto aliasLength = size_t(encodeNumber(alias, uint64_t(int64_t(number))) - alias);
                    kept.numberAt.push_back(uint32_t(at - start) + 2);
                    at = encodeNumber(at, offset);
                    std::memcpy(at, symbol.nameCodes, sizeof symbol.nameCodes);
                    at += symbol.nameCodeLength;
                    kept.numberAt.push_back(uint32_t(at - start) + 2);
                    std::memcpy(at, alias, sizeof alias);
                    at += aliasLength;
                    std::memcpy(at, symbol.registerCodes, sizeof symbol.registerCodes);
                    at += symbol.registerCodeLength;
                    kept.numberAt.push_back(uint32_t(at - start) + 2);
                    std::memcpy(at, alias, sizeof alias);
                    at += aliasLength;
                    at[0] = VobjAlias;
                    at[1] = VobjSetScope;
                    at += 2;
                    offset += symbol.nameLength;
                    ++number;
                }
                // Kept as the pattern for the next module only where its numbers have one width.
                if (uniform) {
                    kept.bytes.assign(start, at);
                    kept.offsetWidth = offsetWidth;
                    kept.aliasWidth = aliasWidth;
                    kept.nameLengths.clear();
                    for (const SharedStretch::Symbol &symbol : kept.layout)
                        kept.nameLengths.push_back(symbol.nameLength);
                } else {
                    kept.bytes.clear();
                }
            }
            m_nextObject = int32_t(int64_t(firstNumber) + int64_t(n));
            const auto last = size_t(m_nextObject - 1);
            if (last >= m_defined.size())
                m_defined.resize(std::max(last + 1, m_defined.size() + m_defined.size() / 2), false);
            std::fill(m_defined.begin() + std::ptrdiff_t(firstNumber), m_defined.begin() + std::ptrdiff_t(last + 1), true);
            m_body->advance(size_t(at - start));
            m_pool.advance(stretch->poolBytes);
            trackStack(3);
            trackStack(-3);
            return;
        }
        // The longest stretch of symbols with a name and a register value whose names the pool
        // has room for goes out in one piece, byte for byte as writeSharedSymbol puts each.
        size_t end = i;
        size_t poolBytes = 0;
        while (end < count) {
            const VobjName name = symbols[end]->storedName();
            if (!name || !vobjCast<VobjRegisterExpr>(symbols[end]->value)
                || poolSize() + poolBytes + size_t(name->length) > VobjMaxPoolLength)
                break;
            poolBytes += size_t(name->length);
            ++end;
        }
        if (end == i) {
            writeSharedSymbol(symbols[i++]);
            continue;
        }
        // Five numbers of ten bytes at most and eight codes each.
        uint8_t *const start = m_body->room((end - i) * (5 * 10 + 8));
        uint8_t *at = start;
        uint8_t *const text = m_pool.room(poolBytes + 1);
        size_t offset = poolSize();
        size_t copied = 0;
        // Locals, since every byte stored could otherwise be one of the writer's own fields.
        const int32_t firstNumber = m_nextObject;
        int32_t n = firstNumber;
        for (; i < end; ++i, ++n) {
            const VobjSymbol *const symbol = symbols[i];
            const VobjName name = symbol->storedName();
            const auto length = uint32_t(name->length);
            const auto registerNumber =
                uint64_t(int64_t(static_cast<VobjRegisterExpr *>(symbol->value)->registerNumber));
            // The alias number goes out twice: its bytes are made once.
            uint8_t alias[10] = {};
            const auto aliasLength = size_t(encodeNumber(alias, uint64_t(int64_t(n))) - alias);
            at = encodeNumber(at, offset);
            at = encodeNumber(at, length);
            *at++ = VobjMkString;
            *at++ = VobjMkSymbol;
            *at++ = VobjDup;
            std::memcpy(at, alias, sizeof alias);
            at += aliasLength;
            *at++ = VobjMkAlias;
            at = encodeNumber(at, registerNumber);
            *at++ = VobjRegister;
            *at++ = VobjSymbolDef;
            std::memcpy(at, alias, sizeof alias);
            at += aliasLength;
            *at++ = VobjAlias;
            *at++ = VobjSetScope;
            // Register names are a few bytes: a call to copy them would cost more than they.
            for (uint32_t k = 0; k < length; ++k)
                text[copied + k] = uint8_t(name->text[k]);
            copied += length;
            offset += length;
        }
        m_nextObject = n;
        const auto last = size_t(m_nextObject - 1);
        if (last >= m_defined.size())
            m_defined.resize(std::max(last + 1, m_defined.size() + m_defined.size() / 2), false);
        std::fill(m_defined.begin() + std::ptrdiff_t(firstNumber), m_defined.begin() + std::ptrdiff_t(last + 1), true);
        m_body->advance(size_t(at - start));
        m_pool.advance(copied);
        // Each symbol takes the reader's stack three deeper than where it starts and leaves
        // it there again.
        trackStack(3);
        trackStack(-3);
    }
}

namespace {

// The digits of a number of a width known when the program is built, as one store where
// there is one: three digits go out with the width byte before them (LITX [3] d d d), which
// is 3 already, as one four-byte word.
template <int Width>
[[gnu::always_inline]] inline void putDigitsOfWidth(uint8_t *at, uint64_t value)
{
    if constexpr (Width == 2) {
        const auto word = __builtin_bswap16(uint16_t(value));
        std::memcpy(at, &word, 2);
    } else if constexpr (Width == 3) {
        const auto word = __builtin_bswap32((uint32_t(3) << 24) | (uint32_t(value) & 0xFFFFFF));
        std::memcpy(at - 1, &word, 4);
    } else if constexpr (Width == 4) {
        const auto word = __builtin_bswap32(uint32_t(value));
        std::memcpy(at, &word, 4);
    } else {
        putDigits(at, value, Width);
    }
}

// The stretch's numbers into a copy of its bytes, the widths fixed for the whole loop.
template <int OffsetWidth, int AliasWidth>
void putNumbersOfWidths(uint8_t *start, const uint32_t *place, const uint32_t *nameLengths, size_t count,
                        uint64_t offset, uint64_t number)
{
    for (size_t k = 0; k < count; ++k, place += 3) {
        putDigitsOfWidth<OffsetWidth>(start + place[0], offset);
        putDigitsOfWidth<AliasWidth>(start + place[1], number);
        putDigitsOfWidth<AliasWidth>(start + place[2], number);
        offset += nameLengths[k];
        ++number;
    }
}

} // namespace

void VobjWriter::putStretchNumbers(uint8_t *start, SharedStretch &stretch, uint64_t offset, uint64_t number)
{
    const uint32_t *place = stretch.numberAt.data();
    const size_t count = stretch.layout.size();
    const uint32_t *lengths = stretch.nameLengths.data();
    // Pool offsets stay below 16 MB; alias numbers of three bytes serve millions of objects.
    switch (stretch.offsetWidth * 8 + stretch.aliasWidth) {
    case 1 * 8 + 1: return putNumbersOfWidths<1, 1>(start, place, lengths, count, offset, number);
    case 1 * 8 + 2: return putNumbersOfWidths<1, 2>(start, place, lengths, count, offset, number);
    case 2 * 8 + 1: return putNumbersOfWidths<2, 1>(start, place, lengths, count, offset, number);
    case 2 * 8 + 2: return putNumbersOfWidths<2, 2>(start, place, lengths, count, offset, number);
    case 2 * 8 + 3: return putNumbersOfWidths<2, 3>(start, place, lengths, count, offset, number);
    case 3 * 8 + 2: return putNumbersOfWidths<3, 2>(start, place, lengths, count, offset, number);
    case 3 * 8 + 3: return putNumbersOfWidths<3, 3>(start, place, lengths, count, offset, number);
    case 3 * 8 + 4: return putNumbersOfWidths<3, 4>(start, place, lengths, count, offset, number);
    default:
        for (size_t k = 0; k < count; ++k, place += 3) {
            putDigits(start + place[0], offset, stretch.offsetWidth);
            putDigits(start + place[1], number, stretch.aliasWidth);
            putDigits(start + place[2], number, stretch.aliasWidth);
            offset += lengths[k];
            ++number;
        }
    }
}

const VobjWriter::SharedStretch *VobjWriter::sharedStretch(VobjSymbol *const *symbols, size_t count)
{
    // A short stretch costs more to compare than to write.
    if (count < 4)
        return nullptr;
    SharedStretch &kept = m_stretch;
    if (kept.symbols.size() != count || !std::equal(kept.symbols.begin(), kept.symbols.end(), symbols)) {
        if (m_stretchFirst != symbols[0] || m_stretchLast != symbols[count - 1] || m_stretchCount != count) {
            m_stretchFirst = symbols[0];
            m_stretchLast = symbols[count - 1];
            m_stretchCount = count;
            return nullptr;
        }
        kept.symbols.assign(symbols, symbols + count);
        kept.usable = false;
        kept.poolBytes = 0;
        kept.names.clear();
        kept.layout.clear();
        kept.bytes.clear();
        kept.numberAt.clear();
        for (size_t i = 0; i < count; ++i) {
            const VobjName name = symbols[i]->storedName();
            auto *value = vobjCast<VobjRegisterExpr>(symbols[i]->value);
            if (!name || !value)
                return nullptr;
            SharedStretch::Symbol symbol{};
            symbol.nameLength = uint32_t(name->length);
            uint8_t *at = encodeNumber(symbol.nameCodes, symbol.nameLength);
            *at++ = VobjMkString;
            *at++ = VobjMkSymbol;
            *at++ = VobjDup;
            symbol.nameCodeLength = uint8_t(at - symbol.nameCodes);
            at = symbol.registerCodes;
            *at++ = VobjMkAlias;
            at = encodeNumber(at, uint64_t(int64_t(value->registerNumber)));
            *at++ = VobjRegister;
            *at++ = VobjSymbolDef;
            symbol.registerCodeLength = uint8_t(at - symbol.registerCodes);
            kept.layout.push_back(symbol);
            kept.names.insert(kept.names.end(), name->text, name->text + name->length);
            kept.poolBytes += symbol.nameLength;
        }
        kept.usable = true;
    }
    return kept.usable ? &kept : nullptr;
}

// What writeSymbol and the scope's walk write for a module's own copy of the symbol (which
// its scope is all that refers to), under an alias number of its own: the copy is written
// once, so the number is never asked for again.
void VobjWriter::writeSharedSymbol(VobjSymbol *symbol)
{
    const VobjName name = symbol->storedName();
    auto *value = vobjCast<VobjRegisterExpr>(symbol->value);
    if (!name || !value) {
        writeString(name);
        writeCode(VobjMkSymbol);
        writeCode(VobjDup);
    } else {
        // A linked program holds dozens of these for every module: the name, the symbol, its
        // alias and its value go out in one run of bytes, as writeText, writeCode and
        // writeNumber would put them, with the reader's stack followed code by code.
        const size_t offset = poolSize();
        const uint32_t length = uint32_t(name->length);
        if (offset + length > VobjMaxPoolLength)
            failWrite("object file string pool exceeds " + std::to_string(VobjMaxPoolLength) + " bytes");
        const int32_t n = m_nextObject;
        // Four numbers of ten bytes at most and six codes.
        uint8_t *const start = m_body->room(4 * 10 + 6);
        uint8_t *at = start;
        at = encodeNumber(at, offset);
        at = encodeNumber(at, length);
        *at++ = VobjMkString;
        *at++ = VobjMkSymbol;
        *at++ = VobjDup;
        at = encodeNumber(at, uint64_t(int64_t(n)));
        *at++ = VobjMkAlias;
        at = encodeNumber(at, uint64_t(int64_t(value->registerNumber)));
        *at++ = VobjRegister;
        *at++ = VobjSymbolDef;
        m_body->advance(size_t(at - start));
        // On the reader's stack: the offset and the length (2), the string (1), the symbol
        // (1) and its copy (2), the alias number (3), the symbol (1), the register number
        // (2) and its expression (2), nothing (0). Never below where it started, so only
        // the deepest point is news.
        static_assert(stackEffect(VobjMkString) == -1 && stackEffect(VobjMkSymbol) == 0 && stackEffect(VobjDup) == 1
                      && stackEffect(VobjMkAlias) == -2 && stackEffect(VobjRegister) == 0
                      && stackEffect(VobjSymbolDef) == -2);
        trackStack(3);
        trackStack(-3);
        if (length) {
            uint8_t *const text = m_pool.room(length);
            std::memcpy(text, name->text, length);
            m_pool.advance(length);
        }
    }
    const int32_t n = m_nextObject++;
    if (size_t(n) >= m_defined.size())
        m_defined.resize(std::max(size_t(n) + 1, m_defined.size() + m_defined.size() / 2), false);
    m_defined[size_t(n)] = true;
    if (!name || !value) {
        writeNumberAndCode(n, VobjMkAlias);
        writeExpr(symbol->value);
        writeCode(VobjSymbolDef);
    }
    // Like every symbol, it is complete here: scopes that waited for it are written.
    writePendingScopes();
    // [n] ALIAS SETSCOPE: the symbol once more on the reader's stack, and entered in the scope.
    static_assert(stackEffect(VobjAlias) == 0 && stackEffect(VobjSetScope) == -1);
    uint8_t *const start = m_body->room(10 + 2);
    uint8_t *at = encodeNumber(start, uint64_t(int64_t(n)));
    *at++ = VobjAlias;
    *at++ = VobjSetScope;
    m_body->advance(size_t(at - start));
    trackStack(1);
    trackStack(-1);
}

void VobjWriter::writeSection(VobjSection *section)
{
    if (!section || section->written)
        return;
    section->written = true;
    writeString(section->storedName());
    writeCode(VobjMkSection);
    define(section);
    reference(section);
    writeCode(VobjSelectSection);
    if (section->flags) {
        writeNumberAndCode(int64_t(section->flags), VobjSetFlags);
    }
    for (VobjFragment *fragment : section->fragments) {
        if (m_writeBreaks)
            writeCode(VobjBreak);
        const auto &items = fragment->items;
        for (size_t i = 0; i < items.size(); ++i) {
            // A linked program's items are tens of megabytes: asked for ahead, each is there in time.
            if (i + VobjPrefetchDistance < items.size())
                vobjPrefetchItem(items[i + VobjPrefetchDistance]);
            VobjInsn *item = items[i];
            // A break item at the start of a fragment is what BREAK and the next SETPC make
            // when read, so it is not written again; only its address is, when the next
            // item would not give the same one.
            if (m_writeBreaks && i == 0 && vobjCast<VobjBreakInsn>(item)) {
                const bool nextSetsIt = i + 1 < items.size() && items[i + 1]->address == item->address
                    && !vobjCast<VobjLocalInsn>(items[i + 1]) && !vobjCast<VobjFilename>(items[i + 1]);
                if (item->address != -1 && !nextSetsIt)
                    writePosition(item);
                continue;
            }
            item->write(*this);
            spillIfFull();
        }
    }
}

void VobjWriter::writeFilename(VobjFilename *file)
{
    if (file->written)
        return;
    file->written = true;
    writeString(file->fileName);
    writeCode(VobjMkFilename);
    define(file);
}

void VobjWriter::writeLocus(VobjLocus *locus)
{
    if (locus->written)
        return;
    locus->written = true;
    writePosition(locus);
    if (!locus->file) {
        // The reader needs a file name object; an empty name stands in.
        writeText("", 0);
        writeCode(VobjMkFilename);
    } else {
        writeFilename(locus->file);
        reference(locus->file);
    }
    writeNumberAndCode(locus->line, locus->locusKind == VobjLocusSymbol ? VobjSymbolLocus : VobjLocusCode);
}

// A symbol's declaration may share its locus with a section item; that item is written with
// its section. Here only the file and line go out: a placed locus would need a section open,
// and symbols are written before any section is.
void VobjWriter::writeSymbolLocus(VobjLocus *locus)
{
    writeFilename(locus->file);
    reference(locus->file);
    writeNumberAndCode(locus->line, VobjSymbolLocus);
}


// ---------------------------------------------------------------------------------------
// Section items

namespace {

void writeItemBytes(VobjWriter &writer, VobjInsn *item)
{
    writer.writeBytes(item->bytes(), uint32_t(item->byteCount));
    writer.writeCode(VobjSetBytes);
}

// The words the reader attaches to the item it made last.
void writeTrailer(VobjWriter &writer, VobjInsn *item)
{
    writer.writeInstrumentation(item);
    writer.writeExtraWord(item);
}

} // namespace

// An instruction whose operands need nothing written before them (constants, registers,
// labels, symbols already complete) goes out in one run of bytes, exactly as the walk below
// writes it piece by piece: most of a linked program's items are such instructions. The
// reader's stack returns to where it was, three deeper at most (two operands and the
// opcode before INSN).
bool VobjWriter::writePlainInsn(VobjProcessorInsn *item)
{
    static_assert(stackEffect(VobjSetPc) == -1 && stackEffect(VobjAdjustStack) == -1 && stackEffect(VobjNull) == 1
                  && stackEffect(VobjNullNull) == 2 && stackEffect(VobjRegister) == 0 && stackEffect(VobjMarkerRef) == 0
                  && stackEffect(VobjAlias) == 0 && stackEffect(VobjSymbolVal) == 0 && stackEffect(VobjInsnCode) == -3
                  && stackEffect(VobjExtraWord) == -1 && stackEffect(VobjMkString) == -1
                  && stackEffect(VobjSetBytes) == -1 && stackEffect(VobjInstrumentationData) == -1);
    for (VobjExpr *operand : item->operands) {
        if (!operand)
            continue;
        switch (operand->objectClass()) {
        case VobjClass::ConstExpr:
        case VobjClass::RegisterExpr:
        case VobjClass::MarkerExpr: break;
        case VobjClass::SymbolExpr: {
            const VobjSymbol *symbol = static_cast<VobjSymbolExpr *>(operand)->symbol;
            if (!symbol || !symbol->written || !symbol->numbered || size_t(symbol->number) >= m_defined.size()
                || !m_defined[size_t(symbol->number)])
                return false;
            break;
        }
        default: return false;
        }
    }
    // The item's fields are read once, into locals: every byte stored below could otherwise
    // be one of them (or one of the writer's own), and each would be read again after it.
    const int32_t byteCount = item->byteCount;
    const auto length = uint32_t(byteCount);
    const size_t offset = poolSize();
    if (byteCount > 0 && offset + length > VobjMaxPoolLength)
        return false;
    VobjExpr *const operands[2] = {item->operands[0], item->operands[1]};
    const int32_t address = item->address;
    const int32_t stackOffset = item->stackOffset;
    const auto opcode = uint32_t(item->opcode);
    const uint32_t extraWord = uint32_t(item->extraWord) & 0xFFFF;
    const auto instrumentation = uint32_t(item->instrumentation);
    const uint8_t *const itemBytes = item->bytes();
    // Seven numbers of ten bytes at most and their codes; each number is stored eight bytes
    // wide, so there is room for the overrun.
    uint8_t *const start = m_body->room(7 * 11 + 16);
    uint8_t *at = start;
    if (address != -1) {
        at = encodeNumber(at, uint64_t(int64_t(address)));
        *at++ = VobjSetPc;
    }
    if (stackOffset != m_stackOffset) {
        at = encodeNumber(at, uint64_t(int64_t(stackOffset)));
        *at++ = VobjAdjustStack;
        m_stackOffset = stackOffset;
    }
    if (!operands[0] && !operands[1]) {
        *at++ = VobjNullNull;
    } else {
        for (VobjExpr *operand : operands) {
            if (!operand) {
                *at++ = VobjNull;
                continue;
            }
            switch (operand->objectClass()) {
            case VobjClass::ConstExpr:
                at = encodeNumber(at, uint64_t(static_cast<VobjConstExpr *>(operand)->value));
                break;
            case VobjClass::RegisterExpr:
                at = encodeNumber(at, uint64_t(int64_t(static_cast<VobjRegisterExpr *>(operand)->registerNumber)));
                *at++ = VobjRegister;
                break;
            case VobjClass::MarkerExpr:
                at = encodeNumber(at, uint64_t(int64_t(markerNumber(static_cast<VobjMarkerExpr *>(operand)->marker))));
                *at++ = VobjMarkerRef;
                break;
            default:
                at = encodeNumber(at, uint64_t(int64_t(static_cast<VobjSymbolExpr *>(operand)->symbol->number)));
                *at++ = VobjAlias;
                *at++ = VobjSymbolVal;
                break;
            }
        }
    }
    at = encodeNumber(at, opcode);
    *at++ = VobjInsnCode;
    if (extraWord != 0) {
        at = encodeNumber(at, extraWord);
        *at++ = VobjExtraWord;
    }
    if (byteCount > 0) {
        at = encodeNumber(at, uint64_t(offset));
        at = encodeNumber(at, length);
        *at++ = VobjMkString;
        *at++ = VobjSetBytes;
        uint8_t *const text = m_pool.room(length);
        copyShort(text, itemBytes, length);
        m_pool.advance(length);
    }
    if (instrumentation != 0) {
        at = encodeNumber(at, uint64_t(instrumentation));
        *at++ = VobjInstrumentationData;
    }
    m_body->advance(size_t(at - start));
    trackStack(3);
    trackStack(-3);
    return true;
}

void VobjInsn::write(VobjWriter &writer)
{
    switch (objectClass()) {
    case VobjClass::Marker: {
        if (written)
            return;
        written = true;
        auto *marker = static_cast<VobjMarker *>(this);
        writer.writePosition(this);
        writer.writeString(marker->storedName());
        writer.writeNumberAndCode(writer.markerNumber(marker), VobjMarkerDef);
        return;
    }
    case VobjClass::Filename: writer.writeFilename(static_cast<VobjFilename *>(this)); return;
    case VobjClass::Locus: writer.writeLocus(static_cast<VobjLocus *>(this)); return;
    case VobjClass::DefBytesInsn: {
        auto *item = static_cast<VobjDefBytesInsn *>(this);
        writer.writePosition(this);
        writer.writeExpr(item->value());
        writer.writeNumberAndCode(item->width, VobjDefBytes);
        writeItemBytes(writer, this);
        writeTrailer(writer, this);
        return;
    }
    case VobjClass::DefAddrInsn:
        writer.writePosition(this);
        writer.writeExpr(operands[0]);
        writer.writeCode(VobjDefAddr);
        writeItemBytes(writer, this);
        writeTrailer(writer, this);
        return;
    case VobjClass::AlignInsn:
        writer.writePosition(this);
        writer.writeNumberAndCode(static_cast<VobjAlignInsn *>(this)->alignment, VobjAlign);
        writeTrailer(writer, this);
        return;
    case VobjClass::OriginInsn:
        writer.writePosition(this);
        writer.writeNumberAndCode(static_cast<VobjOriginInsn *>(this)->origin, VobjOrigin);
        writeTrailer(writer, this);
        return;
    case VobjClass::FillInsn: {
        auto *item = static_cast<VobjFillInsn *>(this);
        writer.writePosition(this);
        writer.writeNumber(item->value);
        writer.writeNumberAndCode(item->count, VobjFill);
        writeTrailer(writer, this);
        return;
    }
    case VobjClass::SpaceInsn:
        writer.writePosition(this);
        writer.writeExpr(operands[0]);
        writer.writeCode(VobjSpace);
        writeTrailer(writer, this);
        return;
    case VobjClass::BreakInsn:
        // The item the reader makes for a break is not the last item, so words it might
        // carry would land on another item: they are not written.
        if (writer.writesBreaks()) {
            writer.writePosition(this);
            writer.writeCode(VobjBreak);
        }
        return;
    case VobjClass::LinkIf:
        writer.writePosition(this);
        writer.writeExpr(operands[0]);
        writer.writeCode(VobjLinkIfCode);
        writeTrailer(writer, this);
        return;
    case VobjClass::EndLinkIf:
        writer.writePosition(this);
        writer.writeCode(VobjEndLinkIfCode);
        writeTrailer(writer, this);
        return;
    case VobjClass::LocalInsn:
        writer.writeExpr(operands[0]);
        writer.writeCode(VobjLocalInsnCode);
        writeTrailer(writer, this);
        return;
    case VobjClass::InitInsn:
        if (written)
            return;
        written = true;
        // Placed like every other item: in an executable its address says where the copied
        // section's bytes go.
        writer.writePosition(this);
        writer.writeString(static_cast<VobjInitInsn *>(this)->sectionName);
        writer.writeCode(VobjInit);
        writeTrailer(writer, this);
        return;
    case VobjClass::ResetLocusInsn: writer.writeCode(VobjResetLocus); return;
    case VobjClass::ProcessorInsn: {
        auto *item = static_cast<VobjProcessorInsn *>(this);
        if (writer.writePlainInsn(item))
            return;
        writer.writePosition(this);
        if (!operands[0] && !operands[1]) {
            writer.writeCode(VobjNullNull);
        } else {
            for (VobjExpr *operand : {operands[0], operands[1]}) {
                if (operand)
                    writer.writeExpr(operand);
                else
                    writer.writeCode(VobjNull);
            }
        }
        writer.writeNumberAndCode(int64_t(uint32_t(item->opcode)), VobjInsnCode);
        writer.writeExtraWord(this);
        if (byteCount > 0)
            writeItemBytes(writer, this);
        writer.writeInstrumentation(this);
        return;
    }
    default: return;
    }
}

// ---------------------------------------------------------------------------------------
// Expressions and types

void VobjWriter::writeExpr(VobjExpr *expr)
{
    if (!expr) {
        writeNumber(0);
        return;
    }
    switch (expr->objectClass()) {
    case VobjClass::ConstExpr: writeNumber(static_cast<VobjConstExpr *>(expr)->value); return;
    case VobjClass::BinaryExpr: {
        auto *binary = static_cast<VobjBinaryExpr *>(expr);
        writeExpr(binary->left);
        writeExpr(binary->right);
        writeCode(uint8_t(binary->code));
        return;
    }
    case VobjClass::SymbolExpr: {
        VobjSymbol *symbol = static_cast<VobjSymbolExpr *>(expr)->symbol;
        writeSymbol(symbol);
        reference(symbol);
        writeCode(VobjSymbolVal);
        return;
    }
    case VobjClass::MarkerExpr:
        writeNumberAndCode(markerNumber(static_cast<VobjMarkerExpr *>(expr)->marker), VobjMarkerRef);
        return;
    case VobjClass::RegisterExpr:
        writeNumberAndCode(static_cast<VobjRegisterExpr *>(expr)->registerNumber, VobjRegister);
        return;
    default: writeNumber(0); return;
    }
}

namespace {

void writeTypeName(VobjWriter &writer, VobjType *type)
{
    if (VobjName name = type->storedName()) {
        writer.writeString(name);
        writer.writeCode(VobjSetName);
    }
}

void writeParameters(VobjWriter &writer, VobjFunctionType *function)
{
    for (VobjSymbol *symbol : function->inputs) {
        writer.writeSymbol(symbol);
        writer.reference(symbol);
        writer.writeCode(VobjParamIn);
    }
    for (VobjSymbol *symbol : function->outputs) {
        writer.writeSymbol(symbol);
        writer.reference(symbol);
        writer.writeCode(VobjParamOut);
    }
}

} // namespace

void VobjWriter::writeType(VobjType *type)
{
    if (!type || type->written)
        return;
    type->written = true;
    switch (type->objectClass()) {
    case VobjClass::SimpleType:
        writeNumberAndCode(type->size, uint8_t(static_cast<VobjSimpleType *>(type)->typeKind));
        break;
    case VobjClass::FloatType:
        writeNumberAndCode(type->size, VobjFloat);
        break;
    case VobjClass::UntypedType:
        writeNumberAndCode(type->size, VobjUntyped);
        break;
    case VobjClass::ArrayType: {
        auto *array = static_cast<VobjArrayType *>(type);
        writeType(array->element);
        reference(array->element);
        writeNumberAndCode(array->count, VobjArray);
        break;
    }
    case VobjClass::CountedArrayType: {
        auto *array = static_cast<VobjCountedArrayType *>(type);
        writeType(array->element);
        writeType(array->second);
        reference(array->second);
        reference(array->element);
        writeNumberAndCode(array->count, VobjCountedArray);
        break;
    }
    case VobjClass::QualifiedType: {
        auto *qualified = static_cast<VobjQualifiedType *>(type);
        writeType(qualified->base);
        reference(qualified->base);
        writeCode(qualified->qualifier);
        break;
    }
    case VobjClass::FunctionType: {
        auto *function = static_cast<VobjFunctionType *>(type);
        for (int32_t attribute : function->attributes)
            writeNumber(attribute);
        writeCode(VobjFunction);
        writeParameters(*this, function);
        break;
    }
    case VobjClass::MemberFunctionType: {
        auto *function = static_cast<VobjMemberFunctionType *>(type);
        writeType(function->classType);
        reference(function->classType);
        writeCode(VobjMember);
        writeParameters(*this, function);
        break;
    }
    case VobjClass::PtrType: {
        // Defined before its target, so a structure that points to itself ends here.
        auto *pointer = static_cast<VobjPtrType *>(type);
        writeNumberAndCode(type->size, VobjForwardType);
        writeTypeName(*this, type);
        define(type);
        if (pointer->target) {
            writeType(pointer->target);
            reference(pointer);
            reference(pointer->target);
            writeCode(VobjPtr);
            if (pointer->representation != VobjPtrRepDefault)
                writeCode(uint8_t(pointer->representation));
        }
        return;
    }
    case VobjClass::StrucType: {
        auto *struc = static_cast<VobjStrucType *>(type);
        writeNumberAndCode(type->size, VobjStruc);
        writeCode(VobjDup);
        define(type);
        writeTypeName(*this, type);
        for (VobjField *field : struc->members)
            writeField(field);
        writeCode(VobjDrop);
        return;
    }
    default: return;
    }
    writeTypeName(*this, type);
    define(type);
}

void VobjWriter::writeField(VobjField *field)
{
    if (!field || field->written)
        return;
    field->written = true;
    writeType(field->type);
    writeString(field->storedName());
    if (auto *member = vobjCast<VobjStaticField>(field)) {
        writeExpr(member->address);
        reference(field->type);
        writeCode(VobjStaticFieldCode);
    } else {
        auto *dynamic = static_cast<VobjDynamicField *>(field);
        writeNumber(dynamic->bitOffset);
        writeNumber(dynamic->bitWidth);
        reference(field->type);
        writeCode(VobjDynamicFieldCode);
    }
}

// ---------------------------------------------------------------------------------------
// The file

void VobjWriter::checkComplete() const
{
    if (poolSize() > VobjMaxPoolLength)
        failWrite("object file string pool exceeds " + std::to_string(VobjMaxPoolLength) + " bytes");
    if (m_maxDepth > VobjReaderStackSize)
        failWrite("object file writer: the reader's operand stack would overflow (nesting too deep)");
    if (m_stackBroken || m_depth != 0)
        failWrite("object file writer: unbalanced operand stack");
}

const HByteStream &VobjWriter::finish()
{
    if (m_finished)
        return *m_body;
    checkComplete();
    if (m_spillError)
        failWrite(std::string("cannot write object file: ") + std::strerror(m_spillError));
    std::unique_ptr<HByteStream> body = std::move(m_body);
    m_body = std::make_unique<HByteStream>(1024);
    writeNumber(int64_t(poolSize()));
    m_body->putByte(VobjStringPool);
    // What went on to the unnamed files comes back before the rest of the pool and the body.
    readBack(m_output ? m_output->fd() : m_poolSpillFd, m_output ? m_poolAt : 0, m_poolSpilled);
    m_body->putBytes(m_pool.start(), m_pool.size());
    readBack(m_output ? m_output->fd() : m_spillFd, m_output ? m_bodyAt : 0, m_spilled);
    m_body->putBytes(body->start(), body->size());
    // The file begun in place is left: writeFile writes these bytes whole.
    m_output.reset();
    m_finished = true;
    return *m_body;
}

void VobjWriter::writeFile(const std::string &path)
{
    if (const int error = writeFileReturningError(path))
        failWrite("cannot write object file " + path + ": " + std::strerror(error));
}

int VobjWriter::writeFileReturningError(const std::string &path, bool *opened)
{
    int error;
    if (m_finished) {
        error = writeOutputFile(path, m_body->start(), m_body->size(), opened);
    } else {
        // The file is what finish would make, written from the pool and the body where they
        // are: a linked program's are megabytes, which finish would copy once more.
        checkComplete();
        uint8_t header[11];
        const size_t headerSize = poolHeader(poolSize(), header);
        error = m_spillError;
        // A failed write in place is one into the opened target.
        if (m_output && opened)
            *opened = true;
        if (m_output && !error) {
            if (poolSize() == m_placedPool && path == m_outputPath) {
                // Everything lands where it was laid out (the header went first): the rest, the
                // rename.
                placeBytes(m_poolAt, m_pool.start(), m_pool.size(), m_poolSpilled);
                placeBytes(m_bodyAt, m_body->start(), m_body->size(), m_spilled);
                m_pool.clear();
                m_body->clear();
                error = m_spillError ? m_spillError : m_output->commit();
            } else {
                // Laid out for another pool length (or begun for another path): the parts
                // written move into place in a second file, and the first is dropped unnamed.
                const int fd = m_output->fd();
                error = writeOutputFile(path, {{header, headerSize},
                                               {nullptr, m_poolSpilled, fd, m_poolAt},
                                               {m_pool.start(), m_pool.size()},
                                               {nullptr, m_spilled, fd, m_bodyAt},
                                               {m_body->start(), m_body->size()}},
                                        opened);
            }
            m_output.reset();
            // The parts went out of the writer's hands: a second file can no longer be made.
            m_spillError = EALREADY;
            return error;
        }
        if (!error)
            error = writeOutputFile(path, {{header, headerSize},
                                           {nullptr, m_poolSpilled, m_poolSpilled > 0 ? m_poolSpillFd : -1},
                                           {m_pool.start(), m_pool.size()},
                                           {nullptr, m_spilled, m_spilled > 0 ? m_spillFd : -1},
                                           {m_body->start(), m_body->size()}},
                                    opened);
    }
    return error;
}
