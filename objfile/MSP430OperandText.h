// The written form of one MSP430 operand, the one printer behind the disassembly views and the
// instruction text of the listings: the marks its form puts around the register and the value.
// The caller writes the value (a number as it wants it shown, or an operand expression) and
// names the register, so each keeps its own spelling of numbers while the syntax is shared.
#pragma once

#include "objfile/MSP430Decode.h"

#include <string>
#include <string_view>

// A symbolic operand is written as the address it names (where the index word's place is
// known, as in a disassembly) or as the index relative to PC, "x(PC)".
enum class MSP430SymbolicText : uint8_t { Address, Relative };

// Register "Rn", constant and immediate "#v", indexed "v(Rn)", symbolic "v" or "v(PC)",
// absolute "&v", indirect "@Rn", increment "@Rn+".
std::string msp430OperandText(MSP430OperandForm form, std::string_view reg, std::string_view value,
                              MSP430SymbolicText symbolic = MSP430SymbolicText::Relative);
