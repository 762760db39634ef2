// The simulator's run loop and what it checks around every instruction: breakpoints on
// execution, data and registers, error classes that stop a run, trace and execution counts.
#include "target/simulator/monitor/SimulatedHMonitor.h"

#include "core/HException.h"
#include "properties/PropertyClass.h"
#include "target/TargetInterfaceHelperFunctions.h"
#include "target/TargetRegisterInterface.h"

#include <algorithm>
#include <array>
#include <new>

namespace {

constexpr std::array<const char *, 8> errorClassNames = {
    "Unsupported opcode",
    "Address outside memory range on read",
    "Address outside memory range on write",
    // The spelling is the one users have always seen; stored selections compare against it.
    "Address outsize memory range on instruction fetch",
    "Uninitialised memory read",
    "Misc error",
    "Unaligned access on word read",
    "Unaligned access on word write",
};

PropertyClass *traceBufferSizeProperty()
{
    // One descriptor for every simulator of the process; the host's catalogue keeps it.
    static PropertyClass *property = new PropertyClass(
        QStringLiteral("traceBufferSize"), PropertyClass::Integer, 0, 65536, QString(), QStringLiteral("Simulator Options"),
        QStringLiteral("Trace Buffer Size"), QStringLiteral("Set the number of trace entries that are recorded."), 256);
    return property;
}

bool compare(uint32_t comparison, uint32_t a, uint32_t b)
{
    switch (comparison) {
    case TargetBreakpoint::Equal: return a == b;
    case TargetBreakpoint::GreaterOrEqual: return a >= b;
    case TargetBreakpoint::LessOrEqual: return a <= b;
    case TargetBreakpoint::NotEqual: return a != b;
    case TargetBreakpoint::Less: return a < b;
    case TargetBreakpoint::Greater: return a > b;
    default: return false;
    }
}

bool inRange(const TargetBreakpoint &bp, uint32_t address)
{
    const bool inside = address >= bp.address && address - bp.address < bp.length;
    return bp.rangeMode == 0 ? inside : (bp.rangeMode == 1 && !inside);
}

} // namespace

SimulatedHMonitor::SimulatedHMonitor(const QString &name, bool extendedErrorClasses, TargetInterfaceHelperFunctions *helpers)
    : HMonitor(capabilityBits, name, helpers), m_extendedErrorClasses(extendedErrorClasses),
      m_traceBufferSize(traceBufferSizeProperty())
{
    if (helpers)
        helpers->registerPropertyClass(m_traceBufferSize);
}

SimulatedHMonitor::~SimulatedHMonitor() = default;

bool SimulatedHMonitor::deferWhileRunning(bool disconnectRequest)
{
    if (m_runDepth == 0)
        return false;
    m_stopped = true;
    (disconnectRequest ? m_pendingDisconnect : m_pendingReset) = true;
    return true;
}

void SimulatedHMonitor::disconnect()
{
    if (deferWhileRunning(true))
        return;
    freeExecutionCounts(); // before the breakpoints' clearing would clear them
    clearBreakpoints(true);
    m_connected = false;
}

void SimulatedHMonitor::resetCore()
{
    m_cycles = 0;
    m_instructionCount = 0;
    initialiseMemory();
}

void SimulatedHMonitor::reset(bool halt, bool forDownload)
{
    if (deferWhileRunning(false))
        return;
    resetCore();
    if (runResetScript(forDownload) && !halt)
        go();
}

void SimulatedHMonitor::go()
{
    m_stopped = false;
    m_halted = false;
    m_hitBreakpoints.clear();
    m_errorCode = NoError;
    m_errorText = QLatin1String("");
    ++m_runDepth;
    m_runTraceLimit = traceLimit();
    classifyBreakpoints();
    try {
        readRunSettings();
        runInstructions();
    } catch (...) {
        finishRun();
        throw;
    }
    finishRun();
}

void SimulatedHMonitor::finishRun()
{
    if (--m_runDepth > 0)
        return;
    m_runTraceLimit = -1;
    if (m_pendingDisconnect) {
        m_pendingDisconnect = m_pendingReset = false;
        disconnect();
    } else if (m_pendingReset) {
        m_pendingReset = false;
        if (m_connected)
            resetCore();
    }
}

TargetRegisterInterface &SimulatedHMonitor::connectedRegisters()
{
    TargetRegisterInterface *registers = registerInterface();
    if (!registers)
        throw HException("The simulator is not connected");
    return *registers;
}

void SimulatedHMonitor::pumpEvents()
{
    if (!helpers())
        return;
    helpers()->processEvents();
    readRunSettings();
}

uint32_t SimulatedHMonitor::nextPc()
{
    return connectedRegisters().pc();
}

void SimulatedHMonitor::goFrom(bool setPC, uint32_t pc)
{
    if (setPC)
        connectedRegisters().setPC(pc);
    go();
}

