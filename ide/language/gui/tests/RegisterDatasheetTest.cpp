// The datasheet layout measured with fixed metrics: cell widths, joined reserved bits, turned
// names, access marks and the bounds of fields, and the memory map read from XML text.
#include "ide/language/gui/RegisterDatasheet.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Every character is 5 pixels wide; the title font's lines are 14 pixels apart.
class FixedMetrics : public DatasheetMetrics {
public:
    int titleLineSpacing() const override { return 14; }
    int fieldNameWidth(const QString &name) const override { return 5 * int(name.size()); }
};

DatasheetNode field(const char *name, unsigned long start, unsigned long size)
{
    DatasheetNode node;
    node.tag = QStringLiteral("BitField");
    node.mapName = QLatin1String(name);
    node.start = start;
    node.size = size;
    return node;
}

DatasheetNode reg(const char *name, unsigned long size, std::vector<DatasheetNode> fields, const char *access = "")
{
    DatasheetNode node;
    node.tag = QStringLiteral("Register");
    node.mapName = QLatin1String(name);
    node.size = size;
    node.access = QLatin1String(access);
    node.children = std::move(fields);
    return node;
}

RegisterDiagram layout(const DatasheetNode &node) { return layoutRegister(node, 0, FixedMetrics()); }

}  // namespace

TEST(RegisterDatasheet, CellWidthFollowsTheRegisterSizeAndTheNamesOfNarrowRegisters)
{
    struct Case {
        const char *what;
        DatasheetNode node;
        int bits;
        int cellWidth;
    } cases[] = {
        {"16 bits", reg("W", 2, {field("A", 0, 4)}), 16, 60},
        {"8 bits, names fit", reg("B", 1, {field("AB", 0, 1)}), 8, 30},
        // "ABCD" is 20 pixels wide: with the 10 pixel margin it just fills a 30 pixel cell.
        {"8 bits, a name just fits", reg("B", 1, {field("ABCD", 0, 1)}), 8, 30},
        {"8 bits, a name too wide", reg("B", 1, {field("ABCDE", 0, 1)}), 8, 60},
        {"no size", reg("N", 0, {}), 20, 48},
        {"32 bits", reg("L", 4, {}), 32, 30},
        {"bigger than 32 bits", reg("H", 8, {}), 32, 30},
    };
    for (const Case &c : cases) {
        const RegisterDiagram d = layout(c.node);
        EXPECT_EQ(d.bits, c.bits) << c.what;
        EXPECT_EQ(d.cellWidth, c.cellWidth) << c.what;
    }
}

TEST(RegisterDatasheet, UncoveredBitsFormOneNumberedBoxWithTicks)
{
    const RegisterDiagram d = layout(reg("CTL", 4, {field("HIGH", 13, 19), field("LOW", 0, 5)}));
    for (int bit = 5; bit <= 12; ++bit)
        EXPECT_EQ(d.fieldSpans[std::size_t(bit)], 8) << bit;
    const std::vector<DatasheetBox> boxes = datasheetBoxes(d);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].name, QStringLiteral("HIGH"));
    EXPECT_EQ(boxes[0].leftBit, 31);
    EXPECT_EQ(boxes[0].rightBit, 13);
    const DatasheetBox &gap = boxes[1];
    EXPECT_TRUE(gap.reserved);
    EXPECT_EQ(gap.leftBit, 12);
    EXPECT_EQ(gap.rightBit, 5);
    EXPECT_EQ(gap.ticks.size(), 7u);
    EXPECT_EQ(gap.left, 19 * 30 + 20);
    EXPECT_EQ(gap.right, 27 * 30 + 20);
    EXPECT_EQ(boxes[2].leftBit, 4);
    EXPECT_EQ(boxes[2].rightBit, 0);
}

TEST(RegisterDatasheet, ANameWiderThanItsBoxIsTurnedAndRaisesTheRow)
{
    // 12 characters, 60 pixels, on a one-bit field of a 32-bit register (cells of 30).
    const RegisterDiagram d = layout(reg("R", 4, {field("LONGBITNAMES", 3, 1), field("OK", 4, 4)}));
    EXPECT_EQ(d.height, 60 + 28);
    const std::vector<DatasheetBox> boxes = datasheetBoxes(d);
    int turned = 0;
    for (const DatasheetBox &box : boxes)
        if (box.turned) {
            ++turned;
            EXPECT_EQ(box.name, QStringLiteral("LONGBITNAMES"));
        }
    EXPECT_EQ(turned, 1);
    EXPECT_EQ(layout(reg("R", 4, {field("OK", 4, 4)})).height, 30);
}

TEST(RegisterDatasheet, OnlyAccessOtherThanReadWriteIsMarked)
{
    EXPECT_TRUE(layout(reg("R", 1, {}, "ReadOnly")).showsAccessMark());
    EXPECT_TRUE(layout(reg("R", 1, {}, "WriteOnly")).showsAccessMark());
    EXPECT_FALSE(layout(reg("R", 1, {}, "ReadWrite")).showsAccessMark());
    EXPECT_FALSE(layout(reg("R", 1, {}, "Read/Write")).showsAccessMark());
    const RegisterDiagram missing = layout(reg("R", 1, {}));
    EXPECT_EQ(missing.access, QStringLiteral("Read/Write"));
    EXPECT_FALSE(missing.showsAccessMark());
}

