// The MSP430 JTAG operation table: the one interface through which the adapter targets reach
// an adapter. Every entry takes the table itself first, so a default procedure built on the
// pin primitives picks up whatever primitive an adapter family replaced. Entries report
// success as a nonzero integer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class ELFHDataLinkDLC;
class HDataLink;
struct UsbDeviceInfo;

// What an adapter family keeps per connection beyond the common fields (its protocol object).
class JtagAdapterState {
public:
    virtual ~JtagAdapterState();
};

struct JtagOperations {
    // Bits of flags.
    enum Flags : uint32_t {
        SetPCAfterAccess = 0x0001,
        ExtraReset = 0x0002,
        PulseClockControl = 0x0004,
        WaitForFetch = 0x0008,
        Extended = 0x0010,
        ExtendedPSA = 0x0020,
        LongMassErase = 0x0040,
        SecondGeneration = 0x0080,
        UnlockSegmentA = 0x0100,
        SaveRam = 0x0200,
    };
    // Bits of capabilities.
    enum Capabilities : uint32_t { CanPowerTarget = 1, FastFlash = 4 };
    // Indicator states.
    enum Indicator { Idle = 0, Running = 1, Stopped = 2, Programming = 3, Error = 5 };
    static constexpr int versionTextSize = 48;

    // 0..13: connection and pins.
    int (*connect)(JtagOperations *ops, const UsbDeviceInfo &device, int unused, char *version);
    int (*disconnect)(JtagOperations *ops);
    int (*enableSBWJTAG)(JtagOperations *ops);
    void (*setTST)(JtagOperations *ops, int level);
    void (*setTDI)(JtagOperations *ops, int level);
    void (*setTMS)(JtagOperations *ops, int level);
    void (*setTCK)(JtagOperations *ops, int level);
    int (*getTDO)(JtagOperations *ops);
    void (*setTargetPower)(JtagOperations *ops, int on);
    void (*setRST)(JtagOperations *ops, int level);
    void (*setTCLK)(JtagOperations *ops, int level);
    int (*getTCLK)(JtagOperations *ops);
    void (*strobeTCLK)(JtagOperations *ops, uint32_t count);
    int (*getTargetVoltage)(JtagOperations *ops);
    // 14..25: shifts and the TAP.
    void (*shiftInIR)(JtagOperations *ops, uint8_t instruction);
    uint8_t (*shiftInOutIR)(JtagOperations *ops, uint8_t instruction);
    void (*shiftInDR16)(JtagOperations *ops, uint16_t value);
    uint16_t (*shiftInOutDR16)(JtagOperations *ops, uint16_t value);
    void (*shiftInDR8)(JtagOperations *ops, uint8_t value);
    uint8_t (*shiftInOutDR8)(JtagOperations *ops, uint8_t value);
    void (*shiftInDR20)(JtagOperations *ops, uint32_t value);
    uint32_t (*shiftInOutDR20)(JtagOperations *ops, uint32_t value);
    void (*shiftInDR32)(JtagOperations *ops, uint32_t value);
    uint32_t (*shiftInOutDR32)(JtagOperations *ops, uint32_t value);
    void (*resetTap)(JtagOperations *ops);
    int (*fuseBlown)(JtagOperations *ops);
    // 26..41: memory, flash and the signature.
    int (*writeWord)(JtagOperations *ops, uint32_t address, uint16_t value);
    int (*readWord)(JtagOperations *ops, uint32_t address, uint16_t *value);
    int (*pokeWords)(JtagOperations *ops, uint32_t address, uint32_t count, const uint16_t *words);
    int (*peekWords)(JtagOperations *ops, uint32_t address, uint32_t count, uint16_t *words);
    int (*pokeBytes)(JtagOperations *ops, uint32_t address, uint32_t count, const uint8_t *bytes);
    int (*peekBytes)(JtagOperations *ops, uint32_t address, uint32_t count, uint8_t *bytes);
    int (*flashBlockModeBegin)(JtagOperations *ops);
    int (*flashBlockModeEnd)(JtagOperations *ops);
    int (*flashBlockModeWrite)(JtagOperations *ops, uint32_t address, const uint16_t *words, uint32_t blocks);
    int (*flashWrite)(JtagOperations *ops, uint32_t address, uint32_t count, const uint16_t *words);
    int (*flashWriteWords)(JtagOperations *ops, uint32_t address, uint32_t count, const uint16_t *words, int blockAllowed);
    int (*flashWriteBytes)(JtagOperations *ops, uint32_t address, uint32_t length, const uint8_t *bytes, int blockAllowed);
    int (*flashErase)(JtagOperations *ops, uint16_t mode, uint32_t address, uint32_t third);
    int (*eraseSegment)(JtagOperations *ops, uint32_t address);
    int (*eraseAll)(JtagOperations *ops);
    uint16_t (*verifyPSAWords)(JtagOperations *ops, uint32_t address, uint32_t count);
    // 42..55: the CPU, registers and the EEM.
    int (*haltCPU)(JtagOperations *ops);
    int (*releaseCPU)(JtagOperations *ops);
    int (*enterDebugState)(JtagOperations *ops, uint32_t registers[16], int all, uint16_t *watchdog);
    int (*exitDebugState)(JtagOperations *ops, uint32_t registers[16], int all, uint16_t *watchdog);
    int (*setInstructionFetch)(JtagOperations *ops);
    int (*pucReset)(JtagOperations *ops, uint32_t *pc, uint16_t *watchdog);
    int (*executeInstructions)(JtagOperations *ops, int count, const uint16_t *words);
    int (*writeCPURegister)(JtagOperations *ops, int number, uint32_t value);
    int (*readEEMRegisters)(JtagOperations *ops, uint32_t address, int count, uint32_t *values);
    int (*writeEEMRegisters)(JtagOperations *ops, uint32_t address, int count, const uint32_t *values);
    int (*bitOpEEMRegister)(JtagOperations *ops, uint32_t address, uint32_t mask, uint32_t bits);
    int (*readCPURegisters)(JtagOperations *ops, uint32_t registers[16]);
    int (*writeCPURegisters)(JtagOperations *ops, const uint32_t registers[16], uint16_t mask);
    uint32_t (*readPC)(JtagOperations *ops);
    // 56..58.
    void (*setIndicator)(JtagOperations *ops, int state);
    void (*setTargetSettings)(JtagOperations *ops, uint32_t flags);
    const char *(*takeLastError)(JtagOperations *ops);

