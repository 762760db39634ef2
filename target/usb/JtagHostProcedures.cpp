// The first-generation MSP430 JTAG procedures on the host: every step is one call of a table
// entry, so an adapter that performs a primitive itself speeds up every procedure built on it.
// No procedure throws; a state that is not reached within its tries gives 0.
#include "target/usb/JtagOperations.h"
#include "target/usb/JtagProcedures.h"

namespace {

using Ops = JtagOperations;

// JTAG instructions.
enum : uint8_t {
    IrEemData16 = 0x09,
    IrEemData32 = 0x0D,
    IrControlHigh = 0x11,
    IrControlLow = 0x12,
    IrControl16 = 0x13,
    IrControlCapture = 0x14,
    IrControlRelease = 0x15,
    IrExtraReset = 0x19,
    IrData16 = 0x41,
    IrDataCapture = 0x42,
    IrDataPsa = 0x44,
    IrShiftOutPsa = 0x46,
    IrAddressLow = 0x82,
    IrAddress = 0x83,
    IrAddressCapture = 0x84,
    IrDataToAddress = 0x85,
};

// Capture bits of the control-signal register.
enum : uint16_t { Synchronised = 0x0200, InstructionLoad = 0x0080, CpuOff = 0x0020, StopPending = 0x0002 };

constexpr uint32_t watchdogControl = 0x0120;
constexpr uint32_t fctl1 = 0x0128, fctl2 = 0x012A, fctl3 = 0x012C;
constexpr uint16_t watchdogStop = 0x5A80;
constexpr uint32_t eemGeneralControl = 0x82, eemClockGating = 0x88;
constexpr uint32_t blockBytes = 64;
constexpr uint32_t blockWords = 32;

void ir(Ops *ops, uint8_t instruction) { ops->shiftInIR(ops, instruction); }
void dr16(Ops *ops, uint16_t value) { ops->shiftInDR16(ops, value); }
void dr8(Ops *ops, uint8_t value) { ops->shiftInDR8(ops, value); }
uint16_t dr16Read(Ops *ops) { return ops->shiftInOutDR16(ops, 0); }
void tclk(Ops *ops, int level) { ops->setTCLK(ops, level); }
void clock(Ops *ops)
{
    ops->setTCK(ops, 0);
    ops->setTCK(ops, 1);
}
bool extended(const Ops *ops) { return ops->flags & Ops::Extended; }

// The address shift of a memory access: 20 bits on the extended CPU.
void addressShift(Ops *ops, uint32_t address)
{
    if (extended(ops))
        ops->shiftInDR20(ops, address & 0xFFFFF);
    else
        dr16(ops, uint16_t(address));
}

void access(Ops *ops, uint32_t address)
{
    ir(ops, IrAddress);
    addressShift(ops, address);
    ir(ops, IrDataToAddress);
}

// A bus write inside the flash sequences: address, data, then the TCLK edge.
void busWrite(Ops *ops, uint32_t address, uint16_t value)
{
    access(ops, address);
    dr16(ops, value);
    tclk(ops, 1);
}

// The same with a 16-bit address shift (block mode).
void busWrite16(Ops *ops, uint32_t address, uint16_t value)
{
    ir(ops, IrAddress);
    dr16(ops, uint16_t(address));
    ir(ops, IrDataToAddress);
    dr16(ops, value);
    tclk(ops, 1);
}

// Shifts n bits, most significant first, through Shift-DR; the first sampled bit is the most
// significant of the result. TDI returns to the TCLK level so the target clock does not move.
uint32_t shiftDR(Ops *ops, uint32_t value, int bits)
{
    ops->setTMS(ops, 1);
    clock(ops);
    ops->setTMS(ops, 0);
    clock(ops);
    clock(ops);
    const int tclkLevel = ops->getTCLK(ops);
    uint32_t result = 0;
    for (int i = bits - 1; i >= 0; --i) {
        ops->setTDI(ops, (value >> i) & 1);
        if (i == 0)
            ops->setTMS(ops, 1);
        clock(ops);
        result = (result << 1) | uint32_t(ops->getTDO(ops) & 1);
    }
    ops->setTDI(ops, tclkLevel);
    clock(ops);
    ops->setTMS(ops, 0);
    clock(ops);
    return result;
}

uint8_t shiftIR(Ops *ops, uint8_t instruction)
{
    ops->setTMS(ops, 1);
    clock(ops);
    clock(ops);
    ops->setTMS(ops, 0);
    clock(ops);
    clock(ops);
    const int tclkLevel = ops->getTCLK(ops);
    uint32_t result = 0;
    for (int i = 0; i < 8; ++i) {
        ops->setTDI(ops, (instruction >> i) & 1);
        if (i == 7)
            ops->setTMS(ops, 1);
        clock(ops);
        result = (result << 1) | uint32_t(ops->getTDO(ops) & 1);
    }
    ops->setTDI(ops, tclkLevel);
    clock(ops);
    ops->setTMS(ops, 0);
    clock(ops);
    return uint8_t(result);
}

void tapReset(Ops *ops)
{
    ops->setTMS(ops, 1);
    ops->setTCK(ops, 1);
    for (int i = 0; i < 6; ++i)
        clock(ops);
    // Leaves Test-Logic-Reset for Run-Test/Idle, where every procedure starts.
    ops->setTCK(ops, 0);
    ops->setTMS(ops, 0);
    ops->setTCK(ops, 1);
}

// Lock word of the flash sequences: segment A keeps its lock state unless it may be touched.
bool lockWord(Ops *ops, uint16_t &lock)
{
    lock = 0xA500;
    if (ops->flags & Ops::UnlockSegmentA) {
        uint16_t value = 0;
        if (!ops->readWord(ops, fctl3, &value))
            return false;
        if (value & 0x40)
            lock = 0xA540;
    }
    return true;
}

void afterAccess(Ops *ops)
{
    if (ops->flags & Ops::SetPCAfterAccess)
        ops->writeCPURegister(ops, 0, 0x0C04);
}

// The single TAP pass that clocks the signature register once per word.
void psaPass(Ops *ops)
{
    static const int steps[][2] = {
        // {pin: 0 TCK, 1 TMS, level}
        {0, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {0, 1}, {0, 0}, {0, 1},
        {0, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 1}, {1, 0}, {0, 0}, {0, 1},
    };
    for (const auto &step : steps) {
        if (step[0] == 0)
            ops->setTCK(ops, step[1]);
        else
            ops->setTMS(ops, step[1]);
    }
}

uint32_t eemRead(Ops *ops, uint32_t address)
{
    if (extended(ops)) {
        ir(ops, IrEemData32);
        ops->shiftInDR32(ops, address | 1);
        return ops->shiftInOutDR32(ops, 0);
    }
    ir(ops, IrEemData16);
    dr16(ops, uint16_t(address | 1));
    return dr16Read(ops);
}

void eemWrite(Ops *ops, uint32_t address, uint32_t value)
{
    if (extended(ops)) {
        ir(ops, IrEemData32);
        ops->shiftInDR32(ops, address & ~1u);
        ops->shiftInDR32(ops, value);
        return;
    }
    ir(ops, IrEemData16);
    dr16(ops, uint16_t(address & ~1u));
    dr16(ops, uint16_t(value));
}

// The halted write loop shared by the word and byte writes: mode selects the width.
template <typename Value>
int pokeUnits(Ops *ops, uint32_t address, uint32_t count, uint16_t mode, uint32_t step, Value value)
{
    if (!ops->haltCPU(ops))
        return 0;
    tclk(ops, 0);
    ir(ops, IrControl16);
    dr16(ops, mode);
    for (uint32_t i = 0; i < count; ++i) {
        access(ops, address + step * i);
        dr16(ops, value(i));
        tclk(ops, 1);
        tclk(ops, 0);
    }
    tclk(ops, 1);
    ops->releaseCPU(ops);
    afterAccess(ops);
    return 1;
}

} // namespace

namespace jtaghost {

void shiftInIR(Ops *ops, uint8_t instruction) { shiftIR(ops, instruction); }
uint8_t shiftInOutIR(Ops *ops, uint8_t instruction) { return shiftIR(ops, instruction); }
void shiftInDR8(Ops *ops, uint8_t value) { shiftDR(ops, value, 8); }
uint8_t shiftInOutDR8(Ops *ops, uint8_t value) { return uint8_t(shiftDR(ops, value, 8)); }
void shiftInDR16(Ops *ops, uint16_t value) { shiftDR(ops, value, 16); }
uint16_t shiftInOutDR16(Ops *ops, uint16_t value) { return uint16_t(shiftDR(ops, value, 16)); }
void shiftInDR20(Ops *ops, uint32_t value) { shiftDR(ops, value & 0xFFFFF, 20); }
uint32_t shiftInOutDR20(Ops *ops, uint32_t value) { return shiftDR(ops, value & 0xFFFFF, 20); }
void shiftInDR32(Ops *ops, uint32_t value) { shiftDR(ops, value, 32); }
uint32_t shiftInOutDR32(Ops *ops, uint32_t value) { return shiftDR(ops, value, 32); }

void resetTap(Ops *ops)
{
    tapReset(ops);
    // The fuse-check pulses: TMS toggles while TCK stays high.
    ops->setTDI(ops, 1);
    ops->setTMS(ops, 1);
    ops->setTCK(ops, 1);
    for (int level : {0, 1, 0, 1})
        ops->setTMS(ops, level);
    tapReset(ops);
}

int fuseBlown(Ops *ops)
{
    for (int i = 0; i < 3; ++i) {
        ir(ops, IrControlCapture);
        if (ops->shiftInOutDR16(ops, 0xAAAA) == 0x5555)
            return 1;
    }
    return 0;
}

int setInstructionFetch(Ops *ops)
{
    ir(ops, IrControlCapture);
    for (int i = 0; i < 50; ++i) {
        if (dr16Read(ops) & InstructionLoad)
            return 1;
        tclk(ops, 0);
        tclk(ops, 1);
    }
    return 0;
}

int haltCPU(Ops *ops)
{
    if (!ops->setInstructionFetch(ops))
        return 0;
    ir(ops, IrControl16);
    dr16(ops, 0x2401);
    ir(ops, IrData16);
    tclk(ops, 1);
    dr16(ops, 0x3FFF); // a jump to itself
    tclk(ops, 1);
    tclk(ops, 0);
    ir(ops, IrControl16);
    dr16(ops, 0x2409);
    tclk(ops, 1);
    return 1;
}

int releaseCPU(Ops *ops)
{
    tclk(ops, 0);
    ir(ops, IrControlLow);
    dr8(ops, 0x01);
    tclk(ops, 1);
    return 1;
}

int executeInstructions(Ops *ops, int count, const uint16_t *words)
{
    if (!ops->setInstructionFetch(ops))
        return 0;
    ir(ops, IrControlHigh);
    dr8(ops, 0x34);
    for (int i = 0; i < count; ++i) {
        ir(ops, IrData16);
        tclk(ops, 1);
        dr16(ops, words[i]);
        tclk(ops, 0);
        tclk(ops, 1);
    }
    tclk(ops, 0);
    ir(ops, IrControlHigh);
    dr8(ops, 0x24);
    tclk(ops, 1);
    return 1;
}

uint32_t readPC(Ops *ops)
{
    ir(ops, IrAddressCapture);
    if (extended(ops)) {
        // The capture holds bits 15-0 above bits 19-16.
        const uint32_t v = ops->shiftInOutDR20(ops, 0);
        return (v >> 4) | ((v & 0xF) << 16);
    }
    return dr16Read(ops);
}

int pucReset(Ops *ops, uint32_t *pc, uint16_t *watchdog)
{
    ir(ops, IrControl16);
    tclk(ops, 0);
    dr16(ops, 0x2C01);
    tclk(ops, 1);
    dr16(ops, 0x2401);
    if (ops->flags & Ops::ExtraReset) {
        dr16(ops, 0x2401);
        ir(ops, IrExtraReset);
        for (uint16_t v : {0x0080, 0x0880, 0x0080, 0x0880})
            dr16(ops, v);
        ir(ops, IrControlHigh);
        dr8(ops, 0x24);
    }
    for (int level : {0, 1, 0, 1, 0})
        tclk(ops, level);
    const uint8_t id = ops->shiftInOutIR(ops, IrAddressCapture);
    tclk(ops, 1);
    if (pc)
        *pc = dr16Read(ops);
    if (watchdog)
        ops->readWord(ops, watchdogControl, watchdog);
    ops->writeWord(ops, watchdogControl, watchdogStop);
    return id == 0x89 ? 1 : 0;
}

int enterDebugState(Ops *ops, uint32_t registers[16], int all, uint16_t *watchdog)
{
    tclk(ops, 1);
    ir(ops, IrControlCapture);
    uint16_t v = dr16Read(ops);
    if (!(v & Synchronised)) {
        ir(ops, IrControlHigh);
        dr8(ops, 0x34);
        if (ops->flags & Ops::PulseClockControl) {
            ir(ops, IrEemData16);
            dr16(ops, eemClockGating | 1);
            const uint16_t c = dr16Read(ops);
            dr16(ops, eemClockGating);
            dr16(ops, c | 0x40);
            dr16(ops, eemClockGating);
            dr16(ops, c & ~0x40);
        }
        ir(ops, IrControlCapture);
        v = dr16Read(ops);
        for (int i = 0; i < 10 && !(v & Synchronised); ++i)
            v = dr16Read(ops);
        if (!(v & Synchronised))
            return 0;
    }
    if (v & StopPending) {
        tclk(ops, 0);
        ir(ops, IrControl16);
        dr16(ops, 0x3400);
        tclk(ops, 1);
    } else {
        ir(ops, IrControl16);
        dr16(ops, 0x3400);
    }
    if (ops->flags & Ops::WaitForFetch) {
        if (!ops->setInstructionFetch(ops))
            return 0;
    } else {
        ir(ops, IrControlCapture);
        if (!(dr16Read(ops) & InstructionLoad))
            return 0;
    }
    registers[0] = ops->readPC(ops);
    ops->bitOpEEMRegister(ops, eemGeneralControl, 0xFFFFFFFF, 2);
    ops->bitOpEEMRegister(ops, eemGeneralControl, ~3u, 0);
    if (extended(ops)) {
        ir(ops, IrData16);
        tclk(ops, 1);
        dr16(ops, 0x4303);
        tclk(ops, 0);
        ir(ops, IrDataCapture);
    } else {
        ir(ops, IrData16);
        tclk(ops, 1);
        dr16(ops, 0xD034);
        tclk(ops, 0);
        tclk(ops, 1);
        ir(ops, IrControlCapture);
        if (dr16Read(ops) & InstructionLoad) {
            ir(ops, IrData16);
            tclk(ops, 1);
            dr16(ops, 0xD034);
            tclk(ops, 0);
            tclk(ops, 1);
        }
        ir(ops, IrData16);
        tclk(ops, 1);
        dr16(ops, 0x0000);
        tclk(ops, 0);
    }
    tclk(ops, 1);
    registers[0] = ops->readPC(ops) - (extended(ops) ? 2 : 4);
    bool cpuWasOff = false;
    ir(ops, IrControlCapture);
    v = dr16Read(ops);
    if (!(v & InstructionLoad)) {
        bool loaded = false;
        for (int i = 0; i < 10 && !loaded; ++i) {
            tclk(ops, 0);
            tclk(ops, 1);
            loaded = dr16Read(ops) & InstructionLoad;
        }
        if (!loaded)
            return 0;
        registers[0] = ops->readPC(ops);
    } else if (v & CpuOff) {
        registers[0] += 2;
        ir(ops, IrData16);
        tclk(ops, 1);
        dr16(ops, 0xC032); // clears CPUOFF so the fed instructions run
        tclk(ops, 0);
        tclk(ops, 1);
        ir(ops, IrData16);
        tclk(ops, 1);
        dr16(ops, 0x0010);
        tclk(ops, 0);
        tclk(ops, 1);
        if (extended(ops))
            registers[0] = ops->readPC(ops) - 2;
        cpuWasOff = true;
    }
    ir(ops, IrControlHigh);
    dr8(ops, 0x24);
    ir(ops, IrControlCapture);
    if (!(dr16Read(ops) & InstructionLoad))
        return 0;
    if (watchdog) {
        ops->readWord(ops, watchdogControl, watchdog);
        ops->writeWord(ops, watchdogControl, watchdogStop);
    }
    if (all) {
        ops->readCPURegisters(ops, registers);
        if (cpuWasOff)
            registers[2] |= 0x10;
    }
    return 1;
}

int exitDebugState(Ops *ops, uint32_t registers[16], int all, uint16_t *watchdog)
{
    if (watchdog)
        ops->writeWord(ops, watchdogControl, uint16_t((*watchdog & 0xFF) | 0x5A00));
    ops->writeCPURegisters(ops, registers, all ? 0xFFFF : 1);
    ops->bitOpEEMRegister(ops, eemGeneralControl, ~0x80u, 3);
    ir(ops, IrControlRelease);
    return 1;
}

int readCPURegisters(Ops *ops, uint32_t registers[16])
{
    if (ops->flags & Ops::SetPCAfterAccess)
        ops->writeCPURegister(ops, 0, 0x0C04);
    static const int order[] = {2, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    for (int r : order) {
        ops->setInstructionFetch(ops);
        ir(ops, IrControlHigh);
        dr8(ops, 0x34);
        ir(ops, IrData16);
        tclk(ops, 1);
        if (extended(ops)) {
            dr16(ops, uint16_t(0x0060 | (r << 8))); // a 20-bit store of the register
            tclk(ops, 0);
            ir(ops, IrDataCapture);
            tclk(ops, 1);
            ir(ops, IrData16);
            tclk(ops, 1);
            dr16(ops, 0x00FE);
            tclk(ops, 0);
            ir(ops, IrDataCapture);
            tclk(ops, 1);
            const uint32_t low = dr16Read(ops);
            tclk(ops, 0);
            tclk(ops, 1);
            const uint32_t high = dr16Read(ops);
            tclk(ops, 0);
            registers[r] = low + high * 65536;
        } else {
            dr16(ops, uint16_t(0x4082 | (r << 8))); // a store of the register to the scratch word
            tclk(ops, 0);
            tclk(ops, 1);
            ir(ops, IrData16);
            tclk(ops, 1);
            dr16(ops, 0x01FE);
            for (int level : {0, 1, 0, 1, 0})
                tclk(ops, level);
            ir(ops, IrDataCapture);
            registers[r] = dr16Read(ops);
        }
        ir(ops, IrControlHigh);
        dr8(ops, 0x24);
        tclk(ops, 1);
    }
    return 0;
}

int writeCPURegister(Ops *ops, int number, uint32_t value)
{
    uint16_t words[3];
    if (extended(ops))
        words[0] = uint16_t(0x0080 | ((value >> 8) & 0x0F00) | (number & 0xF));
    else
        words[0] = uint16_t(0x4030 | (number & 0xF));
    words[1] = uint16_t(value);
    words[2] = 0x3FFD; // back to where the move started
    return ops->executeInstructions(ops, number == 0 ? 2 : 3, words);
}

int writeCPURegisters(Ops *ops, const uint32_t registers[16], uint16_t mask)
{
    static const int order[] = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 1, 2, 0};
    for (int r : order)
        if (mask & (1u << r))
            ops->writeCPURegister(ops, r, registers[r]);
    return 0;
}

int readWord(Ops *ops, uint32_t address, uint16_t *value)
{
    if (!ops->haltCPU(ops))
        return 0;
    tclk(ops, 0);
    ir(ops, IrControl16);
    dr16(ops, 0x2409);
    access(ops, address);
    tclk(ops, 1);
    tclk(ops, 0);
    *value = dr16Read(ops);
    ir(ops, IrControlLow);
    dr8(ops, 0x01);
    tclk(ops, 1);
    return 1;
}

int writeWord(Ops *ops, uint32_t address, uint16_t value)
{
    if (!ops->haltCPU(ops))
        return 0;
    tclk(ops, 0);
    ir(ops, IrControl16);
    dr16(ops, 0x2408);
    access(ops, address);
    dr16(ops, value);
    tclk(ops, 1);
    ops->releaseCPU(ops);
    return 1;
}

int peekWords(Ops *ops, uint32_t address, uint32_t count, uint16_t *words)
{
    if (!ops->haltCPU(ops))
        return 0;
    tclk(ops, 0);
    ir(ops, IrControl16);
    dr16(ops, 0x2409);
    for (uint32_t i = 0; i < count; ++i) {
        access(ops, address + 2 * i);
        tclk(ops, 1);
        tclk(ops, 0);
        words[i] = dr16Read(ops);
    }
    tclk(ops, 1);
    ops->releaseCPU(ops);
    afterAccess(ops);
    return 1;
}

int peekBytes(Ops *ops, uint32_t address, uint32_t count, uint8_t *bytes)
{
    if (count == 0)
        return 1;
    if (!ops->haltCPU(ops))
        return 0;
    tclk(ops, 0);
    ir(ops, IrControl16);
    dr16(ops, 0x2419);
    // A first read settles the byte path; its value is not used.
    access(ops, address);
    tclk(ops, 1);
    tclk(ops, 0);
    dr16Read(ops);
    for (uint32_t i = 0; i < count; ++i) {
        access(ops, address + i);
        tclk(ops, 1);
        tclk(ops, 0);
        bytes[i] = uint8_t(dr16Read(ops));
    }
    tclk(ops, 1);
    ops->releaseCPU(ops);
    afterAccess(ops);
    return 1;
}

int pokeWords(Ops *ops, uint32_t address, uint32_t count, const uint16_t *words)
{
    return pokeUnits(ops, address, count, 0x2408, 2, [words](uint32_t i) { return words[i]; });
}

int pokeBytes(Ops *ops, uint32_t address, uint32_t count, const uint8_t *bytes)
{
    return pokeUnits(ops, address, count, 0x2418, 1, [bytes](uint32_t i) { return uint16_t(bytes[i]); });
}

uint16_t verifyPSAWords(Ops *ops, uint32_t address, uint32_t count)
{
    ops->pucReset(ops, nullptr, nullptr);
    const bool x = ops->flags & Ops::ExtendedPSA;
    if (x) {
        ops->writeCPURegister(ops, 0, address - 4);
        ops->haltCPU(ops);
        tclk(ops, 0);
        ir(ops, IrData16);
        ops->shiftInDR20(ops, (address - 2) & 0xFFFFF);
    } else {
        ir(ops, IrControl16);
        dr16(ops, 0x2401);
        ops->setInstructionFetch(ops);
        ir(ops, IrData16);
        tclk(ops, 1);
        dr16(ops, 0x4030); // a move of the start address into the PC
        tclk(ops, 0);
        tclk(ops, 1);
        dr16(ops, uint16_t(address - 2));
        for (int level : {0, 1, 0, 1, 0})
            tclk(ops, level);
        ir(ops, IrAddressCapture);
        dr16(ops, 0);
    }
    ir(ops, IrDataPsa);
    for (uint32_t i = 0; i < count; ++i) {
        tclk(ops, 1);
        tclk(ops, 0);
        psaPass(ops);
    }
    ir(ops, IrShiftOutPsa);
    const uint16_t signature = dr16Read(ops);
    tclk(ops, 1);
    if (x)
        ops->releaseCPU(ops);
    ops->pucReset(ops, nullptr, nullptr);
    return signature;
}

int flashErase(Ops *ops, uint16_t mode, uint32_t address, uint32_t)
{
    int pulses = 1;
    uint32_t cycles = 4820;
    if (mode == 0xA504 || mode == 0xA506 || mode == 0xA50C || mode == 0xA50E) {
        if (ops->flags & Ops::LongMassErase) {
            cycles = 10600;
        } else {
            pulses = 19;
            cycles = 5300;
        }
    }
    uint16_t lock = 0;
    if (!lockWord(ops, lock))
        return 0;
    if (!ops->haltCPU(ops))
        return 0;
    for (int p = 0; p < pulses; ++p) {
        tclk(ops, 0);
        ir(ops, IrControl16);
        dr16(ops, 0x2408);
        busWrite(ops, fctl1, mode);
        tclk(ops, 0);
        busWrite(ops, fctl2, 0xA540);
        tclk(ops, 0);
        busWrite(ops, fctl3, lock);
        tclk(ops, 0);
        busWrite(ops, address, 0x55AA); // the dummy write that starts the erase
        tclk(ops, 0);
        ir(ops, IrControl16);
        dr16(ops, 0x2409);
        ops->strobeTCLK(ops, cycles);
        ir(ops, IrControl16);
        dr16(ops, 0x2408);
        busWrite(ops, fctl1, 0xA500);
    }
    ops->releaseCPU(ops);
    return 1;
}

int eraseSegment(Ops *ops, uint32_t address)
{
    return ops->flashErase(ops, 0xA502, address, (ops->flags & Ops::SecondGeneration) ? ops->ramAddress : 4820);
}

int eraseAll(Ops *ops)
{
    if (ops->flags & Ops::SecondGeneration)
        return ops->flashErase(ops, 0xA506, 0xFFFE, ops->ramAddress);
    return ops->flashErase(ops, extended(ops) ? 0xA50E : 0xA506, 0x1000, 100700);
}

int flashWrite(Ops *ops, uint32_t address, uint32_t count, const uint16_t *words)
{
    uint16_t lock = 0;
    if (!lockWord(ops, lock))
        return 0;
    if (!ops->haltCPU(ops))
        return 0;
    tclk(ops, 0);
    ir(ops, IrControl16);
    dr16(ops, 0x2408);
    busWrite(ops, fctl2, 0xA540);
    tclk(ops, 0);
    busWrite(ops, fctl3, lock);
    tclk(ops, 0);
    busWrite(ops, fctl1, 0xA540);
    for (uint32_t i = 0; i < count; ++i) {
        tclk(ops, 0);
        ir(ops, IrControlLow);
        dr8(ops, 0x08);
        if (i == 0 || (address & 0xFF) == 0) {
            ir(ops, IrAddress);
            addressShift(ops, address);
        } else {
            ir(ops, IrAddressLow);
            dr8(ops, uint8_t(address));
        }
        ir(ops, IrDataToAddress);
        dr16(ops, words[i]);
        tclk(ops, 1);
        tclk(ops, 0);
        ir(ops, IrControlLow);
        dr16(ops, 0x0009);
        tclk(ops, 1);
        ops->strobeTCLK(ops, 35);
        address += 2;
    }
    tclk(ops, 0);
    ir(ops, IrControl16);
    dr16(ops, 0x2408);
    busWrite(ops, fctl1, 0xA500);
    ops->releaseCPU(ops);
    return 1;
}

int flashBlockModeBegin(Ops *ops)
{
    if (!ops->haltCPU(ops))
        return 0;
    ops->writeCPURegister(ops, 0, 0x0C04);
    tclk(ops, 0);
    ir(ops, IrControlLow);
    dr8(ops, 0x08);
    busWrite16(ops, fctl2, 0xA540);
    tclk(ops, 0);
    busWrite16(ops, fctl3, 0xA500);
    return 1;
}

int flashBlockModeWrite(Ops *ops, uint32_t address, const uint16_t *words, uint32_t)
{
    tclk(ops, 0);
    ir(ops, IrControlLow);
    dr8(ops, 0x08);
    busWrite16(ops, fctl1, 0xA5C0);
    tclk(ops, 0);
    ir(ops, IrAddress);
    dr16(ops, uint16_t(address));
    ir(ops, IrDataToAddress);
    dr16(ops, words[0]);
    tclk(ops, 1);
    tclk(ops, 0);
    ir(ops, IrControlLow);
    dr8(ops, 0x09);
    ops->strobeTCLK(ops, 30);
    dr8(ops, 0x08);
    for (uint32_t i = 1; i < blockWords; ++i) {
        ir(ops, IrAddressLow);
        dr8(ops, uint8_t(address + 2 * i));
        ir(ops, IrDataToAddress);
        tclk(ops, 1);
        dr16(ops, words[i]);
        tclk(ops, 0);
        ir(ops, IrControlLow);
        dr8(ops, 0x09);
        ops->strobeTCLK(ops, 21);
        dr8(ops, 0x08);
    }
    busWrite16(ops, fctl1, 0xA500);
    tclk(ops, 0);
    ir(ops, IrControlLow);
    dr8(ops, 0x09);
    ops->strobeTCLK(ops, 6);
    return 1;
}

int flashBlockModeEnd(Ops *ops)
{
    tclk(ops, 0);
    ir(ops, IrControl16);
    dr16(ops, 0x2408);
    busWrite16(ops, fctl3, 0xA510);
    tclk(ops, 0);
    ir(ops, IrControl16);
    dr16(ops, 0x2409);
    tclk(ops, 1);
    ops->releaseCPU(ops);
    return 1;
}

int flashWriteWords(Ops *ops, uint32_t address, uint32_t count, const uint16_t *words, int blockAllowed)
{
    if (!blockAllowed || (ops->flags & (Ops::Extended | Ops::SecondGeneration)))
        return ops->flashWrite(ops, address, count, words);
    const uint32_t head = (blockBytes - (address & (blockBytes - 1))) / 2;
    if (head < count && count - head > blockWords) {
        if (address & (blockBytes - 1)) {
            if (!ops->flashWrite(ops, address, head, words))
                return 0;
            address += 2 * head;
            words += head;
            count -= head;
        }
        if (count >= blockWords) {
            if (!ops->flashBlockModeBegin(ops))
                return 0;
            while (count >= blockWords) {
                if (!ops->flashBlockModeWrite(ops, address, words, 1))
                    return 0;
                address += blockBytes;
                words += blockWords;
                count -= blockWords;
            }
            if (!ops->flashBlockModeEnd(ops))
                return 0;
        }
    }
    if (count == 0)
        return 1;
    return ops->flashWrite(ops, address, count, words);
}

int flashWriteBytes(Ops *ops, uint32_t address, uint32_t length, const uint8_t *bytes, int blockAllowed)
{
    if (length == 0)
        return 1;
    if (address & 1) {
        // Completes the word with the byte below, as the flash is written in words.
        uint8_t below = 0xFF;
        if (!ops->peekBytes(ops, address - 1, 1, &below))
            return 0;
        const uint16_t word = uint16_t(below | (bytes[0] << 8));
        if (!ops->flashWriteWords(ops, address - 1, 1, &word, blockAllowed))
            return 0;
        ++address;
        ++bytes;
        --length;
    }
    const uint32_t middle = length / 2;
    if (middle) {
        std::vector<uint16_t> words(middle);
        for (uint32_t i = 0; i < middle; ++i)
            words[i] = uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (!ops->flashWriteWords(ops, address, middle, words.data(), blockAllowed))
            return 0;
        address += 2 * middle;
        bytes += 2 * middle;
        length -= 2 * middle;
    }
    if (length) {
        uint8_t above = 0xFF;
        if (!ops->peekBytes(ops, address + 1, 1, &above))
            return 0;
        const uint16_t word = uint16_t(bytes[0] | (above << 8));
        if (!ops->flashWriteWords(ops, address, 1, &word, blockAllowed))
            return 0;
    }
    return 1;
}

int readEEMRegisters(Ops *ops, uint32_t address, int count, uint32_t *values)
{
    for (int i = 0; i < count; ++i)
        values[i] = eemRead(ops, address + 2 * uint32_t(i));
    return 0;
}

int writeEEMRegisters(Ops *ops, uint32_t address, int count, const uint32_t *values)
{
    for (int i = 0; i < count; ++i)
        eemWrite(ops, address + 2 * uint32_t(i), values[i]);
    return 0;
}

int bitOpEEMRegister(Ops *ops, uint32_t address, uint32_t mask, uint32_t bits)
{
    const uint32_t old = eemRead(ops, address);
    eemWrite(ops, address, (old & mask) | bits);
    return 0;
}

} // namespace jtaghost
