// The download, erase and lock operations against a recording memory: what the log shows,
// how requests are chunked, which paths skip work, and how cancel and failure leave.
#include "core/HException.h"
#include "target/testsupport/FakeLoadFile.h"
#include "target/testsupport/FakeTarget.h"
#include "target/testsupport/RecordingHelperFunctions.h"

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

class ProgrammingFixture : public ::testing::Test {
protected:
    std::string failureText(const std::function<void()> &body)
    {
        try {
            body();
        } catch (const HException &e) {
            return e.message();
        }
        return "no exception";
    }

    RecordingHelperFunctions helpers;
    FakeTarget target{&helpers};
    FakeTargetMemory &code = *target.code;
};

TEST_F(ProgrammingFixture, DownloadLogsOneGroupWithSectionMessages)
{
    FakeLoadFile file;
    file.addSection("CODE", 0xC000, patternBytes(0x20));
    file.addSection("", 0xD000, patternBytes(4));
    target.downloadLoadFile(&file, QStringLiteral("/work/out/f.kxx"), false, false);
    EXPECT_EQ(helpers.log, (QStringList{"group Downloading 'f.kxx' to Fake Target 0xc100",
                                        "msg Programming 32 bytes of CODE addresses 0c000 -- 0c01f",
                                        "msg Programming 4 bytes of addresses 0d000 -- 0d003",
                                        "end Download successful"}));
    EXPECT_EQ(code.calls, (Calls{"chunk c000 32", "write c000 32", "chunk d000 4", "write d000 4"}));
    EXPECT_EQ(code.byteAt(0xC01F), 0x1F);
    EXPECT_EQ(helpers.progressCalls.first(), QStringLiteral("progress 0 36 Programming bytes"));
    EXPECT_EQ(helpers.progressCalls.last(), QStringLiteral("progress 36 -1"));
    EXPECT_EQ(target.operationDepth(), 0);
}

TEST_F(ProgrammingFixture, DownloadWritesInChunksOfTheWriteLimit)
{
    code.limits.program = 4096;
    code.recordReads = false;
    FakeLoadFile file;
    file.addSection("CODE", 0x1000, patternBytes(60 * 1024));
    target.downloadLoadFile(&file, QStringLiteral("f.kxx"), false, false);
    const Calls chunks = code.callsStartingWith("chunk");
    ASSERT_EQ(chunks.size(), 15u);
    EXPECT_EQ(chunks.front(), "chunk 1000 4096");
    EXPECT_EQ(chunks.back(), "chunk f000 4096");
}

TEST_F(ProgrammingFixture, SectionWithoutBytesIsFilledWithZeroAtTheFillLimit)
{
    code.limits.fill = 100;
    FakeLoadFile file;
    file.addEmptySection("BSS", 0x200, 250);
    target.downloadLoadFile(&file, QStringLiteral("f.kxx"), false, false);
    EXPECT_EQ(code.callsStartingWith("write"), (Calls{"write 200 100", "write 264 100", "write 2c8 50"}));
    EXPECT_EQ(code.byteAt(0x2F9), 0);
}

TEST_F(ProgrammingFixture, NonLoadableFileLeavesNoTrace)
{
    FakeLoadFile file;
    file.addSection("CODE", 0, patternBytes(4));
    file.setEnabled(false);
    target.downloadLoadFile(&file, QStringLiteral("f.kxx"), false, false);
    target.eraseLoadFile(&file, QStringLiteral("f.kxx"), false, false);
    EXPECT_TRUE(helpers.log.isEmpty());
    EXPECT_TRUE(code.calls.empty());
    EXPECT_TRUE(target.calls.empty());
}

TEST_F(ProgrammingFixture, NoLoadSectionIsSkippedButCountsTowardProgress)
{
    helpers.properties[QStringLiteral("target_loader_no_load_sections")] = QStringLiteral("SKIP");
    FakeLoadFile file;
    file.addSection("SKIP", 0x100, patternBytes(16));
    file.addSection("KEEP", 0x200, patternBytes(16));
    target.eraseLoadFile(&file, QStringLiteral("f.kxx"), false, false);
    target.downloadLoadFile(&file, QStringLiteral("f.kxx"), false, false);
    EXPECT_EQ(code.callsStartingWith("erase"), (Calls{"erase 200 16"}));
    EXPECT_EQ(code.callsStartingWith("chunk"), (Calls{"chunk 200 16"}));
    EXPECT_EQ(helpers.linesStartingWith(QStringLiteral("msg Not")),
              (QStringList{"msg Not erasing section SKIP", "msg Not loading section SKIP"}));
    EXPECT_TRUE(helpers.progressCalls.contains(QStringLiteral("progress 16 -1")));
    EXPECT_EQ(helpers.progressCalls.last(), QStringLiteral("progress 32 -1"));
}

