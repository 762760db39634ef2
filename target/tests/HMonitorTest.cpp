// The debug-target base: programming a loaded program in transfer blocks, the register set
// and the register script methods.
#include "core/HException.h"
#include "objfile/VobjExpr.h"
#include "objfile/VobjInsn.h"
#include "objfile/VobjModule.h"
#include "script/engine/ESContext.h"
#include "target/testsupport/FakeTarget.h"
#include "target/testsupport/RecordingHelperFunctions.h"

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

class HMonitorFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = new VobjModule;
        m_previous = setCurrentArena(module->arena());
        module->fileName = vobjIntern("/out/app.kxx");
    }
    void TearDown() override
    {
        setCurrentArena(m_previous);
        VobjModule::releaseData(module);
    }
    // count bytes of data at address, one byte item each, in the section's current fragment.
    void bytes(VobjSection *section, uint32_t address, int count)
    {
        for (int i = 0; i < count; ++i) {
            auto *item = new VobjDefBytesInsn(new VobjConstExpr(0x40 + i), 1);
            item->address = int32_t(address) + i;
            item->encode();
            section->appendInsn(item);
        }
    }

    RecordingHelperFunctions helpers;
    FakeTarget target{&helpers};
    FakeTargetMemory &code = *target.code;
    VobjModule *module = nullptr;

private:
    MemoryArena *m_previous = nullptr;
};

TEST_F(HMonitorFixture, GapInAProgramSplitsTheTransfer)
{
    VobjSection *text = module->newSection(vobjIntern("CODE"));
    text->setKind(VobjSectionKindCode);
    bytes(text, 0xC000, 6);
    text->newFragment();
    bytes(text, 0xC010, 4);
    target.programSections(module);
    EXPECT_EQ(code.calls, (Calls{"write c000 6", "write c010 4"}));
    EXPECT_EQ(code.byteAt(0xC012), 0x42);
    EXPECT_EQ(helpers.progressCalls.first(), QStringLiteral("progress 0 10 Programming 10 bytes of /out/app.kxx bytes"));
    EXPECT_EQ(helpers.progressCalls.last(), QStringLiteral("progress 10 -1"));
}

TEST_F(HMonitorFixture, TransferBlockFollowsTheMemorysTransferSize)
{
    VobjSection *text = module->newSection(vobjIntern("CODE"));
    text->setKind(VobjSectionKindCode);
    bytes(text, 0x1000, 20);
    code.limits.transfer = 10;
    target.programSections(module);
    EXPECT_EQ(code.calls, (Calls{"write 1000 8", "write 1008 8", "write 1010 4"}));

    VobjSection *big = module->newSection(vobjIntern("BIG"));
    big->setKind(VobjSectionKindConst);
    bytes(big, 0x4000, 9000);
    code.calls.clear();
    code.limits.transfer = 100000;
    target.programSection(big, QString(), false);
    EXPECT_EQ(code.calls, (Calls{"write 4000 8192", "write 6000 808"}));
}

TEST_F(HMonitorFixture, ZeroDataAndEmptySectionsProgramNothing)
{
    VobjSection *bss = module->newSection(vobjIntern("BSS"));
    bss->setKind(VobjSectionKindZeroData);
    bytes(bss, 0x200, 4);
    module->newSection(vobjIntern("EMPTY"))->setKind(VobjSectionKindData);
    target.programSections(module);
    EXPECT_TRUE(code.calls.empty());
    EXPECT_TRUE(helpers.progressCalls.isEmpty());
}

TEST_F(HMonitorFixture, CheckOnlyModeRefusesSectionsOutsideTheMemory)
{
    code.addMemoryDescription(0xC000, 0xFFFF);
    VobjSection *text = module->newSection(vobjIntern("CODE"));
    text->setKind(VobjSectionKindCode);
    bytes(text, 0xFFF0, 32);
    try {
        target.programSection(text, QString(), true);
        FAIL();
    } catch (const HException &e) {
        EXPECT_EQ(e.message(), "Section CODE is too big for target");
    }
    EXPECT_TRUE(code.calls.empty());
    EXPECT_EQ(helpers.log.last(), QStringLiteral("end "));
}

