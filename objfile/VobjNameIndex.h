// A scope's names: the objects of one scope by name handle, in handle order when walked, kept
// in one array in the scope's arena. A link holds dozens of names for every module it reads,
// and an array costs a third of the memory of a tree's nodes and walks in order without
// chasing them.
#pragma once

#include "objfile/VobjPool.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <utility>

template <class T>
class VobjNameIndex {
public:
    using value_type = std::pair<VobjName, T>;
    using iterator = value_type *;
    using const_iterator = const value_type *;

    explicit VobjNameIndex(VobjAllocator<value_type> allocator) : m_entries(allocator) {}

    // Names mostly come in handle order (interned in the order the file names them), and
    // those go on at the end. Others wait in a short unsorted tail, searched from end to
    // end, which is merged into the sorted part once it grows as long as the square root of
    // the whole: a scope filled in any order costs no more than n * sqrt(n) moves.
    T &operator[](VobjName name)
    {
        if (m_entries.empty() || (m_sorted == m_entries.size() && std::less<VobjName>()(m_entries.back().first, name))) {
            m_entries.emplace_back(name, T());
            m_sorted = uint32_t(m_entries.size());
            return m_entries.back().second;
        }
        if (value_type *found = lookup(name))
            return found->second;
        if (tailLimitReached()) {
            merge();
            auto at = std::lower_bound(m_entries.begin(), m_entries.end(), name, keyBefore);
            at = m_entries.insert(at, value_type(name, T()));
            m_sorted = uint32_t(m_entries.size());
            return at->second;
        }
        m_entries.emplace_back(name, T());
        return m_entries.back().second;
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
        const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), name, keyBefore);
        if (at == m_entries.end() || at->first != name)
            return 0;
        m_entries.erase(at);
        m_sorted = uint32_t(m_entries.size());
        return 1;
    }

    // The entry at an iterator that find answered.
    size_t erase(iterator at) { return erase(at->first); }

    // A walk is in handle order: it merges the tail first.
    iterator begin()
    {
        merge();
        return m_entries.data();
    }
    iterator end() { return m_entries.data() + m_entries.size(); }
    const_iterator begin() const { return const_cast<VobjNameIndex *>(this)->begin(); }
    const_iterator end() const { return m_entries.data() + m_entries.size(); }

    // Gives up the room beyond the entries (for a scope that is complete).
    void shrinkToFit() { m_entries.shrink_to_fit(); }

    bool empty() const { return m_entries.empty(); }
    size_t size() const { return m_entries.size(); }

private:
    static bool keyBefore(const value_type &entry, VobjName name) { return std::less<VobjName>()(entry.first, name); }
    static bool entryBefore(const value_type &a, const value_type &b) { return std::less<VobjName>()(a.first, b.first); }

    value_type *lookup(VobjName name)
    {
        value_type *const sortedEnd = m_entries.data() + m_sorted;
        value_type *at = std::lower_bound(m_entries.data(), sortedEnd, name, keyBefore);
        if (at != sortedEnd && at->first == name)
            return at;
        for (value_type *entry = sortedEnd; entry != m_entries.data() + m_entries.size(); ++entry)
            if (entry->first == name)
                return entry;
        return nullptr;
    }
    iterator orEnd(value_type *found) { return found ? found : end(); }
    const_iterator orEnd(value_type *found) const { return found ? found : end(); }

    bool tailLimitReached() const
    {
        const size_t tail = m_entries.size() - m_sorted;
        return tail >= 16 && tail * tail >= m_entries.size();
    }

    // The tail sorted and merged into the sorted part; no name is in both.
    void merge()
    {
        if (m_sorted == m_entries.size())
            return;
        const auto middle = m_entries.begin() + std::ptrdiff_t(m_sorted);
        std::sort(middle, m_entries.end(), entryBefore);
        std::inplace_merge(m_entries.begin(), middle, m_entries.end(), entryBefore);
        m_sorted = uint32_t(m_entries.size());
    }

    VobjList<value_type> m_entries;
    uint32_t m_sorted = 0; // the leading entries in handle order; the rest is the tail
};
