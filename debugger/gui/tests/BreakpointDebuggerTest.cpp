// Rows in the debugger during a session, over the recording debugger: what disabling, enabling
// and deleting ask of it, rows without code, the order of the setting passes, exceptions, the
// mark of the breakpoint that was hit and the end of a session.
#include "BreakpointTestSupport.h"

#include "kit/KestStatusBar.h"

#include <gtest/gtest.h>

namespace {

using BreakpointDebuggerTest = BreakpointFixture;

const FilePath sessionFile(QStringLiteral("/p/main.c"));

TEST_F(BreakpointDebuggerTest, InASessionDisablingDeletesAndEnablingCreatesOutsideOnlyTheStateChanges)
{
    debugger.sourceLines[0x1c00] = {sessionFile.path(), 5};
    breakpoints->toggleBreakpoint(sessionFile, 5);
    BreakpointListItem *row = breakpoints->findBreakpoint(sessionFile, 5);
    breakpoints->listView()->setCurrentItem(row);
    breakpoints->toggleBreakpointEnable();
    EXPECT_EQ(row->state, int(BreakpointDisabled));
    breakpoints->toggleBreakpointEnable();
    EXPECT_EQ(row->state, int(BreakpointEnabled));
    EXPECT_TRUE(debugger.log.isEmpty());

    startSession();
    breakpoints->setAllBreakpoints();
    breakpoints->toggleBreakpointEnable();
    EXPECT_EQ(row->state, int(BreakpointDisabled));
    EXPECT_EQ(row->debuggerBreakpoint(), nullptr);
    breakpoints->toggleBreakpointEnable();
    EXPECT_NE(row->debuggerBreakpoint(), nullptr);
    EXPECT_EQ(debugger.log, (QStringList{"source /p/main.c:5", "delete 0x1c00", "source /p/main.c:5"}));
    EXPECT_EQ(debugger.breakpointCount(), 1u);
}

TEST_F(BreakpointDebuggerTest, ALineWithoutCodeIsNotSetUntilItHasCodeAtTheNextSession)
{
    breakpoints->toggleBreakpoint(sessionFile, 7);
    startSession();
    breakpoints->setAllBreakpoints();
    BreakpointListItem *row = breakpoints->findBreakpoint(sessionFile, 7);
    EXPECT_EQ(row->state, int(BreakpointNotSet));
    EXPECT_EQ(row->reason, QStringLiteral("No code for breakpoint"));
    QString text;
    EXPECT_TRUE(breakpoints->breakpointAddressText(sessionFile, 7, text));
    EXPECT_EQ(text, QStringLiteral("No code for breakpoint"));
    endSession();
    breakpoints->resetBreakpoints(false);
    EXPECT_EQ(row->state, int(BreakpointNotSet));
    debugger.sourceLines[0x1c10] = {sessionFile.path(), 7};
    startSession();
    breakpoints->setAllBreakpoints();
    EXPECT_EQ(row->state, int(BreakpointEnabled));
    EXPECT_TRUE(row->reason.isEmpty());
    EXPECT_TRUE(breakpoints->breakpointAddressText(sessionFile, 7, text));
    EXPECT_EQ(text, QStringLiteral("0x1c10"));
}

TEST_F(BreakpointDebuggerTest, NamedHardwareFirstThenOtherHardwareThenSoftwareAndExceptionsThenDeletions)
{
    for (int line = 1; line <= 4; ++line)
        debugger.sourceLines[0x1000u + unsigned(line) * 2] = {sessionFile.path(), line};
    debugger.exceptionGroupNames = {QStringLiteral("Faults")};
    debugger.exceptions[QStringLiteral("Faults")] = {QStringLiteral("Vacant")};
    struct Setup {
        int line;
        bool hardware;
        const char *name;
    };
    for (const Setup &s : {Setup{1, false, ""}, Setup{2, true, ""}, Setup{3, true, "1"}, Setup{4, false, ""}}) {
        breakpoints->setBreakpoint(sessionFile, s.line, int(BreakpointEnabled));
        BreakpointListItem *row = breakpoints->findBreakpoint(sessionFile, s.line);
        row->useHardware = s.hardware;
        row->hardware = QLatin1String(s.name);
    }
    breakpoints->listView()->setCurrentItem(breakpoints->findBreakpoint(sessionFile, 4));
    breakpoints->deleteBreakpoint();
    // A deleted row still in a debugger: the last pass removes what is left of it.
    DebuggerBreakpoint left(0x99, 1);
    breakpoints->pendingDeletions().front()->debuggerBreakpoints.emplace_back(&debugger, &left);
    startSession();
    breakpoints->updateExceptions();
    debugger.log.clear();
    breakpoints->setAllBreakpoints();
    EXPECT_EQ(debugger.log, (QStringList{"source /p/main.c:3", "source /p/main.c:2", "source /p/main.c:1",
                                         "exception Vacant off", "delete 0x99"}))
        << debugger.log.join(u'|').toStdString();
}

TEST_F(BreakpointDebuggerTest, ExceptionsFollowTheUsersChoicesAndCannotBeDeleted)
{
    debugger.exceptionGroupNames = {QStringLiteral("Faults")};
    debugger.exceptions[QStringLiteral("Faults")] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    debugger.enabledByDefault = {QStringLiteral("C")};
    startSession();
    breakpoints->updateExceptions();
    EXPECT_EQ(breakpoints->enabledExceptions, QStringList{"C"});
    BreakpointGroupItem *faults = breakpoints->findGroup(QStringLiteral("Faults"));
    ASSERT_TRUE(faults && faults->exceptionGroup);
    breakpoints->listView()->setCurrentItem(faults->child(0));
    breakpoints->deleteBreakpoint();
    breakpoints->deleteAllBreakpoints();
    EXPECT_EQ(faults->childCount(), 3);
    breakpoints->doubleClicked(); // an exception row toggles
    EXPECT_EQ(breakpoints->enabledExceptions, (QStringList{"C", "A"}));
    // The next start keeps the user's choices.
    debugger.log.clear();
    breakpoints->updateExceptions();
    EXPECT_EQ(debugger.log, (QStringList{"exception A on", "exception B off", "exception C on"}));
}

TEST_F(BreakpointDebuggerTest, TheHitBreakpointOrTheStoppingExceptionIsMarkedBold)
{
    debugger.sourceLines[0x1c00] = {sessionFile.path(), 5};
    debugger.sourceLines[0x1c08] = {sessionFile.path(), 9};
    debugger.exceptionGroupNames = {QStringLiteral("Faults")};
    debugger.exceptions[QStringLiteral("Faults")] = {QStringLiteral("Vacant")};
    breakpoints->toggleBreakpoint(sessionFile, 5);
    breakpoints->toggleBreakpoint(sessionFile, 9);
    startSession();
    breakpoints->updateExceptions();
    breakpoints->setAllBreakpoints();
    BreakpointListItem *second = breakpoints->findBreakpoint(sessionFile, 9);
    debugger.hits = {second->debuggerBreakpoint()};
    breakpoints->highlightHitBreakpoint();
    EXPECT_TRUE(second->isBold());
    EXPECT_FALSE(breakpoints->findBreakpoint(sessionFile, 5)->isBold());
    EXPECT_EQ(breakpoints->listView()->currentItem(), second);
    debugger.hits.clear();
    debugger.reason = QStringLiteral("Vacant");
    breakpoints->highlightHitBreakpoint();
    EXPECT_FALSE(second->isBold());
    EXPECT_TRUE(row(QStringLiteral("Vacant"))->isBold());
}

TEST_F(BreakpointDebuggerTest, TheEndOfASessionForgetsTheDebuggersAndMayDropDisassemblyRows)
{
    breakpoints->setBreakpoint(0x1c00u, int(BreakpointEnabled));
    breakpoints->findBreakpointByExpression(QStringLiteral("0x1c00"))->file = FilePath(QStringLiteral("disassembly"));
    debugger.sourceLines[0x1c04] = {sessionFile.path(), 5};
    breakpoints->toggleBreakpoint(sessionFile, 5);
    startSession();
    breakpoints->setAllBreakpoints();
    BreakpointListItem *source = breakpoints->findBreakpoint(sessionFile, 5);
    ASSERT_NE(source->debuggerBreakpoint(), nullptr);
    endSession();
    BreakpointWindowDebugInterface &commands = *breakpoints;
    commands.resetBreakpoints(true);
    EXPECT_EQ(shown(), QStringList{"Breakpoints: main.c, line 5"});
    EXPECT_TRUE(source->debuggerBreakpoints.empty());
    EXPECT_EQ(source->state, int(BreakpointEnabled));
}

TEST_F(BreakpointDebuggerTest, RenewingDuringASessionReplacesTheRowByACopy)
{
    debugger.sourceLines[0x1c00] = {sessionFile.path(), 5};
    breakpoints->toggleBreakpoint(sessionFile, 5);
    startSession();
    breakpoints->setAllBreakpoints();
    BreakpointListItem *row = breakpoints->findBreakpoint(sessionFile, 5);
    row->ignoreCount = 3;
    BreakpointListItem *renewed = breakpoints->renewBreakpoint(row);
    EXPECT_NE(renewed, row);
    EXPECT_EQ(breakpoints->allRows(), QList<BreakpointListItem *>{renewed});
    EXPECT_EQ(renewed->ignoreCount, 3);
    EXPECT_EQ(debugger.log, (QStringList{"source /p/main.c:5", "source /p/main.c:5", "delete 0x1c00"}));
    EXPECT_EQ(debugger.breakpointCount(), 1u);
}

TEST_F(BreakpointDebuggerTest, AFailureInsideASlotIsShownAndTheWindowGoesOn)
{
    startSession();
    debugger.codeQueryFailure = QStringLiteral("Cannot read the line table");
    breakpoints->toggleBreakpoint(sessionFile, 3);
    EXPECT_EQ(window->furniture().statusBarWidget->specialText(), QStringLiteral("Cannot read the line table"));
    EXPECT_TRUE(breakpoints->allRows().isEmpty());
    debugger.codeQueryFailure.clear();
    breakpoints->toggleBreakpoint(sessionFile, 3);
    EXPECT_EQ(breakpoints->allRows().size(), 1);
}

} // namespace
