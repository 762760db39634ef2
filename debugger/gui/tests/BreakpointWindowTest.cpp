// The breakpoint window's rows outside a session: groups, toggling, texts, following edits,
// going from row to row, deleting groups, and the editor's and the debug commands' view of it.
#include "BreakpointTestSupport.h"

#include "ide/editor/tests/BoxAnswerer.h"

#include <QApplication>
#include <QInputDialog>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using BreakpointWindowTest = BreakpointFixture;

const FilePath mainC(QStringLiteral("/p/main.c"));
const FilePath otherC(QStringLiteral("/p/other.c"));

TEST_F(BreakpointWindowTest, ANewWindowIsEmptyWithItsDefaultGroupHiddenUntilItsFirstRow)
{
    EXPECT_EQ(breakpoints->listView()->emptyText(), QStringLiteral("No breakpoints"));
    ASSERT_EQ(breakpoints->groups().size(), 1);
    BreakpointGroupItem *group = breakpoints->groups().first();
    EXPECT_EQ(group->name(), QStringLiteral("Breakpoints"));
    EXPECT_TRUE(group->isHidden());
    EXPECT_EQ(breakpoints->activeGroup(), group);
    breakpoints->toggleBreakpoint(mainC, 5);
    EXPECT_FALSE(group->isHidden());
    EXPECT_EQ(shown(), QStringList{"Breakpoints: main.c, line 5"});
}

TEST_F(BreakpointWindowTest, TogglingALineTwiceLeavesNoRowAndTellsTheEditorsEachTime)
{
    QSignalSpy changes(breakpoints, &BreakpointWindow::sourceBreakpointStateChanged);
    breakpoints->toggleBreakpoint(mainC, 5);
    bool trace = true;
    EXPECT_EQ(breakpoints->breakpointStateAtLine(mainC, 5, trace), int(BreakpointEnabled));
    EXPECT_FALSE(trace);
    breakpoints->toggleBreakpoint(mainC, 5);
    EXPECT_EQ(breakpoints->breakpointStateAtLine(mainC, 5, trace), int(BreakpointDeleted));
    EXPECT_TRUE(breakpoints->allRows().isEmpty());
    EXPECT_TRUE(breakpoints->groups().first()->isHidden());
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes.at(1).at(0).value<FilePath>(), mainC);
    EXPECT_EQ(changes.at(1).at(1).toInt(), 5);
}

TEST_F(BreakpointWindowTest, InASessionALineOfTheSameCodeTogglesTheExistingBreakpoint)
{
    debugger.sourceLines[0x1c00] = {mainC.path(), 5};
    startSession();
    breakpoints->toggleBreakpoint(mainC, 5);
    BreakpointListItem *existing = breakpoints->findBreakpoint(mainC, 5);
    ASSERT_TRUE(existing && existing->debuggerBreakpoint());
    debugger.sameCode[QStringLiteral("/p/main.c:6")] = existing->debuggerBreakpoint();
    breakpoints->toggleBreakpoint(mainC, 6);
    EXPECT_TRUE(breakpoints->allRows().isEmpty());
    EXPECT_EQ(debugger.log, (QStringList{"source /p/main.c:5", "delete 0x1c00"}));
}

TEST_F(BreakpointWindowTest, EditsMoveAndRemoveTheRowsOfTheirFileOnly)
{
    for (int line : {9, 10, 11, 20})
        breakpoints->toggleBreakpoint(mainC, line);
    breakpoints->toggleBreakpoint(otherC, 11);
    breakpoints->editorLinesChanged(mainC, 10, 3);
    EXPECT_EQ(shown(), QStringList{"Breakpoints: main.c, line 9, main.c, line 13, main.c, line 14, main.c, line 23, "
                                   "other.c, line 11"});
    breakpoints->removeAllBreakpoints();
    for (int line : {9, 11, 20})
        breakpoints->toggleBreakpoint(mainC, line);
    breakpoints->toggleBreakpoint(otherC, 11);
    // Lines 10 to 12 deleted.
    breakpoints->editorLinesChanged(mainC, 10, -3);
    EXPECT_EQ(shown(), QStringList{"Breakpoints: main.c, line 9, main.c, line 17, other.c, line 11"});
}

