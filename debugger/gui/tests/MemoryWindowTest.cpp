// The memory window over the byte debugger: address and size expressions, the ranges it reads
// in every address order, the size question, columns and widths, refresh periods, edits written
// and read back, failures shown in the view, and the per-project records in the session.
#include "MemoryTestSupport.h"

#include "debugger/gui/MemoryWindow.h"
#include "debugger/gui/MemoryWindowView.h"
#include "kit/KestDialog.h"
#include "kit/KestLineEdit.h"

#include <QApplication>
#include <QDomDocument>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

class MemoryWindowTest : public MemoryWindowTestBase {
protected:
    MemoryWindowTest()
    {
        memory.frames.push_back(std::make_unique<Frame>());
        for (unsigned a = 0; a < 0x100; ++a)
            memory.bytes[0x200 + a] = std::uint8_t(a);
        memory.symbols[QStringLiteral("&buffer")] = 0x210;
        memory.symbols[QStringLiteral("sizeof buffer")] = 16;
        window->resize(900, 500);
        window->show();
        memoryWindow = new MemoryWindow(QStringLiteral("Memory &1"), QPixmap(), QStringLiteral("Memory1Window"),
                                        window.get(), QStringLiteral("$ide_memory_window"));
        memoryWindow->resize(800, 300);
        memoryWindow->show();
        QApplication::processEvents();
        view = memoryWindow->view();
    }
    // Runs the body and answers every box that comes up with its first button (or closes it),
    // keeping the boxes' texts.
    QStringList answering(const std::function<void()> &body, bool accept = true)
    {
        QStringList texts;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                QStringList lines;
                for (QLabel *label : box->findChildren<QLabel *>())
                    if (!label->text().isEmpty())
                        lines << label->text();
                texts << lines.join(u'|');
                if (accept)
                    box->done(KestDialog::Yes);
                else
                    box->done(KestDialog::No);
            }
        });
        closer.start(20);
        body();
        return texts;
    }

    MemoryWindow *memoryWindow = nullptr;
    MemoryWindowView *view = nullptr;
};

TEST_F(MemoryWindowTest, AnEmptyAddressClearsTheViewAndRefreshSaysNoRangeIsSelected)
{
    memoryWindow->refresh();
    EXPECT_EQ(view->usedCount(), 0);
    EXPECT_EQ(view->message(), QStringLiteral("No address range selected"));
    window->connected = false;
    memoryWindow->refresh();
    EXPECT_EQ(view->message(), QStringLiteral("Target not connected"));
}

