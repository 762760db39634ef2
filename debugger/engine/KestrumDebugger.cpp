// The memory operations of target debuggers: block size, element dumps and raw reads and
// writes, each through the memory interface that the debugger names for a space.
#include "debugger/engine/KestrumDebugger.h"

#include "debugger/DebuggerTypes.h"
#include "target/TargetMemoryInterface.h"

#include <algorithm>
#include <vector>

KestrumDebugger::KestrumDebugger(TargetInterface *target, TargetIOServer *ioServer)
    : m_target(target), m_ioServer(ioServer)
{
}

KestrumDebugger::~KestrumDebugger() = default;

unsigned KestrumDebugger::memoryBlockSizeAt(const QString &space, unsigned address)
{
    TargetMemoryInterface *memory = memoryInterface(space);
    if (!memory)
        return 0;
    for (const TargetAddressRange &range : memory->memoryDescription())
        if (address >= range.first && address <= range.last)
            return unsigned(uint64_t(range.last) - address + 1);
    return 0;
}

void KestrumDebugger::readMemoryElements(const QString &space, unsigned address, unsigned bytes,
                                         unsigned elementSize, bool accessByWidth, MemoryDump *dump)
{
    TargetMemoryInterface *memory = memoryInterface(space);
    const unsigned available = memoryBlockSizeAt(space, address);
    if (accessByWidth && (elementSize == 2 || elementSize == 4))
        address -= address % elementSize;
    const unsigned size = std::max(elementSize, 1u);
    unsigned count = unsigned((uint64_t(size) + std::min(available, bytes) - 1) / size);
    const int digits = memory ? int(memory->wordPairSize()) : 0;
    dump->beginDump(address, digits, elementSize, count);
    if (!memory || !count || !elementSize)
        return;

    if (!accessByWidth) {
        std::vector<uint8_t> buffer(size_t(count) * elementSize);
        if (!memory->readMemory(address, uint32_t(buffer.size()), buffer.data()))
            throw MemoryAccessException(QStringLiteral("memory cannot be read"));
        const bool big = memory->isBigEndian();
        for (unsigned i = 0; i < count; ++i) {
            unsigned value = 0;
            for (unsigned b = 0; b < elementSize && b < 4; ++b) {
                const unsigned byte = buffer[size_t(i) * elementSize + (big ? elementSize - 1 - b : b)];
                value |= byte << (8 * b);
            }
            dump->dumpEntry(address + i * elementSize, value);
        }
        return;
    }
    switch (elementSize) {
    case 1: {
        std::vector<uint8_t> buffer(count);
        if (!memory->readMemory(address, count, buffer.data()))
            throw MemoryAccessException(QStringLiteral("memory cannot be read"));
        for (unsigned i = 0; i < count; ++i)
            dump->dumpEntry(address + i, buffer[i]);
        break;
    }
    case 2: {
        std::vector<uint16_t> buffer(count);
        if (!memory->peekUint16Array(address, count, buffer.data()))
            throw MemoryAccessException(QStringLiteral("memory cannot be read"));
        for (unsigned i = 0; i < count; ++i)
            dump->dumpEntry(address + 2 * i, buffer[i]);
        break;
    }
    case 4: {
        std::vector<uint32_t> buffer(count);
        if (!memory->peekUint32Array(address, count, buffer.data()))
            throw MemoryAccessException(QStringLiteral("memory cannot be read"));
        for (unsigned i = 0; i < count; ++i)
            dump->dumpEntry(address + 4 * i, buffer[i]);
        break;
    }
    default:
        break;
    }
}

void KestrumDebugger::writeMemory(const QString &space, unsigned address, unsigned length, const std::uint8_t *bytes)
{
    if (TargetMemoryInterface *memory = memoryInterface(space))
        memory->writeMemory(address, length, bytes);
}

void KestrumDebugger::writeMemoryValue(const QString &space, unsigned address, unsigned value, int size,
                                       bool accessByWidth)
{
    TargetMemoryInterface *memory = memoryInterface(space);
    if (!memory)
        return;
    if (!accessByWidth) {
        if (size >= 1 && size <= 8)
            memory->pokeValue(address, unsigned(size), value);
        return;
    }
    switch (size) {
    case 1:
        memory->pokeByte(address, uint8_t(value));
        break;
    case 2:
        memory->pokeUint16(address, uint16_t(value));
        break;
    case 4:
        memory->pokeUint32(address, value);
        break;
    default:
        break;
    }
}

unsigned KestrumDebugger::readMemory(const QString &space, unsigned address, unsigned length, std::uint8_t *buffer)
{
    TargetMemoryInterface *memory = memoryInterface(space);
    if (!memory || !memory->readMemory(address, length, buffer))
        return 0;
    return length;
}
