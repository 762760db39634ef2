// MSP430 and MSP430X instructions: register names, the mnemonics of the shared instruction
// table, operand syntax, and how each operand form becomes an opcode word.
#include "toolchain/assembler/Assembler.h"

#include "objfile/MSP430InstructionSet.h"
#include "objfile/VobjMSP430Insn.h"

namespace {

constexpr const char *NotActivated = "MSP430X instructions are not activated; use MSP430X directive";

// Extension-word A/L and instruction-word B/W of the extended two-operand classes: size
// code 3 byte, 2 word, 1 address word.
uint32_t extendedSizeBits(int sizeCode)
{
    switch (sizeCode) {
    case 3: return MSP430AlBit | MSP430ByteBit;
    case 2: return MSP430AlBit;
    default: return MSP430ByteBit;
    }
}

// The same bits for the extended rotates, whose own size code is 0 byte, 1 word, 2 address.
uint32_t rotateSizeBits(int sizeCode)
{
    return extendedSizeBits(sizeCode == 0 ? 3 : sizeCode == 1 ? 2 : 1);
}

uint32_t sourceFields(const HAsOperand &op)
{
    return msp430SourceFields(op.mode, op.reg);
}

uint32_t destinationFields(const HAsOperand &op)
{
    return msp430DestinationFields(op.mode, op.reg);
}

class HAsMSP430Instruction : public HAsParser {
public:
    explicit HAsMSP430Instruction(const MSP430Mnemonic &m) : m_m(m)
    {
        const std::string_view name(m.name);
        m_byte = name.size() > 2 && name.substr(name.size() - 2) == ".B";
    }

    void parse(Assembler &as) override;

private:
    bool label(Assembler &as) { return as.defineStatementLabel(); }
    // A destination in mode 2 becomes 0(Rn); @Rn+ and immediates cannot be written to.
    bool destinationRule(Assembler &as, HAsOperand &op);
    bool comma(Assembler &as);
    void twoOperands(Assembler &as, uint32_t extension);
    void emulatedOne(Assembler &as, uint32_t prefix);
    void addressWord(Assembler &as);
    void extendedRotate(Assembler &as);
    void rotateMultiple(Assembler &as);
    void pushPopMultiple(Assembler &as);
    void bra(Assembler &as);
    void calla(Assembler &as, bool checkActivation);

