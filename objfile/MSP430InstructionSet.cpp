// The tables behind MSP430InstructionSet.h: each fact of the instruction set is one row
// here, so a correction to an opcode, a name or a cycle count is a one-line change.
#include "objfile/MSP430InstructionSet.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

namespace {

constexpr std::array<std::string_view, 16> registerNames = {
    "PC", "SP", "SR", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10", "R11", "R12", "R13", "R14", "R15"};

using F = Msp430Flags;
constexpr std::array<Msp430DoubleOperation, 12> doubleOperations = {{
    {"MOV", "MOVX", 0x4000, F::None, true, false, false},
    {"ADD", "ADDX", 0x5000, F::Addition, true, false, false},
    {"ADDC", "ADDCX", 0x6000, F::Addition, true, true, false},
    {"SUBC", "SUBCX", 0x7000, F::Subtraction, true, true, true},
    {"SUB", "SUBX", 0x8000, F::Subtraction, true, false, true},
    {"CMP", "CMPX", 0x9000, F::Subtraction, false, false, true},
    {"DADD", "DADDX", 0xA000, F::Decimal, true, true, false},
    {"BIT", "BITX", 0xB000, F::Logic, false, false, false},
    {"BIC", "BICX", 0xC000, F::None, true, false, false},
    {"BIS", "BISX", 0xD000, F::None, true, false, false},
    {"XOR", "XORX", 0xE000, F::ExclusiveOr, true, false, false},
    {"AND", "ANDX", 0xF000, F::Logic, true, false, false},
}};

using S = Msp430SingleKind;
constexpr std::array<Msp430SingleOperation, 16> singleOperations = {{
    {"RRC.W", "RRC", S::RotateCarry, {1, 4, 3, 3}},
    {"RRC.B", "RRC", S::RotateCarry, {1, 4, 3, 3}},
    {"SWPB", "SWPB", S::Swap, {1, 4, 3, 3}},
    {nullptr, nullptr, S::None, {0, 0, 0, 0}},
    {"RRA.W", "RRA", S::RotateArithmetic, {1, 4, 3, 3}},
    {"RRA.B", "RRA", S::RotateArithmetic, {1, 4, 3, 3}},
    {"SXT", "SXT", S::SignExtend, {1, 4, 3, 3}},
    {nullptr, nullptr, S::None, {0, 0, 0, 0}},
    {"PUSH.W", "PUSH", S::Push, {3, 5, 4, 4}},
    {"PUSH.B", "PUSH", S::Push, {3, 5, 4, 4}},
    {"CALL", "CALL", S::Call, {4, 5, 4, 5}},
    {nullptr, nullptr, S::None, {0, 0, 0, 0}},
    {"RETI", "RETI", S::Reti, {5, 5, 5, 5}},
    {"CALLA", "CALLA", S::CallaRegister, {4, 6, 5, 5}},
    // &abs20, symbolic, (none), #imm20
    {"CALLA", "CALLA", S::CallaAddress, {6, 6, 0, 4}},
    {nullptr, nullptr, S::None, {0, 0, 0, 0}},
}};

constexpr std::array<Msp430Condition, 8> conditions = {{
    {"JNZ", "JNE", 0x2000, 1},
    {"JZ", "JEQ", 0x2400, 0},
    {"JNC", "JLO", 0x2800, 3},
    {"JC", "JHS", 0x2C00, 2},
    {"JN", nullptr, 0x3000, -1},
    {"JGE", nullptr, 0x3400, 6},
    {"JL", nullptr, 0x3800, 5},
    {"JMP", nullptr, 0x3C00, -1},
}};

using AS = Msp430AddressSyntax;
using AW = Msp430AddressWord;
constexpr std::array<Msp430AddressForm, 16> addressForms = {{
    {"MOVA", AS::IndirectToRegister, AW::None, 0, 3, F::None, true},
    {"MOVA", AS::IncrementToRegister, AW::None, 0, 3, F::None, true},
    {"MOVA", AS::AbsoluteToRegister, AW::HighInSource, 1, 4, F::None, true},
    {"MOVA", AS::IndexedToRegister, AW::Index16, 1, 4, F::None, true},
    {nullptr, AS::Rotate, AW::None, 0, 0, F::None, true},
    {nullptr, AS::Rotate, AW::None, 0, 0, F::None, true},
    {"MOVA", AS::RegisterToAbsolute, AW::HighInDestination, 2, 4, F::None, true},
    {"MOVA", AS::RegisterToIndexed, AW::Index16, 2, 4, F::None, true},
    {"MOVA", AS::ImmediateToRegister, AW::HighInSource, 1, 2, F::None, true},
    {"CMPA", AS::ImmediateToRegister, AW::HighInSource, 1, 3, F::Subtraction, false},
    {"ADDA", AS::ImmediateToRegister, AW::HighInSource, 1, 3, F::Addition, true},
    {"SUBA", AS::ImmediateToRegister, AW::HighInSource, 1, 3, F::Subtraction, true},
    {"MOVA", AS::RegisterToRegister, AW::None, 0, 1, F::None, true},
    {"CMPA", AS::RegisterToRegister, AW::None, 0, 1, F::Subtraction, false},
    {"ADDA", AS::RegisterToRegister, AW::None, 0, 1, F::Addition, true},
    {"SUBA", AS::RegisterToRegister, AW::None, 0, 1, F::Subtraction, true},
}};

constexpr std::array<const char *, 4> rotateMultipleNames = {"RRCM", "RRAM", "RLAM", "RRUM"};

constexpr std::array<Msp430PushPopForm, 4> pushPopForms = {{
    {"PUSHM.A", true, true},
    {"PUSHM.W", true, false},
    {"POPM.A", false, true},
    {"POPM.W", false, false},
}};

constexpr std::array<Msp430FixedWord, 12> fixedWords = {{
    {0x0110, "RETA"},
    {0x1300, "RETI"},
    {0x4130, "RET"},
    {0x4303, "NOP"},
    {0xC222, "CLRN"},
    {0xC232, "DINT"},
    {0xC312, "CLRC"},
    {0xC322, "CLRZ"},
    {0xD222, "SETN"},
    {0xD232, "EINT"},
    {0xD312, "SETC"},
    {0xD322, "SETZ"},
}};

// Cycles of double-operand instructions: rows by source mode (register, indexed,
// indirect/increment), columns by destination (register, PC, memory).
constexpr uint8_t doubleCycles[3][3] = {{1, 2, 4}, {3, 3, 6}, {2, 3, 5}};

const Msp430Mnemonic mnemonics[] = {
    {"RRC", Msp430AsmClass::FormatII, 0x1000, 0, 0},
    {"RRC.W", Msp430AsmClass::FormatII, 0x1000, 0, 0},
    {"RRC.B", Msp430AsmClass::FormatII, 0x1040, 0, 0},
    {"SWPB", Msp430AsmClass::FormatII, 0x1080, 0, 0},
    {"RRA", Msp430AsmClass::FormatII, 0x1100, 0, 0},
    {"RRA.W", Msp430AsmClass::FormatII, 0x1100, 0, 0},
    {"RRA.B", Msp430AsmClass::FormatII, 0x1140, 0, 0},
    {"SXT", Msp430AsmClass::FormatII, 0x1180, 0, 0},
    {"PUSH", Msp430AsmClass::FormatII, 0x1200, 0, 0},
    {"PUSH.W", Msp430AsmClass::FormatII, 0x1200, 0, 0},
    {"PUSH.B", Msp430AsmClass::FormatII, 0x1240, 0, 0},
    {"CALL", Msp430AsmClass::FormatII, 0x1280, 0, 0},
    {"RETI", Msp430AsmClass::FormatII, 0x1300, 0, 0},
    {"CALLA", Msp430AsmClass::CallA, 0x0, 0, 0},
    {"PUSHX", Msp430AsmClass::FormatII, 0x18401200, 0, 0},
    {"PUSHX.W", Msp430AsmClass::FormatII, 0x18401200, 0, 0},
    {"PUSHX.B", Msp430AsmClass::FormatII, 0x18401240, 0, 0},
    {"PUSHX.A", Msp430AsmClass::FormatII, 0x18001240, 0, 0},
    {"MOV", Msp430AsmClass::FormatI, 0x4000, 0, 0},
    {"MOV.W", Msp430AsmClass::FormatI, 0x4000, 0, 0},
    {"MOV.B", Msp430AsmClass::FormatI, 0x4040, 0, 0},
    {"ADD", Msp430AsmClass::FormatI, 0x5000, 0, 0},
    {"ADD.W", Msp430AsmClass::FormatI, 0x5000, 0, 0},
    {"ADD.B", Msp430AsmClass::FormatI, 0x5040, 0, 0},
    {"ADDC", Msp430AsmClass::FormatI, 0x6000, 0, 0},
    {"ADDC.W", Msp430AsmClass::FormatI, 0x6000, 0, 0},
    {"ADDC.B", Msp430AsmClass::FormatI, 0x6040, 0, 0},
    {"SUBC", Msp430AsmClass::FormatI, 0x7000, 0, 0},
    {"SUBC.W", Msp430AsmClass::FormatI, 0x7000, 0, 0},
    {"SUBC.B", Msp430AsmClass::FormatI, 0x7040, 0, 0},
    {"SUB", Msp430AsmClass::FormatI, 0x8000, 0, 0},
    {"SUB.W", Msp430AsmClass::FormatI, 0x8000, 0, 0},
    {"SUB.B", Msp430AsmClass::FormatI, 0x8040, 0, 0},
    {"CMP", Msp430AsmClass::FormatI, 0x9000, 0, 0},
    {"CMP.W", Msp430AsmClass::FormatI, 0x9000, 0, 0},
    {"CMP.B", Msp430AsmClass::FormatI, 0x9040, 0, 0},
    {"DADD", Msp430AsmClass::FormatI, 0xA000, 0, 0},
    {"DADD.W", Msp430AsmClass::FormatI, 0xA000, 0, 0},
    {"DADD.B", Msp430AsmClass::FormatI, 0xA040, 0, 0},
    {"BIT", Msp430AsmClass::FormatI, 0xB000, 0, 0},
    {"BIT.W", Msp430AsmClass::FormatI, 0xB000, 0, 0},
    {"BIT.B", Msp430AsmClass::FormatI, 0xB040, 0, 0},
    {"BIC", Msp430AsmClass::FormatI, 0xC000, 0, 0},
    {"BIC.W", Msp430AsmClass::FormatI, 0xC000, 0, 0},
    {"BIC.B", Msp430AsmClass::FormatI, 0xC040, 0, 0},
    {"BIS", Msp430AsmClass::FormatI, 0xD000, 0, 0},
    {"BIS.W", Msp430AsmClass::FormatI, 0xD000, 0, 0},
    {"BIS.B", Msp430AsmClass::FormatI, 0xD040, 0, 0},
    {"XOR", Msp430AsmClass::FormatI, 0xE000, 0, 0},
    {"XOR.W", Msp430AsmClass::FormatI, 0xE000, 0, 0},
    {"XOR.B", Msp430AsmClass::FormatI, 0xE040, 0, 0},
    {"AND", Msp430AsmClass::FormatI, 0xF000, 0, 0},
    {"AND.W", Msp430AsmClass::FormatI, 0xF000, 0, 0},
    {"AND.B", Msp430AsmClass::FormatI, 0xF040, 0, 0},
    {"JNE", Msp430AsmClass::FormatIII, 0x2000, 0, 0},
    {"JNZ", Msp430AsmClass::FormatIII, 0x2000, 0, 0},
    {"JEQ", Msp430AsmClass::FormatIII, 0x2400, 0, 0},
    {"JZ", Msp430AsmClass::FormatIII, 0x2400, 0, 0},
    {"JNC", Msp430AsmClass::FormatIII, 0x2800, 0, 0},
    {"JC", Msp430AsmClass::FormatIII, 0x2C00, 0, 0},
    {"JN", Msp430AsmClass::FormatIII, 0x3000, 0, 0},
    {"JGE", Msp430AsmClass::FormatIII, 0x3400, 0, 0},
    {"JL", Msp430AsmClass::FormatIII, 0x3800, 0, 0},
    {"JMP", Msp430AsmClass::FormatIII, 0x3C00, 0, 0},
    {"JHS", Msp430AsmClass::FormatIII, 0x2C00, 0, 0},
    {"JLO", Msp430AsmClass::FormatIII, 0x2800, 0, 0},
    {"ADC", Msp430AsmClass::EmulatedI, 0x6000, 0, 0},
    {"ADC.W", Msp430AsmClass::EmulatedI, 0x6000, 0, 0},
    {"ADC.B", Msp430AsmClass::EmulatedI, 0x6040, 0, 0},
    {"DADC", Msp430AsmClass::EmulatedI, 0xA000, 0, 0},
    {"DADC.W", Msp430AsmClass::EmulatedI, 0xA000, 0, 0},
    {"DADC.B", Msp430AsmClass::EmulatedI, 0xA040, 0, 0},
    {"DEC", Msp430AsmClass::EmulatedI, 0x8000, 1, 0},
    {"DEC.W", Msp430AsmClass::EmulatedI, 0x8000, 1, 0},
    {"DEC.B", Msp430AsmClass::EmulatedI, 0x8040, 1, 0},
    {"DECD", Msp430AsmClass::EmulatedI, 0x8000, 2, 0},
    {"DECD.W", Msp430AsmClass::EmulatedI, 0x8000, 2, 0},
    {"DECD.B", Msp430AsmClass::EmulatedI, 0x8040, 2, 0},
    {"INC", Msp430AsmClass::EmulatedI, 0x5000, 1, 0},
    {"INC.W", Msp430AsmClass::EmulatedI, 0x5000, 1, 0},
    {"INC.B", Msp430AsmClass::EmulatedI, 0x5040, 1, 0},
    {"INCD", Msp430AsmClass::EmulatedI, 0x5000, 2, 0},
    {"INCD.W", Msp430AsmClass::EmulatedI, 0x5000, 2, 0},
    {"INCD.B", Msp430AsmClass::EmulatedI, 0x5040, 2, 0},
    {"SBC", Msp430AsmClass::EmulatedI, 0x7000, 0, 0},
    {"SBC.W", Msp430AsmClass::EmulatedI, 0x7000, 0, 0},
    {"SBC.B", Msp430AsmClass::EmulatedI, 0x7040, 0, 0},
    {"INV", Msp430AsmClass::EmulatedI, 0xE000, 0xFFFF, 0},
    {"INV.W", Msp430AsmClass::EmulatedI, 0xE000, 0xFFFF, 0},
    {"INV.B", Msp430AsmClass::EmulatedI, 0xE040, -1, 0},
    {"CLR", Msp430AsmClass::EmulatedI, 0x4000, 0, 0},
    {"CLR.W", Msp430AsmClass::EmulatedI, 0x4000, 0, 0},
    {"CLR.B", Msp430AsmClass::EmulatedI, 0x4040, 0, 0},
    {"TST", Msp430AsmClass::EmulatedI, 0x9000, 0, 0},
    {"TST.W", Msp430AsmClass::EmulatedI, 0x9000, 0, 0},
    {"TST.B", Msp430AsmClass::EmulatedI, 0x9040, 0, 0},
    {"RLA", Msp430AsmClass::EmulatedII, 0x5000, 0, 0},
    {"RLA.W", Msp430AsmClass::EmulatedII, 0x5000, 0, 0},
    {"RLA.B", Msp430AsmClass::EmulatedII, 0x5040, 0, 0},
    {"RLC", Msp430AsmClass::EmulatedII, 0x6000, 0, 0},
    {"RLC.W", Msp430AsmClass::EmulatedII, 0x6000, 0, 0},
    {"RLC.B", Msp430AsmClass::EmulatedII, 0x6040, 0, 0},
    {"CLRC", Msp430AsmClass::EmulatedIII, 0xC000, 1, 0},
    {"CLRN", Msp430AsmClass::EmulatedIII, 0xC000, 4, 0},
    {"CLRZ", Msp430AsmClass::EmulatedIII, 0xC000, 2, 0},
    {"SETC", Msp430AsmClass::EmulatedIII, 0xD000, 1, 0},
    {"SETN", Msp430AsmClass::EmulatedIII, 0xD000, 4, 0},
    {"SETZ", Msp430AsmClass::EmulatedIII, 0xD000, 2, 0},
    {"DINT", Msp430AsmClass::EmulatedIII, 0xC000, 8, 0},
    {"EINT", Msp430AsmClass::EmulatedIII, 0xD000, 8, 0},
    {"POP", Msp430AsmClass::Pop, 0x4000, 0, 0},
    {"POP.W", Msp430AsmClass::Pop, 0x4000, 0, 0},
    {"POP.B", Msp430AsmClass::Pop, 0x4040, 0, 0},
    {"POPX", Msp430AsmClass::Pop, 0x18404000, 0, 0},
    {"POPX.W", Msp430AsmClass::Pop, 0x18404000, 0, 0},
    {"POPX.B", Msp430AsmClass::Pop, 0x18404040, 0, 0},
    {"POPX.A", Msp430AsmClass::Pop, 0x18004040, 0, 0},
    {"BR", Msp430AsmClass::Br, 0x0, 0, 0},
    {"BRA", Msp430AsmClass::Bra, 0x0, 0, 0},
    {"NOP", Msp430AsmClass::Inherent, 0x4303, 0, 0},
    {"RET", Msp430AsmClass::Inherent, 0x4130, 0, 0},
    {"RETI", Msp430AsmClass::Inherent, 0x1300, 0, 0},
    {"MOVX.B", Msp430AsmClass::Extended, 0x4000, 0, 3},
    {"MOVX.W", Msp430AsmClass::Extended, 0x4000, 0, 2},
    {"MOVX", Msp430AsmClass::Extended, 0x4000, 0, 2},
    {"MOVX.A", Msp430AsmClass::Extended, 0x4000, 0, 1},
    {"ADDX.B", Msp430AsmClass::Extended, 0x5000, 0, 3},
    {"ADDX.W", Msp430AsmClass::Extended, 0x5000, 0, 2},
    {"ADDX", Msp430AsmClass::Extended, 0x5000, 0, 2},
    {"ADDX.A", Msp430AsmClass::Extended, 0x5000, 0, 1},
    {"ADDCX.B", Msp430AsmClass::Extended, 0x6000, 0, 3},
    {"ADDCX.W", Msp430AsmClass::Extended, 0x6000, 0, 2},
    {"ADDCX", Msp430AsmClass::Extended, 0x6000, 0, 2},
    {"ADDCX.A", Msp430AsmClass::Extended, 0x6000, 0, 1},
    {"SUBCX.B", Msp430AsmClass::Extended, 0x7000, 0, 3},
    {"SUBCX.W", Msp430AsmClass::Extended, 0x7000, 0, 2},
    {"SUBCX", Msp430AsmClass::Extended, 0x7000, 0, 2},
    {"SUBCX.A", Msp430AsmClass::Extended, 0x7000, 0, 1},
    {"SUBX.B", Msp430AsmClass::Extended, 0x8000, 0, 3},
    {"SUBX.W", Msp430AsmClass::Extended, 0x8000, 0, 2},
    {"SUBX", Msp430AsmClass::Extended, 0x8000, 0, 2},
    {"SUBX.A", Msp430AsmClass::Extended, 0x8000, 0, 1},
    {"CMPX.B", Msp430AsmClass::Extended, 0x9000, 0, 3},
    {"CMPX.W", Msp430AsmClass::Extended, 0x9000, 0, 2},
    {"CMPX", Msp430AsmClass::Extended, 0x9000, 0, 2},
    {"CMPX.A", Msp430AsmClass::Extended, 0x9000, 0, 1},
    {"DADDX.B", Msp430AsmClass::Extended, 0xA000, 0, 3},
    {"DADDX.W", Msp430AsmClass::Extended, 0xA000, 0, 2},
    {"DADDX", Msp430AsmClass::Extended, 0xA000, 0, 2},
    {"DADDX.A", Msp430AsmClass::Extended, 0xA000, 0, 1},
    {"BITX.B", Msp430AsmClass::Extended, 0xB000, 0, 3},
    {"BITX.W", Msp430AsmClass::Extended, 0xB000, 0, 2},
    {"BITX", Msp430AsmClass::Extended, 0xB000, 0, 2},
    {"BITX.A", Msp430AsmClass::Extended, 0xB000, 0, 1},
    {"BICX.B", Msp430AsmClass::Extended, 0xC000, 0, 3},
    {"BICX.W", Msp430AsmClass::Extended, 0xC000, 0, 2},
    {"BICX", Msp430AsmClass::Extended, 0xC000, 0, 2},
    {"BICX.A", Msp430AsmClass::Extended, 0xC000, 0, 1},
    {"BISX.B", Msp430AsmClass::Extended, 0xD000, 0, 3},
    {"BISX.W", Msp430AsmClass::Extended, 0xD000, 0, 2},
    {"BISX", Msp430AsmClass::Extended, 0xD000, 0, 2},
    {"BISX.A", Msp430AsmClass::Extended, 0xD000, 0, 1},
    {"XORX.B", Msp430AsmClass::Extended, 0xE000, 0, 3},
    {"XORX.W", Msp430AsmClass::Extended, 0xE000, 0, 2},
    {"XORX", Msp430AsmClass::Extended, 0xE000, 0, 2},
    {"XORX.A", Msp430AsmClass::Extended, 0xE000, 0, 1},
    {"ANDX.B", Msp430AsmClass::Extended, 0xF000, 0, 3},
    {"ANDX.W", Msp430AsmClass::Extended, 0xF000, 0, 2},
    {"ANDX", Msp430AsmClass::Extended, 0xF000, 0, 2},
    {"ANDX.A", Msp430AsmClass::Extended, 0xF000, 0, 1},
    {"ADCX.B", Msp430AsmClass::ExtendedEmulated, 0x6000, 0, 3},
    {"ADCX.W", Msp430AsmClass::ExtendedEmulated, 0x6000, 0, 2},
    {"ADCX", Msp430AsmClass::ExtendedEmulated, 0x6000, 0, 2},
    {"ADCX.A", Msp430AsmClass::ExtendedEmulated, 0x6000, 0, 1},
    {"DADCX.B", Msp430AsmClass::ExtendedEmulated, 0xA000, 0, 3},
    {"DADCX.W", Msp430AsmClass::ExtendedEmulated, 0xA000, 0, 2},
    {"DADCX", Msp430AsmClass::ExtendedEmulated, 0xA000, 0, 2},
    {"DADCX.A", Msp430AsmClass::ExtendedEmulated, 0xA000, 0, 1},
    {"DECX.B", Msp430AsmClass::ExtendedEmulated, 0x8000, 1, 3},
    {"DECX.W", Msp430AsmClass::ExtendedEmulated, 0x8000, 1, 2},
    {"DECX", Msp430AsmClass::ExtendedEmulated, 0x8000, 1, 2},
    {"DECX.A", Msp430AsmClass::ExtendedEmulated, 0x8000, 1, 1},
    {"DECDX.B", Msp430AsmClass::ExtendedEmulated, 0x8000, 2, 3},
    {"DECDX.W", Msp430AsmClass::ExtendedEmulated, 0x8000, 2, 2},
    {"DECDX", Msp430AsmClass::ExtendedEmulated, 0x8000, 2, 2},
    {"DECDX.A", Msp430AsmClass::ExtendedEmulated, 0x8000, 2, 1},
    {"INCX.B", Msp430AsmClass::ExtendedEmulated, 0x5000, 1, 3},
    {"INCX.W", Msp430AsmClass::ExtendedEmulated, 0x5000, 1, 2},
    {"INCX", Msp430AsmClass::ExtendedEmulated, 0x5000, 1, 2},
    {"INCX.A", Msp430AsmClass::ExtendedEmulated, 0x5000, 1, 1},
    {"INCDX.B", Msp430AsmClass::ExtendedEmulated, 0x5000, 2, 3},
    {"INCDX.W", Msp430AsmClass::ExtendedEmulated, 0x5000, 2, 2},
    {"INCDX", Msp430AsmClass::ExtendedEmulated, 0x5000, 2, 2},
    {"INCDX.A", Msp430AsmClass::ExtendedEmulated, 0x5000, 2, 1},
    {"SBCX.B", Msp430AsmClass::ExtendedEmulated, 0x7000, 0, 3},
    {"SBCX.W", Msp430AsmClass::ExtendedEmulated, 0x7000, 0, 2},
    {"SBCX", Msp430AsmClass::ExtendedEmulated, 0x7000, 0, 2},
    {"SBCX.A", Msp430AsmClass::ExtendedEmulated, 0x7000, 0, 1},
    {"INVX.B", Msp430AsmClass::ExtendedEmulated, 0xE000, 0xFFFFF, 3},
    {"INVX.W", Msp430AsmClass::ExtendedEmulated, 0xE000, 0xFFFFF, 2},
    {"INVX", Msp430AsmClass::ExtendedEmulated, 0xE000, 0xFFFFF, 2},
    {"INVX.A", Msp430AsmClass::ExtendedEmulated, 0xE000, 0xFFFFF, 1},
    {"CLRX.B", Msp430AsmClass::ExtendedEmulated, 0x4000, 0, 3},
    {"CLRX.W", Msp430AsmClass::ExtendedEmulated, 0x4000, 0, 2},
    {"CLRX", Msp430AsmClass::ExtendedEmulated, 0x4000, 0, 2},
    {"CLRX.A", Msp430AsmClass::ExtendedEmulated, 0x4000, 0, 1},
    {"TSTX.B", Msp430AsmClass::ExtendedEmulated, 0x9000, 0, 3},
    {"TSTX.W", Msp430AsmClass::ExtendedEmulated, 0x9000, 0, 2},
    {"TSTX", Msp430AsmClass::ExtendedEmulated, 0x9000, 0, 2},
    {"TSTX.A", Msp430AsmClass::ExtendedEmulated, 0x9000, 0, 1},
    {"MOVA", Msp430AsmClass::AddressWord, 0x80, 0, 0},
    {"CMPA", Msp430AsmClass::AddressWord, 0x90, 0, 0},
    {"ADDA", Msp430AsmClass::AddressWord, 0xA0, 0, 0},
    {"SUBA", Msp430AsmClass::AddressWord, 0xB0, 0, 0},
    {"RETA", Msp430AsmClass::XInherent, 0x110, 0, 0},
    {"RETX", Msp430AsmClass::RetX, 0x0, 0, 0},
    {"CALLX", Msp430AsmClass::CallX, 0x0, 0, 0},
    {"RRUX", Msp430AsmClass::ExtendedRotate, 0x0, 0, 1},
    {"RRAX", Msp430AsmClass::ExtendedRotate, 0x0, 1, 1},
    {"RRCX", Msp430AsmClass::ExtendedRotate, 0x0, 3, 1},
    {"RLAX", Msp430AsmClass::ExtendedRotate, 0x0, 2, 1},
    {"RLCX", Msp430AsmClass::ExtendedRotate, 0x0, 4, 1},
    {"RRUX.W", Msp430AsmClass::ExtendedRotate, 0x0, 0, 1},
    {"RRAX.W", Msp430AsmClass::ExtendedRotate, 0x0, 1, 1},
    {"RRCX.W", Msp430AsmClass::ExtendedRotate, 0x0, 3, 1},
    {"RLAX.W", Msp430AsmClass::ExtendedRotate, 0x0, 2, 1},
    {"RLCX.W", Msp430AsmClass::ExtendedRotate, 0x0, 4, 1},
    {"RRUX.B", Msp430AsmClass::ExtendedRotate, 0x0, 0, 0},
    {"RRAX.B", Msp430AsmClass::ExtendedRotate, 0x0, 1, 0},
    {"RRCX.B", Msp430AsmClass::ExtendedRotate, 0x0, 3, 0},
    {"RLAX.B", Msp430AsmClass::ExtendedRotate, 0x0, 2, 0},
    {"RLCX.B", Msp430AsmClass::ExtendedRotate, 0x0, 4, 0},
    {"RRUX.A", Msp430AsmClass::ExtendedRotate, 0x0, 0, 2},
    {"RRAX.A", Msp430AsmClass::ExtendedRotate, 0x0, 1, 2},
    {"RRCX.A", Msp430AsmClass::ExtendedRotate, 0x0, 3, 2},
    {"RLAX.A", Msp430AsmClass::ExtendedRotate, 0x0, 2, 2},
    {"RLCX.A", Msp430AsmClass::ExtendedRotate, 0x0, 4, 2},
    {"RRCM.A", Msp430AsmClass::RotateMultiple, 0x40, 0, 0},
    {"RRAM.A", Msp430AsmClass::RotateMultiple, 0x140, 0, 0},
    {"RLAM.A", Msp430AsmClass::RotateMultiple, 0x240, 0, 0},
    {"RRUM.A", Msp430AsmClass::RotateMultiple, 0x340, 0, 0},
    {"RRCM", Msp430AsmClass::RotateMultiple, 0x50, 0, 0},
    {"RRAM", Msp430AsmClass::RotateMultiple, 0x150, 0, 0},
    {"RLAM", Msp430AsmClass::RotateMultiple, 0x250, 0, 0},
    {"RRUM", Msp430AsmClass::RotateMultiple, 0x350, 0, 0},
    {"RRCM.W", Msp430AsmClass::RotateMultiple, 0x50, 0, 0},
    {"RRAM.W", Msp430AsmClass::RotateMultiple, 0x150, 0, 0},
    {"RLAM.W", Msp430AsmClass::RotateMultiple, 0x250, 0, 0},
    {"RRUM.W", Msp430AsmClass::RotateMultiple, 0x350, 0, 0},
    {"PUSHM", Msp430AsmClass::PushPopMultiple, 0x1500, 0, 0},
    {"PUSHM.W", Msp430AsmClass::PushPopMultiple, 0x1500, 0, 0},
    {"PUSHM.A", Msp430AsmClass::PushPopMultiple, 0x1400, 0, 0},
    {"POPM", Msp430AsmClass::PushPopMultiple, 0x1700, 0, 0},
    {"POPM.W", Msp430AsmClass::PushPopMultiple, 0x1700, 0, 0},
    {"POPM.A", Msp430AsmClass::PushPopMultiple, 0x1600, 0, 0},
};

} // namespace

std::string_view msp430RegisterName(unsigned number)
{
    return registerNames[number % 16];
}

Msp430Size msp430OperandSize(uint32_t opcodeWord)
{
    const bool byte = msp430IsByte(opcodeWord);
    if (!msp430IsExtended(opcodeWord) || (opcodeWord & Msp430AlBit))
        return byte ? Msp430Size::Byte : Msp430Size::Word;
    return byte ? Msp430Size::Address : Msp430Size::Word;
}

Msp430Format msp430Format(uint16_t w)
{
    if (w >= 0x4000)
        return Msp430Format::DoubleOperand;
    if (w >= 0x2000)
        return Msp430Format::Jump;
    if (w >= 0x1800)
        return Msp430Format::ExtensionWord;
    if (w >= 0x1400)
        return Msp430Format::PushPopMultiple;
    if (w >= 0x1000)
        return Msp430Format::SingleOperand;
    return msp430IsRotateMultiple(w) ? Msp430Format::RotateMultiple : Msp430Format::Address;
}

const Msp430DoubleOperation *msp430DoubleOperation(uint16_t w)
{
    return w >= 0x4000 ? &doubleOperations[(w >> 12) - 4] : nullptr;
}

unsigned msp430DoubleOperandCycles(unsigned sourceMode, unsigned destinationMode, unsigned destinationRegister)
{
    const unsigned row = sourceMode == 0 ? 0 : sourceMode == 1 ? 1 : 2;
    const unsigned column = destinationMode ? 2 : destinationRegister == Msp430PC ? 1 : 0;
    return doubleCycles[row][column];
}

const Msp430SingleOperation &msp430SingleOperation(uint16_t w)
{
    return singleOperations[(w >> 6) & 0xF];
}

const Msp430Condition &msp430Condition(unsigned index)
{
    return conditions[index & 7];
}

const Msp430AddressForm &msp430AddressForm(uint16_t w)
{
    return addressForms[(w >> 4) & 0xF];
}

const char *msp430RotateMultipleName(uint16_t w)
{
    return rotateMultipleNames[(w >> 8) & 0x3];
}

const Msp430PushPopForm &msp430PushPopForm(uint16_t w)
{
    return pushPopForms[(w >> 8) & 0x3];
}

std::span<const Msp430FixedWord> msp430FixedWords()
{
    return fixedWords;
}

const char *msp430FixedWordName(uint16_t w)
{
    for (const Msp430FixedWord &fixed : fixedWords)
        if (fixed.word == w)
            return fixed.name;
    return nullptr;
}

bool msp430ConstantGenerator(uint32_t value, uint32_t mask, bool fourAndEight, Msp430Constant *form)
{
    if (value == mask)
        *form = {Msp430CG, 3};
    else if (value <= 2)
        *form = {Msp430CG, uint8_t(value)};
    else if (fourAndEight && value == 4)
        *form = {Msp430SR, 2};
    else if (fourAndEight && value == 8)
        *form = {Msp430SR, 3};
    else
        return false;
    return true;
}

bool msp430ConstantValue(unsigned reg, unsigned mode, int32_t *value)
{
    static constexpr int32_t cg[4] = {0, 1, 2, -1};
    if (reg == Msp430CG) {
        *value = cg[mode & 3];
        return true;
    }
    if (reg == Msp430SR && mode >= 2) {
        *value = mode == 2 ? 4 : 8;
        return true;
    }
    return false;
}

std::span<const Msp430Mnemonic> msp430Mnemonics()
{
    return mnemonics;
}

const Msp430Mnemonic *msp430FindMnemonic(std::string_view upperName)
{
    // Later entries replace earlier ones of the same name, as the assembler's table does.
    static const std::unordered_map<std::string_view, const Msp430Mnemonic *> byName = [] {
        std::unordered_map<std::string_view, const Msp430Mnemonic *> map;
        for (const Msp430Mnemonic &m : mnemonics)
            map[m.name] = &m;
        return map;
    }();
    const auto it = byName.find(upperName);
    return it == byName.end() ? nullptr : it->second;
}

bool msp430EndsControlFlow(uint32_t opcodeWord)
{
    const uint16_t w = uint16_t(opcodeWord);
    if (msp430IsJump(opcodeWord))
        return !msp430IsExtended(opcodeWord) && (w & 0xFC00) == Msp430Jmp;
    if (!msp430IsExtended(opcodeWord)) {
        if (w == Msp430Reti || w == Msp430Reta)
            return true;
        // MOVA into PC (BRA, RETA): the forms of bits 7-4 that load a register are 0-3
        // (@Rs, @Rs+, &abs, x(Rs)), 8 (#imm) and 12 (Rs).
        if (opcodeWord < 0x1000 && msp430DestinationRegister(w) == Msp430PC) {
            const unsigned group = (w >> 4) & 0xF;
            return group <= 3 || group == 8 || group == 12;
        }
    }
    // MOV (and MOVX) with register PC as destination is a branch; RET is MOV @SP+,PC.
    return msp430IsDoubleOperand(opcodeWord) && (w & 0xF000) == 0x4000 && msp430DestinationMode(w) == 0
        && msp430DestinationRegister(w) == Msp430PC;
}