TEST_F(HMonitorFixture, FailingSectionIsReportedAndStopsTheRest)
{
    VobjSection *a = module->newSection(vobjIntern("A"));
    a->setKind(VobjSectionKindCode);
    bytes(a, 0x100, 2);
    VobjSection *b = module->newSection(vobjIntern("B"));
    b->setKind(VobjSectionKindCode);
    bytes(b, 0x200, 2);
    code.beforeWrite = [](uint32_t, uint32_t) { throw HException("flash write failed"); };
    EXPECT_THROW(target.programSections(module), HException);
    EXPECT_EQ(code.calls.size(), 1u);
    EXPECT_TRUE(helpers.log.contains(QStringLiteral("build flash write failed 1 1")));
}

TEST(MSP430Registers, NamesAndLookups)
{
    MSP430Registers registers(false);
    EXPECT_EQ(registers.count(), 16);
    EXPECT_EQ(registers.name(0), QStringLiteral("PC"));
    EXPECT_EQ(registers.name(15), QStringLiteral("R15"));
    EXPECT_TRUE(registers.name(16).isEmpty());
    EXPECT_EQ(registers.indexOf(QStringLiteral("R2")), 2);
    EXPECT_EQ(registers.indexOf(QStringLiteral("SR")), 2);
    EXPECT_EQ(registers.indexOf(QStringLiteral("R0")), 0);
    EXPECT_EQ(registers.indexOf(QStringLiteral("R12")), 12);
    EXPECT_EQ(registers.indexOf(QStringLiteral("r2")), -1);
    EXPECT_EQ(registers.valueBytes(0), 2);
    EXPECT_EQ(MSP430Registers(true).valueBytes(0), 3);
    EXPECT_EQ(MSP430Registers(true).valueBytes(1), 2);
}

TEST(MSP430Registers, CopiesKeepThePCEvenAndChangesAreMarked)
{
    const uint32_t values[16] = {0xC001, 0x400, 0, 0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    MSP430Registers registers(values, false);
    EXPECT_EQ(registers.pc(), 0xC000u);
    EXPECT_EQ(registers.sp(), 0x400u);
    EXPECT_EQ(registers.changedMask(), 0u);
    registers.set(0, 0xC011);
    EXPECT_EQ(registers.changedMask(), 1u);
    MSP430Registers copy(registers);
    EXPECT_EQ(copy.pc(), 0xC010u);
    EXPECT_EQ(copy.changedMask(), 0u);
    copy.setPC(0x1234);
    copy.set(5, 1);
    EXPECT_EQ(copy.changedMask(), 0x21u);
}

TEST_F(HMonitorFixture, RegisterScriptMethods)
{
    ESContext context;
    createESContext(&context);
    ESObject *object = target.install(&context);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(context.getProperty(context.globalObject(), internAtom(QStringLiteral("TargetInterface"))).objectOrNull(),
              object);
    auto method = [&](const char *name) {
        const ESValue value = context.getProperty(object, internAtom(QString::fromLatin1(name)));
        return value.objectOrNull();
    };
    ESObject *getRegister = method("getRegister");
    ESObject *setRegister = method("setRegister");
    ASSERT_NE(getRegister, nullptr);
    ASSERT_NE(setRegister, nullptr);
    EXPECT_EQ(getRegister->value.text(), QStringLiteral("TargetInterface.prototype.getRegister"));
    EXPECT_EQ(getRegister->nativeMethodId, 44);
    EXPECT_TRUE(context.getProperty(getRegister, internAtom(QStringLiteral("help")))
                    .text()
                    .startsWith(QStringLiteral("<b>TargetInterface.getRegister(registername)</b>")));

    target.registers.setPC(0xC124);
    ESValue result;
    const ESValue pc = ESValue::fromText(QStringLiteral("PC"));
    context.callWithArguments(getRegister, object, 1, &pc, result);
    EXPECT_EQ(result.tag, ESValue::Number);
    EXPECT_EQ(result.number, 0xC124);
    const ESValue setArguments[2] = {ESValue::fromText(QStringLiteral("R12")), ESValue::fromNumber(77)};
    context.callWithArguments(setRegister, object, 2, setArguments, result);
    EXPECT_EQ(target.registers.get(12), 77u);
    EXPECT_TRUE(result.isUndefined());
    const ESValue bad = ESValue::fromText(QStringLiteral("R16"));
    EXPECT_THROW(context.callWithArguments(getRegister, object, 1, &bad, result), HException);
    // The failed call leaves the stack as it was.
    EXPECT_EQ(context.stackIndex(), 0);
}

} // namespace
