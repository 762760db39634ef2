// The engine's run control: start at the entry point, go, break, the poll that serves the debug
// I/O channel at each stop, the acceptance of target stops, the session reset and the forwards
// of trace, execution counts and error classes to the target.
#include "debugger/engine/VobjDebugger.h"

#include "debugger/VobjDebugProgram.h"
#include "debugger/VobjObjectFileInterface.h"
#include "debugger/VobjProgramCache.h"
#include "target/HMonitor.h"
#include "target/TargetBreakpoint.h"
#include "target/TargetIOServer.h"
#include "target/TargetMemoryInterface.h"
#include "target/TargetRegisterInterface.h"

#include <algorithm>
#include <set>

namespace {

// The request that ends the program: its control word stays set.
constexpr int ExitRequest = 46;

bool inRange(uint32_t address, uint32_t start, uint32_t length)
{
    return address >= start && uint64_t(address) < uint64_t(start) + length;
}

} // namespace

VobjDebugger::VobjDebugger(bool bigEndian, int intSize, VobjProgramCache *cache, TargetInterface *target,
                           TargetIOServer *ioServer)
    : KestrumDebugger(target, ioServer), m_cache(cache), m_bigEndian(bigEndian), m_intSize(intSize)
{
}

VobjDebugger::~VobjDebugger()
{
    // The session control normally empties the lists first (resetSession, unloadSymbols("")).
    // Whatever is left that touches no target is released here; breakpoints stay, since their
    // records may still be set in a target that has to clear them.
    unloadSymbols(QString());
    clearFrames();
    delete m_hardwareStepRange;
}

HMonitor *VobjDebugger::monitor()
{
    return dynamic_cast<HMonitor *>(m_target);
}

void VobjDebugger::startExecution(const QString &entry, bool stayStopped)
{
    uint32_t address = 0;
    // "0xffffffff" is the session's "not from an entry point": the program starts where the
    // core starts it. Taken as an address it would set the PC into the vector table.
    if (entry.isEmpty() || entry.compare(QLatin1String("0xffffffff"), Qt::CaseInsensitive) == 0) {
        address = defaultEntryAddress();
    } else if (entry.startsWith(QLatin1String("0x"))) {
        address = uint32_t(entry.mid(2).toULongLong(nullptr, 16));
    } else if (!symbolValue(entry, address)) {
        reportError(QStringLiteral("entry point symbol ") + entry + QStringLiteral(" not found"));
        address = defaultEntryAddress();
    }
    m_stopped = false;
    if (HMonitor *target = monitor())
        target->startAt(true, address, stayStopped);
    else if (!stayStopped)
        m_target->goFrom(true, address);
}

void VobjDebugger::attach()
{
    m_stopped = false;
}

void VobjDebugger::go()
{
    m_stopped = false;
    m_target->go();
}

void VobjDebugger::breakExecution()
{
    m_target->stop();
    m_stopped = true;
}

bool VobjDebugger::poll()
{
    const bool targetStopped = m_target->isStopped();
    if (targetStopped && m_debugIOEnabled) {
        int code = 0;
        if (serviceDebugIO(code) && !m_stopped) {
            // The program waits at its request; it goes on unless it has exited.
            if (code != ExitRequest)
                go();
            if (!m_stopped)
                return false;
        }
    }
    if (targetStopped) {
        handleStop();
        return m_stopped;
    }
    if (m_debugIOEnabled && !debugIORequiresStop()) {
        int code = 0;
        serviceDebugIO(code);
    }
    return m_stopped;
}

bool VobjDebugger::serviceDebugIO(int &code)
{
    TargetMemoryInterface *memory = m_target->memoryInterface();
    code = int(int16_t(memory->peekUint16(m_controlWordAddress)));
    if (code == 0)
        return false;
    if (m_ioServer)
        m_ioServer->decodeDebugIORequest(memory, m_target->codeMemoryInterface(), code, m_commWordAddress);
    if (code != ExitRequest)
        memory->pokeUint16(m_controlWordAddress, 0);
    return true;
}

void VobjDebugger::setupDebugIO()
{
    uint32_t control = 0;
    uint32_t comm = 0;
    m_debugIOEnabled = symbolValue(QStringLiteral("_dbgCntrlWord"), control)
                       && symbolValue(QStringLiteral("_dbgCommWord"), comm);
    if (!m_debugIOEnabled)
        return;
    m_controlWordAddress = control;
    m_commWordAddress = comm;
    prepareDebugIO(control);
    uint32_t enable = 0;
    if (symbolValue(QStringLiteral("___dbgEnabled"), enable)) {
        m_enableWordAddress = enable;
        m_target->memoryInterface()->pokeUint16(enable, 1);
    } else {
        m_enableWordAddress = 0;
    }
}

void VobjDebugger::handleStop()
{
    if (!m_stopped) {
        HMonitor *target = monitor();
        std::set<TargetBreakpoint *> hit;
        if (target)
            target->copyHitBreakpoints(hit);
        TargetRegisterInterface *registers = m_target->registerInterface();
        const uint32_t pc = registers ? registers->pc() : 0;
        bool resume = false;
        for (TargetBreakpoint *record : hit) {
            VobjBreakpoint *breakpoint = findByTargetBreakpoint(record);
            if (!breakpoint)
                continue;
            if (breakpoint->isStepRange && inRange(pc, breakpoint->rangeStart, breakpoint->rangeLength)) {
                // Still inside the stepped line: move on to the next stop address of the step.
                target->clearBreakpoint(record);
                record->address = nextInstructionAddress(registers, breakpoint->stepOver, breakpoint->rangeStart,
                                                         breakpoint->rangeLength);
                target->setBreakpoint(record);
                resume = true;
            } else if (record->debuggerValue) {
                --record->debuggerValue;
                resume = true;
            }
        }
        if (resume) {
            go();
            return;
        }
        if (m_hardwareStepRange) {
            if (inRange(pc, m_hardwareStepRange->rangeStart, m_hardwareStepRange->rangeLength)) {
                m_stopped = false;
                m_target->singleStep();
                return;
            }
            delete m_hardwareStepRange;
            m_hardwareStepRange = nullptr;
        }
    }
    removeTemporaryBreakpoint();
    refreshCallStack();
    m_stopped = true;
}

