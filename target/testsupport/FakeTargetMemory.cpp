// The recording test memory: unset bytes read as erased, so blank, programmed and erased
// regions all behave as flash does for the programming engines.
#include "target/testsupport/FakeTargetMemory.h"

#include <cstdio>

namespace {

std::string call(const char *what, uint32_t address, uint32_t length)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s %x %u", what, address, length);
    return text;
}

} // namespace

FakeTargetMemory::FakeTargetMemory(bool bigEndian, unsigned wordSize, bool erasable)
    : TargetMemoryInterface(bigEndian, wordSize, erasable)
{
}

void FakeTargetMemory::writeBytes(uint32_t address, uint32_t length, const uint8_t *bytes)
{
    calls.push_back(call("write", address, length));
    if (beforeWrite)
        beforeWrite(address, length);
    for (uint32_t i = 0; i < length; ++i)
        m_bytes[address + i] = bytes[i];
}

bool FakeTargetMemory::readBytes(uint32_t address, uint32_t length, uint8_t *buffer)
{
    if (recordReads)
        calls.push_back(call("read", address, length));
    if (readsBeforeFailure == 0)
        return false;
    if (readsBeforeFailure > 0)
        --readsBeforeFailure;
    for (uint32_t i = 0; i < length; ++i)
        buffer[i] = byteAt(address + i);
    return true;
}

void FakeTargetMemory::writeMemoryChunk(uint32_t address, uint32_t length, const uint8_t *bytes, bool last)
{
    calls.push_back(call("chunk", address, length));
    TargetMemoryInterface::writeMemoryChunk(address, length, bytes, last);
}

void FakeTargetMemory::beginErase()
{
    calls.push_back("beginErase");
}

void FakeTargetMemory::endErase()
{
    calls.push_back("endErase");
}

void FakeTargetMemory::eraseRange(uint32_t address, uint32_t length, uint32_t *outStart, uint32_t *outLength)
{
    calls.push_back(call("erase", address, length));
    if (beforeErase)
        beforeErase(address, length);
    const uint64_t block = eraseBlock ? eraseBlock : 1;
    const uint64_t first = address / block * block;
    const uint64_t end = (uint64_t(address) + length + block - 1) / block * block;
    for (uint64_t a = first; a < end; ++a)
        m_bytes.erase(uint32_t(a));
    if (outStart)
        *outStart = uint32_t(first);
    if (outLength)
        *outLength = uint32_t(end - first);
}

void FakeTargetMemory::eraseAll()
{
    calls.push_back("eraseAll");
    if (beforeErase)
        beforeErase(0, 0);
    m_bytes.clear();
}

void FakeTargetMemory::lockRange(uint32_t address, uint32_t length)
{
    calls.push_back(call("lock", address, length));
}

void FakeTargetMemory::lockAll()
{
    calls.push_back("lockAll");
}

void FakeTargetMemory::unlockRange(uint32_t address, uint32_t length)
{
    calls.push_back(call("unlock", address, length));
}

void FakeTargetMemory::unlockAll()
{
    calls.push_back("unlockAll");
}

uint8_t FakeTargetMemory::byteAt(uint32_t address) const
{
    auto it = m_bytes.find(address);
    return it == m_bytes.end() ? erasedValue : it->second;
}

void FakeTargetMemory::setBytes(uint32_t address, const std::vector<uint8_t> &bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        m_bytes[address + uint32_t(i)] = bytes[i];
}

std::vector<std::string> FakeTargetMemory::callsStartingWith(const std::string &prefix) const
{
    std::vector<std::string> result;
    for (const std::string &c : calls) {
        if (c.compare(0, prefix.size(), prefix) == 0)
            result.push_back(c);
    }
    return result;
}
