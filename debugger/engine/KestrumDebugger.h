// The base of the debuggers that work on a target interface: it holds the session's target and
// debug I/O service and answers every memory question of the debugger windows through the
// target's memory interfaces.
#pragma once

#include "debugger/SymbolicDebuggerInterface.h"

class TargetInterface;
class TargetIOServer;
class TargetMemoryInterface;

class KestrumDebugger : public SymbolicDebuggerInterface {
public:
    KestrumDebugger(TargetInterface *target, TargetIOServer *ioServer);
    ~KestrumDebugger() override;

    // Bytes from the address to the end of the description range holding it; 0 outside all.
    unsigned memoryBlockSizeAt(const QString &space, unsigned address) override;
    void readMemoryElements(const QString &space, unsigned address, unsigned bytes, unsigned elementSize,
                            bool accessByWidth, MemoryDump *dump) override;
    void writeMemory(const QString &space, unsigned address, unsigned length, const std::uint8_t *bytes) override;
    // Typed writes use the 8-, 16- or 32-bit access and write nothing for other sizes.
    void writeMemoryValue(const QString &space, unsigned address, unsigned value, int size,
                          bool accessByWidth) override;
    // The bytes read: length, or 0 when the space has no memory or the read failed.
    unsigned readMemory(const QString &space, unsigned address, unsigned length, std::uint8_t *buffer) override;

    // The memory of a space name; null when the space has none.
    virtual TargetMemoryInterface *memoryInterface(const QString &space) = 0;

    TargetInterface *target() const { return m_target; }
    TargetIOServer *ioServer() const { return m_ioServer; }

protected:
    TargetInterface *m_target;
    TargetIOServer *m_ioServer;
};