    static constexpr int entryCount = 59;

    uint32_t flags = 0;
    // Points into errorText of this table, null when no failure is pending.
    const char *lastError = nullptr;
    std::string errorText;
    std::unique_ptr<HDataLink> link;
    std::unique_ptr<ELFHDataLinkDLC> image;
    uint8_t imageChoice = 0;
    uint32_t ramAddress = 0;
    uint32_t capabilities = 0;
    std::unique_ptr<JtagAdapterState> adapter;

    JtagOperations();
    ~JtagOperations();
    JtagOperations(const JtagOperations &) = delete;
    JtagOperations &operator=(const JtagOperations &) = delete;

    // Keeps the text in the table and points lastError at it.
    void setLastError(const std::string &text);
};

// The defaults: every procedure on the table's own pin primitives, no adapter.
void initJtagOperationDefaults(JtagOperations *ops);
// The adapter families, by USB product.
void initPacketAdapterOperations(JtagOperations *ops);     // product 1
void initAdapterRpcOperations(JtagOperations *ops, uint8_t imageChoice); // 3 (1) and 4 (0)
void initStreamAdapterOperations(JtagOperations *ops);     // product 5
void initStreamZlpAdapterOperations(JtagOperations *ops);  // product 16

// True when the entry is still the default that only reports it is not implemented.
bool jtagEntryIsMissing(int (*entry)(JtagOperations *));

// The table for an adapter product, or null for a product no family serves.
std::unique_ptr<JtagOperations> createJtagOperationsForProduct(int product);
