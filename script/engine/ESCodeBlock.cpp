// Code blocks: the byte buffer with its parallel line table, the constant table, forward
// jumps through label chains, and the disassembly listing.
#include "script/engine/ESCodeBlock.h"

#include "script/engine/ESContext.h"

#include <cstdlib>
#include <cstring>

using namespace ESOp;

namespace {

struct OpcodeInfo {
    const char *name;
    int operands;
};

const OpcodeInfo opcodeTable[ES_OPCODE_COUNT] = {
    {"NUM", 1},      {"NUM_0", 0},    {"NUM_1", 0},     {"NUM_2", 0},     {"NUM_3", 0},    {"NUM_4", 0},
    {"NUM_M1", 0},   {"NULL", 0},     {"TRUE", 0},      {"FALSE", 0},     {"UNDEFINED", 0}, {"THIS", 0},
    {"STR", 1},      {"NEW", 0},      {"NEWA", 1},      {"DROP", 0},      {"DUP", 0},      {"VOID", 0},
    {"TYPEOF", 0},   {"ENUM", 0},     {"NEXT", 1},      {"CLOSURE", 1},   {"MKARRAY", 1},  {"NEWOBJ", 0},
    {"WITH", 0},     {"ENDWITH", 0},  {"INITF", 1},     {"CALLW", 2},     {"CALLF", 2},    {"CALLG", 2},
    {"CALLA", 2},    {"CALLAM", 2},   {"CALLL", 2},     {"CALLLM", 2},    {"CALLX", 1},    {"GETW", 1},
    {"GETF", 1},     {"GETG", 1},     {"GETA", 1},      {"GETL", 1},      {"GETAM", 1},    {"GETLM", 1},
    {"GETX", 0},     {"PUTW", 1},     {"PUTF", 1},      {"PUTG", 1},      {"PUTA", 1},     {"PUTL", 1},
    {"PUTAM", 1},    {"PUTLM", 1},    {"PUTX", 0},      {"ADD", 0},       {"ADDX", 0},     {"SUB", 0},
    {"SUBX", 0},     {"MUL", 0},      {"MULX", 0},      {"DIV", 0},       {"DIVX", 0},     {"MOD", 0},
    {"MODX", 0},     {"BITAND", 0},   {"BITANDX", 0},   {"BITOR", 0},     {"BITORX", 0},   {"BITXOR", 0},
    {"BITXORX", 0},  {"SHL", 0},      {"SHLX", 0},      {"SHR", 0},       {"SHRX", 0},     {"USHR", 0},
    {"USHRX", 0},    {"INC", 0},      {"INCG", 1},      {"INCA", 1},      {"INCL", 1},     {"INCM", 1},
    {"INCLM", 1},    {"DEC", 0},      {"DECG", 1},      {"DECA", 1},      {"DECL", 1},     {"DECAM", 1},
    {"DECLM", 1},    {"PREINCX", 0},  {"POSTINCX", 0},  {"PREDECX", 0},   {"POSTDECX", 0}, {"DELETEW", 1},
    {"DELETEX", 0},  {"LT", 0},       {"LE", 0},        {"EQ", 0},        {"NE", 0},       {"IDENTITY", 0},
    {nullptr, 0},    {"LOGNOT", 0},   {"BITNOT", 0},    {"POS", 0},       {"NEG", 0},      {"LOGAND", 1},
    {"LOGOR", 1},    {"J", 1},        {"JT", 1},        {"JF", 1},        {"JT_DROP", 1},  {"JLT", 1},
    {"RET", 0},      {"RETU", 0},     {"THROW", 0},     {"TRY", 1},       {"ENDTRY", 0},   {"CALLV", 1},
    {"ARGUMENTS", 0}, {"CATCHSCOPE", 1},
};

[[noreturn]] void compileError(const char *what)
{
    throw ESCompileError{QStringLiteral("compiler error: ") + QLatin1String(what)};
}

void checkOperand(int operand)
{
    if (operand < 0 || operand > 65535)
        compileError("operand too large");
}

} // namespace

const char *opcodeName(int opcode)
{
    return opcode >= 0 && opcode < ES_OPCODE_COUNT ? opcodeTable[opcode].name : nullptr;
}

int operandCount(int opcode)
{
    return opcode >= 0 && opcode < ES_OPCODE_COUNT ? opcodeTable[opcode].operands : 0;
}

ESCodeBlock::~ESCodeBlock()
{
    std::free(code);
    std::free(lines);
}

void ESCodeBlock::append(uint8_t byte, int line)
{
    if (length == capacity) {
        const int grown = capacity == 0 ? 200 : capacity * 2;
        auto *newCode = static_cast<uint8_t *>(std::realloc(code, std::size_t(grown)));
        auto *newLines = static_cast<int32_t *>(std::realloc(lines, std::size_t(grown) * sizeof(int32_t)));
        if (!newCode || !newLines)
            throw std::bad_alloc();
        code = newCode;
        lines = newLines;
        capacity = grown;
    }
    code[length] = byte;
    lines[length] = line;
    ++length;
}

