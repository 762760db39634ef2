// What a rewrite made of each node it has been through, for rewrites that start afresh at
// every expression: forgetting them all costs nothing and keeps the room, where a hashed or
// tree-shaped map frees and allocates a node for every one. A result belongs to the generation
// it was recorded in, and no generation comes twice. The keys may be numbers too (a function's
// labels, forgotten at every pass).
#pragma once

#include "toolchain/compiler/GenerationTable.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

template <class Result, class Key = const void *>
class TreeResults {
public:
    // The result recorded for the node since the last clear, or null when there is none.
    const Result *find(Key node) const
    {
        if (m_count == 0)
            return nullptr;
        for (size_t i = slotOf(node);; i = (i + 1) & (m_slots.size() - 1)) {
            const Slot &slot = m_slots[i];
            if (slot.generation != m_generation)
                return nullptr;
            if (slot.node == node)
                return &slot.result;
        }
    }

    // Records the node's result, in place of any recorded before.
    void set(Key node, Result result)
    {
        if (2 * (m_count + 1) > m_slots.size())
            grow();
        for (size_t i = slotOf(node);; i = (i + 1) & (m_slots.size() - 1)) {
            Slot &slot = m_slots[i];
            if (slot.generation != m_generation) {
                slot = {node, result, m_generation};
                ++m_count;
                return;
            }
            if (slot.node == node) {
                slot.result = result;
                return;
            }
        }
    }

    void clear()
    {
        if (m_count == 0)
            return;
        m_count = 0;
        ++m_generation;
    }

    size_t size() const { return m_count; }

private:
    struct Slot {
        Key node{};
        Result result{};
        std::uint64_t generation = 0;  // 0: never recorded
    };

    size_t slotOf(Key node) const
    {
        if constexpr (std::is_pointer_v<Key>)
            return generationTableSlot(std::uint64_t(reinterpret_cast<std::uintptr_t>(node)), m_slots.size());
        else
            return generationTableSlot(std::uint64_t(node), m_slots.size());
    }

    void grow()
    {
        growGenerationTable(m_slots, m_count, m_generation, [this](const Slot &slot) { set(slot.node, slot.result); });
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
    std::uint64_t m_generation = 1;
};
