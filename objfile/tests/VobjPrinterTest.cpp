// The texts the listing and the code views show for the generic section items, their bytes
// and their addresses.
#include "objfile/VobjMSP430Insn.h"
#include "objfile/VobjModule.h"

#include <gtest/gtest.h>

namespace {

class VobjPrinter : public testing::Test {
protected:
    void SetUp() override
    {
        module = new VobjModule;
        m_previous = setCurrentArena(module->arena());
    }
    void TearDown() override
    {
        setCurrentArena(m_previous);
        VobjModule::releaseData(module);
    }
    VobjModule *module = nullptr;

private:
    MemoryArena *m_previous = nullptr;
};

TEST_F(VobjPrinter, ItemTexts)
{
    auto *label = new VobjMarker();
    label->setName(vobjIntern("start"));
    label->address = 0x200;
    auto *x = new VobjSymbol(vobjIntern("x"));
    x->value = newConstExpr(0x40);
    const struct {
        VobjInsn *item;
        const char *text;
    } cases[] = {
        {new VobjDefBytesInsn(newConstExpr(65), 1), "\tDB\t0x41\t// A"},
        {new VobjDefBytesInsn(newConstExpr(200), 1), "\tDB\t0xc8"},
        {new VobjDefBytesInsn(new VobjMarkerExpr(label), 1), "\tDB\tstart"},
        {new VobjDefBytesInsn(newConstExpr(0x1234), 2), "\tDW\t0x1234"},
        {new VobjDefBytesInsn(newConstExpr(7), 4), "\tDL\t7"},
        {new VobjDefBytesInsn(newConstExpr(7), 3), "\tDC3\t7"},
        {new VobjDefAddrInsn(new VobjMarkerExpr(label)), "\tDA\tstart"},
        {new VobjAlignInsn(4), "\t.ALIGN\tBYTE[4]"},
        {new VobjOriginInsn(256), "\tORG\t256"},
        {new VobjFillInsn(16, 255), "\t.FILL\t16, 255"},
        {new VobjSpaceInsn(newConstExpr(10)), "\t.SPACE\t10"},
        {new VobjBreakInsn(), "\t.BREAK"},
        {new VobjLinkIf(new VobjSymbolExpr(x)), "\tLINKIF\tx"},
        {new VobjEndLinkIf(), "\tENDLINKIF"},
        {new VobjInitInsn(vobjIntern("DATA"), module), "\t.INIT\t\"DATA\""},
        {new VobjLocalInsn(new VobjSymbolExpr(x)), "\tLOCAL\tx @ 0x40"},
        {new VobjLocalInsn(new VobjRegisterExpr(4)), "\tLOCAL\tR4"},
        {label, "start"},
        {new VobjLocus(3, 53, new VobjFilename(vobjIntern("a.c"))), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.item->text(), c.text);
}

TEST_F(VobjPrinter, UnnamedMarkersKeepTheirFirstPrintNumber)
{
    auto *first = new VobjMarker();
    auto *second = new VobjMarker();
    const std::string a = first->text();
    const std::string b = second->text();
    ASSERT_EQ(a[0], '@');
    EXPECT_EQ(std::stoi(b.substr(1)), std::stoi(a.substr(1)) + 1);
    EXPECT_EQ(first->text(), a);
}

TEST_F(VobjPrinter, BytesAndAddressTexts)
{
    auto *item = new VobjDefBytesInsn(newConstExpr(0x3412), 2);
    item->encode();
    EXPECT_EQ(item->bytesText(), "1234\t");
    auto *wide = new VobjDefBytesInsn(newConstExpr(0x78563412), 4);
    wide->encode();
    EXPECT_EQ(wide->bytesText(), "12345678");
    EXPECT_EQ((new VobjAlignInsn(2))->bytesText(), "\t");
    item->address = 0x1A;
    EXPECT_EQ(item->addressText(), "001A");
    item->address = -1;
    EXPECT_EQ(item->addressText(), "FFFFFFFF");
    auto *insn = new VobjMSP430Insn(0x4303, nullptr, nullptr, false);
    insn->address = 0x1C000;
    EXPECT_EQ(insn->addressText(), "01C000");
}

} // namespace
