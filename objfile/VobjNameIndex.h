// A scope's names: the objects of one scope by name handle, in handle order when walked, kept
// in one array in the scope's arena. A link holds dozens of names for every module it reads,
// and an array costs a third of the memory of a tree's nodes and walks in order without
// chasing them.
#pragma once

#include "objfile/VobjPool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

template <class T>
class VobjNameIndex {
public:
    using value_type = std::pair<VobjName, T>;
    using iterator = value_type *;
    using const_iterator = const value_type *;
    // Entries are moved as bytes and dropped without destruction.
    static_assert(std::is_trivially_copy_constructible_v<T> && std::is_trivially_destructible_v<T>);

    explicit VobjNameIndex(VobjAllocator<value_type> allocator) : m_arena(allocator.arena()) {}
    VobjNameIndex(const VobjNameIndex &) = delete;
    VobjNameIndex &operator=(const VobjNameIndex &) = delete;

    // Names mostly come in handle order (interned in the order the file names them), and
    // those go on at the end. Others wait in a short unsorted tail, searched from end to
    // end, which is merged into the sorted part once it grows as long as the square root of
    // the whole: a scope filled in any order costs no more than n * sqrt(n) moves.
    T &operator[](VobjName name)
    {
        if (m_size == 0 || (m_sorted == m_size && std::less<VobjName>()(m_data[m_size - 1].first, name))) {
            value_type &added = append(name);
            m_sorted = m_size;
            return added.second;
        }
        if (value_type *found = lookup(name))
            return found->second;
        if (tailLimitReached()) {
            merge();
            const auto at = size_t(std::lower_bound(m_data, m_data + m_size, name, keyBefore) - m_data);
            append(name);
            std::memmove(static_cast<void *>(m_data + at + 1), m_data + at, (m_size - 1 - at) * sizeof(value_type));
            new (m_data + at) value_type(name, T());
            m_sorted = m_size;
            return m_data[at].second;
        }
        return append(name).second;
    }

    // The entry of the name, or end(). Finding leaves the order as it is, so an iterator
    // found stays good until the next insertion or walk.
    iterator find(VobjName name) { return orEnd(lookup(name)); }
    const_iterator find(VobjName name) const { return orEnd(const_cast<VobjNameIndex *>(this)->lookup(name)); }
    size_t count(VobjName name) const { return find(name) == end() ? 0 : 1; }
    T &at(VobjName name)
    {
        value_type *found = lookup(name);
        if (!found)
            throw std::out_of_range("VobjNameIndex::at");
        return found->second;
    }
    const T &at(VobjName name) const { return const_cast<VobjNameIndex *>(this)->at(name); }

    size_t erase(VobjName name)
    {
        merge();
        value_type *const at = std::lower_bound(m_data, m_data + m_size, name, keyBefore);
        if (at == m_data + m_size || at->first != name)
            return 0;
        std::memmove(static_cast<void *>(at), at + 1, size_t(m_data + m_size - (at + 1)) * sizeof(value_type));
        --m_size;
        m_sorted = m_size;
        return 1;
    }

    // The entry at an iterator that find answered.
    size_t erase(iterator at) { return erase(at->first); }

    // A walk is in handle order: it merges the tail first.
    iterator begin()
    {
        merge();
        return m_data;
    }
    iterator end() { return m_data + m_size; }
    const_iterator begin() const { return const_cast<VobjNameIndex *>(this)->begin(); }
    const_iterator end() const { return m_data + m_size; }

    // Filling a large index from names that are not all in handle order (the name table's
    // later pools may lie below its first): append each, then sort once, instead of merging
    // a growing tail into the whole again and again. The caller adds no name twice, or asks
    // sortAppended whether it did; until then lookups search the appended entries linearly.
    void reserve(size_t capacity)
    {
        if (capacity > m_capacity)
            reallocate(capacity);
    }
    void appendUnsorted(VobjName name, T value) { append(name).second = value; }
    // Puts every entry in handle order; false when a name is there twice (the order of the
    // entries of one name is then unspecified).
    bool sortAppended()
    {
        if (m_sorted == m_size)
            return true;
        value_type *const end = m_data + m_size;
        // A few ascending runs (one for each pool of names) are merged one into the next;
        // quicksort would take them for its worst case.
        size_t runs = 1;
        for (value_type *at = std::is_sorted_until(m_data, end, entryBefore); at != end && runs <= kMergedRuns;
             at = std::is_sorted_until(at, end, entryBefore))
            ++runs;
        if (runs > kMergedRuns) {
            std::sort(m_data, end, entryBefore);
        } else {
            for (value_type *sorted = std::is_sorted_until(m_data, end, entryBefore); sorted != end;) {
                value_type *const next = std::is_sorted_until(sorted, end, entryBefore);
                mergeRuns(m_data, sorted, next);
                sorted = next;
            }
        }
        m_sorted = m_size;
        return std::adjacent_find(m_data, m_data + m_size, [](const value_type &a, const value_type &b) {
                   return a.first == b.first;
               }) == m_data + m_size;
    }
    // Drops every entry and keeps the storage.
    void clear() { m_size = m_sorted = 0; }

