// Temporary stand-in for the core arena and name table until they land in core/;
// deleted on merge. Same API as the core services.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <string>
#include <unordered_map>

struct InternedName {
    uint32_t hash;
    const char *text;
    int length;
    InternedName *next;
};

class MemoryArena {
public:
    MemoryArena() = default;
    ~MemoryArena() { releaseAll(); }
    void *allocate(uint32_t size);
    void releaseAll();
    struct Block { Block *next; uint32_t length; alignas(8) unsigned char data[1]; };
private:
    Block *m_block = nullptr;
    uint32_t m_used = 0;
    uint32_t m_size = 0;
    friend void *arenaAllocate(uint32_t);
};

inline MemoryArena *&tempCurrentArena() { static MemoryArena *a = nullptr; return a; }
inline MemoryArena::Block *&tempFreeList() { static MemoryArena::Block *f = nullptr; return f; }

inline void *MemoryArena::allocate(uint32_t size)
{
    size = (size + 7) & ~7u;
    if (!m_block || m_used + size > m_size) {
        uint32_t want = size > 8192 ? size : 8192;
        Block **link = &tempFreeList();
        Block *b = nullptr;
        while (*link) {
            if ((*link)->length >= want) { b = *link; *link = b->next; break; }
            link = &(*link)->next;
        }
        if (!b) {
            b = static_cast<Block *>(std::malloc(sizeof(Block) + want));
            b->length = want;
        }
        b->next = m_block;
        m_block = b;
        m_size = b->length;
        m_used = 0;
    }
    void *p = m_block->data + m_used;
    m_used += size;
    return p;
}

inline void MemoryArena::releaseAll()
{
    while (m_block) {
        Block *n = m_block->next;
        std::memset(m_block->data, 0xFE, m_block->length);
        m_block->next = tempFreeList();
        tempFreeList() = m_block;
        m_block = n;
    }
    m_used = m_size = 0;
}

inline MemoryArena *setCurrentArena(MemoryArena *a)
{
    MemoryArena *old = tempCurrentArena();
    tempCurrentArena() = a;
    return old;
}

inline void *arenaAllocate(uint32_t size)
{
    if (!tempCurrentArena())
        tempCurrentArena() = new MemoryArena;
    return tempCurrentArena()->allocate(size);
}

inline const InternedName *internNameN(const char *text, int length, int mode)
{
    (void)mode;
    static std::unordered_map<std::string, InternedName *> table;
    std::string key(text, size_t(length));
    auto it = table.find(key);
    if (it != table.end())
        return it->second;
    char *copy = static_cast<char *>(std::malloc(size_t(length) + 1));
    std::memcpy(copy, text, size_t(length));
    copy[length] = 0;
    auto *n = new InternedName{0, copy, length, nullptr};
    table.emplace(key, n);
    return n;
}

inline const InternedName *internName(const char *text, int mode)
{
    return internNameN(text, int(std::strlen(text)), mode);
}