    const MSP430Mnemonic &m_m;
    bool m_byte;
};

bool HAsMSP430Instruction::destinationRule(Assembler &as, HAsOperand &op)
{
    if (op.mode == MSP430ModeIndirect) {
        op.mode = MSP430ModeIndexed;
        op.expr = as.newConstant(0);
    } else if (op.mode == MSP430ModeIncrement) {
        as.reader.error() << "destination addressing mode can't be @Rx+\n";
        as.skipRestOfLine();
        return false;
    }
    return true;
}

bool HAsMSP430Instruction::comma(Assembler &as)
{
    if (as.tok() == TokComma) {
        as.next();
        return true;
    }
    if (!as.operandAbandoned())
        as.reader.error() << "',' expected\n";
    as.skipRestOfLine();
    return false;
}

void HAsMSP430Instruction::twoOperands(Assembler &as, uint32_t extension)
{
    if (!label(as))
        return;
    HAsOperand src = as.parseOperand();
    if (!comma(as))
        return;
    HAsOperand dst = as.parseOperand();
    if (src.mode != MSP430ModeIncrement)
        as.checkOperandSize("source", src.expr, m_byte);
    as.checkOperandSize("destination", dst.expr, m_byte);
    if (!destinationRule(as, dst))
        return;
    as.appendInstruction(extension + m_m.base + sourceFields(src) + destinationFields(dst), src.expr, dst.expr);
}

void HAsMSP430Instruction::emulatedOne(Assembler &as, uint32_t prefix)
{
    if (!label(as))
        return;
    HAsOperand dst = as.parseOperand();
    as.checkOperandSize("destination", dst.expr, m_byte);
    if (!destinationRule(as, dst))
        return;
    as.appendInstruction(prefix + m_m.base + msp430SourceFields(MSP430ModeIncrement, MSP430PC) + destinationFields(dst),
                         as.newConstant(m_m.value), dst.expr);
}

void HAsMSP430Instruction::addressWord(Assembler &as)
{
    if (!label(as))
        return;
    HAsOperand src = as.parseOperand();
    if (!comma(as))
        return;
    HAsOperand dst = as.parseOperand();
    if (src.mode != MSP430ModeIncrement)
        as.checkOperandSize("source", src.expr, false);
    as.checkOperandSize("destination", dst.expr, false);
    if (dst.mode == MSP430ModeIndirect) {
        dst.mode = MSP430ModeIndexed;
        dst.expr = as.newConstant(0);
    }
    using Syntax = MSP430AddressSyntax;
    const bool srcReg = src.mode == MSP430ModeRegister;
    const bool dstReg = dst.mode == MSP430ModeRegister;
    const bool srcImmediate = src.mode == MSP430ModeIncrement && src.reg == MSP430PC && src.expr;
    bool written = true; // in a syntax that some address instruction has
    Syntax syntax = Syntax::RegisterToRegister;
    if (srcReg && dstReg)
        syntax = Syntax::RegisterToRegister;
    else if (srcReg && dst.mode == MSP430ModeIndexed)
        syntax = dst.reg == MSP430SR ? Syntax::RegisterToAbsolute : Syntax::RegisterToIndexed;
    else if (dstReg && srcImmediate)
        syntax = Syntax::ImmediateToRegister;
    else if (dstReg && src.mode == MSP430ModeIncrement)
        syntax = Syntax::IncrementToRegister;
    else if (dstReg && src.mode == MSP430ModeIndirect)
        syntax = Syntax::IndirectToRegister;
    else if (dstReg && src.mode == MSP430ModeIndexed)
        syntax = src.reg == MSP430SR ? Syntax::AbsoluteToRegister : Syntax::IndexedToRegister;
    else
        written = false;
    uint32_t opcode = 0;
    if (written && msp430AddressOpcode(m_m.name, syntax, src.reg, dst.reg, &opcode)) {
        // The operand that takes the word after the instruction word, if any.
        const unsigned slot = msp430AddressForm(uint16_t(opcode)).operandSlot;
        return as.appendInstruction(opcode, slot == 1 ? src.expr : nullptr, slot == 2 ? dst.expr : nullptr);
    }
    as.reader.error() << "incompatible addressing modes\n";
}

void HAsMSP430Instruction::extendedRotate(Assembler &as)
{
    as.requireCpux();
    if (!label(as))
        return;
    HAsOperand op = as.parseOperand();
    const uint32_t size = rotateSizeBits(m_m.sizeCode);
    const uint32_t fields = msp430SingleFields(op.mode, op.reg);
    switch (m_m.value) {
    case 0: // RRUX: rotate through carry with the extension word's zero-carry bit
        if (op.mode == MSP430ModeIncrement && op.reg != MSP430PC) {
            as.reader.error() << "destination addressing mode can't be @Rx+\n";
            return;
        }
        return as.appendInstruction(msp430ExtendedOpcode(MSP430Rrc) + MSP430ZeroCarryBit + size + fields, op.expr,
                                    nullptr);
    case 1:
        return as.appendInstruction(msp430ExtendedOpcode(MSP430Rra) + size + fields, op.expr, nullptr);
    case 3:
        return as.appendInstruction(msp430ExtendedOpcode(MSP430Rrc) + size + fields, op.expr, nullptr);
    default: { // RLAX, RLCX: an extended add of the operand to itself
        if (op.mode == MSP430ModeIncrement) {
            as.reader.error() << "destination addressing mode can't be @Rx+\n";
            return;
        }
        uint32_t adda = 0;
        if (m_m.value == 2 && m_m.sizeCode == 2 && op.mode == MSP430ModeRegister &&
            msp430AddressOpcode("ADDA", MSP430AddressSyntax::RegisterToRegister, op.reg, op.reg, &adda))
            return as.appendInstruction(adda, nullptr, nullptr);
        const uint32_t base = msp430ExtendedOpcode(m_m.value == 2 ? MSP430Add : MSP430Addc);
        // The destination is the operand itself, indexed unless it is a register.
        const unsigned ad = op.mode == MSP430ModeRegister ? MSP430ModeRegister : MSP430ModeIndexed;
        VobjExpr *dst = op.mode == MSP430ModeIndirect ? as.newConstant(0) : op.expr;
        const uint32_t operands = msp430SourceFields(op.mode, op.reg) + msp430DestinationFields(ad, op.reg);
        return as.appendInstruction(base + size + operands, op.expr, dst);
    }
    }
}

void HAsMSP430Instruction::rotateMultiple(Assembler &as)
{
    as.requireCpux();
    if (!label(as))
        return;
    if (as.tok() == TokHash)
        as.next();
    else
        as.reader.error() << "'#' expected\n";
    VobjExpr *countExpr = as.parseExpression();
    int64_t count = 1;
    if (as.requireAbsolute(countExpr, as.statementNameText()) && as.isAbsolute(countExpr, &count)) {
        if (count < 1 || count > 4) {
            as.reader.error() << "shift count must be 1 to 4\n";
            count = 1;
        }
    } else {
        count = 1;
    }
    int reg = 15;
    if (as.tok() == TokComma) {
        as.next();
        reg = as.parseRegister();
    } else {
        as.reader.error() << "',' expected\n";
    }
    as.appendInstruction(m_m.base + msp430RotateFields(unsigned(count), unsigned(reg)), nullptr, nullptr);
}

void HAsMSP430Instruction::pushPopMultiple(Assembler &as)
{
    if (!label(as))
        return;
    int64_t count = 1;
    int highest = 15;
    if (as.tok() == TokHash) {
        as.next();
        VobjExpr *countExpr = as.parseExpression();
        if (!as.isAbsolute(countExpr, &count) || count < 1 || count > 12) {
            as.reader.error() << "count must be 1 to 12\n";
            count = 1;
        }
        if (as.tok() == TokComma) {
            as.next();
            highest = as.parseRegister();
        } else {
            as.reader.error() << "',' expected\n";
        }
    } else {
        const int a = as.parseRegister();
        int b = a;
        if (as.tok() == TokMinus) {
            as.next();
            b = as.parseRegister();
        } else {
            as.reader.error() << "'-' expected\n";
        }
        highest = a > b ? a : b;
        count = (a > b ? a - b : b - a) + 1;
    }
    const MSP430PushPopForm &form = msp430PushPopForm(uint16_t(m_m.base));
    const bool push = form.push;
    const bool address = form.address;
    const int lowest = highest - int(count) + 1;
    if (as.cpuxEnabled) {
        const uint32_t reg = uint32_t(push ? highest : lowest) & 0xF;
        as.appendInstruction(m_m.base + msp430PushPopFields(unsigned(count), reg), nullptr, nullptr);
        return;
    }
    if (address) {
        as.reader.error() << "Can't synthesize PUSHM.A or POPM.A for non-CPUX MSP430\n";
        return;
    }
    // Without the CPUX multiple forms, a run of single pushes or pops does the same.
    if (lowest < 0) {
        as.reader.error() << "count must be 1 to 12\n";
        return;
    }
    const bool debugInfo = as.debugInfo;
    for (int i = 0; i < count; ++i) {
        const uint32_t reg = uint32_t(push ? highest - i : lowest + i);
        as.appendInstruction(push ? MSP430Push + msp430SingleFields(MSP430ModeRegister, reg)
                                  : MSP430Mov + msp430SourceFields(MSP430ModeIncrement, MSP430SP)
                                      + msp430DestinationFields(MSP430ModeRegister, reg),
                             nullptr, nullptr);
        as.debugInfo = false; // only the first gets a source position
    }
    as.debugInfo = debugInfo;
}

void HAsMSP430Instruction::bra(Assembler &as)
{
    as.requireCpux();
    if (!label(as))
        return;
    HAsOperand op = as.parseOperand();
    as.appendInstruction(msp430BraOpcode(op.mode, op.reg, op.expr != nullptr), op.expr, nullptr);
}

void HAsMSP430Instruction::calla(Assembler &as, bool checkActivation)
{
    const bool active = !checkActivation || as.cpuxEnabled;
    if (!active)
        as.reader.error() << NotActivated << '\n';
    if (!label(as))
        return;
    HAsOperand op = as.parseOperand();
    if (!active)
        return;
    as.appendInstruction(msp430CallaOpcode(op.mode, op.reg, op.expr != nullptr), op.expr, nullptr);
}

void HAsMSP430Instruction::parse(Assembler &as)
{
    switch (m_m.asmClass) {
    case MSP430AsmClass::FormatI:
        return twoOperands(as, 0);
    case MSP430AsmClass::Extended:
        as.requireCpux();
        return twoOperands(as, MSP430ExtendedBase + extendedSizeBits(m_m.sizeCode));
    case MSP430AsmClass::FormatII: {
        if (m_m.base > 0xFFFF)
            as.requireCpux();
        if (!label(as))
            return;
        HAsOperand op = as.parseOperand();
        return as.appendInstruction(m_m.base + msp430SingleFields(op.mode, op.reg), op.expr, nullptr);
    }
    case MSP430AsmClass::FormatIII: {
        VobjExpr *target = as.parseExpression();
        if (!label(as))
            return;
        return as.appendInstruction(m_m.base, target, nullptr);
    }
    case MSP430AsmClass::EmulatedI:
        return emulatedOne(as, 0);
    case MSP430AsmClass::ExtendedEmulated:
        as.requireCpux();
        return emulatedOne(as, MSP430ExtendedBase + extendedSizeBits(m_m.sizeCode));
    case MSP430AsmClass::EmulatedII: {
        if (!label(as))
            return;
        HAsOperand src = as.parseOperand();
        as.checkOperandSize("destination", src.expr, m_byte);
        HAsOperand dst = src;
        if (!destinationRule(as, dst))
            return;
        return as.appendInstruction(m_m.base + sourceFields(src) + destinationFields(dst), src.expr, dst.expr);
    }
    case MSP430AsmClass::EmulatedIII:
        if (!label(as))
            return;
        return as.appendInstruction(m_m.base + msp430SourceFields(MSP430ModeIncrement, MSP430PC)
                                        + msp430DestinationFields(MSP430ModeRegister, MSP430SR),
                                    as.newConstant(m_m.value), nullptr);
    case MSP430AsmClass::Pop: {
        if (!label(as))
            return;
        HAsOperand dst = as.parseOperand();
        if (m_m.base > 0xFFFF)
            as.requireCpux();
        as.checkOperandSize("destination", dst.expr, m_byte);
        if (!destinationRule(as, dst))
            return;
        return as.appendInstruction(m_m.base + msp430SourceFields(MSP430ModeIncrement, MSP430SP) + destinationFields(dst),
                                    nullptr, dst.expr);
    }
    case MSP430AsmClass::Br: {
        if (!label(as))
            return;
        HAsOperand op = as.parseOperand();
        return as.appendInstruction(MSP430Mov + sourceFields(op), op.expr, nullptr);
    }
    case MSP430AsmClass::Bra:
        return bra(as);
    case MSP430AsmClass::CallA:
        return calla(as, true);
    case MSP430AsmClass::CallX:
        if (as.uses20BitCodeAddresses())
            return calla(as, false);
        else {
            if (!label(as))
                return;
            HAsOperand op = as.parseOperand();
            return as.appendInstruction(MSP430Call + msp430SingleFields(op.mode, op.reg), op.expr, nullptr);
        }
    case MSP430AsmClass::RetX:
        if (!label(as))
            return;
        return as.appendInstruction(as.uses20BitCodeAddresses() ? MSP430Reta : MSP430Ret, nullptr, nullptr);
    case MSP430AsmClass::Inherent:
        if (!label(as))
            return;
        return as.appendInstruction(m_m.base, nullptr, nullptr);
    case MSP430AsmClass::XInherent:
        as.requireCpux();
        if (!label(as))
            return;
        return as.appendInstruction(m_m.base, nullptr, nullptr);
    case MSP430AsmClass::AddressWord:
        return addressWord(as);
    case MSP430AsmClass::ExtendedRotate:
        return extendedRotate(as);
    case MSP430AsmClass::RotateMultiple:
        return rotateMultiple(as);
    case MSP430AsmClass::PushPopMultiple:
        return pushPopMultiple(as);
    }
}

class HAsMSP430XSwitch : public HAsParser {
public:
    explicit HAsMSP430XSwitch(bool on) : m_on(on) {}
    void parse(Assembler &as) override
    {
        as.cpuxEnabled = m_on;
        as.rejectStatementLabel();
    }

private:
    bool m_on;
};

} // namespace

