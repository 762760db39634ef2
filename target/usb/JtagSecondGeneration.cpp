// The procedures of the second MSP430 JTAG generation: a different stop and reset, registers
// through instruction feeds with every shift captured, and flash programmed by small programs
// downloaded into target RAM that report through the JTAG mailbox.
#include "target/usb/JtagOperations.h"
#include "target/usb/JtagProcedures.h"

#include <cstddef>

namespace jtaggen2 {
// The programs as the build assembled them (flashcode/).
extern const uint8_t builtEraseProgram[];
extern const size_t builtEraseProgramSize;
extern const uint8_t builtWriteProgram[];
extern const size_t builtWriteProgramSize;
} // namespace jtaggen2

namespace {

using Ops = JtagOperations;

enum : uint8_t {
    IrEemControl = 0x0C,
    IrControl16 = 0x13,
    IrControlCapture = 0x14,
    IrControlRelease = 0x15,
    IrData16 = 0x41,
    IrDataCapture = 0x42,
    IrDataQuick = 0x43,
    IrDataPsa = 0x44,
    IrShiftOutPsa = 0x46,
    IrMailbox = 0x61,
    IrAddress = 0x83,
    IrAddressCapture = 0x84,
    IrDataToAddress = 0x85,
};

constexpr uint32_t watchdogControl = 0x015C;
constexpr uint16_t watchdogStop = 0x5A80;
constexpr uint32_t scratchAddress = 0x018C;

void ir(Ops *ops, uint8_t instruction) { ops->shiftInIR(ops, instruction); }
uint16_t dr16(Ops *ops, uint16_t value) { return ops->shiftInOutDR16(ops, value); }
uint16_t dr16Read(Ops *ops) { return ops->shiftInOutDR16(ops, 0); }
uint32_t dr20(Ops *ops, uint32_t value) { return ops->shiftInOutDR20(ops, value & 0xFFFFF); }
void tclk(Ops *ops, int level) { ops->setTCLK(ops, level); }
void tclks(Ops *ops, std::initializer_list<int> levels)
{
    for (int level : levels)
        tclk(ops, level);
}
void eemControl(Ops *ops, uint16_t value)
{
    ir(ops, IrEemControl);
    ops->shiftInDR16(ops, value);
}
uint32_t rotated(uint32_t capture) { return (capture >> 4) | ((capture & 0xF) << 16); }

bool check(Ops *ops)
{
    ir(ops, IrControlCapture);
    return dr16Read(ops) & 0x0301;
}

// The 16-bit reads of the byte path with full words (watchdog, saved RAM).
void readWords(Ops *ops, uint32_t address, uint32_t count, uint16_t *words)
{
    for (uint32_t i = 0; i < count; ++i) {
        tclk(ops, 0);
        ir(ops, IrControl16);
        dr16(ops, 0x0501);
        ir(ops, IrAddress);
        dr20(ops, address + 2 * i);
        ir(ops, IrDataToAddress);
        tclk(ops, 1);
        tclk(ops, 0);
        words[i] = dr16Read(ops);
        tclks(ops, {1, 0, 1});
    }
}

void stopWatchdog(Ops *ops, uint16_t *watchdog)
{
    if (watchdog)
        readWords(ops, watchdogControl, 1, watchdog);
    const uint16_t stop = watchdogStop;
    jtaggen2::pokeWords(ops, watchdogControl, 1, &stop);
}

uint16_t header(const std::vector<uint8_t> &program, int offset)
{
    return uint16_t(program[size_t(offset)] | program[size_t(offset) + 1] << 8);
}

void patch(std::vector<uint8_t> &program, int offset, uint32_t value)
{
    program[size_t(offset)] = uint8_t(value);
    program[size_t(offset) + 1] = uint8_t(value >> 8);
}

std::vector<uint16_t> asWords(const std::vector<uint8_t> &program)
{
    std::vector<uint16_t> words(program.size() / 2);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = uint16_t(program[2 * i] | program[2 * i + 1] << 8);
    return words;
}

uint16_t lockWord(const Ops *ops) { return (ops->flags & Ops::UnlockSegmentA) ? 0xA508 : 0xA548; }

// Saves the RAM the program will cover when the table asks for that, downloads the patched
// program and starts it; finishProgram stops it and puts the RAM back.
std::vector<uint16_t> startProgram(Ops *ops, const std::vector<uint8_t> &program)
{
    const std::vector<uint16_t> words = asWords(program);
    const uint32_t count = uint32_t(words.size());
    std::vector<uint16_t> saved;
    if (ops->flags & Ops::SaveRam) {
        saved.resize(count);
        readWords(ops, ops->ramAddress, count, saved.data());
    }
    ops->pokeWords(ops, ops->ramAddress, count, words.data());
    uint32_t registers[16] = {};
    registers[0] = ops->ramAddress + header(program, 0);
    ops->exitDebugState(ops, registers, 0, nullptr);
    return saved;
}

void finishProgram(Ops *ops, const std::vector<uint16_t> &saved)
{
    uint32_t registers[16] = {};
    ops->enterDebugState(ops, registers, 0, nullptr);
    if (!saved.empty())
        ops->pokeWords(ops, ops->ramAddress, uint32_t(saved.size()), saved.data());
}

// The poll (1 to 3,000) on which the wanted value arrived, 0 when it did not.
int waitFor(Ops *ops, uint32_t wanted)
{
    uint32_t value = 0;
    for (int i = 1; i <= jtaggen2::mailboxPolls; ++i) {
        jtaggen2::mailboxRead(ops, value);
        if (value == wanted)
            return i;
    }
    return 0;
}

std::vector<uint8_t> &storedErase()
{
    static std::vector<uint8_t> program(jtaggen2::builtEraseProgram, jtaggen2::builtEraseProgram + jtaggen2::builtEraseProgramSize);
    return program;
}

std::vector<uint8_t> &storedWrite()
{
    static std::vector<uint8_t> program(jtaggen2::builtWriteProgram, jtaggen2::builtWriteProgram + jtaggen2::builtWriteProgramSize);
    return program;
}

} // namespace

