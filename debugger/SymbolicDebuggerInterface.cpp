// The base answers of the debugger interface: neutral results for what a debugger does not
// support, the address arithmetic, the session reset and the two session breakpoints.
#include "debugger/SymbolicDebuggerInterface.h"

#include "core/DebugMarkerType.h"
#include "core/ExpressionValue.h"
#include "debugger/DisassemblyBlock.h"

SymbolicDebuggerInterface::SymbolicDebuggerInterface() = default;

SymbolicDebuggerInterface::~SymbolicDebuggerInterface()
{
    dropRegisterDescriptions();
}

QStringList SymbolicDebuggerInterface::disassemblyModes()
{
    return QStringList();
}

void SymbolicDebuggerInterface::setDisassemblyMode(const QString &name)
{
    m_disassemblyMode = name;
}

QString SymbolicDebuggerInterface::disassemblyMode()
{
    return m_disassemblyMode;
}

bool SymbolicDebuggerInterface::sourceLocationRange(unsigned address, FilePath &file, int &line,
                                                    unsigned &lineAddress)
{
    QString program;
    line = sourceLineOfAddress(address, program, file);
    if (line < 0)
        return false;
    lineAddress = addressOfSourceLine(program, file, line);
    return true;
}

void SymbolicDebuggerInterface::resetSession(int)
{
    dropRegisterDescriptions();
    clearDisassemblyCache();
    m_codeBytes.clear();
    m_codeBytes.shrink_to_fit();
    m_haveCodeBytes = false;
    m_startupCompletionBreakpoint = nullptr;
    m_initialBreakpoint = nullptr;
}

QString SymbolicDebuggerInterface::executeLabel()
{
    return QStringLiteral("Execute");
}

QStringList SymbolicDebuggerInterface::breakpointAccessTypeNames()
{
    return QStringList();
}

QStringList SymbolicDebuggerInterface::breakpointActionNames()
{
    return QStringList();
}

QStringList SymbolicDebuggerInterface::hardwareTriggerList(const QString &)
{
    return QStringList();
}

int SymbolicDebuggerInterface::wordSize()
{
    return addressSize();
}

QString SymbolicDebuggerInterface::programCounterName()
{
    return QStringLiteral("PC");
}

QString SymbolicDebuggerInterface::stackPointerName()
{
    return QStringLiteral("SP");
}

QStringList SymbolicDebuggerInterface::traceSourceNames()
{
    return QStringList();
}

void SymbolicDebuggerInterface::setTraceSource(const QString &) {}

QString SymbolicDebuggerInterface::traceSource()
{
    return QString();
}

void SymbolicDebuggerInterface::setTraceFilter(const QStringList &, bool) {}
void SymbolicDebuggerInterface::clearExecutionCounts() {}
void SymbolicDebuggerInterface::executionCountMode(int) {}

bool SymbolicDebuggerInterface::supportsExecutionCounts()
{
    return false;
}

void SymbolicDebuggerInterface::rewindExecutionCounts() {}

bool SymbolicDebuggerInterface::nextExecutionCount(unsigned &, unsigned &, int, QString &)
{
    return false;
}

void SymbolicDebuggerInterface::clearTrace() {}
void SymbolicDebuggerInterface::setTraceEnabled(bool) {}

bool SymbolicDebuggerInterface::isTraceEnabled()
{
    return false;
}

unsigned SymbolicDebuggerInterface::traceEntryCount(unsigned)
{
    return 0;
}

void SymbolicDebuggerInterface::startTraceRead(unsigned, unsigned) {}

bool SymbolicDebuggerInterface::nextTraceEntry(unsigned, unsigned &, std::uint64_t &, QString &disassembly, int &,
                                               unsigned &)
{
    disassembly.clear();
    return false;
}

bool SymbolicDebuggerInterface::supportsInterruptControl()
{
    return true;
}

void SymbolicDebuggerInterface::attach() {}