QString VobjDebugger::stopReason()
{
    HMonitor *target = monitor();
    if (!target)
        return QString();
    uint32_t address = 0;
    return target->lastStopReason(address);
}

void VobjDebugger::resetSession(int reason)
{
    SymbolicDebuggerInterface::resetSession(reason);
    if (m_debugIOEnabled && m_enableWordAddress) {
        // The program learns that nobody serves its requests any more.
        m_target->memoryInterface()->pokeUint16(m_enableWordAddress, 0);
        m_debugIOEnabled = false;
    }
    if (HMonitor *target = monitor())
        target->clearBreakpoints(reason != 0);
    m_stopped = false;
    for (auto *list : {&m_codeBreakpoints, &m_dataBreakpoints}) {
        for (VobjBreakpoint *breakpoint : *list)
            delete breakpoint;
        list->clear();
    }
    m_debugIOEnabled = false;
    m_enableWordAddress = 0;
    clearFrames();
    delete m_hardwareStepRange;
    m_hardwareStepRange = nullptr;
}

Frame *VobjDebugger::frame(int index)
{
    if (index < 0 || size_t(index) >= m_frames.size())
        return nullptr;
    return m_frames[size_t(index)];
}

void VobjDebugger::refreshCallStack()
{
    unwindCallStack();
}

void VobjDebugger::clearFrames()
{
    if (m_evaluationFrame && std::find(m_frames.begin(), m_frames.end(), m_evaluationFrame) != m_frames.end())
        m_evaluationFrame = nullptr;
    for (VobjFrame *f : m_frames)
        delete f;
    m_frames.clear();
}

// ---- Forwards to the target.

void VobjDebugger::clearExecutionCounts()
{
    if (HMonitor *target = monitor())
        target->clearExecutionCounts();
}

void VobjDebugger::executionCountMode(int mode)
{
    if (HMonitor *target = monitor())
        target->setExecutionCountsEnabled(mode);
}

bool VobjDebugger::supportsExecutionCounts()
{
    HMonitor *target = monitor();
    return target && target->supportsExecutionCounts();
}

void VobjDebugger::rewindExecutionCounts()
{
    if (HMonitor *target = monitor())
        target->rewindExecutionCounts();
}

bool VobjDebugger::nextExecutionCount(unsigned &address, unsigned &count, int, QString &disassembly)
{
    HMonitor *target = monitor();
    uint32_t a = 0;
    uint32_t c = 0;
    uint32_t unused = 0;
    if (!target || !target->nextExecutionCount(a, c, unused))
        return false;
    address = a;
    count = c;
    disassembly = disassemblyText(a);
    return true;
}

void VobjDebugger::clearTrace()
{
    if (HMonitor *target = monitor())
        target->clearTrace();
}

void VobjDebugger::setTraceEnabled(bool enabled)
{
    if (HMonitor *target = monitor())
        target->setTraceEnabled(enabled);
}

bool VobjDebugger::isTraceEnabled()
{
    HMonitor *target = monitor();
    return target && target->isTraceEnabled();
}

unsigned VobjDebugger::traceEntryCount(unsigned)
{
    // The target keeps no count of its own: the entries are counted by reading them.
    HMonitor *target = monitor();
    if (!target)
        return 0;
    target->startTraceRead();
    unsigned count = 0;
    uint32_t address = 0;
    uint32_t value = 0;
    uint64_t cycles = 0;
    while (target->nextTraceEntry(address, value, cycles))
        ++count;
    target->startTraceRead();
    m_traceReadIndex = 0;
    return count;
}

void VobjDebugger::startTraceRead(unsigned, unsigned skip)
{
    HMonitor *target = monitor();
    m_traceReadIndex = 0;
    if (!target)
        return;
    target->startTraceRead();
    uint32_t address = 0;
    uint32_t value = 0;
    uint64_t cycles = 0;
    for (unsigned i = 0; i < skip && target->nextTraceEntry(address, value, cycles); ++i)
        ++m_traceReadIndex;
}

bool VobjDebugger::nextTraceEntry(unsigned, unsigned &address, std::uint64_t &timestamp, QString &disassembly,
                                  int &kind, unsigned &index)
{
    HMonitor *target = monitor();
    uint32_t a = 0;
    uint32_t value = 0;
    uint64_t cycles = 0;
    if (!target || !target->nextTraceEntry(a, value, cycles))
        return false;
    address = a;
    timestamp = cycles;
    kind = 1;
    disassembly = disassemblyText(a);
    index = m_traceReadIndex++;
    return true;
}

QStringList VobjDebugger::exceptionGroups()
{
    return {QStringLiteral("Exceptions")};
}

QStringList VobjDebugger::exceptionsOfGroup(const QString &)
{
    QStringList names;
    if (HMonitor *target = monitor())
        for (int i = 0; i < target->errorClassCount(); ++i)
            names << target->errorClassName(i);
    return names;
}

bool VobjDebugger::isExceptionEnabled(const QString &name)
{
    HMonitor *target = monitor();
    return target && target->isStopOnErrorEnabled(name);
}

void VobjDebugger::setExceptionEnabled(const QString &name, bool enabled)
{
    if (HMonitor *target = monitor())
        target->setStopOnError(name, enabled);
}
