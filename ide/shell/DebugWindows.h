// The debugger windows as the main window's debug commands and debug display see them. The
// windows themselves belong to the debugger's window layer; each registers itself with the main
// window (DebugController::setDebugWindows) and the window calls only what is declared here. A
// window that is not there is simply skipped.
#pragma once

#include "core/FilePath.h"

#include <QString>
#include <QStringList>

class CodeEdit;
class DebuggerBreakpoint;
class QWidget;
class PathMap;
class SymbolicDebuggerInterface;

// The breakpoint window as the debug commands see it (the editor has its own view of it).
class BreakpointWindowDebugInterface {
public:
    virtual ~BreakpointWindowDebugInterface() = default;
    virtual void enableAllBreakpoints() = 0;
    // The items follow the debugger's breakpoints again (after a stop).
    virtual void refreshBreakpoints(SymbolicDebuggerInterface *debugger) = 0;
    // At the end of a session; disassembly breakpoints go too when asked.
    virtual void resetBreakpoints(bool removeDisassemblyBreakpoints) = 0;
    // The description of the breakpoint on a 1-based line of a file; empty when there is none.
    virtual QString breakpointDescription(const FilePath &file, int line) = 0;
    virtual void newDataBreakpoint() = 0;
    virtual void newFunctionBreakpoint() = 0;
    virtual void newSourceCodeBreakpoint() = 0;
    virtual void updateExceptions() = 0;
    // Creates every enabled row in the current debugger; the number of rows left set (0 when
    // none is).
    virtual int setAllBreakpoints() = 0;
    // A solution closes: every row and every deleted row goes, nothing stays enabled.
    virtual void removeAllBreakpoints() = 0;
    // A breakpoint the debugger already holds (one the program asked for as it loaded a program
    // file) becomes a row of its own.
    virtual void enterDebuggerBreakpoint(SymbolicDebuggerInterface *, DebuggerBreakpoint *, const QString &) {}
    // The debugger deleted every breakpoint it held: the rows forget theirs without calling it;
    // the disassembly view's rows go too when asked.
    virtual void debuggerBreakpointsDeleted(SymbolicDebuggerInterface *, bool) {}
};

class CallsWindowInterface {
public:
    virtual ~CallsWindowInterface() = default;
    virtual void invalidate() = 0;
    virtual void highlightFrame(int index) = 0;
    virtual void reset() = 0;
};

class ThreadsWindowInterface {
public:
    virtual ~ThreadsWindowInterface() = default;
    virtual void invalidate() = 0;
    // No call stack (the target runs, no session): the rows go; the scripts stay loaded.
    virtual void clearThreads() = 0;
    // The debugger's host questions that the threads script answers: the selected thread's
    // local storage and the name of an address; 0 and empty without an answer.
    virtual unsigned threadLocalStorage() { return 0; }
    virtual QString threadName(unsigned /*address*/) { return {}; }
};

class AutosWindowInterface {
public:
    virtual ~AutosWindowInterface() = default;
    virtual void markForUpdate() = 0;
};

class SymbolsWindowInterface {
public:
    virtual ~SymbolsWindowInterface() = default;
    virtual void invalidate() = 0;
};

// A window that mirrors the status bar's '$' progress (a long read of the trace) in its empty
// list.
class TraceProgressInterface {
public:
    virtual ~TraceProgressInterface() = default;
    // The progress text and how much of it is done, from 0 to 1.
    virtual void showProgress(const QString & /*text*/, double /*fraction*/) {}
};

// The execution trace window's switch: it hands its on/off flag to the current debugger.
class TraceWindowInterface : public TraceProgressInterface {
public:
    virtual void applyTraceEnabled() = 0;
};

class DisassemblyWindowInterface {
public:
    virtual ~DisassemblyWindowInterface() = default;
    // The dock window, and the editor inside it that shows the disassembly.
    virtual QWidget *window() = 0;
    virtual CodeEdit *editor() = 0;
    // The debugger centres its range on the address; flag 1 marks a frame's or the program
    // counter's location, 0 a plain address.
    virtual void showAddress(unsigned address, int flag) = 0;
    // No current-statement marker, no text, the location box reads "Location".
    virtual void reset() = 0;
};

// The two dialogs of the debug commands; each answers whether it was accepted.
class DebugDialogsInterface {
public:
    virtual ~DebugDialogsInterface() = default;
    virtual bool locate(QWidget *parent) = 0;
    // Edits the four values in place.
    virtual bool editSearchPaths(QWidget *parent, QStringList &globalPath, QStringList &sessionPath,
                                 PathMap &fileMap, bool &useMatchingRootDirectories) = 0;
};

struct DebugWindows {
    BreakpointWindowDebugInterface *breakpoints = nullptr;
    CallsWindowInterface *calls = nullptr;
    ThreadsWindowInterface *threads = nullptr;
    AutosWindowInterface *autos = nullptr;
    SymbolsWindowInterface *symbols = nullptr;
    DisassemblyWindowInterface *disassembly = nullptr;
    DebugDialogsInterface *dialogs = nullptr;
    TraceWindowInterface *trace = nullptr;
    TraceProgressInterface *executionCounts = nullptr;
};
