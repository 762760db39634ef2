// One breakpoint condition as the debugger hands it to a target. The debugger owns the record;
// a target keeps only its address, which is the breakpoint's identity until it is cleared.
#pragma once

#include <cstdint>

struct TargetBreakpoint {
    enum Comparison : uint32_t { Equal, GreaterOrEqual, LessOrEqual, NotEqual, Less, Greater };

    explicit TargetBreakpoint(uint32_t address = 0) : address(address) {}

    bool enabled = true;
    uint32_t address;          // for a register breakpoint, the register number
    bool isRegister = false;
    uint32_t length = 1;       // bytes covered; the access size of a data-valued condition
    uint32_t accessType = 0;   // index into the target's access-type names; 0 is "Execute"
    uint32_t debuggerValue = 0;
    uint8_t rangeMode = 0;     // 0 inside [address, address + length), 1 outside
    bool dataValued = false;
    bool fixedTrigger = false;
    int32_t triggerNumber = -1;
    uint32_t reserved1 = 0;
    uint32_t mask = 0;
    uint32_t value = 0;
    TargetBreakpoint *nextAnd = nullptr; // must match as well; null ends the chain
    TargetBreakpoint *nextOr = nullptr;  // carried for the debugger
    uint32_t reserved2 = 0;
    uint32_t action = 0;       // index into the target's action names; 0 is "Stop"
    uint32_t comparison = Equal;
};