void SimulatedHMonitor::startAt(bool setPC, uint32_t pc, bool stayStopped)
{
    if (setPC)
        connectedRegisters().setPC(pc);
    if (stayStopped) {
        m_stopped = true;
        return;
    }
    // A start is not a run from a stop: go steps off the breakpoint it starts on, but a
    // breakpoint on the program's first instruction (a session's stop at its entry) stops
    // before that instruction runs.
    m_hitBreakpoints.clear();
    m_errorCode = NoError;
    m_errorText = QLatin1String("");
    classifyBreakpoints();
    matchExecute(connectedRegisters().pc());
    if (!m_hitBreakpoints.empty()) {
        m_stopped = true;
        m_halted = false;
        return;
    }
    go();
}

void SimulatedHMonitor::singleStep()
{
    const uint32_t pc = connectedRegisters().pc();
    if (m_traceEnabled)
        appendTrace(pc, 0);
    if (m_counts && pc >= m_countBase && pc - m_countBase < m_countSize)
        ++m_counts[pc - m_countBase];
    m_cycles += uint64_t(executeInstruction());
}

void SimulatedHMonitor::classifyBreakpoints()
{
    m_executeBreakpoints.clear();
    m_dataBreakpoints.clear();
    m_registerBreakpoints.clear();
    for (TargetBreakpoint *bp : m_breakpoints) {
        if (bp->isRegister)
            m_registerBreakpoints.push_back(bp);
        else if (bp->accessType == 0)
            m_executeBreakpoints.push_back(bp);
        else
            m_dataBreakpoints.push_back(bp);
    }
    markBreakpoints();
}

void SimulatedHMonitor::markBreakpoints()
{
    m_executeMarks.clear();
    for (const TargetBreakpoint *bp : m_executeBreakpoints)
        m_executeMarks.mark(bp->address, bp->length, bp->rangeMode != 0);
    // A data-valued condition holds only at its own address; the others by range. An AND
    // chain can hold only where its head does.
    m_dataMarks.clear();
    for (const TargetBreakpoint *bp : m_dataBreakpoints) {
        if (bp->dataValued)
            m_dataMarks.mark(bp->address, 1, false);
        else
            m_dataMarks.mark(bp->address, bp->length, bp->rangeMode != 0);
    }
    m_registerMarks = 0;
    for (const TargetBreakpoint *bp : m_registerBreakpoints)
        m_registerMarks |= bp->address < 32 ? 1u << bp->address : ~0u;
}

void SimulatedAddressMarks::clear()
{
    for (uint32_t unit : m_marked)
        m_map[unit] = 0;
    m_marked.clear();
    m_everywhere = false;
}

void SimulatedAddressMarks::mark(uint32_t first, uint32_t length, bool outside)
{
    // Longer ranges are rare (a range over a whole function, say) and simply looked at on
    // every access.
    constexpr uint32_t longestMarkedRange = 0x1000;
    if (outside || length > longestMarkedRange) {
        m_everywhere = true;
        return;
    }
    if (m_map.empty())
        m_map.assign(0x100000 >> m_shift, 0);
    for (uint32_t offset = 0; offset < length; ++offset) {
        const uint32_t address = first + offset;
        if (address < first || address > 0xFFFFF)
            break;
        const uint32_t unit = address >> m_shift;
        m_map[unit] = 1;
        m_marked.push_back(unit);
    }
}

void SimulatedHMonitor::clearBreakpoints(bool)
{
    m_breakpoints.clear();
    classifyBreakpoints();
    m_hitBreakpoints.clear();
    m_trace.clear();
    clearExecutionCounts();
    m_stopped = true;
    m_stopOnError.clear();
    m_stopOnErrorMask = 0;
    m_errorText = QLatin1String("");
}

QString SimulatedHMonitor::errorClassName(int errorClass)
{
    if (errorClass < 0 || errorClass >= int(errorClassNames.size()))
        return QStringLiteral("Invalid Error");
    return QString::fromLatin1(errorClassNames[size_t(errorClass)]);
}

int SimulatedHMonitor::errorClassOf(const QString &name)
{
    for (int errorClass : {0, 1, 2, 3, 6, 7, 4})
        if (name == QLatin1String(errorClassNames[size_t(errorClass)]))
            return errorClass;
    return MiscError;
}

bool SimulatedHMonitor::isStopOnErrorEnabled(const QString &name)
{
    return m_stopOnError.count(errorClassOf(name)) != 0;
}

void SimulatedHMonitor::setStopOnError(const QString &name, bool enabled)
{
    const int errorClass = errorClassOf(name);
    if (enabled)
        m_stopOnError.insert(errorClass);
    else
        m_stopOnError.erase(errorClass);
    if (enabled)
        m_stopOnErrorMask |= 1u << errorClass;
    else
        m_stopOnErrorMask &= ~(1u << errorClass);
}

QString SimulatedHMonitor::lastStopReason(uint32_t &address)
{
    if (m_errorCode == NoError)
        return QString();
    address = m_stopAddress;
    return m_errorText;
}

bool SimulatedHMonitor::setBreakpoint(TargetBreakpoint *breakpoint)
{
    m_breakpoints.insert(breakpoint);
    classifyBreakpoints();
    return true;
}

bool SimulatedHMonitor::clearBreakpoint(TargetBreakpoint *breakpoint)
{
    m_breakpoints.erase(breakpoint);
    m_hitBreakpoints.erase(breakpoint);
    classifyBreakpoints();
    return true;
}

