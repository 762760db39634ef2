// The memory usage window over an object-file view of records: a row per segment that holds
// sections, sorted by start, with the sections as children; the free and over texts, the bands
// in and past the segment's size, overlaps counted once, the second size, the rows that stay
// open, the lazy rebuild, and the row's press and menu.
#include "debugger/ObjectFileInterface.h"
#include "debugger/SymbolInformation.h"
#include "debugger/gui/MemoryUsageWindow.h"
#include "debugger/windows/MemorySummaryListViewItem.h"
#include "core/Formatting.h"
#include "ide/shell/DockHost.h"
#include "kit/KestPopupMenu.h"
#include "kit/SpecialListItems.h"
#include "kit/tests/KitTestApp.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Placed {
    QString name, text;
    std::uint32_t start, size, second = 0;
};

class RecordsProgram : public ObjectFileInterface {
public:
    std::vector<Placed> segmentList, sectionList;
    std::uint32_t codeSize() override { return 0; }
    std::uint32_t dataSize() override { return 0; }
    std::uint32_t constSize() override { return 0; }
    void rewindSymbols() override {}
    SymbolInformation *nextSymbol() override { return nullptr; }
    void segments(std::vector<SegmentInformation *> &list) override
    {
        for (const Placed &p : segmentList)
            list.push_back(new SegmentInformation(p.name, p.text, p.start, p.size, p.second));
    }
    void sections(std::vector<SectionInformation *> &list) override
    {
        for (const Placed &p : sectionList)
            list.push_back(new SectionInformation(p.name, p.text, p.start, p.size, p.second));
    }
    QString fileName() override { return QStringLiteral("fixture.kxx"); }
};

class UsageHost : public QWidget, public DockHost {
public:
    ObjectFileInterface *program = nullptr;
    int asked = 0;
    ObjectFileInterface *activeExecutableInterface() override
    {
        ++asked;
        return program;
    }
};

class MemoryUsageWindowTest : public ::testing::Test {
protected:
    MemoryUsageWindowTest()
    {
        kitTestApp();
        host = std::make_unique<UsageHost>();
        host->program = &program;
        usage = new MemoryUsageWindow(QStringLiteral("M&emory Usage"), QPixmap(), QStringLiteral("MemoryUsageWindow"),
                                      host.get(), QStringLiteral("$ide_memory_usage_window"), ShellContext());
    }
    MeterListViewItem *row(int index) const
    {
        return dynamic_cast<MeterListViewItem *>(usage->listView()->topLevelItem(index));
    }
    static MeterListViewItem *child(MeterListViewItem *parent, int index)
    {
        return dynamic_cast<MeterListViewItem *>(parent->child(index));
    }
    static QString size(quint64 bytes) { return formatMemorySize(bytes, 1, true); }
    using Bands = std::vector<std::tuple<unsigned, unsigned, bool>>; // start, length, in size
    static Bands bands(const MeterListViewItem *item)
    {
        Bands result;
        for (const auto &segment : item->segments())
            result.emplace_back(segment.start, segment.length, segment.colour == MemorySummaryListViewItem::inSizeColor());
        return result;
    }

    RecordsProgram program;
    std::unique_ptr<UsageHost> host;
    MemoryUsageWindow *usage = nullptr;
};

TEST_F(MemoryUsageWindowTest, ASegmentOverfilledBySectionsShowsWhatIsOverAndARedBandPastItsSize)
{
    program.segmentList = {{"RAM", "data", 0x1100, 0x800}};
    program.sectionList = {{".data", "data", 0x1100, 0x300}, {".bss", "data", 0x1400, 0x600}};
    usage->update();
    ASSERT_EQ(usage->listView()->topLevelItemCount(), 1);
    MeterListViewItem *ram = row(0);
    EXPECT_EQ(ram->title(), QStringLiteral("RAM"));
    EXPECT_EQ(ram->rightText(), QStringLiteral("01100-018ff"));
    EXPECT_EQ(ram->lowerText(), size(0x100) + QStringLiteral(" over ") + size(0x800));
    EXPECT_EQ(ram->total(), 0x800);
    EXPECT_EQ(bands(ram), (Bands{{0, 0x300, true}, {0x300, 0x500, true}, {0x800, 0x100, false}}));
    ASSERT_EQ(ram->childCount(), 2);
    EXPECT_EQ(child(ram, 1)->title(), QStringLiteral(".bss"));
    EXPECT_EQ(child(ram, 1)->rightText(), QStringLiteral("01400-019ff"));
    EXPECT_EQ(child(ram, 1)->lowerText(), size(0x600) + QStringLiteral(" used"));
    EXPECT_EQ(child(ram, 1)->total(), 0x800);
    EXPECT_EQ(bands(child(ram, 1)), (Bands{{0x300, 0x500, true}, {0x800, 0x100, false}}));
}