    // Gives up the room beyond the entries (for a scope that is complete).
    void shrinkToFit()
    {
        if (m_capacity > m_size)
            reallocate(m_size);
    }

    bool empty() const { return m_size == 0; }
    size_t size() const { return m_size; }

private:
    static constexpr size_t kMergedRuns = 16;
    static bool keyBefore(const value_type &entry, VobjName name) { return std::less<VobjName>()(entry.first, name); }
    static bool entryBefore(const value_type &a, const value_type &b) { return std::less<VobjName>()(a.first, b.first); }

    value_type *lookup(VobjName name)
    {
        value_type *const sortedEnd = m_data + m_sorted;
        value_type *at = std::lower_bound(m_data, sortedEnd, name, keyBefore);
        if (at != sortedEnd && at->first == name)
            return at;
        for (value_type *entry = sortedEnd; entry != m_data + m_size; ++entry)
            if (entry->first == name)
                return entry;
        return nullptr;
    }
    iterator orEnd(value_type *found) { return found ? found : end(); }
    const_iterator orEnd(value_type *found) const { return found ? found : end(); }

    bool tailLimitReached() const
    {
        const size_t tail = m_size - m_sorted;
        return tail >= 16 && tail * tail >= m_size;
    }

    // The tail sorted and merged into the sorted part; no name is in both.
    void merge()
    {
        if (m_sorted == m_size)
            return;
        value_type *const middle = m_data + m_sorted;
        std::sort(middle, m_data + m_size, entryBefore);
        std::inplace_merge(m_data, middle, m_data + m_size, entryBefore);
        m_sorted = m_size;
    }

    // Two ascending runs side by side into one. Only where they overlap are they merged
    // (with a buffer of that size); a later run that lies wholly below the one before (the
    // names of a pool below) is rotated into place without one.
    static void mergeRuns(value_type *first, value_type *middle, value_type *last)
    {
        first = std::upper_bound(first, middle, *middle, entryBefore);
        last = std::lower_bound(middle, last, *(middle - 1), entryBefore);
        if (first == middle || middle == last)
            return;
        if (entryBefore(*(last - 1), *first))
            std::rotate(first, middle, last);
        else
            std::inplace_merge(first, middle, last, entryBefore);
    }

    // A new entry at the end, the storage doubling as a vector's would.
    value_type &append(VobjName name)
    {
        if (m_size == m_capacity)
            reallocate(m_capacity ? size_t(m_capacity) * 2 : 1);
        return *new (m_data + m_size++) value_type(name, T());
    }

    // The storage comes from the arena the index was made for, as a container's would, and
    // what it gives up serves the arena's next containers.
    void reallocate(size_t capacity)
    {
        if (capacity > (size_t(1) << 31) / sizeof(value_type))
            throw std::bad_alloc();
        value_type *data = capacity ? static_cast<value_type *>(m_arena->allocateRecyclable(capacity * sizeof(value_type)))
                                    : nullptr;
        if (m_size)
            std::memcpy(static_cast<void *>(data), m_data, m_size * sizeof(value_type));
        if (m_data)
            m_arena->recycle(m_data, m_capacity * sizeof(value_type));
        m_data = data;
        m_capacity = uint32_t(capacity);
    }

    // A link holds several indexes for every module: the sizes are 32-bit, so an index is
    // four words rather than five.
    value_type *m_data = nullptr;
    MemoryArena *m_arena;
    uint32_t m_size = 0;
    uint32_t m_capacity = 0;
    uint32_t m_sorted = 0; // the leading entries in handle order; the rest is the tail
};