namespace jtaggen2 {

const std::vector<uint8_t> &eraseProgram() { return storedErase(); }
const std::vector<uint8_t> &writeProgram() { return storedWrite(); }

void setFlashPrograms(std::vector<uint8_t> erase, std::vector<uint8_t> write)
{
    storedErase() = std::move(erase);
    storedWrite() = std::move(write);
}

int readRegister(Ops *ops, int number, uint32_t &value)
{
    if (!check(ops))
        return 0;
    tclk(ops, 0);
    ir(ops, IrData16);
    tclk(ops, 1);
    dr16(ops, uint16_t(0x0060 | ((number & 0xF) << 8)));
    ir(ops, IrControl16);
    dr16(ops, 0x1401);
    ir(ops, IrData16);
    tclks(ops, {0, 1});
    dr16(ops, uint16_t(scratchAddress));
    tclks(ops, {0, 1});
    dr16(ops, 0x3FFD);
    tclk(ops, 0);
    ir(ops, IrDataCapture);
    tclk(ops, 1);
    const uint32_t low = dr16Read(ops);
    tclks(ops, {0, 1});
    const uint32_t high = dr16Read(ops);
    tclks(ops, {0, 1, 0, 1, 0, 1});
    ir(ops, IrControl16);
    dr16(ops, 0x0501);
    tclk(ops, 0);
    ir(ops, IrDataCapture);
    tclk(ops, 1);
    value = low + high * 65536;
    return 1;
}

int writeRegister(Ops *ops, int number, uint32_t value)
{
    if (!check(ops))
        return 0;
    tclk(ops, 0);
    ir(ops, IrData16);
    tclk(ops, 1);
    dr16(ops, uint16_t(0x0080 | ((value >> 8) & 0x0F00) | (number & 0xF)));
    ir(ops, IrControl16);
    dr16(ops, 0x1401);
    ir(ops, IrData16);
    tclks(ops, {0, 1});
    dr16(ops, uint16_t(value));
    tclks(ops, {0, 1});
    dr16(ops, 0x3FFD);
    tclks(ops, {0, 1, 0});
    ir(ops, IrAddressCapture);
    dr20(ops, 0);
    tclks(ops, {1, 0, 1});
    ir(ops, IrControl16);
    dr16(ops, 0x0501);
    tclk(ops, 0);
    ir(ops, IrDataCapture);
    tclk(ops, 1);
    return 1;
}

int setPC(Ops *ops, uint32_t address)
{
    if (!check(ops))
        return 0;
    tclk(ops, 0);
    ir(ops, IrData16);
    tclk(ops, 1);
    dr16(ops, uint16_t(0x0080 | ((address >> 8) & 0x0F00)));
    tclk(ops, 0);
    ir(ops, IrControl16);
    dr16(ops, 0x1400);
    ir(ops, IrData16);
    tclks(ops, {0, 1});
    dr16(ops, uint16_t(address));
    tclks(ops, {0, 1});
    dr16(ops, 0x4303);
    tclk(ops, 0);
    ir(ops, IrAddressCapture);
    dr20(ops, 0);
    return 1;
}

int readCPURegisters(Ops *ops, uint32_t registers[16])
{
    static const int order[] = {2, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    for (int r : order)
        readRegister(ops, r, registers[r]);
    return 0;
}

int pucReset(Ops *ops, uint32_t *pc, uint16_t *watchdog)
{
    if (!check(ops)) {
        ir(ops, IrControl16);
        dr16(ops, 0x1501);
        ir(ops, IrControlCapture);
        bool synchronised = false;
        for (int i = 0; i < 100 && !synchronised; ++i)
            synchronised = dr16Read(ops) & 0x0200;
        if (!synchronised)
            return 0;
    }
    tclks(ops, {0, 1});
    ir(ops, IrControl16);
    dr16(ops, 0x0C01);
    dr16(ops, 0x0401);
    for (int i = 0; i < 5; ++i)
        tclks(ops, {0, 1});
    ir(ops, IrControl16);
    dr16(ops, 0x0501);
    tclks(ops, {0, 1});
    if (!check(ops))
        return 0;
    stopWatchdog(ops, watchdog);
    if (pc) {
        ir(ops, IrAddressCapture);
        *pc = rotated(dr20(ops, 0)) - 4;
    }
    return 1;
}

int enterDebugState(Ops *ops, uint32_t registers[16], int all, uint16_t *watchdog)
{
    eemControl(ops, 0x0005);
    ir(ops, IrControl16);
    dr16(ops, 0x2401);
    ir(ops, IrControlCapture);
    bool synchronised = dr16Read(ops) & 0x0200;
    for (int i = 0; i < 100 && !synchronised; ++i)
        synchronised = dr16Read(ops) & 0x0200;
    if (!synchronised)
        return 0;
    eemControl(ops, 0x0007);
    eemControl(ops, 0x0006);
    ir(ops, IrControl16);
    dr16(ops, 0x1501);
    ir(ops, IrControlCapture);
    bool stopped = false;
    for (int i = 0; i < 10000 && !stopped; ++i) {
        tclk(ops, 0);
        stopped = dr16Read(ops) & 0x0100;
        tclk(ops, 1);
    }
    if (!stopped)
        return 0;
    ir(ops, IrControl16);
    dr16(ops, 0x0501);
    tclks(ops, {0, 1});
    ir(ops, IrAddressCapture);
    const uint32_t capture = dr20(ops, 0);
    ir(ops, IrControlCapture);
    registers[0] = rotated(capture) - 4;
    if (dr16Read(ops) & 0x0020)
        registers[0] += 2;
    eemControl(ops, 0x000E);
    if (!check(ops))
        return 0;
    stopWatchdog(ops, watchdog);
    if (all) {
        readRegister(ops, 2, registers[2]);
        writeRegister(ops, 2, 0); // wakes the CPU so the fed instructions run
        readRegister(ops, 1, registers[1]);
        for (int r = 4; r < 16; ++r)
            readRegister(ops, r, registers[r]);
    }
    return 1;
}

int exitDebugState(Ops *ops, uint32_t registers[16], int all, uint16_t *)
{
    if (all) {
        for (int r = 15; r >= 4; --r)
            writeRegister(ops, r, registers[r]);
        writeRegister(ops, 1, registers[1]);
        writeRegister(ops, 2, registers[2]);
    }
    setPC(ops, registers[0]);
    tclk(ops, 1);
    ir(ops, IrControl16);
    dr16(ops, 0x0401);
    ir(ops, IrAddressCapture);
    tclks(ops, {0, 1});
    eemControl(ops, 0x0007);
    ir(ops, IrControlRelease);
    return 1;
}

int peekWords(Ops *ops, uint32_t address, uint32_t count, uint16_t *words)
{
    if (!setPC(ops, address))
        return 0;
    ir(ops, IrControl16);
    dr16(ops, 0x0501);
    tclk(ops, 1);
    ir(ops, IrDataQuick);
    for (uint32_t i = 0; i < count; ++i) {
        tclk(ops, 0);
        words[i] = dr16Read(ops);
        tclk(ops, 1);
    }
    return check(ops) ? 1 : 0;
}

int peekBytes(Ops *ops, uint32_t address, uint32_t count, uint8_t *bytes)
{
    if (!check(ops))
        return 0;
    for (uint32_t i = 0; i < count; ++i) {
        tclk(ops, 0);
        ir(ops, IrControl16);
        dr16(ops, 0x0511);
        ir(ops, IrAddress);
        dr20(ops, address + i);
        ir(ops, IrDataToAddress);
        tclk(ops, 1);
        tclk(ops, 0);
        bytes[i] = uint8_t(dr16Read(ops));
        tclks(ops, {1, 0, 1});
    }
    return 1;
}

namespace {
int pokeUnits(Ops *ops, uint32_t address, uint32_t count, uint16_t mode, uint16_t releaseMode, uint32_t step, const void *data)
{
    if (!check(ops))
        return 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t value = step == 2 ? static_cast<const uint16_t *>(data)[i] : static_cast<const uint8_t *>(data)[i];
        tclk(ops, 0);
        ir(ops, IrControl16);
        dr16(ops, mode);
        ir(ops, IrAddress);
        dr20(ops, address + step * i);
        tclk(ops, 1);
        ir(ops, IrDataToAddress);
        dr16(ops, value);
        tclk(ops, 0);
        ir(ops, IrControl16);
        dr16(ops, releaseMode);
        tclks(ops, {1, 0, 1});
    }
    return 1;
}
} // namespace

int pokeWords(Ops *ops, uint32_t address, uint32_t count, const uint16_t *words)
{
    return pokeUnits(ops, address, count, 0x0500, 0x0501, 2, words);
}

int pokeBytes(Ops *ops, uint32_t address, uint32_t count, const uint8_t *bytes)
{
    return pokeUnits(ops, address, count, 0x0510, 0x0501, 1, bytes);
}

uint16_t verifyPSAWords(Ops *ops, uint32_t address, uint32_t count)
{
    ops->pucReset(ops, nullptr, nullptr);
    setPC(ops, address);
    tclk(ops, 1);
    ir(ops, IrControl16);
    dr16(ops, 0x0501);
    ir(ops, IrData16);
    dr16(ops, uint16_t(address - 2));
    ir(ops, IrDataPsa);
    for (uint32_t i = 0; i < count; ++i) {
        tclk(ops, 0);
        // The same single TAP pass as the first generation.
        for (const auto &step : {std::pair{0, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {0, 1}, {0, 0}, {0, 1}, {0, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 1}, {1, 0}, {0, 0}, {0, 1}}) {
            if (step.first == 0)
                ops->setTCK(ops, step.second);
            else
                ops->setTMS(ops, step.second);
        }
        tclk(ops, 1);
    }
    ir(ops, IrShiftOutPsa);
    const uint16_t signature = dr16Read(ops);
    ops->pucReset(ops, nullptr, nullptr);
    return signature;
}

int mailboxRead(Ops *ops, uint32_t &value)
{
    ir(ops, IrMailbox);
    if (!(dr16Read(ops) & 0x0008))
        return 0;
    dr16(ops, 0x0014);
    const uint32_t low = dr16Read(ops);
    const uint32_t high = dr16Read(ops);
    value = (high << 16) | low;
    return 1;
}

int mailboxWrite(Ops *ops, uint16_t word)
{
    ir(ops, IrMailbox);
    bool ready = false;
    for (int i = 0; i < mailboxPolls && !ready; ++i)
        ready = dr16Read(ops) & 0x0001;
    if (!ready)
        return 0;
    dr16(ops, 0x0001);
    dr16(ops, word);
    return 1;
}

// Both flash procedures report failure when the program's completion value never arrived, so
// the caller raises its erase or programming failure instead of trusting a later verify.
int flashErase(Ops *ops, uint16_t mode, uint32_t address, uint32_t ramAddress)
{
    if (eraseProgram().size() < 14)
        return 0;
    ops->ramAddress = ramAddress;
    std::vector<uint8_t> program = eraseProgram();
    patch(program, 4, address);
    patch(program, 6, address >> 16);
    patch(program, 8, mode);
    patch(program, 10, lockWord(ops));
    const std::vector<uint16_t> saved = startProgram(ops, program);
    const bool done = waitFor(ops, eraseDone) != 0;
    finishProgram(ops, saved);
    return done ? 1 : 0;
}

int flashWrite(Ops *ops, uint32_t address, uint32_t count, const uint16_t *words)
{
    if (writeProgram().size() < 14)
        return 0;
    std::vector<uint8_t> program = writeProgram();
    patch(program, 4, address);
    patch(program, 6, address >> 16);
    patch(program, 8, count);
    patch(program, 10, 0);
    patch(program, 12, lockWord(ops));
    const std::vector<uint16_t> saved = startProgram(ops, program);
    bool done = false;
    // A ready value on the last poll comes too late for the data: the program is left waiting.
    const int ready = waitFor(ops, writeReady);
    if (ready != 0 && ready < mailboxPolls) {
        bool sent = true;
        for (uint32_t i = 0; i < count && sent; ++i)
            sent = mailboxWrite(ops, words[i]);
        done = sent && waitFor(ops, eraseDone) != 0;
    }
    finishProgram(ops, saved);
    return done ? 1 : 0;
}

} // namespace jtaggen2
