// What the disassembly tests share: the application with the shipped command set, a main
// window that hands out a debugger, a state and a breakpoint window, and a fake debugger that
// answers symbol, expression and mode questions from its tables.
#pragma once

#include "core/ExpressionValue.h"
#include "core/ParserException.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/editor/kest/KestEditorWindows.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "kit/tests/KitSettings.h"
#include "kit/tests/KitTestApp.h"
#include "testing/FakeDebugger.h"

#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// Symbols name code from their address up to the next one; expressions are symbol names or
// numbers, anything else does not parse.
class ScriptedDebugger : public FakeDebugger {
public:
    QStringList modes;
    QString mode;
    QList<unsigned> programCounters;
    struct Created {
        QString expression;
        QString trigger;
        bool useHardware;
        bool temporary;
    };
    QList<Created> created;

    void codeSymbolAt(unsigned address, QString &name, unsigned &symbolAddress) override
    {
        symbolAddress = noAddress;
        auto it = symbols.upper_bound(address);
        if (it == symbols.begin())
            return;
        --it;
        name = it->second;
        symbolAddress = it->first;
    }
    Frame *evaluatedIn = nullptr;
    bool evaluate(const EvaluationContext &context, const QString &expression, ExpressionValue &value) override
    {
        evaluatedIn = context.frame;
        for (const auto &[address, name] : symbols)
            if (name == expression) {
                value = ExpressionValue::fromUnsigned(address, 4);
                return true;
            }
        bool ok = false;
        const unsigned number = expression.toUInt(&ok, 0);
        if (!ok)
            throw ParserException("Syntax error");
        value = ExpressionValue::fromUnsigned(number, 4);
        return true;
    }
    bool setProgramCounter(unsigned address) override
    {
        programCounters.append(address);
        return true;
    }
    QStringList disassemblyModes() override { return modes; }
    void setDisassemblyMode(const QString &name) override { mode = name; }
    QString disassemblyMode() override { return mode; }
    DebuggerBreakpoint *createExpressionBreakpoint(const EvaluationContext &context, const QString &expression,
                                                   const QString &trigger, int ignoreCount, bool useHardware,
                                                   bool temporary, const QString &action,
                                                   const QString &hardwareNumber) override
    {
        created.append({expression, trigger, useHardware, temporary});
        return FakeDebugger::createExpressionBreakpoint(context, expression, trigger, ignoreCount, useHardware,
                                                        temporary, action, hardwareNumber);
    }
};

// The breakpoint window's address rows as the disassembly views see them.
struct AddressRows : BreakpointWindowInterface {
    QMap<QString, int> states; // expression -> state
    QStringList calls;
    int breakpointState(const FilePath &, int, bool *) override { return -1; }
    void setBreakpointState(const FilePath &, int, int) override {}
    void addExpressionBreakpoint(const FilePath &, int, const QString &) override {}
    void editBreakpoint(const FilePath &, int) override {}
    int breakpointStateForExpression(const FilePath &, int, const QString &text, bool &trace) const override
    {
        trace = false;
        return states.value(text, 1);
    }
    void setBreakpoint(unsigned address, int state) override
    {
        calls << QStringLiteral("address 0x%1 %2").arg(address, 0, 16).arg(state);
    }
    void setBreakpoint(const FilePath &file, int line, const QString &expression, int state) override
    {
        calls << QStringLiteral("%1:%2 %3 %4").arg(file.path()).arg(line).arg(expression).arg(state);
    }
};

class DisassemblyTestWindow : public TestKestWindow, public KestEditorWindowsHost {
public:
    KestEditorWindows windows;
    SymbolicDebuggerInterface *session = nullptr;
    int frameIndex = -1;
    int state = Stopped;

    KestEditorWindows editorWindows() const override { return windows; }
    SymbolicDebuggerInterface *currentDebugger() override { return session; }
    int selectedFrameIndex() const override { return frameIndex; }
    int ideState() const override { return state; }
    // What the windows reported through the message seam.
    QStringList errors;
    void showError(const QString &text) override { errors << text; }
};

class DisassemblyTest : public ::testing::Test {
protected:
    DisassemblyTest()
    {
        kitTestApp();
        GUIBuilder::clearDictionary();
        builder = std::make_unique<GUIBuilder>();
        builder->load(QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml"));
        env = std::make_unique<KitSettings>();
        window = std::make_unique<DisassemblyTestWindow>();
        window->windows.breakpoints = &rows;
        window->session = &debugger;
    }
    ~DisassemblyTest() override
    {
        window.reset();
        env.reset();
        builder.reset();
        GUIBuilder::clearDictionary();
    }

    ScriptedDebugger debugger;
    AddressRows rows;
    std::unique_ptr<GUIBuilder> builder;
    std::unique_ptr<KitSettings> env;
    std::unique_ptr<DisassemblyTestWindow> window;
};
