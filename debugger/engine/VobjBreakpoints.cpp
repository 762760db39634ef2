// The breakpoint record chain of a debugger breakpoint, the texts the breakpoint window shows
// for it, and the lookup from a target's hit record back to its debugger breakpoint.
#include "debugger/engine/VobjBreakpoints.h"

#include "target/TargetBreakpoint.h"

VobjBreakpoint::VobjBreakpoint(TargetBreakpoint *record, bool temporary)
    : DebuggerBreakpoint(record ? record->address : 0, record ? record->length : 0,
                         record ? int(record->debuggerValue) : 0),
      record(record), temporary(temporary)
{
    if (record && record->isRegister)
        setRegister(int(record->address));
}

VobjBreakpoint::~VobjBreakpoint()
{
    TargetBreakpoint *next = record;
    while (next) {
        TargetBreakpoint *following = next->nextAnd ? next->nextAnd : next->nextOr;
        delete next;
        next = following;
    }
}

int VobjBreakpoint::currentCount()
{
    return record ? int(record->debuggerValue) : 0;
}

QString VobjBreakpoint::rangeText()
{
    if (!record)
        return QString();
    if (record->length < 2)
        return QStringLiteral("0x%1").arg(record->address, 0, 16);
    return QStringLiteral("0x%1-0x%2").arg(record->address, 0, 16).arg(record->address + record->length - 1, 0, 16);
}

QString VobjBreakpoint::addressText()
{
    if (!record)
        return QString();
    if (record->isRegister)
        return QStringLiteral("@r%1").arg(record->address);
    return QStringLiteral("0x%1").arg(record->address, 0, 16);
}

std::uint32_t VobjBreakpoint::size()
{
    return record ? record->length : 0;
}

VobjBreakpoint *VobjBreakpoints::findByTargetBreakpoint(const TargetBreakpoint *record) const
{
    if (!record)
        return nullptr;
    for (const auto *list : {&m_codeBreakpoints, &m_dataBreakpoints})
        for (VobjBreakpoint *breakpoint : *list)
            if (breakpoint->record == record)
                return breakpoint;
    return nullptr;
}
