// The packet command protocol of the product-1 adapters: fixed 64-byte command packets with
// big-endian values; commands without a reply are staged and leave together.
#pragma once

#include "target/usb/UsbDeviceInfo.h"

#include <QString>

#include <cstdint>
#include <memory>

class HDataLink;
class PacketWriteBuffer;

class PacketAdapterOperations {
public:
    static constexpr int packetSize = 64;

    PacketAdapterOperations();
    ~PacketAdapterOperations();

    // False with lastError() when the link cannot be made.
    bool connect(const UsbDeviceInfo &device);
    // Connects over a link made elsewhere (a fake adapter in tests).
    bool connectOver(std::unique_ptr<HDataLink> link);
    int disconnect();
    QString lastError() const { return m_lastError; }

    int getTargetVoltage();
    void setTargetPower(bool on);
    void setTMS(int level) { setPin(0, level); }
    void setTCK(int level) { setPin(1, level); }
    void setTDI(int level) { setPin(2, level); }
    void setRST(int level) { setPin(4, level); }
    void setTCLK(int level) { setPin(5, level); }
    int getTDO() { return replyWord(0x0E); }
    int getTCLK() { return replyWord(0x0F); }
    void strobeTCLK(uint16_t count);
    void resetTap() { stageHeader(0x11); }
    int fuseBlown() { return replyWord(0x12); }
    int haltCPU();
    int releaseCPU();
    int setInstructionFetch();
    int readEEMRegisters(uint8_t address, int count, uint32_t *values);
    int writeEEMRegisters(uint8_t address, int count, const uint32_t *values);
    int readCPURegisters(uint32_t registers[16]);
    int writeCPURegisters(uint16_t mask, const uint32_t registers[16]);
    void shiftInIR(uint8_t instruction);
    int shiftInOutIR(uint8_t instruction);
    void shiftInDR16(uint16_t value);
    uint16_t shiftInOutDR16(uint16_t value);
    void shiftInDR8(uint8_t value);
    int shiftInOutDR8(uint8_t value);
    int pokeBytes(uint16_t address, int count, const uint8_t *data);
    int pokeWords(uint16_t address, int count, const uint16_t *words);
    int peekBytes(uint16_t address, int count, uint8_t *data);
    int peekWords(uint16_t address, int count, uint16_t *words);
    int bitOpEEMRegister(uint8_t address, uint16_t mask, uint16_t bits);
    int readWord(uint16_t address, uint16_t *value);
    int writeWord(uint16_t address, uint16_t value);
    uint16_t verifyPSAWords(uint16_t address, uint16_t count);
    void setTargetSettings(uint16_t flags);
    int eraseAll();
    int flashBlockModeBegin();
    // blocks of 64 bytes (32 words each).
    int flashBlockModeWrite(uint16_t address, int blocks, const uint16_t *words);
    int flashBlockModeEnd();
    // At most 29 instruction words.
    int executeInstructions(int count, const uint16_t *words);
    int flashWrite(uint16_t address, int count, const uint16_t *words);
    void setIndicator(int state);

    // Bit 0 of the instruction goes to bit 7.
    static uint8_t reversed(uint8_t instruction);

private:
    void stage(const uint8_t *bytes, int count);
    void stageHeader(int code);
    void stageMode(int mode);
    void setPin(int pin, int level);
    void flush();
    void readReply(uint8_t reply[packetSize]);
    int replyWord(int code);

    std::unique_ptr<PacketWriteBuffer> m_buffer;
    QString m_lastError;
};
