// Allocation and names of the object model: every model object and every container it
// holds lives in a module's arena, so releasing the module frees all of it at once.
#pragma once

#include "core/MemoryArena.h"
#include "core/NameTable.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Names are interned handles: equal texts share one handle and maps order by identity.
using VobjName = const InternedName *;

// Text of a name handle; a null handle (an unnamed object) reads as empty.
inline std::string_view vobjNameView(VobjName name)
{
    return name ? std::string_view(name->text, size_t(name->length)) : std::string_view();
}

inline std::string vobjNameText(VobjName name)
{
    return std::string(vobjNameView(name));
}

// The model always interns with the case kept.
inline VobjName vobjIntern(std::string_view text)
{
    return internNameN(text.data(), int(text.size()), 2);
}

// The arena that allocations go to right now; one is created when there is none, as
// arenaAllocate would.
MemoryArena *vobjCurrentArena();

// Base of every model object: storage comes from the current arena and is never freed
// on its own (the module's arena release frees everything).
class PoolObject {
public:
    static void *operator new(std::size_t size) { return arenaAllocate(size); }
    static void operator delete(void *) noexcept {}
};

// Container storage from an arena, captured when the container is made, so later growth
// goes to the same arena as the object that owns the container, and the storage a container
// gives up is taken again by the next that needs as much.
template <class T>
class VobjAllocator {
public:
    using value_type = T;

    VobjAllocator() : m_arena(vobjCurrentArena()) {}
    explicit VobjAllocator(MemoryArena *arena) : m_arena(arena) {}
    template <class U>
    VobjAllocator(const VobjAllocator<U> &other) : m_arena(other.arena()) {}

    T *allocate(std::size_t n)
    {
        if (n > (std::size_t(1) << 31) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T *>(m_arena->allocateRecyclable(n * sizeof(T)));
    }
    // A container's old storage (a vector that grew) serves the arena's next containers.
    void deallocate(T *memory, std::size_t n) noexcept { m_arena->recycle(memory, n * sizeof(T)); }
    MemoryArena *arena() const { return m_arena; }

    template <class U>
    bool operator==(const VobjAllocator<U> &other) const { return m_arena == other.arena(); }

private:
    MemoryArena *m_arena;
};

template <class T>
using VobjList = std::vector<T, VobjAllocator<T>>;

template <class T>
using VobjNameMap = std::map<VobjName, T, std::less<VobjName>, VobjAllocator<std::pair<const VobjName, T>>>;

using VobjNameSet = std::set<VobjName, std::less<VobjName>, VobjAllocator<VobjName>>;
