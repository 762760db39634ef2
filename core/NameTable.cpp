// Interning with a hash table that doubles as it fills, so a link with millions of symbols keeps
// short chains; entries and their texts share bump-allocated pools that live as long as the process.
#include "core/NameTable.h"

#include "core/LargePages.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ostream>
#include <string>

namespace {

// 256 arbitrary 32-bit values for the byte hash, fixed at compile time (splitmix64 output).
constexpr std::array<std::uint32_t, 256> makeByteHash()
{
    std::array<std::uint32_t, 256> table{};
    std::uint64_t state = 0x7461727665784e54ULL;
    for (auto &value : table) {
        state += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        value = static_cast<std::uint32_t>(z ^ (z >> 31));
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kByteHash = makeByteHash();

class NameTable {
public:
    NameTable() { m_buckets = newBuckets(m_bits); }

    const InternedName *intern(const char *text, std::uint32_t length)
    {
        // Short names (registers, labels) repeat in every object file of a link: a small
        // direct-mapped cache answers them without hashing the text or walking a bucket of a
        // table that no longer fits the processor's caches.
        if (length <= 8) {
            std::uint64_t bytes = 0;
            std::memcpy(&bytes, text, length);
            RecentName &recent = m_recent[((bytes + length) * 0x9E3779B97F4A7C15ULL) >> (64 - kRecentBits)];
            if (recent.name && recent.bytes == bytes && recent.length == length)
                return recent.name;
            const InternedName *name = internInTable(text, length);
            recent = {bytes, length, name};
            return name;
        }
        return internInTable(text, length);
    }

private:
    const InternedName *internInTable(const char *text, std::uint32_t length)
    {
        std::uint32_t h = 0;
        for (std::uint32_t i = 0; i < length; ++i)
            h = kByteHash[static_cast<unsigned char>(text[i])] + 2 * h;
        InternedName **bucket = &m_buckets[index(h)];
        for (InternedName *e = *bucket; e; e = e->next) {
            if (e->hash == h && static_cast<std::uint32_t>(e->length) == length &&
                std::memcmp(e->text, text, length) == 0)
                return e;
        }
        InternedName *entry = newEntry(text, length);
        entry->hash = h;
        entry->next = *bucket;
        *bucket = entry;
        if (++m_count > (std::size_t(1) << (m_bits - 1)))
            grow();
        return entry;
    }

    // The byte hash keeps its information in the low bits of the last bytes; a multiplicative
    // mix spreads it over the bits that pick the bucket.
    std::size_t index(std::uint32_t h) const { return (h * 0x9E3779B1u) >> (32 - m_bits); }

    static InternedName **newBuckets(unsigned bits)
    {
        const std::size_t count = std::size_t(1) << bits;
        auto **buckets = static_cast<InternedName **>(allocateLargePages(count * sizeof(InternedName *)));
        std::fill(buckets, buckets + count, nullptr);
        return buckets;
    }

    void grow()
    {
        InternedName **old = m_buckets;
        const std::size_t oldCount = std::size_t(1) << m_bits;
        m_buckets = newBuckets(++m_bits);
        for (std::size_t i = 0; i < oldCount; ++i) {
            InternedName *head = old[i];
            while (head) {
                InternedName *next = head->next;
                InternedName **bucket = &m_buckets[index(head->hash)];
                head->next = *bucket;
                *bucket = head;
                head = next;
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
            m_poolNext = static_cast<char *>(allocateLargePages(poolSize));
            m_poolEnd = m_poolNext + poolSize;
        }
        auto *entry = reinterpret_cast<InternedName *>(m_poolNext);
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
        std::uint64_t bytes;
        std::uint64_t length;
        const InternedName *name;
    };
    static constexpr unsigned kRecentBits = 10;
    RecentName m_recent[std::size_t(1) << kRecentBits] = {};

    unsigned m_bits = 10;
    InternedName **m_buckets;
    std::size_t m_count = 0;
    char *m_poolNext = nullptr;
    char *m_poolEnd = nullptr;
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

std::ostream &operator<<(std::ostream &out, const InternedName &name)
{
    return out.write(name.text, name.length);
}