TEST_F(BreakpointWindowTest, DeletedLinesTakeTheirBreakpointsOutOfEveryLiveDebugger)
{
    debugger.sourceLines[0x1c00] = {mainC.path(), 11};
    RecordingDebugger other;
    other.name = QStringLiteral("other ");
    other.sourceLines[0x2000] = {mainC.path(), 11};
    startSession();
    window->alive = {&debugger, &other};
    breakpoints->toggleBreakpoint(mainC, 11);
    // A program switch: the other program's debugger sets the row too.
    window->debugger = &other;
    breakpoints->setAllBreakpoints();
    ASSERT_EQ(breakpoints->findBreakpoint(mainC, 11)->debuggerBreakpoints.size(), 2u);
    breakpoints->editorLinesChanged(mainC, 10, -3);
    EXPECT_TRUE(breakpoints->allRows().isEmpty());
    EXPECT_EQ(debugger.log, (QStringList{"source /p/main.c:11", "delete 0x1c00"}));
    EXPECT_EQ(other.log, (QStringList{"other source /p/main.c:11", "other delete 0x2000"}));
}

TEST_F(BreakpointWindowTest, RowTextsNameTheExpressionOrTheFileLineAndTheHardwareInUse)
{
    breakpoints->setBreakpoint(0x1C00u, int(BreakpointEnabled));
    BreakpointListItem *address = breakpoints->allRows().last();
    EXPECT_EQ(address->text(0), QStringLiteral("0x1c00"));
    EXPECT_EQ(address->trigger, QStringLiteral("Execute"));
    breakpoints->toggleBreakpoint(FilePath(QStringLiteral("/p/main.c")), 5);
    BreakpointListItem *source = breakpoints->allRows().last();
    source->action = QStringLiteral("Stop");
    source->hardware = QStringLiteral("1");
    source->updateText();
    EXPECT_EQ(source->text(0), QStringLiteral("main.c, line 5"));
    source->useHardware = true;
    source->updateText();
    EXPECT_EQ(source->text(0), QStringLiteral("main.c, line 5 - Stop - 1"));
    source->file = FilePath();
    source->updateText();
    EXPECT_EQ(source->text(0), QStringLiteral("disassembly - Stop - 1"));
}

TEST_F(BreakpointWindowTest, NextFromTheLastRowGoesToTheFirstGroupAndPreviousWraps)
{
    breakpoints->toggleBreakpoint(mainC, 1);
    breakpoints->toggleBreakpoint(mainC, 2);
    BreakpointListItem *last = breakpoints->findBreakpoint(mainC, 2);
    breakpoints->listView()->setCurrentItem(last);
    breakpoints->nextBreakpoint();
    EXPECT_EQ(breakpoints->listView()->currentItem(), breakpoints->groups().first());
    breakpoints->previousBreakpoint();
    EXPECT_EQ(breakpoints->listView()->currentItem(), last);
    breakpoints->nextBreakpoint();
    EXPECT_EQ(breakpoints->listView()->currentItem(), breakpoints->groups().first());
    // From a group the next step goes into its rows.
    breakpoints->nextBreakpoint();
    EXPECT_EQ(breakpoints->listView()->currentItem(), breakpoints->findBreakpoint(mainC, 1));
}

TEST_F(BreakpointWindowTest, ANewGroupMayHaveAnEmptyNameAndBecomesActive)
{
    QTimer::singleShot(20, [] {
        if (auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New Breakpoint Group"));
            EXPECT_EQ(dialog->labelText(), QStringLiteral("Group name:"));
            dialog->setTextValue(QString());
            dialog->accept();
        }
    });
    breakpoints->newBreakpointGroup();
    BreakpointGroupItem *group = breakpoints->findGroup(QString());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(breakpoints->activeGroup(), group);
    breakpoints->toggleBreakpoint(mainC, 3);
    EXPECT_EQ(breakpoints->findBreakpoint(mainC, 3)->group(), group);
}