TEST_F(MemoryWindowTest, AnExpressionWithASpaceAndASizeSetsAllThree)
{
    memory.spaces = {QStringLiteral("Code"), QStringLiteral("Data")};
    memoryWindow->switched(nullptr, QString());
    memoryWindow->update(QStringLiteral("&buffer:Data"), QStringLiteral("16"));
    EXPECT_EQ(memoryWindow->addressText(), QStringLiteral("&buffer"));
    EXPECT_EQ(memoryWindow->addressSpace(), QStringLiteral("Data"));
    EXPECT_EQ(memoryWindow->sizeText(), QStringLiteral("16"));
    EXPECT_EQ(view->startAddress(), 0x210u);
    EXPECT_EQ(view->usedCount(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(view->cell(i).value, unsigned(0x10 + i)) << i;
}

TEST_F(MemoryWindowTest, TheAddressOfARegisterVariableSaysWhichRegisterHoldsIt)
{
    memory.registerVariables[QStringLiteral("i")] = QStringLiteral("R11");
    memoryWindow->update(QStringLiteral("&buffer"), QStringLiteral("4"));
    ASSERT_EQ(view->usedCount(), 4);
    memoryWindow->update(QStringLiteral("&i"), QStringLiteral("sizeof i"));
    EXPECT_EQ(view->usedCount(), 0);
    EXPECT_EQ(view->message(), QStringLiteral("i lives in register R11"));
    // Memory at address 0 was not read for it.
    EXPECT_NE(memory.reads.last().first, 0u);
}

TEST_F(MemoryWindowTest, UpdateByAddressKeepsTheSizeAndByAddressAndSizeReplacesIt)
{
    memoryWindow->update(0x220u, 8u);
    EXPECT_EQ(memoryWindow->addressText(), QStringLiteral("0x220"));
    EXPECT_EQ(memoryWindow->sizeText(), QStringLiteral("8"));
    EXPECT_EQ(memory.reads.last(), qMakePair(0x220u, 8u));
    memoryWindow->update(0x2A0u);
    EXPECT_EQ(memoryWindow->addressText(), QStringLiteral("0x2A0"));
    EXPECT_EQ(memory.reads.last(), qMakePair(0x2A0u, 8u));
    EXPECT_EQ(memoryWindow->sizeText(), QStringLiteral("8"));
}

TEST_F(MemoryWindowTest, AnEmptySizeInDecrementingOrderReadsTheVisibleCellsEndingAtTheAddress)
{
    memoryWindow->setColumnsText(QStringLiteral("8"));
    view->setColumns(8);
    memoryWindow->setDataSize(2);
    memoryWindow->setAddressText(QStringLiteral("0x280"));
    memoryWindow->setAddressOrder(1);
    const unsigned visible = unsigned(view->visibleCapacity());
    unsigned first = 0;
    unsigned bytes = 0;
    memoryWindow->rangeToRead(first, bytes);
    EXPECT_EQ(bytes, visible * 2);
    EXPECT_EQ(first, 0x280u + 2 - visible * 2) << "the element at the address is the last one read";
    // Near address 0 the range starts at 0 instead of wrapping.
    memoryWindow->update(0x4u);
    memoryWindow->rangeToRead(first, bytes);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(bytes, 6u);
}

TEST_F(MemoryWindowTest, SizesUpTo4096PassAndLargerOnesAsk)
{
    memoryWindow->setAddressText(QStringLiteral("0x200"));
    memoryWindow->setSizeText(QStringLiteral("4096"));
    EXPECT_TRUE(answering([&] { memoryWindow->update(0x200u, 4096u); }).isEmpty());
    EXPECT_EQ(view->usedCount(), 4096);
    const QStringList boxes = answering([&] { memoryWindow->update(0x200u, 4097u); }, false);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(
        QStringLiteral("You have requested a display of 4097 bytes in Memory 1.  Are you sure you want to go ahead?")))
        << boxes.first().toStdString();
    EXPECT_EQ(view->usedCount(), 4096) << "a declined size changes nothing";
    // An address outside memory is refused with its message.
    memory.validLast = 0x2FF;
    const QStringList refused = answering([&] { memoryWindow->update(0x8000u, 16u); });
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused.first().contains(QStringLiteral("Address 0x00008000 not in a valid memory range")));
}

TEST_F(MemoryWindowTest, AHugeConfirmedSizeIsCutToTheMemoryBlock)
{
    memory.validLast = 0x3FFF;
    answering([&] { memoryWindow->update(0x200u, 0xFFFFFFF0u); });
    EXPECT_EQ(memoryWindow->displaySize(), 0x3FFFu - 0x200 + 1);
    EXPECT_EQ(memory.reads.last().second, 0x3FFFu - 0x200 + 1);
}

TEST_F(MemoryWindowTest, ColumnsZeroIsEmptiedAndWidthChangesRescaleTheColumns)
{
    KestLineEdit *columns = memoryWindow->columnsField();
    columns->setFocus();
    QTest::keyClicks(columns, QStringLiteral("0"));
    QTest::keyClick(columns, Qt::Key_Return);
    EXPECT_TRUE(columns->text().isEmpty());
    EXPECT_TRUE(view->automaticColumns());

    memoryWindow->setColumnsText(QStringLiteral("16"));
    memoryWindow->setDataSize(4);
    EXPECT_EQ(memoryWindow->columnsText(), QStringLiteral("4"));
    memoryWindow->setColumnsText(QStringLiteral("3"));
    memoryWindow->setDataSize(1);
    EXPECT_EQ(memoryWindow->columnsText(), QStringLiteral("12"));
    memoryWindow->setColumnsText(QString());
    memoryWindow->setDataSize(2);
    EXPECT_TRUE(memoryWindow->columnsText().isEmpty());
}

