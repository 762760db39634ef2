// Interning with a hash table that doubles as it fills, so a link with millions of symbols keeps
// short chains; entries and their texts share bump-allocated pools that live as long as the process.
#include "core/NameTable.h"

#include "core/LargePages.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <ostream>
#include <string>
#include <vector>

namespace {

std::uint64_t load64(const char *p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

std::uint64_t load32(const char *p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The bytes of a text of at most eight bytes as one word, without reading past its end: two
// overlapping halves from four bytes up, three picked bytes below. Texts of one length give
// equal words exactly when their bytes are equal.
std::uint64_t shortWord(const char *p, std::uint32_t n)
{
    if (n >= 4)
        return load32(p) | (load32(p + n - 4) << 32);
    if (n == 0)
        return 0;
    return std::uint64_t(static_cast<unsigned char>(p[0])) |
           (std::uint64_t(static_cast<unsigned char>(p[n >> 1])) << 8) |
           (std::uint64_t(static_cast<unsigned char>(p[n - 1])) << 16);
}

std::uint64_t mixWord(std::uint64_t h)
{
    h *= 0xBF58476D1CE4E5B9ULL;
    return h ^ (h >> 31);
}

// Eight bytes a step: the paths and long names a link interns once each cost a few
// instructions a word instead of a few a byte.
std::uint32_t hashText(const char *text, std::uint32_t length)
{
    std::uint64_t h = (length + 1) * 0x9E3779B97F4A7C15ULL;
    const char *p = text;
    std::uint32_t left = length;
    while (left > 8) {
        h = mixWord(h ^ load64(p));
        p += 8;
        left -= 8;
    }
    h = mixWord(h ^ shortWord(p, left));
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

class NameTable {
public:
    NameTable() { m_slots = newSlots(m_bits); }

    const InternedName *intern(const char *text, std::uint32_t length)
    {
        // Short names (registers, labels, the "dependencies" list's name) repeat in every
        // object file of a link: a small direct-mapped cache answers them without hashing the
        // text or probing a table that no longer fits the processor's caches. Up
        // to sixteen bytes are two words: the first eight and the last eight, or one word.
        if (length <= 16) {
            std::uint64_t first, last;
            nameTextWords(text, length, &first, &last);
            RecentName &recent =
                m_recent[((first ^ (last * 0xC2B2AE3D27D4EB4FULL)) + length) * 0x9E3779B97F4A7C15ULL >>
                         (64 - kRecentBits)];
            if (recent.name && recent.first == first && recent.last == last && recent.length == length)
                return recent.name;
            const InternedName *name = internInTable(text, length);
            recent = {first, last, length, name};
            return name;
        }
        return internInTable(text, length);
    }

    // Grows the table until count names fit it.
    void reserve(std::size_t count)
    {
        unsigned bits = m_bits;
        while (count > (std::size_t(1) << (bits - 1)))
            ++bits;
        if (bits > m_bits)
            rehash(bits);
    }

private:
    // A slot: the entry's address below kTagShift, the top bits of its hash above; zero when
    // empty. The table is open: a name's slot is the first empty one from its index on, so a
    // look-up reads neighbouring slots (mostly in one cache line) until an empty one, and an
    // entry only where the tag matches. A table of chains read the entry of every name it
    // passed for the next link, a second cache miss for a third of the new names of a large
    // link.
    using Link = std::uintptr_t;
    static constexpr unsigned kTagShift = 48;
    static constexpr Link kAddressMask = (Link(1) << kTagShift) - 1;
    static Link tagOf(std::uint32_t h) { return Link(h >> 16) << kTagShift; }
    static InternedName *entryOf(Link link) { return reinterpret_cast<InternedName *>(link & kAddressMask); }
    static Link linkTo(InternedName *entry) { return reinterpret_cast<Link>(entry) | tagOf(entry->hash); }

    const InternedName *internInTable(const char *text, std::uint32_t length)
    {
        const std::uint32_t h = hashText(text, length);
        const Link tag = tagOf(h);
        std::size_t i = index(h);
        for (Link link; (link = m_slots[i]) != 0; i = next(i)) {
            if ((link & ~kAddressMask) != tag)
                continue;
            const InternedName *e = entryOf(link);
            if (e->hash == h && static_cast<std::uint32_t>(e->length) == length &&
                std::memcmp(e->text, text, length) == 0)
                return e;
        }
        InternedName *entry = newEntry(text, length);
        entry->hash = h;
        entry->reserved = 0;
        m_slots[i] = linkTo(entry);
        // At most half the slots full keeps the runs of full slots short.
        if (++m_count > (std::size_t(1) << (m_bits - 1)))
            rehash(m_bits + 1);
        return entry;
    }

    // The hash's high bits are as good as its low ones; a multiplicative mix still spreads
    // them over the bits that pick the slot.
    std::size_t index(std::uint32_t h) const { return (h * 0x9E3779B1u) >> (32 - m_bits); }
    // The slot after i, the last one followed by the first.
    std::size_t next(std::size_t i) const { return (i + 1) & ((std::size_t(1) << m_bits) - 1); }

    static Link *newSlots(unsigned bits)
    {
        const std::size_t count = std::size_t(1) << bits;
        auto *table = static_cast<Link *>(allocateLargePages(count * sizeof(Link)));
        std::fill(table, table + count, Link(0));
        return table;
    }

    void rehash(unsigned bits)
    {
        Link *old = m_slots;
        const std::size_t oldCount = std::size_t(1) << m_bits;
        m_bits = bits;
        m_slots = newSlots(m_bits);
        for (std::size_t i = 0; i < oldCount; ++i) {
            if (const Link link = old[i]) {
                std::size_t j = index(entryOf(link)->hash);
                while (m_slots[j])
                    j = next(j);
                m_slots[j] = link;
            }
        }
        releaseLargePages(old);
    }

    // The entry and its text are laid out together, so a lookup touches one place in memory.
    InternedName *newEntry(const char *text, std::uint32_t length)
    {
        const std::size_t needed = (sizeof(InternedName) + length + 1 + 7) & ~std::size_t(7);
        if (needed > static_cast<std::size_t>(m_poolEnd - m_poolNext)) {
            const std::size_t poolSize = needed > kPoolSize ? needed : kPoolSize;
            // The first pool on small pages: a link of a few thousand objects names a tenth of
            // it, and its huge page would be cleared whole at the first name. The pools after
            // it are filled.
            m_poolNext = static_cast<char *>(allocateLargePages(poolSize, !m_pools.empty()));
            m_poolEnd = m_poolNext + poolSize;
            // The chains hold tagged addresses, which a leak checker does not take for
            // pointers: the pools stay reachable through this list, as they live as long as
            // the process.
            m_pools.push_back(m_poolNext);
        }
        auto *entry = reinterpret_cast<InternedName *>(m_poolNext);
        // Linux keeps a program's addresses below 2^47 (x86-64) or 2^48 (AArch64) unless it
        // asks for more: the bits from 2^48 up are the chain's tags.
        if (reinterpret_cast<Link>(entry + 1) + length > kAddressMask)
            throw std::bad_alloc();
        char *copy = m_poolNext + sizeof(InternedName);
        std::memcpy(copy, text, length);
        copy[length] = '\0';
        entry->text = copy;
        entry->length = static_cast<std::int32_t>(length);
        m_poolNext += needed;
        return entry;
    }

    static constexpr std::size_t kPoolSize = std::size_t(2) << 20;
    struct RecentName {
        std::uint64_t first;
        std::uint64_t last;
        std::uint64_t length;
        const InternedName *name;
    };
    static constexpr unsigned kRecentBits = 10;
    RecentName m_recent[std::size_t(1) << kRecentBits] = {};

    unsigned m_bits = 10;
    Link *m_slots;
    std::size_t m_count = 0;
    char *m_poolNext = nullptr;
    char *m_poolEnd = nullptr;
    std::vector<void *> m_pools;
};

NameTable &table()
{
    // Never destroyed: entries must stay valid for static destructors that still hold them.
    static NameTable *instance = new NameTable;
    return *instance;
}

char convert(char c, int caseMode, int slashMode)
{
    if (caseMode == 0 && c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    else if (caseMode == 1 && c >= 'A' && c <= 'Z')
        c = static_cast<char>(c - 'A' + 'a');
    if (slashMode == 1 && c == '\\')
        c = '/';
    else if (slashMode == 2 && c == '/')
        c = '\\';
    return c;
}

} // namespace

void nameTextWords(const char *text, std::uint32_t length, std::uint64_t *first, std::uint64_t *last)
{
    if (length > 8) {
        *first = load64(text);
        *last = load64(text + length - 8);
    } else {
        *first = shortWord(text, length);
        *last = 0;
    }
}

const InternedName *internNameN(const char *text, int length, int mode)
{
    if (!text || length < 0)
        length = 0;
    const auto n = static_cast<std::uint32_t>(length);
    if (mode == 2 || n == 0)
        return table().intern(text ? text : "", n);
    const int caseMode = mode & 0xF;
    const int slashMode = (mode >> 4) & 0xF;
    char small[256];
    std::string large;
    char *copy = small;
    if (n > sizeof small) {
        large.resize(n);
        copy = large.data();
    }
    for (std::uint32_t i = 0; i < n; ++i)
        copy[i] = convert(text[i], caseMode, slashMode);
    return table().intern(copy, n);
}

const InternedName *internName(const char *text, int mode)
{
    return internNameN(text, text ? static_cast<int>(std::strlen(text)) : 0, mode);
}

const InternedName *internStdString(const std::string &text, int mode)
{
    // The full length: a NUL inside the string is part of the name, not its end.
    return internNameN(text.data(), static_cast<int>(text.size()), mode);
}

const InternedName *internDecimal(std::int32_t value)
{
    const std::string text = std::to_string(value);
    return internNameN(text.data(), static_cast<int>(text.size()), 2);
}

void reserveInternedNames(std::size_t count)
{
    table().reserve(count);
}

std::ostream &operator<<(std::ostream &out, const InternedName &name)
{
    return out.write(name.text, name.length);
}
