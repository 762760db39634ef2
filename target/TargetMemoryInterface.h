// The one door to a target's memory: a device supplies raw reads and writes, and this base
// builds typed, bulk, chunked and erase/lock access on them in the target's byte order.
#pragma once

#include "target/TargetAddressRanges.h"

#include <QString>

#include <cstdint>
#include <vector>

class TargetMemoryInterface {
public:
    // A chunk limit that imposes nothing.
    static constexpr uint32_t noLimit = 0xFFFFFFFFu;

    TargetMemoryInterface(bool bigEndian, unsigned wordSize, bool erasable);
    TargetMemoryInterface(const TargetMemoryInterface &) = delete;
    TargetMemoryInterface &operator=(const TargetMemoryInterface &) = delete;
    virtual ~TargetMemoryInterface();

    virtual bool supportsDifferentialDownload() { return false; }
    virtual bool canEraseAll() { return true; }
    virtual bool canErase() { return true; }
    // False when programming needs no erase before it.
    virtual bool requiresErase() { return true; }
    virtual bool canLockAll() { return true; }
    virtual bool canLock() { return true; }
    virtual bool canUnlockAll() { return true; }
    virtual bool canUnlock() { return true; }
    virtual bool canVerify() { return true; }

    // The device's raw access; every other operation reaches memory through these or through
    // the block operations below, which default to them.
    virtual void writeBytes(uint32_t address, uint32_t length, const uint8_t *bytes) = 0;
    virtual bool readBytes(uint32_t address, uint32_t length, uint8_t *buffer) = 0;

    // Latin-1 text up to the first zero byte or maxLength bytes.
    virtual QString peekString(uint32_t address, uint32_t maxLength);
    // One chunk of a download; last tells the device that the section ends with it.
    virtual void writeMemoryChunk(uint32_t address, uint32_t length, const uint8_t *bytes, bool last);
    virtual void writeMemory(uint32_t address, uint32_t length, const uint8_t *bytes);
    virtual bool readMemory(uint32_t address, uint32_t length, uint8_t *buffer);
    virtual void fill(uint32_t address, uint32_t length, uint8_t byte);
    // True when target memory equals the bytes (also for length 0).
    virtual bool compare(uint32_t address, uint32_t length, const uint8_t *bytes);

    virtual void beginErase() {}
    virtual void endErase() {}
    // Erases at least the range and reports the range actually erased through the
    // out-parameters that are not null; the base erases nothing and reports the request.
    virtual void eraseRange(uint32_t address, uint32_t length, uint32_t *outStart, uint32_t *outLength);
    virtual void eraseAll() {}
    virtual bool isErasable() { return m_erasable; }
    virtual bool blankCheck();
    virtual void lockRange(uint32_t, uint32_t) {}
    virtual void lockAll() {}
    virtual void unlockRange(uint32_t, uint32_t) {}
    virtual void unlockAll() {}

    virtual void pokeUint16Array(uint32_t address, uint32_t count, const uint16_t *values);
    // False as soon as a read fails; elements of earlier chunks are already stored.
    virtual bool peekUint16Array(uint32_t address, uint32_t count, uint16_t *values);
    virtual void fillUint16(uint32_t address, uint32_t count, uint16_t value);
    virtual void pokeUint32Array(uint32_t address, uint32_t count, const uint32_t *values);
    virtual bool peekUint32Array(uint32_t address, uint32_t count, uint32_t *values);
    virtual void fillUint32(uint32_t address, uint32_t count, uint32_t value);
    // The single-value reads answer 0 when the read fails.
    virtual void pokeByte(uint32_t address, uint8_t value);
    virtual uint8_t peekByte(uint32_t address);
    virtual void pokeUint16(uint32_t address, uint16_t value);
    virtual uint16_t peekUint16(uint32_t address);
    virtual void pokeUint32(uint32_t address, uint32_t value);
    virtual uint32_t peekUint32(uint32_t address);
    // wordSize bytes through writeMemory / readMemory.
    virtual void pokeWord(uint32_t address, uint64_t value);
    virtual uint64_t peekWord(uint32_t address);
    // size must be 1 to 8; anything else throws HException.
    virtual void pokeValue(uint32_t address, unsigned size, uint64_t value);
    virtual uint64_t peekValue(uint32_t address, unsigned size);

    // True when no byte of the range was written since the target's reset and the target has
    // no reset value for it either (a simulated peripheral register without a model): what
    // reads there is the fill of the target's memory. Targets that cannot tell answer false.
    virtual bool isNeverWritten(uint32_t, uint32_t) { return false; }

    virtual bool isBigEndian() { return m_bigEndian; }
    // True when one description entry holds all of [address, address + length - 1].
    virtual bool contains(uint32_t address, uint32_t length);
    virtual const std::vector<TargetAddressRange> &memoryDescription() { return m_description; }

    // Largest chunk of one call, per operation.
    virtual uint32_t maxTransferSize() { return noLimit; } // section programming of a debug target
    virtual uint32_t maxProgramChunk() { return noLimit; }
    virtual uint32_t maxUploadChunk() { return noLimit; }
    virtual uint32_t maxFillChunk() { return noLimit; }
    virtual uint32_t maxEraseChunk() { return noLimit; }
    virtual uint32_t maxLockChunk() { return noLimit; }
    virtual uint32_t maxUnlockChunk() { return noLimit; }
    virtual uint32_t maxVerifyChunk() { return noLimit; }

    unsigned wordSize() const { return m_wordSize; }
    unsigned wordPairSize() const { return m_wordPairSize; }
    int addressDigits() const { return m_addressDigits; }
    void setAddressDigits(int digits) { m_addressDigits = digits; }
    void clearMemoryDescription() { m_description.clear(); }
    // Entries keep the order they were added in.
    void addMemoryDescription(uint32_t first, uint32_t last) { m_description.push_back({first, last}); }

protected:
    static void checkValueSize(unsigned size);

    bool m_bigEndian;
    unsigned m_wordSize;
    std::vector<TargetAddressRange> m_description;
    bool m_erasable;
    unsigned m_wordPairSize;
    int m_addressDigits;
};
