#include "project/gui/host/GDBDebugger.h"

GDBDebugger::GDBDebugger() = default;
GDBDebugger::~GDBDebugger() = default;

void GDBDebugger::codeSymbolAt(unsigned, QString &name, unsigned &symbolAddress)
{
    name.clear();
    symbolAddress = noAddress;
}

void GDBDebugger::dataSymbolAt(unsigned, QString &name, unsigned &symbolAddress)
{
    name.clear();
    symbolAddress = noAddress;
}

bool GDBDebugger::hasCodeAtLine(const QString &, const FilePath &, int, DebuggerBreakpoint *&existing)
{
    existing = nullptr;
    return false;
}

QString GDBDebugger::disassembleInstruction(unsigned, int &length, bool &hasTarget, unsigned &target)
{
    // Callers step by the length, so it is never 0.
    length = 1;
    hasTarget = false;
    target = 0;
    return {};
}

void GDBKestrumDebugger::reportError(const QString &message)
{
    if (m_callbacks.reportError)
        m_callbacks.reportError(message);
}

FilePath GDBKestrumDebugger::locateSourceFile(const FilePath &file)
{
    if (m_callbacks.locateSourceFile)
        m_callbacks.locateSourceFile(file);
    return file;
}
