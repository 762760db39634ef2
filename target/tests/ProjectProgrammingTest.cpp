// The project memory commands: which steps each command runs on the project's load files, in
// what order, and what the window is asked after a verification.
#include "target/ProjectProgramming.h"
#include "target/testsupport/FakeTarget.h"
#include "target/testsupport/RecordingHelperFunctions.h"
#include "target/tests/TargetProjectFixture.h"

namespace {

using Calls = std::vector<std::string>;

class RecordingHost : public ProjectProgrammingHost {
public:
    bool askCompareDifferences() override
    {
        events << QStringLiteral("ask");
        return compare;
    }
    void showDifferences(const QString &fileName, const LoadSectionList &expected, const LoadSectionList &actual,
                         const QString &title, int wordDigits) override
    {
        events << QStringLiteral("diff %1 %2 %3 %4").arg(fileName, title).arg(wordDigits).arg(expected.size());
        firstActualByte = actual.empty() || actual[0]->size() == 0 ? -1 : actual[0]->data(false)[0];
    }
    void verifyComplete() override { events << QStringLiteral("complete"); }
    void invalidateMemoryWindows() override { events << QStringLiteral("invalidate"); }

    bool compare = true;
    QStringList events;
    int firstActualByte = -2;
};

class ProjectProgrammingFixture : public TargetProjectFixture {
protected:
    void SetUp() override
    {
        TargetProjectFixture::SetUp();
        // Two bytes 01 02 at 0xC000.
        set("external_build_file_name", file("main.hex", ":02C0000001023B\n:00000001FF\n"));
    }
    void run(unsigned id) { programProject(target, list, project, QStringLiteral("Debug"), id, host); }

    RecordingHelperFunctions helpers;
    FakeTarget target{&helpers};
    FakeTargetMemory &code = *target.code;
    RecordingHost host;
};

TEST_F(ProjectProgrammingFixture, ProgramCommandErasesProgramsAndVerifies)
{
    run(programCommandId(ProgramStepProgram, 0));
    EXPECT_EQ(code.calls, (Calls{"beginErase", "erase c000 2", "endErase", "chunk c000 2", "write c000 2",
                                 "read c000 2"}));
    EXPECT_EQ(code.byteAt(0xC001), 2);
    EXPECT_EQ(target.calls, (Calls{"reset 11", "operationStarted", "operationFinished"}));
    EXPECT_EQ(host.events, (QStringList{"invalidate"}));
    EXPECT_EQ(target.operationDepth(), 0);
}

TEST_F(ProjectProgrammingFixture, VerifyOnlyReportsCompletionOrOffersTheDifferences)
{
    code.setBytes(0xC000, {1, 2});
    run(ProgramStepVerify);
    EXPECT_EQ(host.events, (QStringList{"complete", "invalidate"}));
    host.events.clear();
    code.setBytes(0xC000, {9, 2});
    run(ProgramStepVerify);
    EXPECT_EQ(host.events, (QStringList{"ask", "diff main.hex  - Fake Target 4 1", "invalidate"}));
    EXPECT_EQ(host.firstActualByte, 9);
    host.events.clear();
    host.compare = false;
    run(programCommandId(ProgramStepProgram, 0) & ~unsigned(ProgramStepErase));
    EXPECT_TRUE(host.events.contains(QStringLiteral("invalidate")));
    EXPECT_FALSE(host.events.contains(QStringLiteral("complete")));
}

TEST_F(ProjectProgrammingFixture, EraseOnlyErasesEvenMemoryThatNeedsNoErase)
{
    code.needsErase = false;
    run(ProgramStepErase);
    EXPECT_EQ(code.callsStartingWith("erase"), (Calls{"erase c000 2"}));
    code.calls.clear();
    run(ProgramStepErase | ProgramStepProgram);
    EXPECT_TRUE(code.callsStartingWith("erase").empty());
}

TEST_F(ProjectProgrammingFixture, UnlockAndLockSteps)
{
    run(ProgramStepUnlock | ProgramStepLock);
    EXPECT_EQ(code.calls, (Calls{"unlock c000 2", "lock c000 2"}));
}

TEST_F(ProjectProgrammingFixture, ProjectWithoutALoadFileIsAnInvalidFile)
{
    // A project that builds no executable and names no load file.
    struct NoOutput : TestLoadFileList {
        QString projectOutputFile(ProjectElement *, const QString &) override { return QString(); }
    } noOutput;
    set("external_build_file_name", QString());
    try {
        programProject(target, noOutput, project, QStringLiteral("Debug"), ProgramStepVerify, host);
        FAIL();
    } catch (const HException &e) {
        EXPECT_EQ(e.message(), "invalid file");
    }
    EXPECT_EQ(target.operationDepth(), 0);
    EXPECT_EQ(helpers.log.last(), QStringLiteral("end "));
    EXPECT_TRUE(host.events.isEmpty());
}

TEST_F(ProjectProgrammingFixture, SectionOutsideTheMemoryStopsBeforeAnyStep)
{
    code.addMemoryDescription(0x1000, 0x1FFF);
    EXPECT_THROW(run(programCommandId(ProgramStepProgram, 0)), HException);
    EXPECT_TRUE(code.calls.empty());
    EXPECT_EQ(target.operationDepth(), 0);
}

} // namespace
