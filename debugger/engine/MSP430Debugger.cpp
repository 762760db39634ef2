// The MSP430 answers of the engine: memory spaces, the register set of the innermost frame, the
// reset vector, the debug I/O preparation of MSP430 targets and instruction-by-instruction steps.
#include "debugger/engine/MSP430Debugger.h"

#include "target/TargetInterface.h"
#include "target/TargetMemoryInterface.h"
#include "target/TargetRegisterInterface.h"
#include "target/simulator/monitor/MSP430MonitorInterface.h"

namespace {

// The status register's general interrupt enable bit.
constexpr uint32_t InterruptEnableBit = 0x8;
constexpr int StatusRegister = 2;

std::shared_ptr<QStringList> sharedSpaceNames()
{
    static std::weak_ptr<QStringList> shared;
    std::shared_ptr<QStringList> names = shared.lock();
    if (!names) {
        names = std::make_shared<QStringList>();
        shared = names;
    }
    return names;
}

} // namespace

MSP430Debugger::MSP430Debugger(VobjProgramCache *cache, TargetInterface *target, TargetIOServer *ioServer)
    : VobjDebugger(false, 2, cache, target, ioServer), m_memorySpaceNames(sharedSpaceNames())
{
}

MSP430Debugger::~MSP430Debugger() = default;

TargetMemoryInterface *MSP430Debugger::memoryInterface(const QString &)
{
    return m_target->codeMemoryInterface();
}

QStringList MSP430Debugger::memorySpaceNames()
{
    return *m_memorySpaceNames;
}

void MSP430Debugger::unwindCallStack()
{
    clearFrames();
    TargetRegisterInterface *registers = m_target->registerInterface();
    if (!registers)
        return;
    std::vector<std::uint64_t> values;
    for (int i = 0; i < registers->count(); ++i)
        values.push_back(registers->get(i));
    m_frames.push_back(new VobjFrame(std::move(values)));
}

uint32_t MSP430Debugger::nextInstructionAddress(TargetRegisterInterface *registers, bool, uint32_t rangeStart,
                                                uint32_t rangeLength)
{
    // Without the instruction decoder the next stop is the end of the stepped range.
    (void)registers;
    return rangeStart + rangeLength;
}

void MSP430Debugger::prepareDebugIO(uint32_t controlWordAddress)
{
    if (auto *msp430 = dynamic_cast<MSP430MonitorInterface *>(m_target))
        msp430->prepareDebugIO(controlWordAddress);
}

uint32_t MSP430Debugger::defaultEntryAddress()
{
    if (auto *msp430 = dynamic_cast<MSP430MonitorInterface *>(m_target))
        return msp430->entryAddress();
    TargetMemoryInterface *memory = m_target->codeMemoryInterface();
    return memory ? memory->peekUint16(0xFFFE) : 0;
}

QStringList MSP430Debugger::registerNames()
{
    QStringList names;
    if (TargetRegisterInterface *registers = m_target->registerInterface())
        for (int i = 0; i < registers->count(); ++i)
            names << registers->name(i);
    return names;
}

int MSP430Debugger::registerIndex(const QString &name)
{
    TargetRegisterInterface *registers = m_target->registerInterface();
    return registers ? registers->indexOf(name) : -1;
}

QString MSP430Debugger::registerName(int index)
{
    TargetRegisterInterface *registers = m_target->registerInterface();
    return registers ? registers->name(index) : QString();
}

bool MSP430Debugger::setProgramCounter(unsigned address)
{
    TargetRegisterInterface *registers = m_target->registerInterface();
    if (!registers)
        return false;
    registers->setPC(address);
    if (!m_frames.empty())
        m_frames.front()->setRegister(0, address);
    return true;
}

void MSP430Debugger::callStackFromAddress(unsigned)
{
    unwindCallStack();
}

void MSP430Debugger::callStackFromRegisters(const std::vector<std::uint64_t> &registers)
{
    clearFrames();
    m_frames.push_back(new VobjFrame(registers));
}

bool MSP430Debugger::frameSourceLocation(Frame *frame, QString &program, FilePath &file, QString &function,
                                         int &line, unsigned &callAddress, unsigned &stackPointer)
{
    if (!frame)
        return false;
    const unsigned pc = unsigned(frame->registerValue(0));
    callAddress = pc;
    stackPointer = unsigned(frame->registerValue(1));
    unsigned symbol = 0;
    codeSymbolAt(pc, function, symbol);
    line = sourceLineOfAddress(pc, program, file);
    return line >= 0;
}

bool MSP430Debugger::setNextStatement(const FilePath &file, int line)
{
    const unsigned address = addressOfSourceLine(QString(), file, line);
    return address != noAddress && setProgramCounter(address);
}

void MSP430Debugger::setInterruptsEnabled(bool enabled)
{
    if (TargetRegisterInterface *registers = m_target->registerInterface()) {
        const uint32_t sr = registers->get(StatusRegister);
        registers->set(StatusRegister, enabled ? sr | InterruptEnableBit : sr & ~InterruptEnableBit);
    }
}

int MSP430Debugger::interruptState()
{
    TargetRegisterInterface *registers = m_target->registerInterface();
    return registers && (registers->get(StatusRegister) & InterruptEnableBit) ? 1 : 0;
}

bool MSP430Debugger::readValue(int, unsigned, unsigned, int, std::uint64_t &)
{
    return false;
}

bool MSP430Debugger::writeValue(int, unsigned, unsigned, int, std::uint64_t, std::uint64_t)
{
    return false;
}

void MSP430Debugger::stepInto(bool)
{
    m_stopped = false;
    m_target->singleStep();
}

void MSP430Debugger::stepOver(bool byInstruction)
{
    stepInto(byInstruction);
}

void MSP430Debugger::stepOut(Frame *)
{
    go();
}

bool MSP430Debugger::evaluate(const EvaluationContext &, const QString &, ExpressionValue &)
{
    return false;
}

bool MSP430Debugger::evaluateToText(const EvaluationContext &, const QString &, const QString &,
                                    VariableListBuilder *)
{
    return false;
}

void MSP430Debugger::assign(const EvaluationContext &, const QString &, const QString &) {}

void MSP430Debugger::frameGlobals(Frame *, VariableListBuilder *) {}

void MSP430Debugger::frameLocals(Frame *, VariableListBuilder *) {}

void MSP430Debugger::frameParameters(Frame *, VariableListBuilder *) {}

QString MSP430Debugger::disassembleInstruction(unsigned address, int &length, bool &hasTarget, unsigned &target)
{
    length = 2;
    hasTarget = false;
    target = 0;
    TargetMemoryInterface *memory = m_target->codeMemoryInterface();
    const unsigned word = memory ? memory->peekUint16(address) : 0;
    return QStringLiteral(".dw 0x%1").arg(word, 4, 16, QLatin1Char('0'));
}