TEST(RegisterDatasheet, FieldsStayInsideBitsZeroToThirtyOneHoweverLargeTheirSize)
{
    const auto start = std::chrono::steady_clock::now();
    const RegisterDiagram d = layout(reg("R", 4, {field("BEYOND", 32, 1), field("HUGE", 30, 0xFFFFFFFFul),
                                                  field("FAR", 0xFFFFFFF0ul, 0xFFFFFFFFul)}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(d.fieldNames[30], QStringLiteral("HUGE"));
    EXPECT_EQ(d.fieldNames[31], QStringLiteral("HUGE"));
    EXPECT_LE(d.fieldSpans[31], 32);
    for (const QString &name : d.fieldNames)
        EXPECT_TRUE(name != QStringLiteral("BEYOND") && name != QStringLiteral("FAR"));
    // The boxes of an 8-bit register never reach past its right edge.
    const RegisterDiagram narrow = layout(reg("B", 1, {field("WIDE", 6, 20)}));
    for (const DatasheetBox &box : datasheetBoxes(narrow))
        EXPECT_LE(box.right, narrow.bits * narrow.cellWidth + 20);
}

TEST(RegisterDatasheet, RegistersAreLaidOutBelowEachOtherThroughGroupsAndSegments)
{
    DatasheetNode group;
    group.tag = QStringLiteral("RegisterGroup");
    group.children = {reg("A", 1, {}), reg("B", 2, {})};
    DatasheetNode vector;
    vector.tag = QStringLiteral("Vector");
    DatasheetNode root;
    root.tag = QStringLiteral("Root");
    root.children = {vector, group, reg("C", 1, {})};
    const DatasheetLayout l = layoutDatasheet({root}, FixedMetrics());
    ASSERT_EQ(l.diagrams.size(), 3u);
    // y starts at -(2 * 14) - 10 and each register advances 2 * 14 + 20 before its title.
    EXPECT_EQ(l.diagrams[0].top, 10);
    EXPECT_EQ(l.diagrams[1].top, 10 + 29 + 48);
    EXPECT_EQ(l.diagrams[2].name, QStringLiteral("C"));
    EXPECT_EQ(l.contentsHeight, l.diagrams[2].top + 29 + 40);
    EXPECT_TRUE(layoutDatasheet({vector}, FixedMetrics()).diagrams.empty());
}

TEST(RegisterDatasheet, MemoryMapTextIsReadOnlyWithItsDocumentType)
{
    const QString map = QStringLiteral("<!DOCTYPE Board_Memory_Definition_File>\n"
                                       "<Root name=\"X\">\n"
                                       "  <RegisterGroup name=\"G\" start=\"0x10\">\n"
                                       "    <Register name=\"CTL\" size=\"010\" access=\"ReadOnly\">\n"
                                       "      <BitField name=\"EN\" start=\"0\" size=\"1\"/>\n"
                                       "      <!-- a note -->\n"
                                       "    </Register>\n"
                                       "    <Register name=\"ODD\" size=\"many\"/>\n"
                                       "  </RegisterGroup>\n"
                                       "</Root>\n");
    const std::vector<DatasheetNode> nodes = readMemoryMap(map);
    ASSERT_EQ(nodes.size(), 1u);
    const DatasheetNode &group = nodes[0].children.at(0);
    EXPECT_EQ(group.start, 16u);
    const DatasheetNode &ctl = group.children.at(0);
    EXPECT_EQ(ctl.size, 8u);
    EXPECT_EQ(ctl.access, QStringLiteral("ReadOnly"));
    EXPECT_EQ(ctl.line, 3);
    EXPECT_EQ(ctl.lastLine, 6);  // the white space before its closing tag
    ASSERT_EQ(ctl.children.size(), 1u);
    EXPECT_EQ(ctl.children[0].mapName, QStringLiteral("EN"));
    EXPECT_EQ(group.children.at(1).size, 0u);
    EXPECT_EQ(layoutRegister(group.children.at(1), 0, FixedMetrics()).bits, 20);

    EXPECT_TRUE(readMemoryMap(QStringLiteral("<Root><Register name=\"R\" size=\"1\"/></Root>")).empty());
    EXPECT_TRUE(readMemoryMap(QStringLiteral("<!DOCTYPE Other>\n<Root><Register size=\"1\"/></Root>")).empty());
    // Names outside Latin-1 survive the hand-over to the reader.
    const std::vector<DatasheetNode> wide = readMemoryMap(
        QStringLiteral("<!DOCTYPE Board_Memory_Definition_File>\n<Register name=\"\u0394T\" size=\"1\"/>"));
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0].mapName, QStringLiteral("\u0394T"));
}

TEST(RegisterDatasheet, MemoryMapNumbersReadLikeStrtoulWithBaseZero)
{
    EXPECT_EQ(memoryMapNumber(QStringLiteral("0x10")), 16u);
    EXPECT_EQ(memoryMapNumber(QStringLiteral("010")), 8u);
    EXPECT_EQ(memoryMapNumber(QStringLiteral("12")), 12u);
    EXPECT_EQ(memoryMapNumber(QStringLiteral("+0x2")), 2u);
    EXPECT_EQ(memoryMapNumber(QStringLiteral("word")), 0u);
    EXPECT_EQ(memoryMapNumber(QString()), 0u);
}
