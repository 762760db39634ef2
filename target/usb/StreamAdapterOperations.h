// The byte-stream command protocol of the adapters with products 5 and 16: a command code
// followed by little-endian arguments, some answered by a fixed number of bytes.
#pragma once

#include "target/usb/UsbDeviceInfo.h"

#include <QString>

#include <cstdint>
#include <memory>

class HDataLink;

// What the adapter's loader reports about itself.
struct LoaderInfo {
    uint16_t wordA = 0;
    uint16_t wordB = 0;
    uint32_t words[7] = {};
    uint16_t majorVersion = 0;
    uint16_t minorVersion = 0;
    QString text;
};

// Precedes the request tag so a half-received command in the firmware is completed harmlessly.
constexpr uint32_t loaderInfoGuard = 0xA55AA55A;
constexpr int loaderInfoRequest = 0xF6;
constexpr int loaderInfoTag = 0xF7;
constexpr int loaderInfoSize = 77;

// Throws "write timed out", the link's read failure, or "get loader info failed, unexpected tag
// returned".
void readLoaderInfo(HDataLink &link, LoaderInfo &info);

// The stream entries of one adapter connection. The protocol version belongs to this
// connection alone: two adapters with different loaders can be open at once.
class StreamAdapterOperations {
public:
    static constexpr int maxEEMRegisters = 128;
    static constexpr int eemChunk = 32;
    static constexpr int wordChunk = 256;

    // product 5 (FTDI-protocol link) or 16 (pseudo zero-length packets).
    explicit StreamAdapterOperations(int product);
    ~StreamAdapterOperations();

    // False with lastError() when the link cannot be made; loader failures throw.
    bool connect(const UsbDeviceInfo &device, QString &versionText);
    // Connects over a link made elsewhere (a fake adapter in tests).
    bool connectOver(std::unique_ptr<HDataLink> link, QString &versionText);
    int disconnect();
    QString lastError() const { return m_lastError; }
    bool isVersion2() const { return m_version2; }
    const LoaderInfo &loaderInfo() const { return m_loader; }

    void enableSBWJTAG();
    void setTDI(int level) { command1(0x14, level); }
    void setTMS(int level) { command1(0x15, level); }
    void setTCK(int level) { command1(0x16, level); }
    void setTCLK(int level) { command1(0x17, level); }
    void setTargetSettings(uint16_t flags);
    int getTDO() { return query1(0x19); }
    int getTCLK() { return query1(0x1A); }
    void setRST(int level) { command1(0x1C, level); }
    void setTargetPower(int on) { command1(0x1D, on); }
    void strobeTCLK(uint32_t count);
    int fuseBlown() { return query1(0x21); }
    void shiftInIR(uint8_t instruction) { command1(0x22, instruction); }
    int shiftInOutIR(uint8_t instruction);
    void shiftInDR8(uint8_t value) { command1(0x24, value); }
    int shiftInOutDR8(uint8_t value);
    void shiftInDR16(uint16_t value);
    uint16_t shiftInOutDR16(uint16_t value);
    int setInstructionFetch() { return query1(0x28); }
    int pucReset(uint16_t *pc, uint16_t *watchdog);
    int haltCPU() { return query1(0x2A); }
    int releaseCPU();
    // registers receive R0 to R15.
    int enterDebugState(bool all, uint16_t *watchdog, uint32_t registers[16]);
    // Version 2 only: version 1 leaves it to the host procedures (-1 here).
    int exitDebugState(bool all, const uint16_t *watchdog, const uint32_t registers[16]);
    int writeCPURegisters(uint16_t mask, const uint32_t registers[16]);
    int readEEMRegisters(uint16_t address, int count, uint32_t *values);
    int writeEEMRegisters(uint16_t address, int count, const uint32_t *values);
    int bitOpEEMRegister(uint16_t address, uint32_t mask, uint32_t bits);
    int readWord(uint32_t address, uint16_t *value);
    int writeWord(uint32_t address, uint16_t value);
    int peekBytes(uint32_t address, int count, uint8_t *data);
    int pokeBytes(uint32_t address, int count, const uint8_t *data);
    int peekWords(uint32_t address, int count, uint16_t *words);
    int pokeWords(uint32_t address, int count, const uint16_t *words);
    int flashErase(uint16_t mode, uint32_t address, uint32_t third);
    int flashWrite(uint32_t address, int count, const uint16_t *words);
    uint16_t verifyPSAWords(uint32_t address, int count);
    int flashBlockModeBegin();
    int flashBlockModeWrite(uint16_t address, int blocks, const uint8_t *data);
    int flashBlockModeEnd();
    int readCPURegisters(uint32_t registers[16]);
    // Version 2 only (-1 on version 1).
    int32_t readPC();
    int getTargetVoltage() const { return -1; }
    void setIndicator(int) {}

    // Exactly n bytes or "write timed out" / "read timed out".
    void streamWrite(const void *bytes, int n);
    void streamRead(void *buffer, int n);

private:
    void command1(int code, int value);
    int query1(int code);
    int transferWords(int v1, int v2, uint32_t address, int count, const uint16_t *words);

    int m_product;
    bool m_version2 = false;
    LoaderInfo m_loader;
    std::unique_ptr<HDataLink> m_link;
    QString m_lastError;
};
