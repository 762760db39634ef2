// One disassembled range of the cache: its lines and the map from instruction lines to
// addresses. Private to the debugger interface's implementation files.
#pragma once

#include "debugger/AddressMap.h"
#include "debugger/SymbolicDebuggerInterface.h"

struct SymbolicDebuggerInterface::DisassemblyBlock {
    unsigned start = 0;
    unsigned end = 0;
    QStringList lines;
    AddressMap lineTable; // (address, length, line number) per instruction line
};
