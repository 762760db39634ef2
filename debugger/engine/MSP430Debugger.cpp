// The MSP430 answers of the engine: memory spaces, the register set of the innermost frame, the
// reset vector, the debug I/O preparation of MSP430 targets and instruction-by-instruction steps.
#include "debugger/engine/MSP430Debugger.h"

#include "debugger/VobjDebugProgram.h"
#include "debugger/engine/MSP430DebuggerEvaluator.h"

#include "target/TargetInterface.h"
#include "target/TargetMemoryInterface.h"
#include "target/TargetRegisterInterface.h"
#include "target/msp430/MSP430MonitorInterface.h"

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

MSP430DebuggerEvaluator &MSP430Debugger::evaluator()
{
    if (!m_evaluator)
        m_evaluator = std::make_unique<MSP430DebuggerEvaluator>(this);
    return *m_evaluator;
}

TargetMemoryInterface *MSP430Debugger::memoryInterface(const QString &)
{
    return m_target->codeMemoryInterface();
}

QStringList MSP430Debugger::memorySpaceNames()
{
    return *m_memorySpaceNames;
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
    // A caller executes the call that its return address follows: its line is the call's.
    unsigned at = pc;
    if (!m_frames.empty() && frame != m_frames.front()) {
        if (VobjDebugProgram *image = programAt(pc))
            if (const VobjDebugProgram::Instruction *call = image->instructionAt(pc - 1))
                at = call->address;
    }
    line = sourceLineOfAddress(at, program, file);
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
        const uint32_t value = enabled ? sr | InterruptEnableBit : sr & ~InterruptEnableBit;
        registers->set(StatusRegister, value);
        // The innermost frame holds its own copy of the registers.
        if (!m_frames.empty())
            m_frames.front()->setRegister(StatusRegister, value);
    }
}

int MSP430Debugger::interruptState()
{
    TargetRegisterInterface *registers = m_target->registerInterface();
    return registers && (registers->get(StatusRegister) & InterruptEnableBit) ? 1 : 0;
}
