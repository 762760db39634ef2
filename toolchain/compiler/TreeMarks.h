// The nodes a walk over an expression has been through, for walks that start afresh at every
// expression of a function: forgetting them all costs nothing and keeps the room, where a
// tree-shaped set would free and allocate a node for every one. The room outlives the set too:
// each function's passes make sets of their own, and one ended leaves its table to the next
// (a mark belongs to the generation it was made in, and no generation comes twice).
#pragma once

#include "toolchain/compiler/GenerationTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class TreeMarks {
public:
    TreeMarks() : m_generation(newGeneration())
    {
        std::vector<std::vector<Slot>> &spare = spareTables();
        if (!spare.empty()) {
            m_slots = std::move(spare.back());
            spare.pop_back();
        }
    }
    TreeMarks(const TreeMarks &) = default;
    TreeMarks &operator=(const TreeMarks &) = default;
    ~TreeMarks()
    {
        std::vector<std::vector<Slot>> &spare = spareTables();
        if (!m_slots.empty() && spare.size() < kSpareTables)
            spare.push_back(std::move(m_slots));
    }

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
        m_generation = newGeneration();
    }

private:
    struct Slot {
        const void *node = nullptr;
        std::uintptr_t tag = 0;
        std::uint64_t generation = 0;  // 0: never marked
    };
    static constexpr size_t kSpareTables = 16;

    static std::uint64_t newGeneration()
    {
        thread_local std::uint64_t last = 0;
        return ++last;
    }
    static std::vector<std::vector<Slot>> &spareTables()
    {
        thread_local std::vector<std::vector<Slot>> spare;
        return spare;
    }

    size_t slotOf(const void *node, std::uintptr_t tag) const
    {
        std::uint64_t key = std::uint64_t(reinterpret_cast<std::uintptr_t>(node)) * 0x9E3779B97F4A7C15ull;
        key = (key ^ std::uint64_t(tag)) * 0xC2B2AE3D27D4EB4Full;
        return size_t(key >> 32) & (m_slots.size() - 1);
    }

    void grow()
    {
        growGenerationTable(m_slots, m_count, m_generation, [this](const Slot &slot) { insert(slot.node, slot.tag); });
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
    std::uint64_t m_generation;
};