TEST_F(MemoryWindowTest, DelayedRefreshWaitsForARepeatingRefreshAndOrderChangesEvaluateOnlyAcrossEnds)
{
    memoryWindow->setAddressText(QStringLiteral("0x200"));
    memoryWindow->setRefreshPeriod(500);
    EXPECT_TRUE(memoryWindow->refreshTimer()->isActive());
    memoryWindow->delayedRefresh();
    EXPECT_EQ(memoryWindow->refreshTimer()->interval(), 500);
    memoryWindow->setRefreshPeriod(0);
    EXPECT_FALSE(memoryWindow->refreshTimer()->isActive());

    memory.evaluated.clear();
    memoryWindow->setAddressOrder(2);
    EXPECT_TRUE(memory.evaluated.isEmpty());
    memoryWindow->setAddressOrder(0);
    memoryWindow->setAddressOrder(1);
    EXPECT_TRUE(memory.evaluated.contains(QStringLiteral("0x200")));
    memory.evaluated.clear();
    memoryWindow->setAddressOrder(0);
    memoryWindow->setAddressOrder(3);
    EXPECT_TRUE(memory.evaluated.contains(QStringLiteral("0x200")));
}

TEST_F(MemoryWindowTest, ARepeatingRefreshReadsOnlyTheRowsInSightInOneRead)
{
    memoryWindow->update(0x200u, 4096u);
    ASSERT_EQ(view->usedCount(), 4096);
    const int columns = view->columns();
    const int lines = view->visibleLines();
    ASSERT_LT(lines * columns, 4096) << "the view shows part of the range";
    memory.reads.clear();
    memoryWindow->setRefreshPeriod(500);
    QTest::qWait(650);
    ASSERT_EQ(memory.reads.size(), 1);
    EXPECT_EQ(memory.reads[0], qMakePair(0x200u, unsigned(lines * columns)));
    EXPECT_EQ(view->usedCount(), 4096) << "the range stays whole";

    // A page further down, a byte the program changed there turns red on the next tick.
    view->pageDown();
    const unsigned top = 0x200u + unsigned(view->topRow() * columns);
    memory.bytes[top + 1] = 0x5A;
    memory.reads.clear();
    QTest::qWait(550);
    memoryWindow->setRefreshPeriod(0);
    ASSERT_EQ(memory.reads.size(), 1);
    EXPECT_EQ(memory.reads[0].first, top);
    const MemoryCell &changed = view->cell(int(top + 1 - 0x200u));
    EXPECT_EQ(changed.value, 0x5Au);
    EXPECT_TRUE(changed.flags & MemoryCell::Changed);
    EXPECT_FALSE(view->cell(int(top - 0x200u)).flags & MemoryCell::Changed);
}

TEST_F(MemoryWindowTest, AFailingRangeCheckStopsTheAutomaticRefresh)
{
    memory.validLast = 0x2FF;
    memoryWindow->setAddressText(QStringLiteral("0x9000"));
    memoryWindow->setRefreshPeriod(500);
    const QStringList boxes = answering([&] { QTest::qWait(1300); });
    EXPECT_EQ(boxes.size(), 1) << "one box, not one per tick";
    EXPECT_FALSE(memoryWindow->refreshTimer()->isActive());
    EXPECT_EQ(memoryWindow->refreshPeriod(), 0);
}

TEST_F(MemoryWindowTest, ATypedCellIsWrittenAndShowsTheValueReadBack)
{
    memoryWindow->update(0x200u, 16u);
    view->setFocus();
    QTest::keyClicks(view, QStringLiteral("AB"));
    ASSERT_EQ(memory.writes.size(), 2) << "one write per digit";
    EXPECT_EQ(memory.writes.last(), qMakePair(0x200u, 0xABu));
    EXPECT_EQ(memory.byteAt(0x200), 0xAB);
    EXPECT_EQ(view->cell(0).value, 0xABu);
    // A read-only byte keeps its old value: the view shows what the target holds.
    memory.readonlyBytes = true;
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Home);
    QTest::keyClicks(view, QStringLiteral("1"));
    EXPECT_EQ(view->cell(0).value, 0xABu);
}

