// The nodes a walk over an expression has been through, for walks that start afresh at every
// expression of a function: forgetting them all costs nothing and keeps the room, where a
// tree-shaped set would free and allocate a node for every one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TreeMarks {
public:
    // Marks the node (with a tag, for walks that may pass a node in more than one way: a small
    // number, or a pointer with a small number in its low bits);
    // false when it was marked already.
    bool insert(const void *node, std::uintptr_t tag = 0)
    {
        if (2 * (m_count + 1) > m_slots.size())
            grow();
        for (size_t i = slotOf(node, tag);; i = (i + 1) & (m_slots.size() - 1)) {
            Slot &slot = m_slots[i];
            if (slot.generation != m_generation) {
                slot = {node, tag, m_generation};
                ++m_count;
                return true;
            }
            if (slot.node == node && slot.tag == tag)
                return false;
        }
    }

    bool contains(const void *node, std::uintptr_t tag = 0) const
    {
        if (m_count == 0)
            return false;
        for (size_t i = slotOf(node, tag);; i = (i + 1) & (m_slots.size() - 1)) {
            const Slot &slot = m_slots[i];
            if (slot.generation != m_generation)
                return false;
            if (slot.node == node && slot.tag == tag)
                return true;
        }
    }

    void clear()
    {
        m_count = 0;
        if (++m_generation == 0) {
            // The generations went round: no old one may pass for the new.
            for (Slot &slot : m_slots)
                slot.generation = 0;
            m_generation = 1;
        }
    }

private:
    struct Slot {
        const void *node = nullptr;
        std::uintptr_t tag = 0;
        std::uint32_t generation = 0;
    };

    size_t slotOf(const void *node, std::uintptr_t tag) const
    {
        std::uint64_t key = std::uint64_t(reinterpret_cast<std::uintptr_t>(node)) * 0x9E3779B97F4A7C15ull;
        key = (key ^ std::uint64_t(tag)) * 0xC2B2AE3D27D4EB4Full;
        return size_t(key >> 32) & (m_slots.size() - 1);
    }

    void grow()
    {
        std::vector<Slot> old(m_slots.size() ? m_slots.size() * 2 : 64);
        old.swap(m_slots);
        const std::uint32_t generation = m_generation;
        m_count = 0;
        m_generation = 1;
        for (const Slot &slot : old)
            if (slot.generation == generation)
                insert(slot.node, slot.tag);
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
    std::uint32_t m_generation = 1;
};
