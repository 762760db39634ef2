// Verify, upload and unlock against a recording memory: result texts, range mode, the order
// of the two memories, and the cancel and failure frames.
#include "core/HException.h"
#include "target/testsupport/FakeLoadFile.h"
#include "target/testsupport/FakeTarget.h"
#include "target/testsupport/RecordingHelperFunctions.h"

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

class VerifyFixture : public ::testing::Test {
protected:
    RecordingHelperFunctions helpers;
    FakeTarget target{&helpers};
    FakeTargetMemory &code = *target.code;
};

TEST_F(VerifyFixture, MatchingImageVerifiesAndClosesWithSuccess)
{
    FakeLoadFile file;
    file.addSection("CODE", 0xC000, patternBytes(100));
    file.addSection("", 0xD000, patternBytes(4));
    code.setBytes(0xC000, patternBytes(100));
    code.setBytes(0xD000, patternBytes(4));
    EXPECT_TRUE(target.verifyLoadFile(&file, QStringLiteral("/p/f.kxx"), false, false));
    EXPECT_EQ(helpers.log, (QStringList{"group Verifying 'f.kxx' on Fake Target 0xc100",
                                        "msg Verifying 100 bytes of CODE addresses 0c000 -- 0c063",
                                        "msg Verifying 4 bytes of addresses 0d000 -- 0d003", "end Verify successful"}));
}

TEST_F(VerifyFixture, MismatchAnswersFalseAndStopsAtThatSection)
{
    code.limits.verify = 16;
    FakeLoadFile file;
    file.addSection("A", 0x100, patternBytes(64));
    file.addSection("B", 0x200, patternBytes(64));
    code.setBytes(0x100, patternBytes(64));
    code.setBytes(0x120, {0xEE});
    target.eeprom = std::make_unique<FakeTargetMemory>();
    EXPECT_FALSE(target.verifyLoadFile(&file, QStringLiteral("f.kxx"), false, false));
    EXPECT_EQ(code.calls, (Calls{"read 100 16", "read 110 16", "read 120 16"}));
    EXPECT_EQ(helpers.log.mid(helpers.log.size() - 2), (QStringList{"build Verify failed 1 1", "end Verify failed"}));
    EXPECT_TRUE(helpers.progressCalls.contains(QStringLiteral("progress 128 -1")));
    EXPECT_TRUE(target.eeprom->calls.empty());
    EXPECT_EQ(target.operationDepth(), 0);
}

TEST_F(VerifyFixture, EepromIsVerifiedOnlyAfterAGoodProgramPass)
{
    target.eeprom = std::make_unique<FakeTargetMemory>();
    FakeLoadFile file;
    file.addSection("CODE", 0x100, patternBytes(4));
    file.addSection("EE", 0x10, patternBytes(4), true);
    code.setBytes(0x100, patternBytes(4));
    EXPECT_FALSE(target.verifyLoadFile(&file, QStringLiteral("f.kxx"), false, false));
    EXPECT_EQ(target.eeprom->calls, (Calls{"read 10 4"}));
    FakeTarget noEeprom(&helpers);
    FakeLoadFile plain;
    plain.addSection("EE", 0x10, patternBytes(4), true);
    EXPECT_TRUE(noEeprom.verifyLoadFile(&plain, QStringLiteral("f.kxx"), false, false));
}

TEST_F(VerifyFixture, ClearedLoadFlagVerifiesTrueSilently)
{
    FakeLoadFile file;
    file.addSection("CODE", 0x100, patternBytes(4));
    file.setEnabled(false);
    EXPECT_TRUE(target.verifyLoadFile(&file, QStringLiteral("f.kxx"), false, false));
    LoadFileSections out;
    target.uploadLoadFile(&file, QStringLiteral("f.kxx"), out);
    EXPECT_TRUE(helpers.log.isEmpty());
    EXPECT_TRUE(code.calls.empty());
}