void ESCodeBlock::emitInstruction(ESOpcode opcode, int line)
{
    append(opcode, line);
}

void ESCodeBlock::emitInstruction(ESOpcode opcode, int operand, int line)
{
    checkOperand(operand);
    append(opcode, line);
    append(uint8_t(operand >> 8), line);
    append(uint8_t(operand), line);
    if (opcode == CLOSURE)
        nestedBlocks.push_back(operand);
}

void ESCodeBlock::emitInstruction(ESOpcode opcode, int operand1, int operand2, int line)
{
    checkOperand(operand1);
    checkOperand(operand2);
    append(opcode, line);
    append(uint8_t(operand1 >> 8), line);
    append(uint8_t(operand1), line);
    append(uint8_t(operand2 >> 8), line);
    append(uint8_t(operand2), line);
}

int ESCodeBlock::addNumber(double value)
{
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] == value)
            return int(i);
    }
    numbers.push_back(value);
    return int(numbers.size() - 1);
}

void ESCodeBlock::declare(ESAtom *atom, uint32_t flags)
{
    variables.push_back(ESProperty{atom, flags, ESValue()});
    if (flags & Parameter)
        ++parameterCount;
    else
        ++localCount;
}

void ESCodeBlock::emitJump(ESOpcode opcode, int &label, int line)
{
    append(opcode, line);
    append(uint8_t(label >> 8), line);
    append(uint8_t(label), line);
    const int position = length - 2;
    if (position >= emptyLabel)
        compileError("patch constant too large");
    label = position;
}

void ESCodeBlock::placeLabel(int &label)
{
    const int target = length;
    if (target >= emptyLabel && label != emptyLabel)
        compileError("patch constant too large");
    int position = label;
    while (position != emptyLabel) {
        const int next = operandAt(position);
        patch(position, target);
        position = next;
    }
    label = emptyLabel;
}

void ESCodeBlock::patch(int position, int value)
{
    code[position] = uint8_t(value >> 8);
    code[position + 1] = uint8_t(value);
}

int disassembleInstruction(ESContext *context, const ESCodeBlock *block, int position, QString *text)
{
    const int opcode = block->code[position];
    const char *name = opcodeName(opcode);
    const int operands = operandCount(opcode);
    if (text) {
        QString line = QString::asprintf("%04x:  ", position);
        const int a = operands >= 1 ? block->operandAt(position + 1) : 0;
        const int b = operands >= 2 ? block->operandAt(position + 3) : 0;
        auto variableName = [&](int slot) {
            return slot < int(block->variables.size()) && block->variables[std::size_t(slot)].atom
                       ? block->variables[std::size_t(slot)].atom->readText()
                       : QStringLiteral("(null)");
        };
        auto atomText = [&](int index) { return index < atomCount() ? atomAt(index)->readText() : QStringLiteral("?"); };
        auto globalName = [&](int slot) {
            ESObject *global = context ? context->globalObject() : nullptr;
            return global && slot < int(global->properties.size()) && global->properties[std::size_t(slot)].atom
                       ? global->properties[std::size_t(slot)].atom->readText()
                       : QStringLiteral("(null)");
        };
        if (!name) {
            line += QString::asprintf("?? %d", opcode);
        } else {
            switch (opcode) {
            case NUM:
                line += QStringLiteral("NUM\t") + QString::asprintf("%g", block->numbers[std::size_t(a)]);
                break;
            case NEWA: case CLOSURE: case MKARRAY: case CALLX: case CALLV:
                line += QString::asprintf("%s\t#%d", name, a);
                break;
            case STR: case INITF: case CALLW: case CALLF: case GETW: case GETF: case PUTW: case PUTF: case DELETEW:
            case CATCHSCOPE:
                line += QString::fromLatin1(name) + QLatin1Char('\t') + atomText(a);
                break;
            case CALLG: case GETG: case PUTG: case INCG: case DECG:
                line += QString::fromLatin1(name) + QLatin1Char('\t') + globalName(a) + QString::asprintf(" [idx=%d]", a);
                break;
            case CALLA: case CALLAM: case GETA: case GETAM: case PUTA: case PUTAM: case INCA: case INCM: case DECA:
            case DECAM:
                line += QString::fromLatin1(name) + QLatin1Char('\t') + variableName(a);
                break;
            case CALLL: case CALLLM: case GETL: case GETLM: case PUTL: case PUTLM: case INCL: case INCLM: case DECL:
            case DECLM:
                line += QString::fromLatin1(name) + QLatin1Char('\t') + variableName(a + block->parameterCount);
                break;
            case LOGAND: case LOGOR: case J: case JT: case JF: case JT_DROP: case JLT: case NEXT: case TRY:
                line += QString::asprintf("%s\t%04x", name, a);
                break;
            default:
                line += QLatin1String(name);
            }
            if (operands == 2)
                line += QString::asprintf(", #%d", b);
        }
        *text = line;
    }
    return position + 1 + 2 * operands;
}
