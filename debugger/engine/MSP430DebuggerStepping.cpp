// Run control of the MSP430 engine below the source level: line and instruction steps through a
// predicted stop address, stepping out, the call-stack walk and one line of disassembly.
#include "debugger/MSP430Disassembler.h"
#include "debugger/VobjDebugProgram.h"
#include "debugger/engine/MSP430Debugger.h"
#include "objfile/VobjInsn.h"
#include "objfile/VobjMSP430Insn.h"
#include "objfile/VobjObject.h"
#include "objfile/VobjType.h"
#include "target/MSP430Registers.h"
#include "target/TargetInterface.h"
#include "target/TargetMemoryInterface.h"
#include "target/msp430/MSP430MonitorInterface.h"
#include "target/simulator/monitor/MSP430NextInstructionCalculator.h"

namespace {

constexpr uint32_t StackWindowSize = 256;
constexpr uint32_t PeripheralEnd = 0x200;

// Instruction words from the debugger's code bytes when they hold the word, else the target.
class EngineCodeReader : public MSP430CodeReader {
public:
    EngineCodeReader(TargetMemoryInterface *memory, uint32_t start, const std::vector<uint8_t> &bytes)
        : m_memory(memory), m_start(start), m_bytes(bytes)
    {
    }
    uint16_t readCodeWord(uint32_t address) override
    {
        const uint64_t offset = uint64_t(address) - m_start;
        if (address >= m_start && offset + 1 < m_bytes.size())
            return uint16_t(m_bytes[offset] | m_bytes[offset + 1] << 8);
        return m_memory ? m_memory->peekUint16(address) : 0;
    }

private:
    TargetMemoryInterface *m_memory;
    uint32_t m_start;
    const std::vector<uint8_t> &m_bytes;
};

bool isCallWord(uint16_t w, bool wide)
{
    if (w >= 0x1000 && w <= 0x17FF && (w & 0xFFC0) == 0x1280)
        return true;
    if (!wide)
        return false;
    switch (w & 0xFFF0) {
    case 0x1340: case 0x1350: case 0x1360: case 0x1370: case 0x1380: case 0x1390: case 0x13B0:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- Disassembly

VobjDebugger::InstructionFlow MSP430Debugger::instructionFlow(uint32_t address)
{
    unsigned word = 0;
    if (!constantValue(address, true, word))
        return InstructionFlow::Other;
    const bool wide = isWideDevice();
    // RET is MOV @SP+,PC; RETA exists on the extended core only.
    if (word == 0x4130 || word == 0x1300 || (wide && word == 0x0110))
        return InstructionFlow::Return;
    return isCallWord(uint16_t(word), wide) ? InstructionFlow::Call : InstructionFlow::Other;
}

QString MSP430Debugger::disassembleInstruction(unsigned address, int &length, bool &hasTarget, unsigned &target)
{
    EngineCodeReader reader(m_target ? m_target->codeMemoryInterface() : nullptr, codeBytesStart(), codeBytes());
    const MSP430Instruction insn = MSP430Disassembler::disassemble(address, reader);
    length = insn.length;
    hasTarget = insn.isBranch;
    target = insn.target;
    return insn.text;
}

// ---- Steps

uint32_t MSP430Debugger::nextInstructionAddress(TargetRegisterInterface *registers, bool over, uint32_t rangeStart,
                                                uint32_t rangeLength)
{
    if (!registers)
        return rangeStart + rangeLength;
    auto *msp430 = dynamic_cast<MSP430Registers *>(registers);
    const bool extended = msp430 ? msp430->isExtendedCore() : isWideDevice();
    const MSP430Registers copy(*registers, extended);
    return MSP430NextInstructionCalculator::nextInstructionAddress(copy, m_target->codeMemoryInterface(), over,
                                                                   rangeStart, rangeLength);
}

void MSP430Debugger::stepInto(bool byInstruction)
{
    step(byInstruction, false);
}

void MSP430Debugger::stepOver(bool byInstruction)
{
    step(byInstruction, true);
}

void MSP430Debugger::step(bool byInstruction, bool over)
{
    const bool hardwareStep = stepUsingHardwareStep();
    if (hardwareStep && byInstruction && !over) {
        m_stopped = false;
        m_target->singleStep();
        return;
    }
    TargetRegisterInterface *registers = m_target->registerInterface();
    if (!registers)
        return;
    const uint32_t pc = registers->pc();
    uint32_t start = pc, length = 1;
    if (!byInstruction) {
        if (VobjDebugProgram *program = programAt(pc)) {
            if (!program->lineRangeAt(pc, start, length)) {
                m_stopped = false;
                m_target->singleStep();
                return;
            }
        }
    }
    const uint32_t stop = nextInstructionAddress(registers, over, start, length);
    VobjBreakpoint *breakpoint = nullptr;
    try {
        breakpoint = addCodeBreakpoint(stop, true, true, 0, -1, QString());
        if (!breakpoint)
            throw DebuggerBreakpointFailure(QStringLiteral("No breakpoint left for the step"));
    } catch (const DebuggerBreakpointFailure &) {
        if (!hardwareStep || over)
            throw;
        // Without a free breakpoint the step goes on instruction by instruction.
        delete m_hardwareStepRange;
        m_hardwareStepRange = new VobjBreakpoint(nullptr, false);
        m_hardwareStepRange->isStepRange = true;
        m_hardwareStepRange->rangeStart = start;
        m_hardwareStepRange->rangeLength = length;
        m_stopped = false;
        m_target->singleStep();
        return;
    }
    breakpoint->isStepRange = true;
    breakpoint->stepOver = over;
    breakpoint->stepByLine = !byInstruction;
    breakpoint->rangeStart = start;
    breakpoint->rangeLength = length;
    go();
}

void MSP430Debugger::stepOut(Frame *frame)
{
    // Stepping out of the innermost frame runs to the return address held by its caller.
    if (!frame || frame == this->frame(0))
        frame = this->frame(1);
    if (!frame)
        return;
    if (!addCodeBreakpoint(uint32_t(frame->registerValue(0)), true, true, 0, -1, QString()))
        throw DebuggerBreakpointFailure(QStringLiteral("No breakpoint left to step out"));
    go();
}

// The first word of an instruction of the program image: the image knows it, so the unwinder
// needs no target read for it; only words it cannot tell come from the target.
namespace {

uint16_t firstWordOf(const VobjDebugProgram::Instruction &insn, TargetInterface *target)
{
    if (auto *msp430 = vobjCast<VobjMSP430Insn>(insn.item); msp430 && !msp430->isExtended())
        return msp430->instructionWord();
    TargetMemoryInterface *memory = target ? target->codeMemoryInterface() : nullptr;
    return memory ? memory->peekUint16(insn.address) : 0;
}

} // namespace

bool MSP430Debugger::returnAddressOnStack(TargetRegisterInterface *registers, uint32_t &address)
{
    if (!registers)
        return false;
    const uint32_t sp = registers->get(1);
    const bool wide = isWideDevice();
    uint32_t ret = stackWord(sp);
    if (wide)
        ret += (stackWord(sp + 2) & 0xF) << 16;
    m_stackWindow.clear();
    // The instruction before the address must be the call that pushed it.
    VobjDebugProgram *caller = programAt(ret);
    const VobjDebugProgram::Instruction *call = caller ? caller->instructionAt(ret - 2) : nullptr;
    if (!call && caller)
        call = caller->instructionAt(ret - 4);
    if (!call || call->address + uint32_t(call->size) != ret || !isCallWord(firstWordOf(*call, m_target), wide))
        return false;
    address = ret;
    return true;
}

// ---- Call stack


bool MSP430Debugger::isWideDevice()
{
    auto *device = dynamic_cast<MSP430MonitorInterface *>(m_target);
    return device && device->flashEnd() > 0xFFFF;
}

uint32_t MSP430Debugger::ramEnd()
{
    auto *device = dynamic_cast<MSP430MonitorInterface *>(m_target);
    return device ? device->ramEnd() : 0xFFFF;
}

uint32_t MSP430Debugger::stackWord(uint32_t address)
{
    TargetMemoryInterface *memory = m_target ? m_target->codeMemoryInterface() : nullptr;
    if (!memory)
        return 0xFFFF;
    if (address < PeripheralEnd)
        return memory->peekUint16(address);
    const bool inside = !m_stackWindow.empty() && address >= m_stackWindowStart
        && address + 1 < m_stackWindowStart + m_stackWindow.size();
    if (!inside) {
        m_stackWindow.assign(StackWindowSize, 0);
        m_stackWindowStart = address;
        if (!memory->readBytes(address, StackWindowSize, m_stackWindow.data())) {
            // Near the end of memory a whole window may not exist: read the word alone.
            m_stackWindow.clear();
            return memory->peekUint16(address);
        }
    }
    const uint32_t offset = address - m_stackWindowStart;
    return uint32_t(m_stackWindow[offset] | m_stackWindow[offset + 1] << 8);
}

std::vector<std::uint64_t> MSP430Debugger::targetRegisterValues()
{
    std::vector<std::uint64_t> values(16, 0);
    TargetRegisterInterface *target = m_target->registerInterface();
    for (int i = 0; target && i < target->count() && i < 16; ++i)
        values[size_t(i)] = target->get(i);
    return values;
}

void MSP430Debugger::unwindCallStack()
{
    clearFrames();
    if (m_target->registerInterface())
        unwindFrom(targetRegisterValues());
}

void MSP430Debugger::unwindFrom(std::vector<std::uint64_t> values)
{
    clearFrames();
    values.resize(16, 0);
    m_frames.push_back(new VobjFrame(values));

    const int limit = maximumBacktraceCalls();
    const bool wide = isWideDevice();
    const uint32_t lastRam = ramEnd();
    uint32_t sp = uint32_t(values[1]);
    uint32_t pc = uint32_t(values[0]);
    VobjDebugProgram *program = programAt(pc);
    const VobjDebugProgram::Instruction *insn = program ? program->instructionAt(pc) : nullptr;
    for (int count = 0; insn && sp <= lastRam + 1 && count < limit; ++count) {
        const int32_t adjustment = insn->item ? insn->item->stackOffset : 1;
        if (adjustment != 1)
            sp = uint32_t(int64_t(sp) - adjustment);
        uint32_t ret = stackWord(sp);
        if (wide)
            ret += (stackWord(sp + 2) & 0xF) << 16;
        VobjDebugProgram *caller = programAt(ret);
        const VobjDebugProgram::Instruction *call = caller ? caller->instructionAt(ret - 2) : nullptr;
        if (!call && caller)
            call = caller->instructionAt(ret - 4);
        if (!call)
            break;
        if (!isCallWord(firstWordOf(*call, m_target), wide))
            break;
        std::vector<std::uint64_t> next = values;
        next[1] = sp + (wide ? 4 : 2);
        next[0] = ret;
        // Registers the called function saved, as its type describes them.
        if (VobjSymbol *function = program ? program->functionSymbolAt(pc, false) : nullptr) {
            if (auto *type = vobjCast<VobjFunctionType>(function->type); type && (type->attributes[2] & 0xFFFC)) {
                uint32_t at = sp + uint32_t(type->attributes[1]);
                for (int n = 2; n < 16; ++n) {
                    if (!(type->attributes[2] & (1 << n)))
                        continue;
                    next[size_t(n)] = stackWord(at);
                    at += 2;
                }
            }
        }
        m_frames.push_back(new VobjFrame(next));
        values = next;
        pc = ret;
        sp = uint32_t(next[1]);
        program = caller;
        insn = call;
    }
    m_stackWindow.clear();
}

void MSP430Debugger::callStackFromAddress(unsigned address)
{
    std::vector<std::uint64_t> values = targetRegisterValues();
    values[0] = address;
    unwindFrom(values);
}

void MSP430Debugger::callStackFromRegisters(const std::vector<std::uint64_t> &registers)
{
    unwindFrom(registers);
}
