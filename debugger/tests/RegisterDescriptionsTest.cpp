// Register groups from a CPU register description and a device memory map: applicability,
// CPU register starts by name and by number, sizes, bit fields, same-name groups merged from
// several segments, laziness, and the hand-back of both sources when the session resets.
#include "core/XMLDocument.h"
#include "project/memory/MemoryMap.h"
#include "testing/FakeDebugger.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const char cpuText[] = R"x(<Root>
  <RegisterGroup name="CPU" default_visible="Yes">
    <Register name="PC" start="@PC" size="2"/>
    <Register name="SP" start="@SP" size="0x10"/>
    <Register name="MPY" start="0x120" format="fp" access="ReadOnly">
      <BitField name="MODE" start="4" size="2" start2="010">
        <Enum name="off" value="0"/>
        <Enum name="on" value="0x3"/>
      </BitField>
      <BitField name="DSPONLY" start="0" size="1" property="Family" value="DSP"/>
    </Register>
    <Register name="NOSIZE" start="2"/>
    <Note name="skipped"/>
  </RegisterGroup>
  <RegisterGroup name="DSP" property="Family" value="A,B" default_open="Yes">
    <Register name="ACC" start="0x200" size="4"/>
  </RegisterGroup>
  <RegisterGroup name="CPU"><Register name="second" start="1"/></RegisterGroup>
</Root>)x";

// The host's rule: no "property" applies; otherwise the target's property must be one of
// the comma-separated values.
std::function<bool(const XMLElement *)> hostRule(QString family)
{
    return [family](const XMLElement *element) {
        const char *property = element->attribute("property");
        if (!property)
            return true;
        if (std::strcmp(property, "Family") != 0)
            return false;
        const char *values = element->attribute("value");
        return QString::fromUtf8(values ? values : "").split(QLatin1Char(',')).contains(family);
    };
}

class CpuRegisters : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(document.parse(cpuText));
        d.cpuDescription = &document;
    }
    XMLDocument document;
    FakeDebugger d;
};

TEST_F(CpuRegisters, GroupsApplyByTargetProperty)
{
    d.applies = hostRule(QStringLiteral("B"));
    EXPECT_EQ(d.cpuRegisterGroups(), (QStringList{QStringLiteral("CPU"), QStringLiteral("DSP")}));
    bool visible = false, open = false;
    d.cpuRegisterGroupFlags(QStringLiteral("DSP"), visible, open);
    EXPECT_FALSE(visible);
    EXPECT_TRUE(open);

    FakeDebugger other;
    other.cpuDescription = &document;
    other.applies = hostRule(QStringLiteral("C"));
    EXPECT_EQ(other.cpuRegisterGroups(), QStringList{QStringLiteral("CPU")});
    EXPECT_EQ(other.cpuGroupRegisters(QStringLiteral("DSP")), nullptr);
}