TEST_F(VerifyFixture, NoLoadAndEmptySectionsAreNotRead)
{
    helpers.properties[QStringLiteral("target_loader_no_load_sections")] = QStringLiteral("SKIP");
    FakeLoadFile file;
    file.addSection("SKIP", 0x100, patternBytes(8));
    file.addSection("NONE", 0x200, {});
    EXPECT_TRUE(target.verifyLoadFile(&file, QStringLiteral("f.kxx"), false, false));
    EXPECT_TRUE(code.calls.empty());
    EXPECT_TRUE(helpers.log.contains(QStringLiteral("msg Not verifying section SKIP")));
    EXPECT_TRUE(helpers.log.contains(QStringLiteral("msg Verifying 0 bytes of NONE addresses 00200 -- 001ff")));
}

TEST_F(VerifyFixture, RangeModeGoesOnWithTheSectionsLaterRangesOnly)
{
    helpers.differential = true;
    code.differential = true;
    FakeLoadFile file;
    file.addSection("A", 0x100, patternBytes(0x100));
    file.addSection("B", 0x300, patternBytes(0x10));
    code.setBytes(0x100, patternBytes(0x100));
    code.setBytes(0x110, {0xEE});
    target.beginOperation();
    target.erasedCodeRanges().addRange(0x100, 0x11F);
    target.erasedCodeRanges().addRange(0x180, 0x18F);
    target.erasedCodeRanges().addRange(0x300, 0x30F);
    EXPECT_FALSE(target.verifyLoadFile(&file, QStringLiteral("f.kxx"), false, true));
    target.endOperation();
    EXPECT_EQ(code.calls, (Calls{"read 100 32", "read 180 16"}));
}

TEST_F(VerifyFixture, CancelledVerifyLeavesAsHException)
{
    code.limits.verify = 4;
    helpers.cancelAfterPolls = 0;
    FakeLoadFile file;
    file.addSection("A", 0x100, patternBytes(8));
    code.setBytes(0x100, patternBytes(8));
    try {
        target.verifyLoadFile(&file, QStringLiteral("f.kxx"), false, false);
        FAIL();
    } catch (const HException &e) {
        EXPECT_EQ(e.message(), "Verify cancelled");
    }
    EXPECT_EQ(helpers.log.last(), QStringLiteral("end Verify cancelled"));
}

TEST_F(VerifyFixture, UploadReadsEverySectionIntoNewSections)
{
    code.limits.upload = 0x30;
    code.setBytes(0x100, patternBytes(0x40, 3));
    FakeLoadFile file;
    file.addSection("A", 0x100, std::vector<uint8_t>(0x40));
    file.addSection("Z", 0x400, {});
    LoadFileSections out;
    target.uploadLoadFile(&file, QStringLiteral("/x/f.kxx"), out);
    ASSERT_EQ(out.program.size(), 2u);
    EXPECT_EQ(out.program[0]->data(false)[0x3F], uint8_t(0x42));
    EXPECT_EQ(out.program[1]->size(), 0);
    EXPECT_EQ(code.calls, (Calls{"read 100 48", "read 130 16"}));
    EXPECT_EQ(helpers.log, (QStringList{"group Uploading f.kxx from Fake Target 0xc100",
                                        "msg uploading section A: size 0x40, addr 0x100",
                                        "msg uploading section Z: size 0x0, addr 0x400",
                                        "build Upload complete 0 1", "end Upload successful"}));
}

TEST_F(VerifyFixture, UnlockOperations)
{
    target.unlockAll();
    EXPECT_EQ(code.calls, (Calls{"unlockAll"}));
    EXPECT_TRUE(helpers.progressCalls.contains(QStringLiteral("progress 0 10 Unlocking entire FLASH memory")));
    code.calls.clear();
    helpers.log.clear();
    target.unlockRange(&code, 0x100, 0);
    EXPECT_TRUE(code.calls.empty());
    EXPECT_EQ(helpers.log.last(), QStringLiteral("end Unlock successful"));
    code.limits.unlock = 0x20;
    code.calls.clear();
    target.unlockRange(&code, 0x100, 0x30);
    EXPECT_EQ(code.calls, (Calls{"unlock 100 32", "unlock 120 16"}));
    helpers.cancelAfterPolls = 0;
    helpers.polls = 0;
    EXPECT_THROW(target.unlockRange(&code, 0x100, 0x30), HException);
    EXPECT_EQ(helpers.log.last(), QStringLiteral("end Unlock cancelled"));
}

} // namespace