TEST_F(MemoryWindowTest, AFailedWriteIsShownInTheViewAndAFailedReadToo)
{
    memoryWindow->update(0x200u, 16u);
    memory.failWrites = true;
    view->setFocus();
    QTest::keyClicks(view, QStringLiteral("5"));
    EXPECT_EQ(view->usedCount(), 0);
    EXPECT_EQ(view->message(), QStringLiteral("Memory secured or not readable"));
    memory.failWrites = false;
    memory.failReads = true;
    memoryWindow->update(0x210u, 16u);
    EXPECT_EQ(view->message(), QStringLiteral("Memory secured or not readable"));
}

TEST_F(MemoryWindowTest, EachProjectKeepsItsRecordAndTheSessionHoldsElevenAttributes)
{
    memoryWindow->start(nullptr, QString());
    memoryWindow->setAddressText(QStringLiteral("&buffer"));
    memoryWindow->setRadix(11);
    memoryWindow->setDataSize(2);
    memoryWindow->setColumnsText(QStringLiteral("6"));
    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("Memory1"));
    memoryWindow->saveSessionState(document, element, QString());
    const QDomElement saved = element.firstChildElement(QStringLiteral("MemoryWindow"));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.attributes().count(), 11);
    EXPECT_EQ(saved.attribute(QStringLiteral("addressText")), QStringLiteral("&buffer"));
    EXPECT_EQ(saved.attribute(QStringLiteral("radix")), QStringLiteral("11"));
    EXPECT_EQ(saved.attribute(QStringLiteral("dataSize")), QStringLiteral("2"));
    EXPECT_EQ(saved.attribute(QStringLiteral("viewMode")), QStringLiteral("0"));

    // Read into a fresh window, with a record whose integers are out of range.
    QDomElement broken = document.createElement(QStringLiteral("MemoryWindow"));
    broken.setAttribute(QStringLiteral("name"), QStringLiteral("other"));
    broken.setAttribute(QStringLiteral("dataSize"), QStringLiteral("0"));
    broken.setAttribute(QStringLiteral("radix"), QStringLiteral("7"));
    broken.setAttribute(QStringLiteral("refreshPeriod"), QStringLiteral("17"));
    element.appendChild(broken);
    auto *second = new MemoryWindow(QStringLiteral("Memory &2"), QPixmap(), QStringLiteral("Memory2Window"),
                                    window.get(), QStringLiteral("$ide_memory_window"));
    second->restoreSessionState(document, element, QString());
    ASSERT_EQ(second->states().size(), 2u);
    EXPECT_EQ(second->addressText(), QStringLiteral("&buffer"));
    EXPECT_EQ(second->radix(), 11);
    EXPECT_EQ(second->dataSize(), 2);
    EXPECT_EQ(second->columnsText(), QStringLiteral("6")) << "the record's columns, not rescaled from bytes to words";
    const MemoryWindowState &other = *second->states()[1];
    EXPECT_EQ(other.dataSize, 1);
    EXPECT_EQ(other.radix, 16);
    EXPECT_EQ(other.refreshPeriod, 0);

    // A session element without children changes nothing.
    QDomElement empty = document.createElement(QStringLiteral("Memory3"));
    second->restoreSessionState(document, empty, QString());
    EXPECT_EQ(second->addressText(), QStringLiteral("&buffer"));
}

TEST_F(MemoryWindowTest, TheGroupShowsLocatedMemoryInTheWindowThatReadLast)
{
    MemoryWindowGroup group;
    auto *second = new MemoryWindow(QStringLiteral("Memory &2"), QPixmap(), QStringLiteral("Memory2Window"),
                                    window.get(), QStringLiteral("$ide_memory_window"));
    group.addWindow(memoryWindow);
    group.addWindow(second);
    EXPECT_EQ(group.currentMemoryWindow(), memoryWindow);
    // Refreshed with nothing to show, it reads nothing and stays behind.
    second->refresh();
    EXPECT_EQ(group.currentMemoryWindow(), memoryWindow);
    second->setAddressText(QStringLiteral("0x200"));
    second->refresh();
    EXPECT_EQ(group.currentMemoryWindow(), second);
    group.showMemory(QStringLiteral("&buffer"), QStringLiteral("sizeof buffer"));
    EXPECT_EQ(second->addressText(), QStringLiteral("&buffer"));
    EXPECT_EQ(second->view()->usedCount(), 16);
}

} // namespace