TEST_F(BreakpointWindowTest, DeletingAGroupAsksAndNoIsTheDefault)
{
    BreakpointGroupItem *loop = breakpoints->createGroup(QStringLiteral("Loop"));
    breakpoints->setActiveGroup(loop);
    breakpoints->toggleBreakpoint(mainC, 7);
    breakpoints->listView()->setCurrentItem(loop);
    {
        BoxAnswerer answers({QStringLiteral("<Return>")});
        breakpoints->deleteBreakpointGroup();
        EXPECT_NE(answers.seen.indexOf(QStringLiteral("Confirm delete")), -1) << answers.seen.toStdString();
        EXPECT_NE(answers.seen.indexOf(QStringLiteral("Delete breakpoint group 'Loop'?")), -1);
    }
    EXPECT_EQ(breakpoints->findGroup(QStringLiteral("Loop")), loop);
    {
        BoxAnswerer answers({QStringLiteral("Yes")});
        breakpoints->deleteBreakpointGroup();
    }
    EXPECT_EQ(breakpoints->findGroup(QStringLiteral("Loop")), nullptr);
    EXPECT_TRUE(breakpoints->allRows().isEmpty());
    // The default group takes the new rows again.
    breakpoints->toggleBreakpoint(mainC, 8);
    EXPECT_EQ(breakpoints->findBreakpoint(mainC, 8)->group()->name(), QStringLiteral("Breakpoints"));
}

TEST_F(BreakpointWindowTest, SlotsWithoutAFittingRowDoNothing)
{
    breakpoints->toggleBreakpointEnable();
    breakpoints->deleteBreakpoint();
    breakpoints->goToSource();
    breakpoints->setActiveGroup();
    breakpoints->enableBreakpointGroup();
    breakpoints->deleteBreakpointGroup();
    breakpoints->editBreakpoint();
    breakpoints->setIgnoreCount();
    breakpoints->breakpointProperties();
    EXPECT_TRUE(breakpoints->allRows().isEmpty());
}

TEST_F(BreakpointWindowTest, TheEditorsViewSetsAndReadsTheStateOfALine)
{
    BreakpointWindowInterface &editorView = *breakpoints;
    editorView.setBreakpointState(mainC, 4, int(BreakpointEnabled));
    bool extra = true;
    EXPECT_EQ(editorView.breakpointState(mainC, 4, &extra), int(BreakpointEnabled));
    EXPECT_FALSE(extra);
    editorView.setBreakpointState(mainC, 4, int(BreakpointDisabled));
    EXPECT_EQ(editorView.breakpointState(mainC, 4, &extra), int(BreakpointDisabled));
    breakpoints->findBreakpoint(mainC, 4)->action = QStringLiteral("Trace");
    editorView.breakpointState(mainC, 4, &extra);
    EXPECT_TRUE(extra);
    editorView.setBreakpointState(mainC, 4, int(BreakpointDeleted));
    EXPECT_EQ(editorView.breakpointState(mainC, 4, &extra), int(BreakpointDeleted));
    editorView.addExpressionBreakpoint(mainC, 9, QStringLiteral("counter == 3"));
    EXPECT_EQ(shown(), QStringList{"Breakpoints: counter == 3"});
}

TEST_F(BreakpointWindowTest, RemovingEveryBreakpointLeavesAnEmptyWindowWithItsDefaultGroup)
{
    breakpoints->toggleBreakpoint(mainC, 1);
    breakpoints->setActiveGroup(breakpoints->createGroup(QStringLiteral("Loop")));
    breakpoints->toggleBreakpoint(mainC, 2);
    breakpoints->toggleBreakpoint(mainC, 2); // one deleted row waiting
    breakpoints->enabledExceptions = {QStringLiteral("A")};
    BreakpointWindowDebugInterface &commands = *breakpoints;
    commands.removeAllBreakpoints();
    EXPECT_TRUE(breakpoints->allRows().isEmpty());
    EXPECT_TRUE(breakpoints->pendingDeletions().empty());
    EXPECT_TRUE(breakpoints->enabledExceptions.isEmpty());
    ASSERT_EQ(breakpoints->groups().size(), 1);
    EXPECT_EQ(breakpoints->activeGroup()->name(), QStringLiteral("Breakpoints"));
    EXPECT_TRUE(shown().isEmpty());
}

} // namespace
