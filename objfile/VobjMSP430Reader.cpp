// Builds MSP430 instructions from the reader's stack: opcode word, then the destination
// and source operands, both optional; the reader places the item.
#include "objfile/VobjMSP430Reader.h"

#include "objfile/VobjMSP430Insn.h"

VobjProcessorInsn *VobjMSP430Reader::readProcessorInsn()
{
    const auto opcodeWord = uint32_t(popConstant());
    VobjExpr *operand2 = popExpr(true);
    VobjExpr *operand1 = popExpr(true);
    return new VobjMSP430Insn(opcodeWord, operand1, operand2, false);
}