void Assembler::requireCpux()
{
    if (!cpuxEnabled)
        reader.error() << NotActivated << '\n';
}

void Assembler::buildMnemonicTable()
{
    static const struct {
        const char *name;
        int number;
    } registers[] = {{"R0", 0}, {"PC", 0}, {"R1", 1}, {"SP", 1}, {"R2", 2}, {"SR", 2}, {"R4", 4}, {"R5", 5},
                     {"R6", 6}, {"R7", 7}, {"R8", 8}, {"R9", 9}, {"R10", 10}, {"R11", 11}, {"R12", 12},
                     {"R13", 13}, {"R14", 14}, {"R15", 15}};
    for (const auto &r : registers) {
        std::string lower = r.name;
        for (char &c : lower)
            c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
        for (const std::string &name : {std::string(r.name), lower})
            enterNewSymbol(vobjIntern(name))->value = new VobjRegisterExpr(r.number);
    }
    for (const MSP430Mnemonic &m : msp430Mnemonics()) {
        auto *handler = new HAsMSP430Instruction(m);
        m_handlers.emplace_back(handler);
        registerName(m.name, handler, false);
    }
    registerDirective(".MSP430X", new HAsMSP430XSwitch(true));
    registerDirective(".MSP430", new HAsMSP430XSwitch(false));
}

