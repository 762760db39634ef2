// Compiled code: one block per program and per function, the instruction set and the
// label chains by which forward jumps are patched. Operands are 16-bit, high byte first;
// every emission checks that its operand fits.
#pragma once

#include "script/engine/ESObject.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// Mnemonics live in their own namespace: short names such as ADD or J would otherwise clash.
namespace ESOp {
enum ESOpcode : uint8_t {
    NUM, NUM_0, NUM_1, NUM_2, NUM_3, NUM_4, NUM_M1, NULL_, TRUE_, FALSE_, UNDEFINED, THIS, STR, NEW, NEWA,
    DROP, DUP, VOID, TYPEOF, ENUM, NEXT, CLOSURE, MKARRAY, NEWOBJ, WITH, ENDWITH, INITF,
    CALLW, CALLF, CALLG, CALLA, CALLAM, CALLL, CALLLM, CALLX,
    GETW, GETF, GETG, GETA, GETL, GETAM, GETLM, GETX,
    PUTW, PUTF, PUTG, PUTA, PUTL, PUTAM, PUTLM, PUTX,
    ADD, ADDX, SUB, SUBX, MUL, MULX, DIV, DIVX, MOD, MODX, BITAND, BITANDX, BITOR, BITORX, BITXOR, BITXORX,
    SHL, SHLX, SHR, SHRX, USHR, USHRX,
    INC, INCG, INCA, INCL, INCM, INCLM, DEC, DECG, DECA, DECL, DECAM, DECLM,
    PREINCX, POSTINCX, PREDECX, POSTDECX, DELETEW, DELETEX,
    LT, LE, EQ, NE, IDENTITY, NIDENTITY, LOGNOT, BITNOT, POS, NEG,
    LOGAND, LOGOR, J, JT, JF, JT_DROP, JLT, RET, RETU,
    // Exceptions and the forms the language needs beyond the first instruction set.
    THROW,     // pop the value and throw it
    TRY,       // target: open a handler region; an exception resets the stack and jumps there
    ENDTRY,    // close the innermost handler region of this run
    CALLV,     // argc: call the function value on top (pushed after the arguments), this = global
    ARGUMENTS, // push the arguments object of the running function
    CATCHSCOPE, // atom: pop the caught value into a new scope holding only that name
    ES_OPCODE_COUNT
};
} // namespace ESOp
using ESOp::ESOpcode;

// An operand that does not fit in 16 bits, or a jump that cannot reach; the compiler turns
// it into its own error.
struct ESCompileError {
    QString message;
};

class ESCodeBlock {
public:
    ESCodeBlock() = default;
    ESCodeBlock(const ESCodeBlock &) = delete;
    ESCodeBlock &operator=(const ESCodeBlock &) = delete;
    ~ESCodeBlock();

    uint8_t *code = nullptr;
    int32_t length = 0;
    int32_t capacity = 0;
    int32_t *lines = nullptr;
    std::vector<double> numbers;
    int32_t parameterCount = 0;
    int32_t localCount = 0;
    bool storesArguments = false;
    bool needsActivation = false;
    std::vector<ESProperty> variables;
    // The blocks its CLOSURE instructions name, so a collection keeps them with this one.
    std::vector<int> nestedBlocks;
    bool marked = false;

    static constexpr int emptyLabel = 65535;

    void append(uint8_t byte, int line);
    // (Not "emit": Qt reserves that word as a macro.)
    void emitInstruction(ESOpcode opcode, int line);
    void emitInstruction(ESOpcode opcode, int operand, int line);
    void emitInstruction(ESOpcode opcode, int operand1, int operand2, int line);
    // Index of the first equal constant, appended when there is none.
    int addNumber(double value);
    // Appends a variable entry; parameters (flag Parameter) are declared first.
    void declare(ESAtom *atom, uint32_t flags);
    // A jump to a label not yet placed: chained through the operands until placeLabel.
    void emitJump(ESOpcode opcode, int &label, int line);
    // Places the label at the current position and patches every jump chained on it.
    void placeLabel(int &label);
    int operandAt(int position) const { return (code[position] << 8) | code[position + 1]; }

private:
    void patch(int position, int value);
};

// The process-wide names of the opcodes; null for a byte that is no instruction.
const char *opcodeName(int opcode);
// Operand count (0, 1 or 2) of an opcode; unknown bytes have none.
int operandCount(int opcode);
// The next instruction's position; the listing line goes to `text` when it is given.
int disassembleInstruction(ESContext *context, const ESCodeBlock *block, int position, QString *text = nullptr);
