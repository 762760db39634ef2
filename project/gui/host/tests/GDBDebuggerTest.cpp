// The host GCC flavour's stub debugger: the answers that are not the plain neutral value, and
// the host block, whose window-bound answers go through the callbacks the window hands over.
#include "core/ExpressionValue.h"
#include "debugger/DebuggerTypes.h"
#include "project/gui/host/GDBDebugger.h"

#include <gtest/gtest.h>

namespace {

TEST(GDBDebugger, AnswersEveryQuestionNeutrally)
{
    GDBDebugger debugger;
    EXPECT_EQ(debugger.frameCount(), 0);
    EXPECT_EQ(debugger.frame(0), nullptr);
    EXPECT_EQ(debugger.lineOfAddress(0x4400), -1);
    EXPECT_EQ(debugger.addressOfLine(3), SymbolicDebuggerInterface::noAddress);
    EXPECT_EQ(debugger.addressSize(), 4);
    QString program;
    FilePath file;
    EXPECT_EQ(debugger.sourceLineOfAddress(0x4400, program, file), -1);
    EXPECT_EQ(debugger.addressOfSourceLine(QString(), FilePath(QStringLiteral("/w/main.c")), 3),
              SymbolicDebuggerInterface::noAddress);
    EXPECT_EQ(debugger.interruptState(), 1);
    EXPECT_EQ(debugger.memoryBlockSizeAt(QString(), 0), 0u);
    EXPECT_FALSE(debugger.poll());
    ExpressionValue value;
    EXPECT_FALSE(debugger.evaluate(EvaluationContext(), QStringLiteral("0x1F"), value));
    EXPECT_TRUE(debugger.stopReason().isEmpty());
    EXPECT_TRUE(debugger.registerNames().isEmpty());
    EXPECT_TRUE(debugger.memorySpaceNames().isEmpty());
    DebuggerBreakpoint *existing = reinterpret_cast<DebuggerBreakpoint *>(1);
    EXPECT_FALSE(debugger.hasCodeAtLine(QString(), FilePath(QStringLiteral("/w/main.c")), 3, existing));
    EXPECT_EQ(existing, nullptr);
    EXPECT_EQ(debugger.createSourceBreakpoint(QString(), FilePath(QStringLiteral("/w/main.c")), 3, 0, false, false,
                                              QString(), QString()),
              nullptr);
    int length = 0;
    bool hasTarget = true;
    unsigned target = 7;
    EXPECT_TRUE(debugger.disassembleInstruction(0, length, hasTarget, target).isEmpty());
    EXPECT_EQ(length, 1);
    EXPECT_FALSE(hasTarget);
    // The host block.
    EXPECT_FALSE(debugger.hostFlag());
    EXPECT_EQ(debugger.hostLimit1(), 256);
    EXPECT_EQ(debugger.hostLimit2(), 256);
}

TEST(GDBDebugger, TheWindowAnswersErrorsAndSourceLookups)
{
    QStringList reported;
    QList<FilePath> looked;
    GDBKestrumDebugger debugger(HostDebuggerCallbacks{[&](const QString &text) { reported << text; },
                                                      [&](const FilePath &path) {
                                                          looked << path;
                                                          return FilePath(QStringLiteral("/elsewhere/main.c"));
                                                      }});
    debugger.reportError(QStringLiteral("no symbols"));
    EXPECT_EQ(reported, QStringList{QStringLiteral("no symbols")});
    const FilePath asked(QStringLiteral("/w/main.c"));
    // The lookup is the window's; the answer is the name asked for.
    EXPECT_EQ(debugger.locateSourceFile(asked).path(), asked.path());
    ASSERT_EQ(looked.size(), 1);
    EXPECT_EQ(looked.first().path(), asked.path());
    // Without a window nothing is reported and nothing breaks.
    GDBKestrumDebugger alone{HostDebuggerCallbacks{}};
    alone.reportError(QStringLiteral("nobody hears"));
    EXPECT_EQ(alone.locateSourceFile(asked).path(), asked.path());
}

} // namespace