TEST_F(ProgrammingFixture, DifferentialDownloadSkipsWhatTheTargetAlreadyHolds)
{
    helpers.differential = true;
    code.differential = true;
    code.eraseBlock = 0x200;
    FakeLoadFile file;
    file.addSection("SAME", 0x1000, patternBytes(0x200));
    file.addSection("NEW", 0x2000, patternBytes(0x200, 7));
    code.setBytes(0x1000, patternBytes(0x200));
    target.beginOperation();
    target.eraseLoadFile(&file, QStringLiteral("f.kxx"), false, true);
    target.downloadLoadFile(&file, QStringLiteral("f.kxx"), false, true);
    target.endOperation();
    EXPECT_EQ(code.callsStartingWith("erase"), (Calls{"erase 2000 512"}));
    EXPECT_EQ(code.callsStartingWith("chunk"), (Calls{"chunk 2000 512"}));
    EXPECT_EQ(code.byteAt(0x2000), 7);
}

TEST_F(ProgrammingFixture, EraseSkipsRangesAlreadyErasedInTheSameOperation)
{
    code.limits.erase = 0x100;
    code.eraseBlock = 0x200;
    FakeLoadFile file;
    file.addSection("A", 0x1000, patternBytes(0x300));
    target.eraseLoadFile(&file, QStringLiteral("f.kxx"), false, false);
    // The first erase rounds out to 0x1000-0x11FF; the rest of that block is not erased again.
    EXPECT_EQ(code.callsStartingWith("erase"), (Calls{"erase 1000 256", "erase 1200 256"}));
    EXPECT_EQ(code.calls.front(), "beginErase");
    EXPECT_EQ(code.calls.back(), "endErase");
}

TEST_F(ProgrammingFixture, MemoryThatNeedsNoEraseIsOnlyRecorded)
{
    code.needsErase = false;
    FakeLoadFile file;
    file.addSection("A", 0x1000, patternBytes(0x10));
    target.beginOperation();
    target.eraseLoadFile(&file, QStringLiteral("f.kxx"), false, false);
    EXPECT_TRUE(code.callsStartingWith("erase ").empty());
    ASSERT_NE(target.erasedCodeRanges().findRange(0x100F), nullptr);
    target.endOperation();
}

TEST_F(ProgrammingFixture, CancelDuringRangeEraseClosesWithTheCancelText)
{
    code.limits.erase = 0x10;
    helpers.cancelAfterPolls = 2;
    EXPECT_EQ(failureText([&] { target.eraseRange(&code, target.erasedCodeRanges(), 0x100, 0x40); }),
              "Erase cancelled");
    EXPECT_EQ(code.callsStartingWith("erase"), (Calls{"erase 100 16", "erase 110 16"}));
    EXPECT_EQ(code.calls.back(), "endErase");
    EXPECT_EQ(helpers.log.mid(helpers.log.size() - 2),
              (QStringList{"build Erase cancelled 1 1", "end Erase cancelled"}));
    EXPECT_EQ(helpers.log.first(), QStringLiteral("group Erasing memory range 0xc100"));
    EXPECT_EQ(helpers.log[1], QStringLiteral("msg Erasing 64 bytes of addresses 00100 -- 0013f"));
    EXPECT_EQ(target.operationDepth(), 0);
}

TEST_F(ProgrammingFixture, CancelDuringDownloadGivesDownloadCancelled)
{
    code.limits.program = 8;
    helpers.cancelAfterPolls = 1;
    FakeLoadFile file;
    file.addSection("A", 0, patternBytes(32));
    EXPECT_EQ(failureText([&] { target.downloadLoadFile(&file, QStringLiteral("f.kxx"), false, false); }),
              "Download cancelled");
    EXPECT_EQ(code.callsStartingWith("chunk").size(), 1u);
    EXPECT_EQ(helpers.log.last(), QStringLiteral("end Download cancelled"));
}

TEST_F(ProgrammingFixture, DeviceAndReaderFailuresTakeTheFailurePathUnchanged)
{
    FakeLoadFile unreadable;
    unreadable.failRead = true;
    EXPECT_EQ(failureText([&] { target.downloadLoadFile(&unreadable, QStringLiteral("f.kxx"), false, false); }),
              "cannot read sections from load file");
    EXPECT_EQ(helpers.log.mid(helpers.log.size() - 2),
              (QStringList{"build Download failed 1 1", "end Download failed"}));

    FakeLoadFile file;
    file.addSection("A", 0, patternBytes(8));
    code.beforeErase = [](uint32_t, uint32_t) { throw HException("flash erase timed out"); };
    EXPECT_EQ(failureText([&] { target.eraseLoadFile(&file, QStringLiteral("f.kxx"), false, false); }),
              "flash erase timed out");
    EXPECT_EQ(helpers.log.last(), QStringLiteral("end Erase failed"));
    EXPECT_EQ(code.calls.back(), "endErase");

    code.beforeWrite = [](uint32_t, uint32_t) { throw HException("flash write failed"); };
    EXPECT_EQ(failureText([&] { target.downloadLoadFile(&file, QStringLiteral("f.kxx"), false, false); }),
              "flash write failed");
    EXPECT_EQ(target.operationDepth(), 0);
}

