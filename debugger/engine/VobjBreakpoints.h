// A debugger breakpoint over the suite's own executables owns the chain of target breakpoint
// records that implements it; the engine keeps its code and data breakpoints in two lists.
#pragma once

#include "debugger/DebuggerTypes.h"

#include <cstdint>
#include <vector>

class HMonitor;
struct TargetBreakpoint;

class VobjBreakpoint : public DebuggerBreakpoint {
public:
    // Takes the record chain; a null record is a range with no target record.
    VobjBreakpoint(TargetBreakpoint *record, bool temporary);
    ~VobjBreakpoint() override;

    int currentCount() override;
    QString rangeText() override;
    QString addressText() override;
    std::uint32_t size() override;

    TargetBreakpoint *record;
    bool temporary;
    bool isStepRange = false;
    bool stepOver = false;
    bool stepByLine = false; // a source-level step, which stops only where a line starts
    uint32_t rangeStart = 0;
    uint32_t rangeLength = 0;
};

class VobjBreakpoints {
public:
    VobjBreakpoints() = default;
    VobjBreakpoints(const VobjBreakpoints &) = delete;
    VobjBreakpoints &operator=(const VobjBreakpoints &) = delete;
    // The breakpoints are deleted by the engine's session reset, not here.
    virtual ~VobjBreakpoints() = default;

    // The session's target as a run-control target; null when it is none.
    virtual HMonitor *monitor() = 0;
    virtual bool isCodeAddress(uint32_t address) = 0;

    // The breakpoint whose head record is the record: code list first; null when none.
    VobjBreakpoint *findByTargetBreakpoint(const TargetBreakpoint *record) const;

protected:
    std::vector<VobjBreakpoint *> m_codeBreakpoints; // owned
    std::vector<VobjBreakpoint *> m_dataBreakpoints; // owned
};
