// What the open tables of tree walks share (TreeMarks, TreeResults): slots that belong to the
// generation they were filled in, so a table is emptied by starting the next generation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The first slot to try for a key in a table of a power-of-two size.
inline size_t generationTableSlot(std::uint64_t key, size_t tableSize)
{
    return size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & (tableSize - 1);
}

// Doubles the table (64 slots at first) and puts back the slots of the generation, with insert.
template <class Slot, class Insert>
void growGenerationTable(std::vector<Slot> &table, size_t &count, std::uint64_t generation, Insert insert)
{
    std::vector<Slot> old(table.size() ? table.size() * 2 : 64);
    old.swap(table);
    count = 0;
    for (const Slot &slot : old)
        if (slot.generation == generation)
            insert(slot);
}
