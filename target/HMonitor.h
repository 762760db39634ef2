// The target base the symbolic debugger drives: run control that says why the target stopped,
// breakpoints, trace and execution counts, error classes, programming of a loaded program and
// the register script methods. Every debug target (simulator, JTAG) derives from it.
#pragma once

#include "target/TargetInterface.h"

#include <set>

class VobjModule;
class VobjSection;
struct TargetBreakpoint;

// The debugger's view of a generic target; it adds nothing of its own.
class VobjTargetInterface : public TargetInterface {
public:
    using TargetInterface::TargetInterface;
};

class HMonitor : public VobjTargetInterface {
public:
    enum ScriptMethod { SetRegisterMethod = 43, GetRegisterMethod = 44 };

    HMonitor(unsigned capabilityBits, const QString &name, TargetInterfaceHelperFunctions *helpers);
    ~HMonitor() override;

    // The register methods; the target's script object carries them.
    ESObject *install(ESContext *context) override;
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;

    // Writes the PC when setPC is set, then stays stopped or runs.
    virtual void startAt(bool setPC, uint32_t pc, bool stayStopped) = 0;
    using TargetInterface::programSections;
    // Programs every loadable section of the program; stops at the first failing section.
    virtual void programSections(VobjModule *program);
    virtual int errorClassCount() { return 0; }
    virtual QString errorClassName(int) { return QString(); }
    virtual bool isStopOnErrorEnabled(const QString &) { return false; }
    virtual void setStopOnError(const QString &, bool) {}
    // Null when there is no reason to tell.
    virtual QString lastStopReason(uint32_t &) { return QString(); }
    virtual bool setBreakpoint(TargetBreakpoint *) { return false; }
    virtual bool clearBreakpoint(TargetBreakpoint *) { return false; }
    // Replaces the set with the records that caused the last stop.
    virtual void copyHitBreakpoints(std::set<TargetBreakpoint *> &) {}
    virtual bool supportsTrace() { return false; }
    virtual int accessTypeCount() { return 0; }
    virtual QString accessTypeName(int) { return QString(); }
    virtual int defaultCodeAccessType() { return 0; }
    virtual int defaultDataAccessType() { return 0; }
    virtual int actionTypeCount() { return 1; }
    virtual QString actionTypeName(int) { return QStringLiteral("Stop"); }
    virtual int defaultActionType() { return 0; }
    virtual int triggerCount() { return 0; }
    virtual bool isTriggerUsed(int) { return false; }
    virtual void setTraceEnabled(bool) {}
    virtual bool isTraceEnabled() { return false; }
    virtual void clearTrace() {}
    virtual void startTraceRead() {}
    virtual bool nextTraceEntry(uint32_t &, uint32_t &, uint64_t &) { return false; }
    virtual void setExecutionCountsEnabled(int) {}
    virtual bool supportsExecutionCounts() { return false; }
    virtual void clearExecutionCounts() {}
    virtual void rewindExecutionCounts() {}
    virtual bool nextExecutionCount(uint32_t &, uint32_t &, uint32_t &) { return false; }

    // Programs (or, with checkOnly, only checks the fit of) one section of a program.
    void programSection(VobjSection *section, const QString &modulePath, bool checkOnly);

private:
    int registerIndex(ESContext *context, const ESValue &name);
};