TEST_F(MemoryUsageWindowTest, SegmentsSortByStartOverlapsCountOnceAndUnplacedSectionsAreLeftOut)
{
    program.segmentList = {{"FLASH", "code", 0x4400, 0xBB80},
                           {"EMPTY", "data", 0x2000, 0x100},
                           {"RAM", "data", 0x1100, 0x1000},
                           {"BOOT", "code", 0x1000, 0x100, 0x200}};
    program.sectionList = {{".text", "code", 0x4400, 0x200},
                           {".data", "data", 0x1100, 0x100},
                           {".bss", "data", 0x1180, 0x100},   // overlaps .data by 0x80
                           {".stray", "data", 0x9000, 0x10},  // in no data segment
                           {".boot", "code", 0x1180, 0x180},  // inside BOOT only by its second size
                           {".rodata", "code", 0x4600, 0x0}};
    usage->update();
    QStringList names;
    for (int i = 0; i < usage->listView()->topLevelItemCount(); ++i)
        names << row(i)->title();
    EXPECT_EQ(names, (QStringList{"BOOT", "RAM", "FLASH"})) << "EMPTY holds nothing and gets no row";
    EXPECT_EQ(row(1)->lowerText(), size(0x1000 - 0x180) + QStringLiteral(" free of ") + size(0x1000));
    // BOOT's own size is what the text measures.
    EXPECT_EQ(row(0)->lowerText(), size(0x80) + QStringLiteral(" over ") + size(0x100));
    EXPECT_EQ(row(0)->total(), 0x200);
    EXPECT_EQ(bands(row(0)), (Bands{{0x180, 0x180, false}}));
    EXPECT_EQ(row(2)->childCount(), 2);
    EXPECT_EQ(child(row(2), 1)->rightText(), QStringLiteral("04600")) << "an empty section has no end";
    EXPECT_EQ(row(2)->lowerText(), size(0xBB80 - 0x200) + QStringLiteral(" free of ") + size(0xBB80));
}

TEST_F(MemoryUsageWindowTest, WithoutAProgramTheListIsEmptyAndOpenRowsSurviveARebuild)
{
    host->program = nullptr;
    usage->update();
    EXPECT_EQ(usage->listView()->topLevelItemCount(), 0);
    host->program = &program;
    program.segmentList = {{"RAM", "data", 0x1100, 0x800}, {"FLASH", "code", 0x4400, 0x1000}};
    program.sectionList = {{".data", "data", 0x1100, 0x300}, {".text", "code", 0x4400, 0x300}};
    usage->update();
    ASSERT_EQ(usage->listView()->topLevelItemCount(), 2);
    EXPECT_FALSE(row(0)->isExpanded());
    // A left press opens a row, the menu closes it again.
    usage->listView()->mouseButtonPressed(row(1));
    EXPECT_TRUE(row(1)->isExpanded());
    usage->update();
    EXPECT_TRUE(row(1)->isExpanded()) << "FLASH was open";
    EXPECT_FALSE(row(0)->isExpanded());
    std::unique_ptr<KestPopupMenu> menu(usage->listView()->menuForItem(row(1)));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("&Hide Memory Sections"));
    menu->actions()[0]->trigger();
    EXPECT_FALSE(row(1)->isExpanded());
    menu.reset(usage->listView()->menuForItem(row(1)));
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("&Show Memory Sections"));
    EXPECT_EQ(usage->listView()->menuForItem(row(1)->child(0)), nullptr) << "a section row has no menu";
}

TEST_F(MemoryUsageWindowTest, AHiddenWindowRebuildsWhenShownAndAVisibleOneAtOnce)
{
    program.segmentList = {{"RAM", "data", 0x1100, 0x800}};
    program.sectionList = {{".data", "data", 0x1100, 0x300}};
    usage->invalidate();
    EXPECT_EQ(host->asked, 0);
    EXPECT_FALSE(usage->isUpToDate());
    host->show();
    usage->show();
    QApplication::processEvents();
    EXPECT_EQ(host->asked, 1);
    EXPECT_TRUE(usage->isUpToDate());
    EXPECT_EQ(usage->listView()->topLevelItemCount(), 1);
    program.sectionList.push_back({".bss", "data", 0x1400, 0x100});
    usage->invalidate();
    EXPECT_EQ(host->asked, 2);
    EXPECT_EQ(row(0)->childCount(), 2);
    EXPECT_EQ(usage->defaultDockSite(QStringLiteral("Standard")), QStringLiteral("*DockRightTop"));
    EXPECT_EQ(usage->defaultDockSite(QStringLiteral("Debug")), QStringLiteral("DockRightTop"));
}

} // namespace