bool SymbolicDebuggerInterface::supportsListDisplay()
{
    return true;
}

unsigned SymbolicDebuggerInterface::addressBefore(unsigned address, unsigned n)
{
    return address >= n ? address - n : 0;
}

unsigned SymbolicDebuggerInterface::addressAfter(unsigned address, unsigned n)
{
    return n <= 0xFFFFFFFFu - address ? address + n : 0xFFFFFFFFu;
}

void SymbolicDebuggerInterface::setupDebugIO() {}

bool SymbolicDebuggerInterface::hostFlag()
{
    return false;
}

int SymbolicDebuggerInterface::hostLimit1()
{
    return 256;
}

int SymbolicDebuggerInterface::hostLimit2()
{
    return 256;
}

bool SymbolicDebuggerInterface::stepUsingHardwareStep()
{
    return false;
}

XMLDocument *SymbolicDebuggerInterface::cpuRegisterDescription()
{
    return nullptr;
}

void SymbolicDebuggerInterface::releaseCpuRegisterDescription(XMLDocument *) {}

bool SymbolicDebuggerInterface::elementApplies(const XMLElement *)
{
    return false;
}

MemoryMap *SymbolicDebuggerInterface::memoryMap()
{
    return nullptr;
}

void SymbolicDebuggerInterface::releaseMemoryMap(MemoryMap *) {}

unsigned SymbolicDebuggerInterface::threadLocalStorage()
{
    return 0;
}

QString SymbolicDebuggerInterface::threadsScriptName(unsigned)
{
    return QString();
}

void SymbolicDebuggerInterface::reserved126(int, int, int) {}
void SymbolicDebuggerInterface::reserved127(int, int, int) {}
void SymbolicDebuggerInterface::reserved128(int, int, int) {}

int SymbolicDebuggerInterface::reserved129(int)
{
    return 0;
}

void SymbolicDebuggerInterface::setStartupCompletionBreakpoint(DebuggerBreakpoint *breakpoint)
{
    m_startupCompletionBreakpoint = breakpoint;
    if (breakpoint)
        breakpoint->setSetFlag(false);
}

bool SymbolicDebuggerInterface::checkStartBreakpoints()
{
    const QList<DebuggerBreakpoint *> hits = breakpointAddressMap();
    bool result = false;
    DebuggerBreakpoint *startup = m_startupCompletionBreakpoint;
    DebuggerBreakpoint *initial = m_initialBreakpoint;
    if (startup && hits.contains(startup)) {
        deleteBreakpoint(startup);
        result = hits.size() == 1 && initial != startup;
        if (initial == startup) {
            setInitialBreakpoint(nullptr);
            initial = nullptr;
        }
        setStartupCompletionBreakpoint(nullptr);
        setupDebugIO();
    }
    if (initial && hits.contains(initial)) {
        deleteBreakpoint(initial);
        setInitialBreakpoint(nullptr);
    }
    return result;
}

void SymbolicDebuggerInterface::setInitialBreakpoint(DebuggerBreakpoint *breakpoint)
{
    m_initialBreakpoint = breakpoint;
    if (breakpoint)
        breakpoint->setSetFlag(false);
}

bool SymbolicDebuggerInterface::isNeverWritten(int, unsigned, unsigned, int)
{
    return false;
}

QString SymbolicDebuggerInterface::registerHolding(const EvaluationContext &context, const QString &expression)
{
    ExpressionValue value;
    if (!evaluate(context, expression, value))
        return QString();
    return registerOfLocation(value);
}

QString SymbolicDebuggerInterface::registerOfLocation(const ExpressionValue &value)
{
    const auto *location = dynamic_cast<const DebugMarkerType *>(value.marker());
    if (value.kind() != ExpressionValue::Marker || !location
        || location->locationKind() != DebugMarkerType::RegisterLocation)
        return QString();
    return location->text(0);
}
