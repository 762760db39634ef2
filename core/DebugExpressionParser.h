// The base of the debugger's expression evaluator: the parser plus the stack of data contexts
// that contents are read from and written to, and the target operations the evaluator supplies.
#pragma once

#include "core/ExpressionParser.h"

#include <cstdint>
#include <vector>

// Storage with a cursor holding the contents of one value of the debugged program; the
// debugger's memory blocks implement it.
class DebugDataContext {
public:
    virtual ~DebugDataContext();
    // The next size bytes at the cursor, in the target's byte order; the cursor moves on.
    virtual uint64_t readValue(int size) = 0;
    // Stores the low size bytes of value at the cursor; the cursor moves on.
    virtual void writeValue(uint64_t value, int size) = 0;
};

class DebugExpressionParser : public ExpressionParser {
public:
    explicit DebugExpressionParser(CStyleLexer *lexer);
    ~DebugExpressionParser() override;

    // Size 8 is a double; any other size a single-precision float. Both need a current data
    // context and throw without one.
    virtual double readFloat(int size);
    virtual void writeFloat(double value, int size);

    // Target memory of the four memory kinds (3 first, as the evaluator lists them) and register
    // bytes, each as (address or register number, byte count, buffer).
    virtual void readMemorySpace3(uint32_t address, int length, uint8_t *buffer) = 0;
    virtual void writeMemorySpace3(uint32_t address, int length, const uint8_t *buffer) = 0;
    virtual void readMemorySpace2(uint32_t address, int length, uint8_t *buffer) = 0;
    virtual void writeMemorySpace2(uint32_t address, int length, const uint8_t *buffer) = 0;
    virtual void readMemorySpace1(uint32_t address, int length, uint8_t *buffer) = 0;
    virtual void writeMemorySpace1(uint32_t address, int length, const uint8_t *buffer) = 0;
    virtual void readMemorySpace0(uint32_t address, int length, uint8_t *buffer) = 0;
    virtual void writeMemorySpace0(uint32_t address, int length, const uint8_t *buffer) = 0;
    virtual void readRegisterBytes(int registerNumber, int length, uint8_t *buffer) = 0;
    virtual void writeRegisterBytes(int registerNumber, int length, const uint8_t *buffer) = 0;

    // The context list: the most recently pushed entry is the current one. Contexts are not
    // owned.
    void pushDataContext(DebugDataContext *context);
    void popDataContext();
    DebugDataContext *currentDataContext() const;
    int dataContextCount() const { return int(m_contexts.size()); }

private:
    DebugDataContext &requireDataContext() const;

    std::vector<DebugDataContext *> m_contexts;
};
