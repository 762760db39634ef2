// Where a source-level step that has left its line goes on before it stops: over code without
// source, past a function's prologue to its first statement, and to the end of a line entered
// in its middle (the rest of a caller's line after a return), so that a step stops only where a
// line starts.
#include "debugger/engine/VobjDebugger.h"

#include "debugger/VobjDebugProgram.h"
#include "objfile/VobjModule.h"
#include "target/HMonitor.h"
#include "target/TargetBreakpoint.h"
#include "target/TargetRegisterInterface.h"

namespace {

bool contains(const VobjBreakpoint *step, uint32_t address)
{
    return address >= step->rangeStart && uint64_t(address) < uint64_t(step->rangeStart) + step->rangeLength;
}

} // namespace

bool VobjDebugger::lineStartAt(uint32_t address, uint32_t &start, uint32_t &length) const
{
    VobjDebugProgram *program = programAt(address);
    return program && program->lineRangeAt(address, start, length);
}

VobjDebugger::StepOn VobjDebugger::continueStep(VobjBreakpoint *step, TargetRegisterInterface *registers,
                                                uint32_t pc, uint32_t &next)
{
    uint32_t start = 0, length = 0;
    if (!lineStartAt(pc, start, length)) {
        // Called code without source (a run-time helper): run until it returns into the line.
        uint32_t ret = 0;
        if (!step->stepOver && returnAddressOnStack(registers, ret) && contains(step, ret)) {
            next = ret;
            return StepOn::MoveStop;
        }
        // Returned or jumped into code without source: on to the nearest caller that has some,
        // and through the rest of its line; where there is none, the program runs on.
        unwindCallStack();
        for (size_t i = 1; i < m_frames.size(); ++i) {
            const uint32_t callerPc = uint32_t(m_frames[i]->registerValue(0));
            if (lineStartAt(callerPc, start, length)) {
                step->rangeStart = start;
                step->rangeLength = length;
                next = callerPc;
                return StepOn::MoveStop;
            }
        }
        return StepOn::Drop;
    }
    if (start != pc) {
        // The middle of a line: the step goes on to that line's end.
        step->rangeStart = start;
        step->rangeLength = length;
        next = nextInstructionAddress(registers, step->stepOver, start, length);
        return StepOn::MoveStop;
    }
    if (!step->stepOver) {
        // Into a C function: its first statement, past the code that builds its frame.
        VobjDebugProgram *program = programAt(pc);
        VobjSymbol *function = program->functionSymbolAt(pc, true);
        uint32_t body = 0;
        if (function && program->bodyAddress(pc, body) && body != pc
            && program->functionSymbolAt(body, false) == function) {
            step->rangeStart = 0;
            step->rangeLength = 0;
            next = body;
            return StepOn::MoveStop;
        }
    }
    return StepOn::Stop;
}
