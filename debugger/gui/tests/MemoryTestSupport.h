// What the memory and registers window tests share: a debugger over a small byte memory with
// an unreadable hole, registers by number, the register groups of a table, and a record of
// every read, write and evaluation it was asked for.
#pragma once

#include "VariableTestSupport.h"

#include "core/DebugMarkerType.h"
#include "debugger/DebuggerTypes.h"

#include <QMap>
#include <QPair>
#include <QSet>

#include <map>
#include <memory>
#include <vector>

// A variable the program keeps in a register.
class RegisterVariableMarker : public DebugMarkerType {
public:
    explicit RegisterVariableMarker(QString name)
        : DebugMarkerType(RegisterLocation, false, 2, 11, 0, 2, 0, 0), m_name(std::move(name))
    {
    }
    QString registerName() const override { return m_name; }
    ExpressionValue value() override { return ExpressionValue::fromUnsigned(7, 2); }
    void setFromText(const QString &) override {}

private:
    QString m_name;
};

class MemoryDebugger : public VariableDebugger {
public:
    std::map<unsigned, std::uint8_t> bytes; // address -> byte; absent bytes read 0
    unsigned validFirst = 0x0000;
    unsigned validLast = 0xFFFF;
    bool failReads = false;
    bool failWrites = false;
    bool readonlyBytes = false;
    QMap<QString, unsigned> symbols; // expression -> value
    QMap<QString, QString> registerVariables; // expression -> the register that holds it
    QList<QPair<unsigned, unsigned>> reads; // (first, bytes) of readMemoryElements
    QList<QPair<unsigned, unsigned>> writes; // (address, value) of writeMemoryValue
    QList<QPair<unsigned, unsigned>> blockReads;  // (address, length) of readMemory
    QList<QPair<unsigned, unsigned>> blockWrites; // (address, length) of writeMemory
    QStringList spaces;
    // Registers: (CPU?, address) -> value, and what was written.
    QMap<QPair<bool, unsigned>, std::uint64_t> registerValues;
    QList<QPair<unsigned, std::uint64_t>> registerWrites;
    // Memory registers nothing wrote since reset; a write takes one off.
    QSet<unsigned> neverWritten;
    std::map<QString, RegisterList> cpuGroups;
    std::map<QString, RegisterList> peripheralGroups;
    QStringList cpuOrder;
    QStringList peripheralOrder;
    QSet<QString> defaultVisible;
    QSet<QString> defaultOpen;
    int word = 2;
    std::vector<std::unique_ptr<RegisterVariableMarker>> markers;

