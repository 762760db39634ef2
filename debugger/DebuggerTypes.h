// The records that cross the debugger interface: frames, evaluation contexts, debugger
// breakpoints, memory-dump callbacks and the two exceptions a debugger may throw.
#pragma once

#include "core/FilePath.h"

#include <QString>

#include <cstdint>
#include <vector>

// One call-stack frame, owned by the debugger and valid until the stack is rebuilt. Register
// indexes are those of registerNames: 0 the program counter, 1 the stack pointer.
class Frame {
public:
    virtual ~Frame() = default;
    virtual void setRegister(int index, std::uint64_t value);
    // 0 for an index the frame holds no value for.
    virtual std::uint64_t registerValue(int index);

protected:
    std::vector<std::uint64_t> m_registers;
};

// Where an expression is evaluated: built by the caller for each evaluation.
struct EvaluationContext {
    QString text;        // program name, empty for the current program
    Frame *frame = nullptr;
    FilePath file;       // empty when none
    int line = 0;        // 0 when none
};

// A breakpoint a debugger made; the debugger owns it until deleteBreakpoint.
class DebuggerBreakpoint {
public:
    DebuggerBreakpoint(std::uint32_t address, std::uint32_t size, int ignoreCount = 0);
    virtual ~DebuggerBreakpoint();
    virtual int currentCount();      // the remaining ignore count
    // "0x%x" below two bytes, else "0x%x-0x%x" from the first to the last byte.
    virtual QString rangeText();
    // "@r<n>" for a register breakpoint, else "0x" and the address.
    virtual QString addressText();
    virtual std::uint32_t size();
    virtual bool isPermanent();
    virtual bool isSet();
    virtual void refresh();

    std::uint32_t address() const { return m_address; }
    void setSetFlag(bool set) { m_set = set; }
    bool isValid() const { return m_valid; }
    void setValid(bool valid) { m_valid = valid; }
    QString reason() const { return m_reason; }
    void setReason(const QString &reason) { m_reason = reason; }
    void setRegister(int number) { m_register = number; }
    int registerNumber() const { return m_register; }  // -1 for a memory breakpoint

protected:
    std::uint32_t m_address;
    std::uint32_t m_size;
    int m_ignoreCount;
    int m_register = -1;
    bool m_set = true;
    bool m_valid = true;
    QString m_reason;
};

// Thrown only by the two breakpoint-making operations.
class DebuggerBreakpointFailure {
public:
    explicit DebuggerBreakpointFailure(QString message) : m_message(std::move(message)) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Thrown when target memory cannot be read; the memory window says so in its view.
class MemoryAccessException {
public:
    explicit MemoryAccessException(QString message = QString()) : m_message(std::move(message)) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The receiver of readMemoryElements.
class MemoryDump {
public:
    virtual ~MemoryDump() = default;
    // May lower count before any element is delivered.
    virtual void beginDump(unsigned start, int addressDigits, unsigned elementSize, unsigned &count) = 0;
    virtual void dumpEntry(unsigned address, unsigned value) = 0;
};