TEST_F(ProgrammingFixture, EraseAllRecordsTheWholeSpaceOnlyAfterItWorked)
{
    target.eeprom = std::make_unique<FakeTargetMemory>();
    target.beginOperation();
    target.eraseAll();
    EXPECT_NE(target.erasedCodeRanges().findRange(0xFFFFFFFF), nullptr);
    EXPECT_NE(target.erasedEepromRanges().findRange(0), nullptr);
    target.endOperation();
    EXPECT_EQ(code.calls, (Calls{"eraseAll"}));
    EXPECT_EQ(target.eeprom->calls, (Calls{"eraseAll"}));
    EXPECT_TRUE(helpers.progressCalls.contains(QStringLiteral("progress 0 10 Erasing entire Flash memory")));
    EXPECT_TRUE(helpers.progressCalls.contains(QStringLiteral("progress 0 10 Erasing entire EEPROM memory")));

    code.beforeErase = [](uint32_t, uint32_t) { throw HException("erase failed on device"); };
    target.beginOperation();
    EXPECT_THROW(target.eraseAll(), HException);
    EXPECT_TRUE(target.erasedCodeRanges().empty());
    target.endOperation();
}

TEST_F(ProgrammingFixture, LockTextsAreConsistent)
{
    target.lockAll(&code, QStringLiteral("Flash"));
    target.lockAll();
    target.lockRange(&code, 0x100, 0);
    EXPECT_EQ(helpers.log, (QStringList{"group Locking all memory 0xc100", "end Lock successful",
                                        "group Locking all memory 0xc100", "end Lock successful",
                                        "group Locking memory range 0xc100",
                                        "msg Locking 0 bytes of addresses 00100 -- 000ff", "end Lock successful"}));
    EXPECT_EQ(code.calls, (Calls{"lockAll", "lockAll"}));
    EXPECT_EQ(helpers.progressCalls.last(), QStringLiteral("progress 0 0 Locking bytes"));
}

TEST_F(ProgrammingFixture, LockSectionsChunksAndDoesNotSkipNoLoadSections)
{
    helpers.properties[QStringLiteral("target_loader_no_load_sections")] = QStringLiteral("A");
    code.limits.lock = 0x40;
    FakeLoadFile file;
    file.addSection("A", 0x1000, patternBytes(0x50));
    file.addSection("", 0x2000, patternBytes(0x10));
    LoadFileSections &sections = file.sections();
    target.lockSections(&code, sections.program, 0x60);
    EXPECT_EQ(code.calls, (Calls{"lock 1000 64", "lock 1040 16", "lock 2000 16"}));
    EXPECT_EQ(helpers.log, (QStringList{"msg Locking 80 bytes of A addresses 01000 -- 0104f",
                                        "msg Locking 16 bytes of addresses 02000 -- 0200f"}));
}

TEST_F(ProgrammingFixture, ZeroTotalSetsUpNoProgress)
{
    FakeLoadFile file;
    file.addSection("EMPTY", 0x100, {});
    LoadFileSections &sections = file.sections();
    target.programSections(&code, target.erasedCodeRanges(), sections.program, 0, false, false);
    target.eraseSections(&code, target.erasedCodeRanges(), sections.program, 0, false, false, true);
    EXPECT_TRUE(helpers.progressCalls.isEmpty());
    EXPECT_TRUE(code.calls.empty());
}

TEST_F(ProgrammingFixture, CheckLoadFileNamesTheSectionThatDoesNotFit)
{
    code.addMemoryDescription(0xC000, 0xFFFF);
    FakeLoadFile file;
    file.addSection("CODE", 0xC000, std::vector<uint8_t>(0x14000));
    EXPECT_EQ(failureText([&] { target.checkLoadFile(&file); }),
              "The 0x0000C000 - 0x0001FFFF load section does not fit the target description.");
    EXPECT_TRUE(helpers.log.isEmpty());
    FakeLoadFile fits;
    fits.addSection("CODE", 0xC000, std::vector<uint8_t>(0x4000));
    EXPECT_NO_THROW(target.checkLoadFile(&fits));
    code.clearMemoryDescription();
    EXPECT_NO_THROW(target.checkLoadFile(&file));
}

TEST_F(ProgrammingFixture, BlankCheckOfTheBaseTarget)
{
    EXPECT_EQ(failureText([&] { target.blankCheck(); }), "Blank check not possible on this target interface");
}

} // namespace
