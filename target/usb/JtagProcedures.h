// The host-side MSP430 JTAG procedures that fill a table's defaults: the TAP walks over the pin
// primitives, the first-generation CPU, memory, flash and EEM sequences, and the second-
// generation sequences with their RAM-resident flash programs. Each is reached through the
// table; this header exists so the table can switch families and tests can name them.
#pragma once

#include <cstdint>
#include <vector>

struct JtagOperations;

namespace jtaghost {

// TAP level.
void shiftInIR(JtagOperations *ops, uint8_t instruction);
uint8_t shiftInOutIR(JtagOperations *ops, uint8_t instruction);
void shiftInDR8(JtagOperations *ops, uint8_t value);
uint8_t shiftInOutDR8(JtagOperations *ops, uint8_t value);
void shiftInDR16(JtagOperations *ops, uint16_t value);
uint16_t shiftInOutDR16(JtagOperations *ops, uint16_t value);
void shiftInDR20(JtagOperations *ops, uint32_t value);
uint32_t shiftInOutDR20(JtagOperations *ops, uint32_t value);
void shiftInDR32(JtagOperations *ops, uint32_t value);
uint32_t shiftInOutDR32(JtagOperations *ops, uint32_t value);
void resetTap(JtagOperations *ops);
int fuseBlown(JtagOperations *ops);

// CPU control.
int setInstructionFetch(JtagOperations *ops);
int haltCPU(JtagOperations *ops);
int releaseCPU(JtagOperations *ops);
int executeInstructions(JtagOperations *ops, int count, const uint16_t *words);
uint32_t readPC(JtagOperations *ops);
int pucReset(JtagOperations *ops, uint32_t *pc, uint16_t *watchdog);
int enterDebugState(JtagOperations *ops, uint32_t registers[16], int all, uint16_t *watchdog);
int exitDebugState(JtagOperations *ops, uint32_t registers[16], int all, uint16_t *watchdog);
int readCPURegisters(JtagOperations *ops, uint32_t registers[16]);
int writeCPURegister(JtagOperations *ops, int number, uint32_t value);
int writeCPURegisters(JtagOperations *ops, const uint32_t registers[16], uint16_t mask);

// Memory.
int readWord(JtagOperations *ops, uint32_t address, uint16_t *value);
int writeWord(JtagOperations *ops, uint32_t address, uint16_t value);
int peekWords(JtagOperations *ops, uint32_t address, uint32_t count, uint16_t *words);
int peekBytes(JtagOperations *ops, uint32_t address, uint32_t count, uint8_t *bytes);
int pokeWords(JtagOperations *ops, uint32_t address, uint32_t count, const uint16_t *words);
int pokeBytes(JtagOperations *ops, uint32_t address, uint32_t count, const uint8_t *bytes);
uint16_t verifyPSAWords(JtagOperations *ops, uint32_t address, uint32_t count);

// Flash.
int flashErase(JtagOperations *ops, uint16_t mode, uint32_t address, uint32_t third);
int eraseSegment(JtagOperations *ops, uint32_t address);
int eraseAll(JtagOperations *ops);
int flashWrite(JtagOperations *ops, uint32_t address, uint32_t count, const uint16_t *words);
int flashBlockModeBegin(JtagOperations *ops);
int flashBlockModeWrite(JtagOperations *ops, uint32_t address, const uint16_t *words, uint32_t blocks);
int flashBlockModeEnd(JtagOperations *ops);
int flashWriteWords(JtagOperations *ops, uint32_t address, uint32_t count, const uint16_t *words, int blockAllowed);
int flashWriteBytes(JtagOperations *ops, uint32_t address, uint32_t length, const uint8_t *bytes, int blockAllowed);

// EEM.
int readEEMRegisters(JtagOperations *ops, uint32_t address, int count, uint32_t *values);
int writeEEMRegisters(JtagOperations *ops, uint32_t address, int count, const uint32_t *values);
int bitOpEEMRegister(JtagOperations *ops, uint32_t address, uint32_t mask, uint32_t bits);

} // namespace jtaghost

namespace jtaggen2 {

int pucReset(JtagOperations *ops, uint32_t *pc, uint16_t *watchdog);
int enterDebugState(JtagOperations *ops, uint32_t registers[16], int all, uint16_t *watchdog);
int exitDebugState(JtagOperations *ops, uint32_t registers[16], int all, uint16_t *watchdog);
int readCPURegisters(JtagOperations *ops, uint32_t registers[16]);
int peekWords(JtagOperations *ops, uint32_t address, uint32_t count, uint16_t *words);
int peekBytes(JtagOperations *ops, uint32_t address, uint32_t count, uint8_t *bytes);
int pokeWords(JtagOperations *ops, uint32_t address, uint32_t count, const uint16_t *words);
int pokeBytes(JtagOperations *ops, uint32_t address, uint32_t count, const uint8_t *bytes);
uint16_t verifyPSAWords(JtagOperations *ops, uint32_t address, uint32_t count);
int flashErase(JtagOperations *ops, uint16_t mode, uint32_t address, uint32_t ramAddress);
int flashWrite(JtagOperations *ops, uint32_t address, uint32_t count, const uint16_t *words);

// Register access by instruction feed; the check of the JTAG state fails with 0.
int readRegister(JtagOperations *ops, int number, uint32_t &value);
int writeRegister(JtagOperations *ops, int number, uint32_t value);
int setPC(JtagOperations *ops, uint32_t address);
// The mailbox: a read without the output-ready bit leaves value as it was.
int mailboxRead(JtagOperations *ops, uint32_t &value);
int mailboxWrite(JtagOperations *ops, uint16_t word);

// The RAM-resident programs, header unpatched: those the build assembled, unless replaced.
const std::vector<uint8_t> &eraseProgram();
const std::vector<uint8_t> &writeProgram();
// Replaces the programs (tests of a failing program; an empty one makes the procedures fail).
void setFlashPrograms(std::vector<uint8_t> erase, std::vector<uint8_t> write);

constexpr uint32_t eraseDone = 0xCAFEBABE;
constexpr uint32_t writeReady = 0xABADBABE;
constexpr int mailboxPolls = 3000;

} // namespace jtaggen2
