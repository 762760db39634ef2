// A target memory held in the host for tests: a sparse byte store with chunk limits, read
// failures on demand and a record of every device-level call in the order it came.
#pragma once

#include "target/TargetMemoryInterface.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class FakeTargetMemory : public TargetMemoryInterface {
public:
    struct Limits {
        uint32_t transfer = noLimit;
        uint32_t program = noLimit;
        uint32_t upload = noLimit;
        uint32_t fill = noLimit;
        uint32_t erase = noLimit;
        uint32_t lock = noLimit;
        uint32_t unlock = noLimit;
        uint32_t verify = noLimit;
    };

    explicit FakeTargetMemory(bool bigEndian = false, unsigned wordSize = 2, bool erasable = true);

    void writeBytes(uint32_t address, uint32_t length, const uint8_t *bytes) override;
    bool readBytes(uint32_t address, uint32_t length, uint8_t *buffer) override;
    void writeMemoryChunk(uint32_t address, uint32_t length, const uint8_t *bytes, bool last) override;
    void beginErase() override;
    void endErase() override;
    void eraseRange(uint32_t address, uint32_t length, uint32_t *outStart, uint32_t *outLength) override;
    void eraseAll() override;
    void lockRange(uint32_t address, uint32_t length) override;
    void lockAll() override;
    void unlockRange(uint32_t address, uint32_t length) override;
    void unlockAll() override;
    bool supportsDifferentialDownload() override { return differential; }
    bool requiresErase() override { return needsErase; }

    uint32_t maxTransferSize() override { return limits.transfer; }
    uint32_t maxProgramChunk() override { return limits.program; }
    uint32_t maxUploadChunk() override { return limits.upload; }
    uint32_t maxFillChunk() override { return limits.fill; }
    uint32_t maxEraseChunk() override { return limits.erase; }
    uint32_t maxLockChunk() override { return limits.lock; }
    uint32_t maxUnlockChunk() override { return limits.unlock; }
    uint32_t maxVerifyChunk() override { return limits.verify; }

    uint8_t byteAt(uint32_t address) const;
    void setBytes(uint32_t address, const std::vector<uint8_t> &bytes);
    // Calls whose text starts with one of the prefixes, in order.
    std::vector<std::string> callsStartingWith(const std::string &prefix) const;

    Limits limits;
    bool differential = false;
    bool needsErase = true;
    // The erased state of a byte.
    uint8_t erasedValue = 0xFF;
    // Rounds every erase out to this block size (1 = exact).
    uint32_t eraseBlock = 1;
    // Reads of this many calls succeed, later ones fail; -1 never fails.
    int readsBeforeFailure = -1;
    // Called before each device write; may throw to simulate a failing device.
    std::function<void(uint32_t address, uint32_t length)> beforeWrite;
    std::function<void(uint32_t address, uint32_t length)> beforeErase;
    // "write a n", "read a n", "chunk a n", "erase a n", "eraseAll", "lock a n", "unlock a n",
    // "lockAll", "unlockAll", "beginErase", "endErase"; addresses in hexadecimal.
    std::vector<std::string> calls;
    bool recordReads = true;

private:
    std::map<uint32_t, uint8_t> m_bytes;
};