TEST_F(CpuRegisters, RegistersOfAGroup)
{
    d.applies = hostRule(QStringLiteral("A"));
    d.cpuRegisterGroups();
    const RegisterList *list = d.cpuGroupRegisters(QStringLiteral("CPU"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 4u); // the first group of the name; "Note" is no register
    const RegisterDescription &sp = (*list)[1];
    EXPECT_EQ(sp.address, 1u);
    EXPECT_TRUE(sp.isCpuRegister);
    EXPECT_EQ(sp.size, 16);
    const RegisterDescription &mpy = (*list)[2];
    EXPECT_EQ(mpy.address, 0x120u);
    EXPECT_TRUE(mpy.isCpuRegister);
    EXPECT_TRUE(mpy.isFloat);
    EXPECT_EQ(mpy.access, 1);
    ASSERT_EQ(mpy.bitFieldCount(), 1); // DSPONLY does not apply to family A
    EXPECT_EQ(mpy.bitFields[0].start, 4);
    EXPECT_EQ(mpy.bitFields[0].start2, 8);
    EXPECT_EQ(mpy.bitFields[0].size2, 0);
    ASSERT_EQ(mpy.bitFields[0].enumerationCount(), 2);
    EXPECT_EQ(mpy.bitFields[0].enumerations[1].value, 3u);
    EXPECT_EQ((*list)[3].size, 0);
    // Built once: the same list comes back.
    EXPECT_EQ(d.cpuGroupRegisters(QStringLiteral("CPU")), list);
}

TEST_F(CpuRegisters, NoDescriptionNoGroups)
{
    FakeDebugger bare;
    EXPECT_TRUE(bare.cpuRegisterGroups().isEmpty());
    EXPECT_TRUE(bare.cpuRegisterGroups().isEmpty());
    EXPECT_EQ(bare.cpuDescriptionRequests, 2); // asked again while none was obtained
    EXPECT_EQ(bare.cpuGroupRegisters(QStringLiteral("CPU")), nullptr);
    SymbolicDebuggerInterface &base = bare;
    EXPECT_FALSE(base.SymbolicDebuggerInterface::elementApplies(document.rootElement()));
}

const char mapText[] = R"x(<!DOCTYPE Register_Definition_File>
<Root name="dev">
  <MemorySegment name="Peripherals8" start="0x0000" size="0x100">
    <RegisterGroup name="Port1" start="0x0120" default_visible="Yes">
      <Register name="P1IN" start="+2" size="1" access="ReadOnly">
        <BitField name="B3" start="+3" size="1"><Enum name="high" start="5"/></BitField>
      </Register>
      <Register name="P1ABS" start="0x0200" size="2" access="None"/>
    </RegisterGroup>
  </MemorySegment>
  <MemorySegment name="Peripherals16" start="0x100" size="0x100">
    <RegisterGroup name="Port1"><Register name="P1SP" start="@SP" size="2" access="WriteOnly"/></RegisterGroup>
    <RegisterGroup name="Timer" default_open="Yes"><Register name="TACTL" start="0x160" size="2"/></RegisterGroup>
  </MemorySegment>
</Root>)x";

TEST(PeripheralRegisters, GroupsFromTheMemoryMap)
{
    MemoryMap map;
    ASSERT_TRUE(map.loadFromText(QString::fromUtf8(mapText)));
    FakeDebugger d;
    d.map = &map;
    EXPECT_EQ(d.peripheralRegisterGroups(), (QStringList{QStringLiteral("Port1"), QStringLiteral("Timer")}));
    bool visible = false, open = false;
    d.peripheralRegisterGroupFlags(QStringLiteral("Port1"), visible, open);
    EXPECT_TRUE(visible);
    EXPECT_FALSE(open);
    EXPECT_EQ(d.peripheralGroupRegisters(QStringLiteral("None")), nullptr);

    const RegisterList *list = d.peripheralGroupRegisters(QStringLiteral("Port1"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0].name, QStringLiteral("P1IN"));
    EXPECT_EQ((*list)[0].address, 0x122u);
    EXPECT_EQ((*list)[0].access, 1);
    EXPECT_FALSE((*list)[0].isCpuRegister);
    ASSERT_EQ((*list)[0].bitFieldCount(), 1);
    EXPECT_EQ((*list)[0].bitFields[0].start, 3);
    EXPECT_EQ((*list)[0].bitFields[0].enumerations.at(0).value, 5u);
    EXPECT_EQ((*list)[1].address, 0x200u);
    EXPECT_EQ((*list)[1].access, 3);
    EXPECT_EQ((*list)[2].name, QStringLiteral("P1SP"));
    EXPECT_EQ((*list)[2].address, 1u);
    EXPECT_TRUE((*list)[2].isCpuRegister);
    EXPECT_EQ((*list)[2].access, 2);
}

TEST(PeripheralRegisters, ResetGivesTheSourcesBackAndRebuilds)
{
    MemoryMap map;
    ASSERT_TRUE(map.loadFromText(QString::fromUtf8(mapText)));
    XMLDocument document;
    ASSERT_TRUE(document.parse(cpuText));
    FakeDebugger d;
    d.map = &map;
    d.cpuDescription = &document;
    d.peripheralRegisterGroups();
    d.cpuRegisterGroups();
    d.resetSession(0);
    EXPECT_EQ(d.releasedMaps, std::vector<MemoryMap *>{&map});
    EXPECT_EQ(d.releasedDescriptions, std::vector<XMLDocument *>{&document});
    EXPECT_EQ(d.peripheralGroupRegisters(QStringLiteral("Port1")), nullptr);
    EXPECT_EQ(d.peripheralRegisterGroups().size(), 2);
    EXPECT_EQ(d.memoryMapRequests, 2);
}

} // namespace