    bool evaluate(const EvaluationContext &, const QString &expression, ExpressionValue &value) override
    {
        evaluated << expression;
        if (registerVariables.contains(expression)) {
            // A host keeps its markers alive for as long as it lives.
            markers.push_back(std::make_unique<RegisterVariableMarker>(registerVariables.value(expression)));
            value = ExpressionValue::fromMarker(markers.back().get());
            return true;
        }
        if (symbols.contains(expression)) {
            value = ExpressionValue::fromUnsigned(symbols.value(expression), 2);
            return true;
        }
        bool ok = false;
        const unsigned number = expression.trimmed().toUInt(&ok, 0);
        if (!ok)
            throw ParserException(QStringLiteral("unknown name"));
        value = ExpressionValue::fromUnsigned(number, 4);
        return true;
    }
    QStringList memorySpaceNames() override { return spaces; }
    unsigned memoryBlockSizeAt(const QString &, unsigned address) override
    {
        return address >= validFirst && address <= validLast ? validLast - address + 1 : 0;
    }
    std::uint8_t byteAt(unsigned address) const
    {
        const auto found = bytes.find(address);
        return found == bytes.end() ? 0 : found->second;
    }
    unsigned valueAt(unsigned address, unsigned size) const
    {
        unsigned value = 0;
        for (unsigned b = 0; b < size; ++b)
            value |= unsigned(byteAt(address + b)) << (8 * b);
        return value;
    }
    void readMemoryElements(const QString &, unsigned address, unsigned count, unsigned elementSize, bool,
                            MemoryDump *dump) override
    {
        reads.append({address, count});
        if (failReads)
            throw MemoryAccessException(QStringLiteral("secured"));
        unsigned elements = (count + elementSize - 1) / elementSize;
        dump->beginDump(address, 4, elementSize, elements);
        for (unsigned i = 0; i < elements; ++i)
            dump->dumpEntry(address + i * elementSize, valueAt(address + i * elementSize, elementSize));
    }
    void writeMemoryValue(const QString &, unsigned address, unsigned value, int size, bool) override
    {
        writes.append({address, value});
        if (failWrites)
            throw MemoryAccessException(QStringLiteral("secured"));
        if (readonlyBytes)
            return;
        for (int b = 0; b < size; ++b)
            bytes[address + unsigned(b)] = std::uint8_t(value >> (8 * b));
    }
    unsigned readMemory(const QString &, unsigned address, unsigned length, std::uint8_t *buffer) override
    {
        blockReads.append({address, length});
        if (failReads)
            throw MemoryAccessException(QStringLiteral("secured"));
        for (unsigned i = 0; i < length; ++i)
            buffer[i] = byteAt(address + i);
        return length;
    }
    void writeMemory(const QString &, unsigned address, unsigned length, const std::uint8_t *data) override
    {
        blockWrites.append({address, length});
        if (failWrites)
            throw MemoryAccessException(QStringLiteral("secured"));
        for (unsigned i = 0; i < length; ++i)
            bytes[address + i] = data[i];
    }
    bool readValue(int kind, unsigned address, unsigned, int, std::uint64_t &value) override
    {
        const QPair<bool, unsigned> key{kind == 4, address};
        if (!registerValues.contains(key))
            return false;
        value = registerValues.value(key);
        return true;
    }
    bool writeValue(int kind, unsigned address, unsigned, int, std::uint64_t value, std::uint64_t) override
    {
        registerWrites.append({address, value});
        registerValues[{kind == 4, address}] = value;
        if (kind != 4)
            neverWritten.remove(address);
        return true;
    }
    bool isNeverWritten(int kind, unsigned address, unsigned, int) override
    {
        return kind != 4 && neverWritten.contains(address);
    }
    int wordSize() override { return word; }
    QStringList cpuRegisterGroups() override { return cpuOrder; }
    void cpuRegisterGroupFlags(const QString &group, bool &visible, bool &open) override
    {
        visible = defaultVisible.contains(group);
        open = defaultOpen.contains(group);
    }
    const RegisterList *cpuGroupRegisters(const QString &group) override
    {
        const auto found = cpuGroups.find(group);
        return found == cpuGroups.end() ? nullptr : &found->second;
    }
    QStringList peripheralRegisterGroups() override { return peripheralOrder; }
    void peripheralRegisterGroupFlags(const QString &group, bool &visible, bool &open) override
    {
        visible = defaultVisible.contains(group);
        open = defaultOpen.contains(group);
    }
    const RegisterList *peripheralGroupRegisters(const QString &group) override
    {
        const auto found = peripheralGroups.find(group);
        return found == peripheralGroups.end() ? nullptr : &found->second;
    }
};

// A register of the tables above.
inline RegisterDescription makeRegister(const QString &name, unsigned address, int size, int access = 0,
                                        std::vector<BitFieldDescription> fields = {}, bool cpu = false)
{
    RegisterDescription reg;
    reg.name = name;
    reg.address = address;
    reg.size = size;
    reg.access = access;
    reg.isCpuRegister = cpu;
    reg.bitFields = std::move(fields);
    return reg;
}

inline BitFieldDescription makeField(const QString &name, int start, int size, std::vector<EnumerationValue> values = {})
{
    BitFieldDescription field;
    field.name = name;
    field.start = start;
    field.size = size;
    field.enumerations = std::move(values);
    return field;
}

class MemoryWindowTestBase : public VariableWindowTest {
protected:
    MemoryWindowTestBase() { window->session = &memory; }
    MemoryDebugger memory;
};