HAsOperand Assembler::parseOperand()
{
    HAsOperand op;
    if (tok() == TokHash) {
        next();
        op.mode = MSP430ModeIncrement;
        op.reg = MSP430PC;
        op.expr = parseExpression();
        return op;
    }
    if (tok() == TokAt) {
        next();
        op.reg = unsigned(parseRegister());
        op.mode = MSP430ModeIndirect;
        if (tok() == TokPlus) {
            next();
            op.mode = MSP430ModeIncrement;
        }
        return op;
    }
    if (tok() == TokAmpersand) {
        next();
        op.mode = MSP430ModeIndexed;
        op.reg = MSP430SR;
        op.expr = parseExpression();
        return op;
    }
    VobjExpr *value = parseRegisterOrExpression();
    if (value->objectClass() == VobjClass::RegisterExpr) {
        op.reg = unsigned(static_cast<VobjRegisterExpr *>(value)->registerNumber) & 0xF;
        return op;
    }
    op.mode = MSP430ModeIndexed;
    op.expr = value;
    if (tok() == TokLParen) {
        next();
        op.reg = unsigned(parseRegister());
        if (tok() == TokRParen)
            next();
        else
            reader.error() << "')' expected\n";
        int64_t v = 0;
        if (isAbsolute(value, &v) && v == 0) {
            op.mode = MSP430ModeIndirect;
            op.expr = nullptr;
        }
    }
    return op;
}

void Assembler::checkOperandSize(const char *which, VobjExpr *expr, bool byteSize)
{
    if (!expr || !expr->type)
        return;
    VobjType *type = expr->type;
    const int want = byteSize ? 1 : 2;
    if (type->size == want || (type->isArray() && type->elementType() && type->elementType()->size == want))
        return;
    reader.warning() << which << (byteSize ? " operand is not a byte\n" : " operand is not a word\n");
}

void Assembler::appendInstruction(uint32_t opcode, VobjExpr *source, VobjExpr *destination)
{
    // The #4 and #8 constant generators of single-operand forms are the MSP430X's.
    appendItem(new VobjMSP430Insn(opcode, source, destination, true,
                                  cpuxEnabled ? VobjProcessorMode::MSP430X : VobjProcessorMode::MSP430));
}
