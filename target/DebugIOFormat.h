// The formatted output and input engines behind the debug I/O channel's printf and scanf requests.
// They know no target: every argument is fetched and every result stored through DebugIOArguments.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Output sink. The count keeps running past the limit so a request can answer the full length;
// it is 64-bit so that huge field widths cannot wrap it.
struct DebugIOOutput {
    int64_t count = 0;
    uint32_t limit = 0;          // capacity of the buffer, terminator included
    char *buffer = nullptr;      // may be null
    std::function<int(int)> put; // called for every character produced while count < limit
};

// Input source: a NUL-terminated text, or a pair of callbacks over a stream.
struct DebugIOInput {
    bool isString = true;
    const char *text = nullptr;
    std::function<int()> read;       // next character 0-255, or -1 at the end
    std::function<void(int)> unread; // gives one character back
};

// The operations the engines use to reach the request's arguments and the target's memory.
// Integer values arrive already widened; intBits says how wide the target's int is, so that
// unsigned conversions of a plain int show the target's value and not a host sign extension.
class DebugIOArguments {
public:
    virtual ~DebugIOArguments() = default;
    virtual unsigned intBits() const { return 16; }
    virtual int32_t nextInt() = 0;
    virtual int32_t nextLong() = 0;
    virtual int64_t nextLongLong() = 0;
    virtual double nextDouble() = 0;
    virtual uint32_t nextPointer() = 0;
    virtual std::optional<std::string> nextString() = 0;
    virtual void storeCountLong(int64_t count) = 0;
    virtual void storeCount(int64_t count) = 0;
    virtual void storeSignedChar(uint32_t address, int64_t value) = 0;
    virtual void storeSignedShort(uint32_t address, int64_t value) = 0;
    virtual void storeSignedInt(uint32_t address, int64_t value) = 0;
    virtual void storeSignedLong(uint32_t address, int64_t value) = 0;
    virtual void storeSignedLongLong(uint32_t address, int64_t value) = 0;
    virtual void storeUnsignedChar(uint32_t address, uint64_t value) = 0;
    virtual void storeUnsignedShort(uint32_t address, uint64_t value) = 0;
    virtual void storeUnsignedInt(uint32_t address, uint64_t value) = 0;
    virtual void storeUnsignedLong(uint32_t address, uint64_t value) = 0;
    virtual void storeUnsignedLongLong(uint32_t address, uint64_t value) = 0;
};

int64_t formatDebugIOPrintf(DebugIOOutput &sink, const char *format, DebugIOArguments &arguments);
int putOutputChar(DebugIOOutput &sink, int character);
void repeatOutputChar(int character, int64_t n, DebugIOOutput &sink);
void padField(uint32_t flags, int64_t n, DebugIOOutput &sink);

int parseDebugIOScanf(DebugIOInput &source, const char *format, DebugIOArguments &arguments);
int readInputChar(DebugIOInput &source);
void unreadInputChar(int character, DebugIOInput &source);
int digitValue(int character, int base);
