// The MSP430 debugger as the loader runs it: host answers from the loader's display settings
// and the installation, and the start breakpoints a session needs.
#pragma once

#include "debugger/engine/MSP430Debugger.h"

#include <functional>

class TgtrunMSP430Debugger : public MSP430Debugger {
public:
    using MSP430Debugger::MSP430Debugger;
    using SymbolicDebuggerInterface::checkStartBreakpoints;
    using SymbolicDebuggerInterface::setInitialBreakpoint;
    using SymbolicDebuggerInterface::setStartupCompletionBreakpoint;

    bool hostFlag() override { return true; }
    bool showLabelsInDisassembly() override { return true; }
    bool showSourceInDisassembly() override { return true; }
    int hostLimit1() override { return 0; }
    int hostLimit2() override { return 0; }
    void reportError(const QString &) override {}
    FilePath locateSourceFile(const FilePath &file) override { return file; }
    // The 1-based line of the file, empty beyond its end or when it cannot be read.
    QString sourceLineText(const FilePath &file, int line) override;
    int maximumBacktraceCalls() override { return 100; }
};
