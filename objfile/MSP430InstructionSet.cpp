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

using F = MSP430Flags;
constexpr std::array<MSP430DoubleOperation, 12> doubleOperations = {{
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

using S = MSP430SingleKind;
constexpr std::array<MSP430SingleOperation, 16> singleOperations = {{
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

constexpr std::array<MSP430Condition, 8> conditions = {{
    {"JNZ", "JNE", 0x2000, 1},
    {"JZ", "JEQ", 0x2400, 0},
    {"JNC", "JLO", 0x2800, 3},
    {"JC", "JHS", 0x2C00, 2},
    {"JN", nullptr, 0x3000, -1},
    {"JGE", nullptr, 0x3400, 6},
    {"JL", nullptr, 0x3800, 5},
    {"JMP", nullptr, 0x3C00, -1},
}};

using AS = MSP430AddressSyntax;
using AW = MSP430AddressWord;
constexpr std::array<MSP430AddressForm, 16> addressForms = {{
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

constexpr std::array<MSP430PushPopForm, 4> pushPopForms = {{
    {"PUSHM.A", true, true},
    {"PUSHM.W", true, false},
    {"POPM.A", false, true},
    {"POPM.W", false, false},
}};

constexpr std::array<MSP430FixedWord, 12> fixedWords = {{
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

const MSP430Mnemonic mnemonics[] = {
    {"RRC", MSP430AsmClass::FormatII, 0x1000, 0, 0},
    {"RRC.W", MSP430AsmClass::FormatII, 0x1000, 0, 0},
    {"RRC.B", MSP430AsmClass::FormatII, 0x1040, 0, 0},
    {"SWPB", MSP430AsmClass::FormatII, 0x1080, 0, 0},
    {"RRA", MSP430AsmClass::FormatII, 0x1100, 0, 0},
    {"RRA.W", MSP430AsmClass::FormatII, 0x1100, 0, 0},
    {"RRA.B", MSP430AsmClass::FormatII, 0x1140, 0, 0},
    {"SXT", MSP430AsmClass::FormatII, 0x1180, 0, 0},
    {"PUSH", MSP430AsmClass::FormatII, 0x1200, 0, 0},
    {"PUSH.W", MSP430AsmClass::FormatII, 0x1200, 0, 0},
    {"PUSH.B", MSP430AsmClass::FormatII, 0x1240, 0, 0},
    {"CALL", MSP430AsmClass::FormatII, 0x1280, 0, 0},
    {"RETI", MSP430AsmClass::FormatII, 0x1300, 0, 0},
    {"CALLA", MSP430AsmClass::CallA, 0x0, 0, 0},
    {"PUSHX", MSP430AsmClass::FormatII, 0x18401200, 0, 0},
    {"PUSHX.W", MSP430AsmClass::FormatII, 0x18401200, 0, 0},
    {"PUSHX.B", MSP430AsmClass::FormatII, 0x18401240, 0, 0},
    {"PUSHX.A", MSP430AsmClass::FormatII, 0x18001240, 0, 0},
    {"MOV", MSP430AsmClass::FormatI, 0x4000, 0, 0},
    {"MOV.W", MSP430AsmClass::FormatI, 0x4000, 0, 0},
    {"MOV.B", MSP430AsmClass::FormatI, 0x4040, 0, 0},
    {"ADD", MSP430AsmClass::FormatI, 0x5000, 0, 0},
    {"ADD.W", MSP430AsmClass::FormatI, 0x5000, 0, 0},
    {"ADD.B", MSP430AsmClass::FormatI, 0x5040, 0, 0},
    {"ADDC", MSP430AsmClass::FormatI, 0x6000, 0, 0},
    {"ADDC.W", MSP430AsmClass::FormatI, 0x6000, 0, 0},
    {"ADDC.B", MSP430AsmClass::FormatI, 0x6040, 0, 0},
    {"SUBC", MSP430AsmClass::FormatI, 0x7000, 0, 0},
    {"SUBC.W", MSP430AsmClass::FormatI, 0x7000, 0, 0},
    {"SUBC.B", MSP430AsmClass::FormatI, 0x7040, 0, 0},
    {"SUB", MSP430AsmClass::FormatI, 0x8000, 0, 0},
    {"SUB.W", MSP430AsmClass::FormatI, 0x8000, 0, 0},
    {"SUB.B", MSP430AsmClass::FormatI, 0x8040, 0, 0},
    {"CMP", MSP430AsmClass::FormatI, 0x9000, 0, 0},
    {"CMP.W", MSP430AsmClass::FormatI, 0x9000, 0, 0},
    {"CMP.B", MSP430AsmClass::FormatI, 0x9040, 0, 0},
    {"DADD", MSP430AsmClass::FormatI, 0xA000, 0, 0},
    {"DADD.W", MSP430AsmClass::FormatI, 0xA000, 0, 0},
    {"DADD.B", MSP430AsmClass::FormatI, 0xA040, 0, 0},
    {"BIT", MSP430AsmClass::FormatI, 0xB000, 0, 0},
    {"BIT.W", MSP430AsmClass::FormatI, 0xB000, 0, 0},
    {"BIT.B", MSP430AsmClass::FormatI, 0xB040, 0, 0},
    {"BIC", MSP430AsmClass::FormatI, 0xC000, 0, 0},
    {"BIC.W", MSP430AsmClass::FormatI, 0xC000, 0, 0},
    {"BIC.B", MSP430AsmClass::FormatI, 0xC040, 0, 0},
    {"BIS", MSP430AsmClass::FormatI, 0xD000, 0, 0},
    {"BIS.W", MSP430AsmClass::FormatI, 0xD000, 0, 0},
    {"BIS.B", MSP430AsmClass::FormatI, 0xD040, 0, 0},
    {"XOR", MSP430AsmClass::FormatI, 0xE000, 0, 0},
    {"XOR.W", MSP430AsmClass::FormatI, 0xE000, 0, 0},
    {"XOR.B", MSP430AsmClass::FormatI, 0xE040, 0, 0},
    {"AND", MSP430AsmClass::FormatI, 0xF000, 0, 0},
    {"AND.W", MSP430AsmClass::FormatI, 0xF000, 0, 0},
    {"AND.B", MSP430AsmClass::FormatI, 0xF040, 0, 0},
    {"JNE", MSP430AsmClass::FormatIII, 0x2000, 0, 0},
    {"JNZ", MSP430AsmClass::FormatIII, 0x2000, 0, 0},
    {"JEQ", MSP430AsmClass::FormatIII, 0x2400, 0, 0},
    {"JZ", MSP430AsmClass::FormatIII, 0x2400, 0, 0},
    {"JNC", MSP430AsmClass::FormatIII, 0x2800, 0, 0},
    {"JC", MSP430AsmClass::FormatIII, 0x2C00, 0, 0},
    {"JN", MSP430AsmClass::FormatIII, 0x3000, 0, 0},
    {"JGE", MSP430AsmClass::FormatIII, 0x3400, 0, 0},
    {"JL", MSP430AsmClass::FormatIII, 0x3800, 0, 0},
    {"JMP", MSP430AsmClass::FormatIII, 0x3C00, 0, 0},
    {"JHS", MSP430AsmClass::FormatIII, 0x2C00, 0, 0},
    {"JLO", MSP430AsmClass::FormatIII, 0x2800, 0, 0},
    {"ADC", MSP430AsmClass::EmulatedI, 0x6000, 0, 0},
    {"ADC.W", MSP430AsmClass::EmulatedI, 0x6000, 0, 0},
    {"ADC.B", MSP430AsmClass::EmulatedI, 0x6040, 0, 0},
    {"DADC", MSP430AsmClass::EmulatedI, 0xA000, 0, 0},
    {"DADC.W", MSP430AsmClass::EmulatedI, 0xA000, 0, 0},
    {"DADC.B", MSP430AsmClass::EmulatedI, 0xA040, 0, 0},
    {"DEC", MSP430AsmClass::EmulatedI, 0x8000, 1, 0},
    {"DEC.W", MSP430AsmClass::EmulatedI, 0x8000, 1, 0},
    {"DEC.B", MSP430AsmClass::EmulatedI, 0x8040, 1, 0},
    {"DECD", MSP430AsmClass::EmulatedI, 0x8000, 2, 0},
    {"DECD.W", MSP430AsmClass::EmulatedI, 0x8000, 2, 0},
    {"DECD.B", MSP430AsmClass::EmulatedI, 0x8040, 2, 0},
    {"INC", MSP430AsmClass::EmulatedI, 0x5000, 1, 0},
    {"INC.W", MSP430AsmClass::EmulatedI, 0x5000, 1, 0},
    {"INC.B", MSP430AsmClass::EmulatedI, 0x5040, 1, 0},
    {"INCD", MSP430AsmClass::EmulatedI, 0x5000, 2, 0},
    {"INCD.W", MSP430AsmClass::EmulatedI, 0x5000, 2, 0},
    {"INCD.B", MSP430AsmClass::EmulatedI, 0x5040, 2, 0},
    {"SBC", MSP430AsmClass::EmulatedI, 0x7000, 0, 0},
    {"SBC.W", MSP430AsmClass::EmulatedI, 0x7000, 0, 0},
    {"SBC.B", MSP430AsmClass::EmulatedI, 0x7040, 0, 0},
    {"INV", MSP430AsmClass::EmulatedI, 0xE000, 0xFFFF, 0},
    {"INV.W", MSP430AsmClass::EmulatedI, 0xE000, 0xFFFF, 0},
    {"INV.B", MSP430AsmClass::EmulatedI, 0xE040, -1, 0},
    {"CLR", MSP430AsmClass::EmulatedI, 0x4000, 0, 0},
    {"CLR.W", MSP430AsmClass::EmulatedI, 0x4000, 0, 0},
    {"CLR.B", MSP430AsmClass::EmulatedI, 0x4040, 0, 0},
    {"TST", MSP430AsmClass::EmulatedI, 0x9000, 0, 0},
    {"TST.W", MSP430AsmClass::EmulatedI, 0x9000, 0, 0},
    {"TST.B", MSP430AsmClass::EmulatedI, 0x9040, 0, 0},
    {"RLA", MSP430AsmClass::EmulatedII, 0x5000, 0, 0},
    {"RLA.W", MSP430AsmClass::EmulatedII, 0x5000, 0, 0},
    {"RLA.B", MSP430AsmClass::EmulatedII, 0x5040, 0, 0},
    {"RLC", MSP430AsmClass::EmulatedII, 0x6000, 0, 0},
    {"RLC.W", MSP430AsmClass::EmulatedII, 0x6000, 0, 0},
    {"RLC.B", MSP430AsmClass::EmulatedII, 0x6040, 0, 0},
    {"CLRC", MSP430AsmClass::EmulatedIII, 0xC000, 1, 0},
    {"CLRN", MSP430AsmClass::EmulatedIII, 0xC000, 4, 0},
    {"CLRZ", MSP430AsmClass::EmulatedIII, 0xC000, 2, 0},
    {"SETC", MSP430AsmClass::EmulatedIII, 0xD000, 1, 0},
    {"SETN", MSP430AsmClass::EmulatedIII, 0xD000, 4, 0},
    {"SETZ", MSP430AsmClass::EmulatedIII, 0xD000, 2, 0},
    {"DINT", MSP430AsmClass::EmulatedIII, 0xC000, 8, 0},
    {"EINT", MSP430AsmClass::EmulatedIII, 0xD000, 8, 0},
    {"POP", MSP430AsmClass::Pop, 0x4000, 0, 0},
    {"POP.W", MSP430AsmClass::Pop, 0x4000, 0, 0},
    {"POP.B", MSP430AsmClass::Pop, 0x4040, 0, 0},
    {"POPX", MSP430AsmClass::Pop, 0x18404000, 0, 0},
    {"POPX.W", MSP430AsmClass::Pop, 0x18404000, 0, 0},
    {"POPX.B", MSP430AsmClass::Pop, 0x18404040, 0, 0},
    {"POPX.A", MSP430AsmClass::Pop, 0x18004040, 0, 0},
    {"BR", MSP430AsmClass::Br, 0x0, 0, 0},
    {"BRA", MSP430AsmClass::Bra, 0x0, 0, 0},
    {"NOP", MSP430AsmClass::Inherent, 0x4303, 0, 0},
    {"RET", MSP430AsmClass::Inherent, 0x4130, 0, 0},
    {"RETI", MSP430AsmClass::Inherent, 0x1300, 0, 0},
    {"MOVX.B", MSP430AsmClass::Extended, 0x4000, 0, 3},
    {"MOVX.W", MSP430AsmClass::Extended, 0x4000, 0, 2},
    {"MOVX", MSP430AsmClass::Extended, 0x4000, 0, 2},
    {"MOVX.A", MSP430AsmClass::Extended, 0x4000, 0, 1},
    {"ADDX.B", MSP430AsmClass::Extended, 0x5000, 0, 3},
    {"ADDX.W", MSP430AsmClass::Extended, 0x5000, 0, 2},
    {"ADDX", MSP430AsmClass::Extended, 0x5000, 0, 2},
    {"ADDX.A", MSP430AsmClass::Extended, 0x5000, 0, 1},
    {"ADDCX.B", MSP430AsmClass::Extended, 0x6000, 0, 3},
    {"ADDCX.W", MSP430AsmClass::Extended, 0x6000, 0, 2},
    {"ADDCX", MSP430AsmClass::Extended, 0x6000, 0, 2},
    {"ADDCX.A", MSP430AsmClass::Extended, 0x6000, 0, 1},
    {"SUBCX.B", MSP430AsmClass::Extended, 0x7000, 0, 3},
    {"SUBCX.W", MSP430AsmClass::Extended, 0x7000, 0, 2},
    {"SUBCX", MSP430AsmClass::Extended, 0x7000, 0, 2},
    {"SUBCX.A", MSP430AsmClass::Extended, 0x7000, 0, 1},
    {"SUBX.B", MSP430AsmClass::Extended, 0x8000, 0, 3},
    {"SUBX.W", MSP430AsmClass::Extended, 0x8000, 0, 2},
    {"SUBX", MSP430AsmClass::Extended, 0x8000, 0, 2},
    {"SUBX.A", MSP430AsmClass::Extended, 0x8000, 0, 1},
    {"CMPX.B", MSP430AsmClass::Extended, 0x9000, 0, 3},
    {"CMPX.W", MSP430AsmClass::Extended, 0x9000, 0, 2},
    {"CMPX", MSP430AsmClass::Extended, 0x9000, 0, 2},
    {"CMPX.A", MSP430AsmClass::Extended, 0x9000, 0, 1},
    {"DADDX.B", MSP430AsmClass::Extended, 0xA000, 0, 3},
    {"DADDX.W", MSP430AsmClass::Extended, 0xA000, 0, 2},
    {"DADDX", MSP430AsmClass::Extended, 0xA000, 0, 2},
    {"DADDX.A", MSP430AsmClass::Extended, 0xA000, 0, 1},
    {"BITX.B", MSP430AsmClass::Extended, 0xB000, 0, 3},
    {"BITX.W", MSP430AsmClass::Extended, 0xB000, 0, 2},
    {"BITX", MSP430AsmClass::Extended, 0xB000, 0, 2},
    {"BITX.A", MSP430AsmClass::Extended, 0xB000, 0, 1},
    {"BICX.B", MSP430AsmClass::Extended, 0xC000, 0, 3},
    {"BICX.W", MSP430AsmClass::Extended, 0xC000, 0, 2},
    {"BICX", MSP430AsmClass::Extended, 0xC000, 0, 2},
    {"BICX.A", MSP430AsmClass::Extended, 0xC000, 0, 1},
    {"BISX.B", MSP430AsmClass::Extended, 0xD000, 0, 3},
    {"BISX.W", MSP430AsmClass::Extended, 0xD000, 0, 2},
    {"BISX", MSP430AsmClass::Extended, 0xD000, 0, 2},
    {"BISX.A", MSP430AsmClass::Extended, 0xD000, 0, 1},
    {"XORX.B", MSP430AsmClass::Extended, 0xE000, 0, 3},
    {"XORX.W", MSP430AsmClass::Extended, 0xE000, 0, 2},
    {"XORX", MSP430AsmClass::Extended, 0xE000, 0, 2},
    {"XORX.A", MSP430AsmClass::Extended, 0xE000, 0, 1},
    {"ANDX.B", MSP430AsmClass::Extended, 0xF000, 0, 3},
    {"ANDX.W", MSP430AsmClass::Extended, 0xF000, 0, 2},
    {"ANDX", MSP430AsmClass::Extended, 0xF000, 0, 2},
    {"ANDX.A", MSP430AsmClass::Extended, 0xF000, 0, 1},
    {"ADCX.B", MSP430AsmClass::ExtendedEmulated, 0x6000, 0, 3},
    {"ADCX.W", MSP430AsmClass::ExtendedEmulated, 0x6000, 0, 2},
    {"ADCX", MSP430AsmClass::ExtendedEmulated, 0x6000, 0, 2},
    {"ADCX.A", MSP430AsmClass::ExtendedEmulated, 0x6000, 0, 1},
    {"DADCX.B", MSP430AsmClass::ExtendedEmulated, 0xA000, 0, 3},
    {"DADCX.W", MSP430AsmClass::ExtendedEmulated, 0xA000, 0, 2},
    {"DADCX", MSP430AsmClass::ExtendedEmulated, 0xA000, 0, 2},
    {"DADCX.A", MSP430AsmClass::ExtendedEmulated, 0xA000, 0, 1},
    {"DECX.B", MSP430AsmClass::ExtendedEmulated, 0x8000, 1, 3},
    {"DECX.W", MSP430AsmClass::ExtendedEmulated, 0x8000, 1, 2},
    {"DECX", MSP430AsmClass::ExtendedEmulated, 0x8000, 1, 2},
    {"DECX.A", MSP430AsmClass::ExtendedEmulated, 0x8000, 1, 1},
    {"DECDX.B", MSP430AsmClass::ExtendedEmulated, 0x8000, 2, 3},
    {"DECDX.W", MSP430AsmClass::ExtendedEmulated, 0x8000, 2, 2},
    {"DECDX", MSP430AsmClass::ExtendedEmulated, 0x8000, 2, 2},
    {"DECDX.A", MSP430AsmClass::ExtendedEmulated, 0x8000, 2, 1},
    {"INCX.B", MSP430AsmClass::ExtendedEmulated, 0x5000, 1, 3},
    {"INCX.W", MSP430AsmClass::ExtendedEmulated, 0x5000, 1, 2},
    {"INCX", MSP430AsmClass::ExtendedEmulated, 0x5000, 1, 2},
    {"INCX.A", MSP430AsmClass::ExtendedEmulated, 0x5000, 1, 1},
    {"INCDX.B", MSP430AsmClass::ExtendedEmulated, 0x5000, 2, 3},
    {"INCDX.W", MSP430AsmClass::ExtendedEmulated, 0x5000, 2, 2},
    {"INCDX", MSP430AsmClass::ExtendedEmulated, 0x5000, 2, 2},
    {"INCDX.A", MSP430AsmClass::ExtendedEmulated, 0x5000, 2, 1},
    {"SBCX.B", MSP430AsmClass::ExtendedEmulated, 0x7000, 0, 3},
    {"SBCX.W", MSP430AsmClass::ExtendedEmulated, 0x7000, 0, 2},
    {"SBCX", MSP430AsmClass::ExtendedEmulated, 0x7000, 0, 2},
    {"SBCX.A", MSP430AsmClass::ExtendedEmulated, 0x7000, 0, 1},
    {"INVX.B", MSP430AsmClass::ExtendedEmulated, 0xE000, 0xFFFFF, 3},
    {"INVX.W", MSP430AsmClass::ExtendedEmulated, 0xE000, 0xFFFFF, 2},
    {"INVX", MSP430AsmClass::ExtendedEmulated, 0xE000, 0xFFFFF, 2},
    {"INVX.A", MSP430AsmClass::ExtendedEmulated, 0xE000, 0xFFFFF, 1},
    {"CLRX.B", MSP430AsmClass::ExtendedEmulated, 0x4000, 0, 3},
    {"CLRX.W", MSP430AsmClass::ExtendedEmulated, 0x4000, 0, 2},
    {"CLRX", MSP430AsmClass::ExtendedEmulated, 0x4000, 0, 2},
    {"CLRX.A", MSP430AsmClass::ExtendedEmulated, 0x4000, 0, 1},
    {"TSTX.B", MSP430AsmClass::ExtendedEmulated, 0x9000, 0, 3},
    {"TSTX.W", MSP430AsmClass::ExtendedEmulated, 0x9000, 0, 2},
    {"TSTX", MSP430AsmClass::ExtendedEmulated, 0x9000, 0, 2},
    {"TSTX.A", MSP430AsmClass::ExtendedEmulated, 0x9000, 0, 1},
    {"MOVA", MSP430AsmClass::AddressWord, 0x80, 0, 0},
    {"CMPA", MSP430AsmClass::AddressWord, 0x90, 0, 0},
    {"ADDA", MSP430AsmClass::AddressWord, 0xA0, 0, 0},
    {"SUBA", MSP430AsmClass::AddressWord, 0xB0, 0, 0},
    {"RETA", MSP430AsmClass::XInherent, 0x110, 0, 0},
    {"RETX", MSP430AsmClass::RetX, 0x0, 0, 0},
    {"CALLX", MSP430AsmClass::CallX, 0x0, 0, 0},
    {"RRUX", MSP430AsmClass::ExtendedRotate, 0x0, 0, 1},
    {"RRAX", MSP430AsmClass::ExtendedRotate, 0x0, 1, 1},
    {"RRCX", MSP430AsmClass::ExtendedRotate, 0x0, 3, 1},
    {"RLAX", MSP430AsmClass::ExtendedRotate, 0x0, 2, 1},
    {"RLCX", MSP430AsmClass::ExtendedRotate, 0x0, 4, 1},
    {"RRUX.W", MSP430AsmClass::ExtendedRotate, 0x0, 0, 1},
    {"RRAX.W", MSP430AsmClass::ExtendedRotate, 0x0, 1, 1},
    {"RRCX.W", MSP430AsmClass::ExtendedRotate, 0x0, 3, 1},
    {"RLAX.W", MSP430AsmClass::ExtendedRotate, 0x0, 2, 1},
    {"RLCX.W", MSP430AsmClass::ExtendedRotate, 0x0, 4, 1},
    {"RRUX.B", MSP430AsmClass::ExtendedRotate, 0x0, 0, 0},
    {"RRAX.B", MSP430AsmClass::ExtendedRotate, 0x0, 1, 0},
    {"RRCX.B", MSP430AsmClass::ExtendedRotate, 0x0, 3, 0},
    {"RLAX.B", MSP430AsmClass::ExtendedRotate, 0x0, 2, 0},
    {"RLCX.B", MSP430AsmClass::ExtendedRotate, 0x0, 4, 0},
    {"RRUX.A", MSP430AsmClass::ExtendedRotate, 0x0, 0, 2},
    {"RRAX.A", MSP430AsmClass::ExtendedRotate, 0x0, 1, 2},
    {"RRCX.A", MSP430AsmClass::ExtendedRotate, 0x0, 3, 2},
    {"RLAX.A", MSP430AsmClass::ExtendedRotate, 0x0, 2, 2},
    {"RLCX.A", MSP430AsmClass::ExtendedRotate, 0x0, 4, 2},
    {"RRCM.A", MSP430AsmClass::RotateMultiple, 0x40, 0, 0},
    {"RRAM.A", MSP430AsmClass::RotateMultiple, 0x140, 0, 0},
    {"RLAM.A", MSP430AsmClass::RotateMultiple, 0x240, 0, 0},
    {"RRUM.A", MSP430AsmClass::RotateMultiple, 0x340, 0, 0},
    {"RRCM", MSP430AsmClass::RotateMultiple, 0x50, 0, 0},
    {"RRAM", MSP430AsmClass::RotateMultiple, 0x150, 0, 0},
    {"RLAM", MSP430AsmClass::RotateMultiple, 0x250, 0, 0},
    {"RRUM", MSP430AsmClass::RotateMultiple, 0x350, 0, 0},
    {"RRCM.W", MSP430AsmClass::RotateMultiple, 0x50, 0, 0},
    {"RRAM.W", MSP430AsmClass::RotateMultiple, 0x150, 0, 0},
    {"RLAM.W", MSP430AsmClass::RotateMultiple, 0x250, 0, 0},
    {"RRUM.W", MSP430AsmClass::RotateMultiple, 0x350, 0, 0},
    {"PUSHM", MSP430AsmClass::PushPopMultiple, 0x1500, 0, 0},
    {"PUSHM.W", MSP430AsmClass::PushPopMultiple, 0x1500, 0, 0},
    {"PUSHM.A", MSP430AsmClass::PushPopMultiple, 0x1400, 0, 0},
    {"POPM", MSP430AsmClass::PushPopMultiple, 0x1700, 0, 0},
    {"POPM.W", MSP430AsmClass::PushPopMultiple, 0x1700, 0, 0},
    {"POPM.A", MSP430AsmClass::PushPopMultiple, 0x1600, 0, 0},
};

} // namespace

std::string_view msp430RegisterName(unsigned number)
{
    return registerNames[number % 16];
}

MSP430Size msp430OperandSize(uint32_t opcodeWord)
{
    const bool byte = msp430IsByte(opcodeWord);
    if (!msp430IsExtended(opcodeWord) || (opcodeWord & MSP430AlBit))
        return byte ? MSP430Size::Byte : MSP430Size::Word;
    return byte ? MSP430Size::Address : MSP430Size::Word;
}

MSP430Format msp430Format(uint16_t w)
{
    if (w >= 0x4000)
        return MSP430Format::DoubleOperand;
    if (w >= 0x2000)
        return MSP430Format::Jump;
    if (w >= 0x1800)
        return MSP430Format::ExtensionWord;
    if (w >= 0x1400)
        return MSP430Format::PushPopMultiple;
    if (w >= 0x1000)
        return MSP430Format::SingleOperand;
    return msp430IsRotateMultiple(w) ? MSP430Format::RotateMultiple : MSP430Format::Address;
}

const MSP430DoubleOperation *msp430DoubleOperation(uint16_t w)
{
    return w >= 0x4000 ? &doubleOperations[(w >> 12) - 4] : nullptr;
}

unsigned msp430DoubleOperandCycles(unsigned sourceMode, unsigned destinationMode, unsigned destinationRegister)
{
    const unsigned row = sourceMode == 0 ? 0 : sourceMode == 1 ? 1 : 2;
    const unsigned column = destinationMode ? 2 : destinationRegister == MSP430PC ? 1 : 0;
    return doubleCycles[row][column];
}

const MSP430SingleOperation &msp430SingleOperation(uint16_t w)
{
    return singleOperations[(w >> 6) & 0xF];
}

const MSP430Condition &msp430Condition(unsigned index)
{
    return conditions[index & 7];
}

const MSP430AddressForm &msp430AddressForm(uint16_t w)
{
    return addressForms[(w >> 4) & 0xF];
}

bool msp430AddressOpcode(std::string_view name, MSP430AddressSyntax syntax, unsigned source, unsigned destination,
                         uint32_t *opcode)
{
    for (unsigned row = 0; row < addressForms.size(); ++row) {
        const MSP430AddressForm &form = addressForms[row];
        if (!form.name || form.name != name || form.syntax != syntax)
            continue;
        const uint32_t high = form.word == AW::HighInSource ? 0 : msp430SourceFields(MSP430ModeRegister, source);
        const uint32_t low = form.word == AW::HighInDestination ? 0 : msp430DestinationFields(MSP430ModeRegister, destination);
        *opcode = high | row << 4 | low;
        return true;
    }
    return false;
}

const char *msp430RotateMultipleName(uint16_t w)
{
    return rotateMultipleNames[(w >> 8) & 0x3];
}

const MSP430PushPopForm &msp430PushPopForm(uint16_t w)
{
    return pushPopForms[(w >> 8) & 0x3];
}

std::span<const MSP430FixedWord> msp430FixedWords()
{
    return fixedWords;
}

const char *msp430FixedWordName(uint16_t w)
{
    for (const MSP430FixedWord &fixed : fixedWords)
        if (fixed.word == w)
            return fixed.name;
    return nullptr;
}

bool msp430ConstantGenerator(uint32_t value, uint32_t mask, bool fourAndEight, MSP430Constant *form)
{
    if (value == mask)
        *form = {MSP430CG, 3};
    else if (value <= 2)
        *form = {MSP430CG, uint8_t(value)};
    else if (fourAndEight && value == 4)
        *form = {MSP430SR, 2};
    else if (fourAndEight && value == 8)
        *form = {MSP430SR, 3};
    else
        return false;
    return true;
}

bool msp430ConstantValue(unsigned reg, unsigned mode, int32_t *value)
{
    static constexpr int32_t cg[4] = {0, 1, 2, -1};
    if (reg == MSP430CG) {
        *value = cg[mode & 3];
        return true;
    }
    if (reg == MSP430SR && mode >= 2) {
        *value = mode == 2 ? 4 : 8;
        return true;
    }
    return false;
}

std::span<const MSP430Mnemonic> msp430Mnemonics()
{
    return mnemonics;
}

const MSP430Mnemonic *msp430FindMnemonic(std::string_view upperName)
{
    // Later entries replace earlier ones of the same name, as the assembler's table does.
    static const std::unordered_map<std::string_view, const MSP430Mnemonic *> byName = [] {
        std::unordered_map<std::string_view, const MSP430Mnemonic *> map;
        for (const MSP430Mnemonic &m : mnemonics)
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
        return !msp430IsExtended(opcodeWord) && (w & 0xFC00) == MSP430Jmp;
    if (!msp430IsExtended(opcodeWord)) {
        if (w == MSP430Reti || w == MSP430Reta)
            return true;
        // MOVA into PC (BRA, RETA): the forms of bits 7-4 that load a register are 0-3
        // (@Rs, @Rs+, &abs, x(Rs)), 8 (#imm) and 12 (Rs).
        if (opcodeWord < 0x1000 && msp430DestinationRegister(w) == MSP430PC) {
            const unsigned group = (w >> 4) & 0xF;
            return group <= 3 || group == 8 || group == 12;
        }
    }
    // MOV (and MOVX) with register PC as destination is a branch; RET is MOV @SP+,PC.
    return msp430IsDoubleOperand(opcodeWord) && (w & 0xF000) == 0x4000 && msp430DestinationMode(w) == 0
        && msp430DestinationRegister(w) == MSP430PC;
}
