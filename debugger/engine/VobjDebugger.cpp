// The engine's run control: start at the entry point, go, break, the poll that serves the debug
// I/O channel at each stop, the acceptance of target stops, the session reset and the forwards
// of trace, execution counts and error classes to the target.
#include "debugger/engine/VobjDebugger.h"

#include "debugger/VobjDebugProgram.h"
#include "debugger/VobjObjectFileInterface.h"
#include "debugger/VobjProgramCache.h"
#include "target/HMonitor.h"
#include "target/TargetBreakpoint.h"
#include "target/TargetInterfaceHelperFunctions.h"
#include "target/TargetIOServer.h"
#include "target/TargetMemoryInterface.h"
#include "target/TargetRegisterInterface.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>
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
        // A step that has left its line may still go on, unless something else stops here too.
        VobjBreakpoint *leftLine = nullptr;
        bool otherStop = false;
        for (TargetBreakpoint *record : hit) {
            VobjBreakpoint *breakpoint = findByTargetBreakpoint(record);
            if (!breakpoint)
                continue;
            if (breakpoint->isStepRange && !inRange(pc, breakpoint->rangeStart, breakpoint->rangeLength)) {
                if (breakpoint->stepByLine)
                    leftLine = breakpoint;
            }
            else if (!breakpoint->isStepRange && !record->debuggerValue)
                otherStop = true;
        }
        if (leftLine && !otherStop && leftLine->record) {
            uint32_t next = 0;
            switch (continueStep(leftLine, registers, pc, next)) {
            case StepOn::Stop:
                break;
            case StepOn::MoveStop:
                target->clearBreakpoint(leftLine->record);
                leftLine->record->address = next;
                target->setBreakpoint(leftLine->record);
                hit.erase(leftLine->record);
                resume = true;
                break;
            case StepOn::Drop:
                hit.erase(leftLine->record);
                deleteBreakpoint(leftLine);
                resume = true;
                break;
            }
        }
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
    m_traceRecords.clear();
    m_traceCursor = 0;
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

void VobjDebugger::setTraceFilter(const QStringList &patterns, bool include)
{
    m_traceFilter = patterns;
    m_traceFilterInclude = include;
    m_traceFunctionShown.clear();
}

VobjDebugger::TraceSite VobjDebugger::traceSite(uint32_t address)
{
    const auto known = m_traceSites.find(address);
    if (known != m_traceSites.end())
        return known->second;
    TraceSite site{instructionFlow(address), false, -1};
    QString name;
    int64_t value = -1;
    if (symbolAddress(address, name, value) && !name.isEmpty()) {
        site.function = int(m_traceFunctions.indexOf(name));
        if (site.function < 0) {
            site.function = int(m_traceFunctions.size());
            m_traceFunctions << name;
        }
        QString starting;
        site.functionStart = symbolNameAt(address, starting) && starting == name;
    }
    m_traceSites.emplace(address, site);
    return site;
}

