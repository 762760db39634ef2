// The breakpoint window inside the test main window, over a debugger that records what it is
// asked (breakpoints made and deleted, exceptions switched) into one log.
#pragma once

#include "core/ParserException.h"
#include "debugger/gui/BreakpointWindow.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "ide/shell/tests/ShellTestSupport.h"
#include "kit/KestListView.h"
#include "testing/FakeDebugger.h"

#include <QStringList>

class RecordingDebugger : public FakeDebugger {
public:
    DebuggerBreakpoint *createSourceBreakpoint(const QString &program, const FilePath &file, int line, int ignoreCount,
                                               bool useHardware, bool temporary, const QString &action,
                                               const QString &hardware) override
    {
        log << QStringLiteral("%1source %2:%3").arg(name, file.path()).arg(line);
        return FakeDebugger::createSourceBreakpoint(program, file, line, ignoreCount, useHardware, temporary, action,
                                                    hardware);
    }
    DebuggerBreakpoint *createExpressionBreakpoint(const EvaluationContext &context, const QString &expression,
                                                   const QString &trigger, int ignoreCount, bool useHardware,
                                                   bool temporary, const QString &action,
                                                   const QString &hardware) override
    {
        log << QStringLiteral("%1expression %2").arg(name, expression);
        return FakeDebugger::createExpressionBreakpoint(context, expression, trigger, ignoreCount, useHardware,
                                                        temporary, action, hardware);
    }
    void deleteBreakpoint(DebuggerBreakpoint *breakpoint) override
    {
        log << QStringLiteral("%1delete 0x%2").arg(name).arg(breakpoint ? breakpoint->address() : 0, 0, 16);
        FakeDebugger::deleteBreakpoint(breakpoint);
    }
    bool hasCodeAtLine(const QString &, const FilePath &file, int line, DebuggerBreakpoint *&existing) override
    {
        if (!codeQueryFailure.isEmpty())
            throw ParserException(codeQueryFailure);
        existing = sameCode.value(QStringLiteral("%1:%2").arg(file.path()).arg(line));
        return existing != nullptr;
    }
    QStringList exceptionGroups() override { return exceptionGroupNames; }
    QStringList exceptionsOfGroup(const QString &group) override { return exceptions.value(group); }
    bool isExceptionEnabled(const QString &exception) override { return enabledByDefault.contains(exception); }
    void setExceptionEnabled(const QString &exception, bool on) override
    {
        log << QStringLiteral("%1exception %2 %3").arg(name, exception, on ? QStringLiteral("on") : QStringLiteral("off"));
    }
    QList<DebuggerBreakpoint *> breakpointAddressMap() override { return hits; }
    QString stopReason() override { return reason; }
    void loadSymbols(const QString &file, int) override { log << QStringLiteral("load ") + file; }
    void unloadSymbols(const QString &file) override { log << QStringLiteral("unload ") + file; }
    QStringList sourceFileNames(const QString &) override { return files; }
    void linesWithCode(const QString &, const QString &file, QList<int> &lines) override { lines = codeLines.value(file); }
    QStringList globalSymbolNames(const QString &, bool functions) override
    {
        return functions ? QStringList{QStringLiteral("main"), QStringLiteral("delay")} : QStringList{QStringLiteral("counter"), QStringLiteral("buffer")};
    }
    QStringList breakpointAccessTypeNames() override { return {QStringLiteral("Read"), QStringLiteral("Write")}; }
    QStringList breakpointActionNames() override { return {QStringLiteral("Stop"), QStringLiteral("Trace")}; }
    QStringList hardwareTriggerList(const QString &) override { return {QStringLiteral("0"), QStringLiteral("1")}; }

    QString name; // prefixed to each log line
    QString codeQueryFailure; // thrown by hasCodeAtLine when set
    QStringList log;
    QMap<QString, DebuggerBreakpoint *> sameCode; // "file:line" -> a breakpoint of the same code
    QStringList exceptionGroupNames;
    QMap<QString, QStringList> exceptions;
    QStringList enabledByDefault;
    QList<DebuggerBreakpoint *> hits;
    QString reason;
    QStringList files;
    QMap<QString, QList<int>> codeLines;
};

class BreakpointTestWindow : public TestKestWindow {
public:
    QList<SymbolicDebuggerInterface *> alive;
    QList<SymbolicDebuggerInterface *> liveDebuggers() override
    {
        return alive.isEmpty() ? TestKestWindow::liveDebuggers() : alive;
    }
};

class BreakpointFixture : public MainWindowTest<BreakpointTestWindow> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        make();
        breakpoints = new BreakpointWindow(QStringLiteral("&Breakpoints"), QPixmap(), QStringLiteral("BreakpointsWindow"),
                                           window.get(), QStringLiteral("$ide_breakpoint_window"));
    }
    void TearDown() override
    {
        window->debugger = nullptr;
        delete breakpoints;
        MainWindowTest::TearDown();
    }
    // A session of the recording debugger: the target stopped.
    void startSession()
    {
        window->debugger = &debugger;
        window->setState(3);
    }
    void endSession() { window->setState(0); }
    // The rows' texts by group: "group: row, row".
    QStringList shown() const
    {
        QStringList result;
        for (BreakpointGroupItem *group : breakpoints->groups()) {
            if (group->isHidden())
                continue;
            QStringList rows;
            for (int i = 0; i < group->childCount(); ++i)
                rows << group->child(i)->text(0);
            result << group->name() + QStringLiteral(": ") + rows.join(QStringLiteral(", "));
        }
        return result;
    }
    BreakpointListItem *row(const QString &text) const { return breakpoints->findBreakpointByExpression(text); }

    RecordingDebugger debugger;
    BreakpointWindow *breakpoints = nullptr;
};