QString SimulatedHMonitor::accessTypeName(int index)
{
    switch (index) {
    case 1: return QStringLiteral("Read");
    case 2: return QStringLiteral("Write");
    case 3: return QStringLiteral("Read/Write");
    default: return QStringLiteral("Execute");
    }
}

QString SimulatedHMonitor::actionTypeName(int index)
{
    return index == 1 ? QStringLiteral("Trace") : QStringLiteral("Stop");
}

uint32_t SimulatedHMonitor::traceLimit()
{
    if (m_runTraceLimit >= 0)
        return uint32_t(m_runTraceLimit);
    bool ok = false;
    const int limit = projectPropertyValue(m_traceBufferSize, true).toInt(&ok);
    return ok && limit >= 0 ? uint32_t(limit) : 256;
}

void SimulatedHMonitor::appendTrace(uint32_t address, uint32_t value)
{
    const uint32_t limit = traceLimit();
    while (!m_trace.empty() && m_trace.size() >= std::max<uint32_t>(limit, 1))
        m_trace.pop_front();
    m_trace.push_back({address, value, m_cycles});
}

bool SimulatedHMonitor::nextTraceEntry(uint32_t &address, uint32_t &value, uint64_t &cycles)
{
    if (m_traceCursor >= m_trace.size())
        return false;
    const TraceEntry &entry = m_trace[m_traceCursor++];
    address = entry.address;
    value = entry.value;
    cycles = entry.cycles;
    return true;
}

void SimulatedHMonitor::allocateExecutionCounts(uint32_t base, uint32_t size)
{
    settleExecutionCounts();
    m_countBase = base;
    m_countSize = size;
    // Zeroed pages cost nothing until a count there is taken.
    m_counts.reset(static_cast<uint32_t *>(std::calloc(size, sizeof(uint32_t))));
    if (!m_counts && size != 0)
        throw std::bad_alloc();
}

void SimulatedHMonitor::freeExecutionCounts()
{
    settleExecutionCounts();
    m_counts.reset();
    m_countSize = 0;
    m_countCursor = 0;
}

void SimulatedHMonitor::clearExecutionCounts()
{
    settleExecutionCounts();
    if (m_counts)
        std::fill(m_counts.get(), m_counts.get() + m_countSize, 0u);
}

bool SimulatedHMonitor::nextExecutionCount(uint32_t &address, uint32_t &count, uint32_t &zero)
{
    settleExecutionCounts();
    if (!m_counts)
        return false;
    while (m_countCursor < m_countSize && m_counts[m_countCursor] == 0)
        ++m_countCursor;
    if (m_countCursor >= m_countSize)
        return false;
    address = m_countBase + m_countCursor;
    count = m_counts[m_countCursor];
    zero = 0;
    ++m_countCursor;
    return true;
}

void SimulatedHMonitor::recordHit(TargetBreakpoint *breakpoint, uint32_t address, uint32_t value)
{
    if (breakpoint->action != 0)
        appendTrace(address, value);
    else
        m_hitBreakpoints.insert(breakpoint);
}

void SimulatedHMonitor::matchExecute(uint32_t pc)
{
    for (TargetBreakpoint *bp : m_executeBreakpoints)
        if (bp->enabled && bp->accessType == 0 && inRange(*bp, pc))
            recordHit(bp, pc, 0);
}

void SimulatedHMonitor::matchDataAccess(uint32_t address, uint32_t size, uint32_t value, bool read)
{
    const uint32_t wanted = read ? 1 : 2;
    const uint32_t sizeMask = size == 1 ? 0xFF : size == 2 ? 0xFFFF : 0xFFFFFFFFu;
    auto holds = [&](const TargetBreakpoint &bp) {
        if (!bp.enabled || bp.isRegister || bp.accessType != wanted)
            return false;
        if (!bp.dataValued)
            return inRange(bp, address);
        return bp.address == address && bp.length == size &&
               compare(bp.comparison, value & bp.mask & sizeMask, bp.value & bp.mask & sizeMask);
    };
    for (TargetBreakpoint *bp : m_dataBreakpoints) {
        bool all = holds(*bp);
        // A chain that loops back on itself ends where it started.
        for (const TargetBreakpoint *next = bp->nextAnd; all && next && next != bp; next = next->nextAnd)
            all = holds(*next);
        if (all)
            recordHit(bp, address, value);
    }
}

void SimulatedHMonitor::matchRegisterAccess(uint32_t reg, uint32_t value, bool read)
{
    const uint32_t wanted = read ? 1 : 2;
    for (TargetBreakpoint *bp : m_registerBreakpoints) {
        if (!bp->enabled || !bp->isRegister || bp->address != reg || bp->accessType != wanted)
            continue;
        if (!bp->dataValued) {
            recordHit(bp, reg, value);
            continue;
        }
        if (bp->comparison <= TargetBreakpoint::NotEqual &&
            compare(bp->comparison, value & bp->mask & 0xFFFF, bp->value & bp->mask & 0xFFFF))
            recordHit(bp, reg, value);
    }
}