void VobjDebugger::collectTrace(bool reportProgress)
{
    // The progress report lets events run; a read they start meanwhile finds the last records.
    if (m_collectingTrace)
        return;
    struct Collecting {
        bool &flag;
        ~Collecting() { flag = false; }
    } collecting{m_collectingTrace};
    m_collectingTrace = true;
    m_traceRecords.clear();
    m_traceCursor = 0;
    m_traceReadIndex = 0;
    // Symbols may have changed since the last read: sites are looked up again.
    m_traceSites.clear();
    m_traceFunctions.clear();
    m_traceFunctionShown.clear();
    HMonitor *target = monitor();
    if (!target)
        return;
    m_traceCollectedCycles = target->cycleCount();
    struct Raw {
        uint32_t address;
        uint64_t cycles;
    };
    std::vector<Raw> raw;
    target->startTraceRead();
    uint32_t address = 0;
    uint32_t value = 0;
    uint64_t cycles = 0;
    while (target->nextTraceEntry(address, value, cycles))
        raw.push_back({address, cycles});
    target->startTraceRead();

    // The lookups are the slow part of a long trace: the trace and execution count windows
    // show how far they are ('$' marks the progress for them).
    TargetInterfaceHelperFunctions *host = reportProgress && m_target ? m_target->helpers() : nullptr;
    if (raw.empty())
        host = nullptr;
    std::vector<TraceRecord> records;
    constexpr size_t progressStep = 4096;
    const int total = int(std::min<size_t>(raw.size(), size_t(std::numeric_limits<int>::max())));
    if (host)
        host->progress(0, total, QStringLiteral("$Reading trace"), QStringLiteral("entries"), true);
    records.reserve(raw.size() + raw.size() / 4);
    TraceSite previous{InstructionFlow::Other, false, -1};
    uint32_t previousAddress = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        const Raw &entry = raw[i];
        const TraceSite site = traceSite(entry.address);
        if (i > 0) {
            if (previous.flow == InstructionFlow::Return && previous.function >= 0)
                records.push_back({previousAddress, entry.cycles, 16, previous.function});
        }
        if (site.functionStart
            && (i == 0 || previous.flow == InstructionFlow::Call || previous.function != site.function))
            records.push_back({entry.address, entry.cycles, 8, site.function});
        records.push_back({entry.address, entry.cycles, 1, site.function});
        previous = site;
        previousAddress = entry.address;
        if (host && (i + 1) % progressStep == 0 && i + 1 < raw.size())
            host->progress(int64_t(i + 1), -1, QString(), QString(), true);
    }
    if (host)
        host->progress(total, -1, QString(), QString(), true);
    m_traceRecords = std::move(records);
}

bool VobjDebugger::traceShows(const TraceRecord &record, unsigned kinds) const
{
    if (!(unsigned(record.kind) & kinds))
        return false;
    if (m_traceFilter.isEmpty())
        return true;
    const bool matches = record.function >= 0 && size_t(record.function) < m_traceFunctionShown.size()
                         && m_traceFunctionShown[size_t(record.function)];
    return matches == m_traceFilterInclude;
}

unsigned VobjDebugger::traceEntryCount(unsigned kinds)
{
    collectTrace(true);
    // Which functions the filter names, once per read rather than per entry.
    m_traceFunctionShown.assign(size_t(m_traceFunctions.size()), false);
    std::vector<QRegularExpression> patterns;
    for (const QString &pattern : m_traceFilter)
        patterns.emplace_back(QRegularExpression::wildcardToRegularExpression(pattern.trimmed()));
    for (qsizetype f = 0; f < m_traceFunctions.size(); ++f)
        for (const QRegularExpression &pattern : patterns)
            if (pattern.match(m_traceFunctions[f]).hasMatch()) {
                m_traceFunctionShown[size_t(f)] = true;
                break;
            }
    unsigned count = 0;
    for (const TraceRecord &record : m_traceRecords)
        if (traceShows(record, kinds))
            ++count;
    return count;
}

void VobjDebugger::startTraceRead(unsigned kinds, unsigned skip)
{
    // A refresh counts first, which reads the trace; a reader that did not, or whose target ran
    // since, reads it here.
    HMonitor *target = monitor();
    if (m_traceRecords.empty() || m_traceFunctionShown.size() != size_t(m_traceFunctions.size())
        || (target && target->cycleCount() != m_traceCollectedCycles))
        traceEntryCount(kinds);
    m_traceCursor = 0;
    m_traceReadIndex = 0;
    for (; m_traceCursor < m_traceRecords.size() && m_traceReadIndex < skip; ++m_traceCursor)
        if (traceShows(m_traceRecords[m_traceCursor], kinds))
            ++m_traceReadIndex;
}

bool VobjDebugger::nextTraceEntry(unsigned kinds, unsigned &address, std::uint64_t &timestamp, QString &disassembly,
                                  int &kind, unsigned &index)
{
    disassembly.clear();
    while (m_traceCursor < m_traceRecords.size()) {
        const TraceRecord &record = m_traceRecords[m_traceCursor++];
        if (!traceShows(record, kinds))
            continue;
        address = record.address;
        timestamp = record.timestamp;
        kind = record.kind;
        if (record.kind == 1)
            disassembly = disassemblyText(record.address);
        else
            disassembly = m_traceFunctions[record.function]
                          + (record.kind == 8 ? QStringLiteral(" entry") : QStringLiteral(" exit"));
        index = m_traceReadIndex++;
        return true;
    }
    return false;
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
