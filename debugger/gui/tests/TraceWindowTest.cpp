// The trace and execution count windows over a scripted debugger: the slice shown and its badge,
// the kind filters, the exception statistics, the current row across refreshes, the row texts,
// the session flag and the switch, the progress picture; the profile's function rows, their
// bars and the refresh timer.
#include "debugger/gui/ExecutionCountWindow.h"
#include "debugger/gui/TraceWindow.h"
#include "StripFitSupport.h"

#include "ide/shell/tests/ShellTestSupport.h"
#include "kit/ForwardBackBox.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListView.h"
#include "kit/KestPopupMenu.h"
#include "testing/FakeDebugger.h"

#include <QDomDocument>
#include <QHelpEvent>
#include <QToolTip>
#include <QGridLayout>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWidgetAction>

#include <cmath>
#include <numeric>
#include <vector>

namespace {

struct Entry {
    unsigned address;
    std::uint64_t timestamp;
    QString text;
    int kind;
};

// Trace entries and execution counts from tables; symbols by address range.
class TraceDebugger : public FakeDebugger {
public:
    std::vector<Entry> entries;
    struct Count {
        unsigned address;
        unsigned count;
        QString text;
    };
    std::vector<Count> counts;
    // [start, end) -> name, code and data alike.
    std::vector<std::tuple<unsigned, unsigned, QString>> functions;
    std::vector<std::tuple<unsigned, unsigned, QString>> data;
    bool traceOn = true;
    int clears = 0;
    int countClears = 0;
    int countRewinds = 0;
    QStringList sources;
    QString source;
    QStringList filter;
    bool include = false;

    void codeSymbolAt(unsigned address, QString &name, unsigned &symbolAddress) override
    {
        for (const auto &[start, end, n] : functions)
            if (address >= start && address < end) {
                name = n;
                symbolAddress = start;
                return;
            }
        symbolAddress = noAddress;
    }
    void dataSymbolAt(unsigned address, QString &name, unsigned &symbolAddress) override
    {
        for (const auto &[start, end, n] : data)
            if (address >= start && address < end) {
                name = n;
                symbolAddress = start;
            }
    }
    QStringList traceSourceNames() override { return sources; }
    void setTraceSource(const QString &name) override { source = name; }
    void setTraceFilter(const QStringList &patterns, bool including) override
    {
        filter = patterns;
        include = including;
    }
    void clearTrace() override { ++clears; }
    void setTraceEnabled(bool enabled) override { traceOn = enabled; }
    bool isTraceEnabled() override { return traceOn; }
    std::vector<unsigned> shown(unsigned kinds) const
    {
        std::vector<unsigned> which;
        for (unsigned i = 0; i < entries.size(); ++i)
            if (unsigned(entries[i].kind) & kinds)
                which.push_back(i);
        return which;
    }
    unsigned traceEntryCount(unsigned kinds) override { return unsigned(shown(kinds).size()); }
    void startTraceRead(unsigned kinds, unsigned skip) override
    {
        reading = shown(kinds);
        next = skip;
    }
    bool nextTraceEntry(unsigned, unsigned &address, std::uint64_t &timestamp, QString &text, int &kind,
                        unsigned &index) override
    {
        if (next >= reading.size())
            return false;
        index = reading[next++];
        const Entry &entry = entries[index];
        address = entry.address;
        timestamp = entry.timestamp;
        text = entry.text;
        kind = entry.kind;
        return true;
    }
    void clearExecutionCounts() override { ++countClears; }
    void rewindExecutionCounts() override
    {
        ++countRewinds;
        nextCount = 0;
    }
    bool nextExecutionCount(unsigned &address, unsigned &count, int, QString &text) override
    {
        if (nextCount >= counts.size())
            return false;
        address = counts[nextCount].address;
        count = counts[nextCount].count;
        text = counts[nextCount].text;
        ++nextCount;
        return true;
    }

private:
    std::vector<unsigned> reading;
    std::size_t next = 0;
    std::size_t nextCount = 0;
};

class TraceHost : public DockTestHost {
public:
    SymbolicDebuggerInterface *session = nullptr;
    int state = Stopped;
    QList<unsigned> located;
    SymbolicDebuggerInterface *currentDebugger() override { return session; }
    int ideState() const override { return state; }
    bool isTargetConnected() const override { return true; }
    void locateToPC(unsigned address) override { located << address; }
};

class TraceWindowTest : public MainWindowTest<TraceHost> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        make().session = &debugger;
        window->resize(900, 500);
        window->show();
        trace = new TraceWindow(QStringLiteral("Execution &Trace"), QPixmap(), QStringLiteral("ExecutionTraceWindow"),
                                window.get(), QStringLiteral("$ide_trace_window"));
        trace->setGeometry(0, 0, 900, 400);
        trace->show();
    }
    // n samples at 0x4400 + 2i with timestamps 10 apart.
    void samples(unsigned n)
    {
        for (unsigned i = 0; i < n; ++i)
            debugger.entries.push_back({0x4400 + 2 * i, 100 + 10 * i, QStringLiteral("nop"), 1});
    }
    QStringList column(int c) const
    {
        QStringList texts;
        for (int i = 0; i < trace->listView()->topLevelItemCount(); ++i)
            texts << trace->listView()->topLevelItem(i)->text(c).trimmed();
        return texts;
    }
    TListViewItem *row(int i) const { return dynamic_cast<TListViewItem *>(trace->listView()->topLevelItem(i)); }
    void setStart(const QString &text) { trace->startAtBox()->lineEdit()->setText(text); }
    void setDisplay(const QString &text) { trace->displayField()->setText(text); }
    // The labels and buttons of the statistics popup's grid, row by row from the first name.
    QList<QStringList> statisticsRows() const
    {
        QList<QStringList> rows;
        const QList<QAction *> actions = trace->statisticsMenu()->actions();
        auto *action = actions.isEmpty() ? nullptr : qobject_cast<QWidgetAction *>(actions.first());
        if (!action)
            return rows;
        auto *grid = qobject_cast<QGridLayout *>(action->defaultWidget()->layout());
        for (int r = 2; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 6; ++c) {
                QLayoutItem *item = grid->itemAtPosition(r, c);
                QWidget *widget = item ? item->widget() : nullptr;
                if (auto *label = qobject_cast<QLabel *>(widget))
                    cells << label->text();
                else if (auto *button = qobject_cast<QToolButton *>(widget))
                    cells << button->text();
            }
            rows << cells;
        }
        return rows;
    }

    TraceDebugger debugger;
    TraceWindow *trace = nullptr;
};

TEST_F(TraceWindowTest, TheSliceFollowsStartAtAndDisplayWithTheTotalInTheBadge)
{
    samples(25);
    struct Case {
        const char *start;
        const char *display;
        int rows;
        QString first;
    } cases[] = {
        {"0", "1000", 25, QStringLiteral("0")},
        {"-10", "1000", 10, QStringLiteral("15")},
        {"5", "3", 3, QStringLiteral("5")},
        {"0", "0", 0, QString()},
        {"abc", "4", 4, QStringLiteral("0")},
        {"3", "lots", 0, QString()},
        {"-100", "2", 2, QStringLiteral("0")},
    };
    for (const Case &c : cases) {
        setStart(QLatin1String(c.start));
        setDisplay(QLatin1String(c.display));
        trace->refresh();
        SCOPED_TRACE(std::string(c.start) + " / " + c.display);
        EXPECT_EQ(trace->rowCount(), c.rows);
        EXPECT_EQ(trace->displayField()->badge(), QStringLiteral("of 25"));
        EXPECT_EQ(column(5).value(0), c.first);
    }
}

TEST_F(TraceWindowTest, BackAndForwardStepByTheDisplayCount)
{
    samples(2500);
    setDisplay(QStringLiteral("1000"));
    QTest::mouseClick(trace->startAtBox()->backButton(), Qt::LeftButton);
    EXPECT_EQ(trace->startAtBox()->lineEdit()->text(), QStringLiteral("-1000"));
    EXPECT_EQ(trace->rowCount(), 1000);
    EXPECT_EQ(column(5).value(0), QStringLiteral("1,500"));
    QTest::mouseClick(trace->startAtBox()->forwardButton(), Qt::LeftButton);
    QTest::mouseClick(trace->startAtBox()->forwardButton(), Qt::LeftButton);
    EXPECT_EQ(trace->startAtBox()->lineEdit()->text(), QStringLiteral("1000"));
    EXPECT_EQ(column(5).value(0), QStringLiteral("1,000"));
}

TEST_F(TraceWindowTest, ShiftClickLeavesOneKindAndAToggleAddsItsBitsBack)
{
    debugger.entries = {{0x4400, 10, QStringLiteral("nop"), 1},
                        {0x4402, 20, QStringLiteral("IRQ4 in"), 8},
                        {0x4404, 30, QStringLiteral("IRQ4 out"), 16},
                        {0x0200, 40, QStringLiteral("write"), 4096}};
    trace->refresh();
    EXPECT_EQ(trace->kindMask(), 0xFFFFFFFFu);
    EXPECT_EQ(trace->rowCount(), 4);
    QTest::mouseClick(trace->filterButton(TraceWindow::Samples), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(trace->kindMask(), 0x1u);
    for (int i = 0; i < TraceWindow::FilterCount; ++i)
        EXPECT_EQ(trace->filterButton(TraceWindow::Filter(i))->isChecked(), i == TraceWindow::Samples) << i;
    EXPECT_EQ(trace->rowCount(), 1);
    QTest::mouseClick(trace->filterButton(TraceWindow::Exceptions), Qt::LeftButton);
    EXPECT_EQ(trace->kindMask(), 0x119u);
    EXPECT_EQ(trace->rowCount(), 3);
    QTest::mouseClick(trace->filterButton(TraceWindow::Samples), Qt::LeftButton);
    EXPECT_EQ(trace->kindMask(), 0x118u);
}

TEST_F(TraceWindowTest, ExceptionExitsFeedTheStatisticsFromTheirStart)
{
    // IRQ4 lasts 10, 20 and 40 ticks (the later exits measure from the one start after an
    // error forgot the first); IRQ9 once 30; a lone exit of TIMER has no start.
    debugger.entries = {{0x4400, 100, QStringLiteral("IRQ4 enter"), 8},
                        {0x4402, 110, QStringLiteral("IRQ4 leave"), 16},
                        {0x4404, 115, QStringLiteral("lost"), 2},
                        {0x4406, 120, QStringLiteral("IRQ4 leave"), 16},
                        {0x4408, 200, QStringLiteral("IRQ4"), 8},
                        {0x440a, 220, QStringLiteral("IRQ4 leave"), 16},
                        {0x440c, 240, QStringLiteral("IRQ4 leave"), 16},
                        {0x440e, 300, QStringLiteral("IRQ9 <b>x</b>"), 8},
                        {0x4410, 330, QStringLiteral("IRQ9"), 16},
                        {0x4412, 400, QStringLiteral("TIMER out"), 16}};
    trace->refresh();
    ASSERT_EQ(trace->statistics().size(), 2);
    const TraceWindow::Statistics irq4 = trace->statistics().value(QStringLiteral("IRQ4"));
    EXPECT_EQ(irq4.count, 3u);
    EXPECT_EQ(irq4.minimum, 10u);
    EXPECT_EQ(irq4.maximum, 40u);
    EXPECT_EQ(irq4.minimumRow, row(1));
    EXPECT_EQ(irq4.maximumRow, row(6));
    // Mean and population deviation of 10, 20, 40, the deviation rounded up.
    const std::vector<double> d{10, 20, 40};
    const double mean = std::accumulate(d.begin(), d.end(), 0.0) / 3;
    double squares = 0;
    for (double x : d)
        squares += (x - mean) * (x - mean);
    EXPECT_EQ(TraceWindow::integerMean(irq4), unsigned(mean));
    EXPECT_EQ(TraceWindow::deviation(irq4), unsigned(std::ceil(std::sqrt(squares / 3))));
    EXPECT_EQ(row(3)->tickCount(), 0) << "an exit after an error has no start";
    EXPECT_EQ(row(9)->tickCount(), 0) << "an exit without an entry";
    EXPECT_EQ(row(8)->tickCount(), 30);
    EXPECT_FALSE(row(8)->decorationPixmap(1, 0).isNull());
    EXPECT_EQ(TListViewItem::ticksText(30), QStringLiteral("30 ticks"));
    EXPECT_EQ(statisticsRows(), (QList<QStringList>{
                                    {QStringLiteral("IRQ4"), QStringLiteral("10"), QStringLiteral("40"),
                                     QStringLiteral("3"), QStringLiteral("23"), QStringLiteral("13")},
                                    {QStringLiteral("IRQ9"), QStringLiteral("30"), QStringLiteral("30"),
                                     QStringLiteral("1"), QStringLiteral("30"), QStringLiteral("0")}}));

    // A minimum's button leads to its row.
    auto *frame = qobject_cast<QWidgetAction *>(trace->statisticsMenu()->actions().first())->defaultWidget();
    const QList<TraceFocusButton *> buttons = frame->findChildren<TraceFocusButton *>();
    ASSERT_EQ(buttons.size(), 4);
    trace->listView()->setCurrentItem(row(0));
    buttons[1]->click();
    EXPECT_EQ(trace->listView()->currentItem(), row(6));
}

TEST_F(TraceWindowTest, WithoutDurationsThePopupSaysNoData)
{
    samples(3);
    debugger.entries.push_back({0x4400, 0, QStringLiteral("IRQ4"), 8});
    debugger.entries.push_back({0x4402, 0, QStringLiteral("IRQ4"), 16});
    trace->refresh();
    const QList<QAction *> items = trace->statisticsMenu()->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first()->text(), QStringLiteral("(No data)"));
    EXPECT_FALSE(items.first()->isEnabled());
    EXPECT_EQ(column(0).value(3), QString()) << "a zero timestamp shows nothing";
}

TEST_F(TraceWindowTest, TheCurrentRowIsKeptByEntryIndex)
{
    samples(30);
    trace->refresh();
    trace->listView()->setCurrentItem(row(12));
    trace->refresh();
    EXPECT_EQ(trace->listView()->currentItem()->text(5).trimmed(), QStringLiteral("12"));
    // Entry 12 is no longer shown: the last one before it.
    setStart(QStringLiteral("13"));
    trace->refresh();
    trace->listView()->setCurrentItem(row(5));
    setStart(QStringLiteral("0"));
    setDisplay(QStringLiteral("10"));
    trace->refresh();
    EXPECT_EQ(trace->listView()->currentItem(), row(9));
    // Nothing before it: the first row.
    setStart(QStringLiteral("20"));
    trace->refresh();
    EXPECT_EQ(trace->listView()->currentItem(), row(0));
}

TEST_F(TraceWindowTest, RowsSplitCodeFromDescriptionAndLookUpTheirSymbols)
{
    debugger.functions = {{0x4400, 0x4410, QStringLiteral("main")}};
    debugger.data = {{0x0200, 0x0202, QStringLiteral("counter")}};
    debugger.entries = {{0x4400, 5, QStringLiteral("3F00  mov r15, r14 "), 1},
                        {0x4402, 6, QStringLiteral("mov.w r15, r14"), 1},
                        {0x0200, 7, QStringLiteral("write 0x0005"), 4096},
                        {0xFFFFFFFF, 8, QStringLiteral("halted"), 512},
                        {0x5000, 9, QStringLiteral("reti"), 1}};
    trace->refresh();
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("3F00"), QStringLiteral("mov.w r15, r14"), QString(), QString(),
                                      QString()}));
    EXPECT_EQ(column(2), (QStringList{QStringLiteral("mov r15, r14"), QString(), QStringLiteral("write 0x0005"),
                                      QStringLiteral("halted"), QStringLiteral("reti")}));
    EXPECT_EQ(column(3), (QStringList{QStringLiteral("0x004400"), QStringLiteral("0x004402"), QStringLiteral("0x200"),
                                      QString(), QStringLiteral("0x005000")}));
    EXPECT_EQ(column(4), (QStringList{QStringLiteral("main"), QStringLiteral("main"), QStringLiteral("counter"),
                                      QString(), QString()}));
    // Return on a row shows its code; a row without an address goes nowhere.
    trace->gotoSource(row(3));
    trace->gotoSource(row(1));
    EXPECT_EQ(window->located, (QList<unsigned>{0x4402}));
}

TEST_F(TraceWindowTest, EmptyTextsSourcesAndTheSymbolFilter)
{
    samples(2);
    debugger.traceOn = false;
    trace->refresh();
    EXPECT_EQ(trace->listView()->emptyText(), QStringLiteral("Trace disabled"));
    EXPECT_EQ(trace->rowCount(), 0);
    debugger.traceOn = true;
    debugger.entries.clear();
    trace->refresh();
    EXPECT_EQ(trace->listView()->emptyText(), QStringLiteral("No trace data"));
    EXPECT_TRUE(trace->sourceCombo()->isHidden());
    debugger.sources = {QStringLiteral("CPU"), QStringLiteral("DMA")};
    trace->filterBox()->lineEdit()->setText(QStringLiteral("main;;leaf;"));
    trace->refresh();
    EXPECT_FALSE(trace->sourceCombo()->isHidden());
    EXPECT_FALSE(trace->sourceLabel()->isHidden());
    EXPECT_EQ(debugger.source, QStringLiteral("CPU"));
    EXPECT_EQ(debugger.filter, (QStringList{QStringLiteral("main"), QStringLiteral("leaf")}));
    EXPECT_TRUE(debugger.include);
    trace->sourceCombo()->setCurrentIndex(1);
    QTest::mouseClick(trace->filterBox()->flipButton(), Qt::LeftButton);
    EXPECT_FALSE(debugger.include);
    EXPECT_EQ(debugger.source, QStringLiteral("DMA")) << "the chosen source stays chosen";
    window->session = nullptr;
    trace->refresh();
    EXPECT_EQ(trace->rowCount(), 0);
}

TEST_F(TraceWindowTest, TheSessionKeepsTheSwitchWhichTheContextMenuFlips)
{
    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("TraceWindow"));
    trace->saveSessionState(document, element, QString());
    EXPECT_EQ(element.firstChildElement(QStringLiteral("Trace")).attribute(QStringLiteral("enabled")),
              QStringLiteral("Yes"));

    QDomElement stored = document.createElement(QStringLiteral("TraceWindow"));
    QDomElement off = document.createElement(QStringLiteral("Trace"));
    off.setAttribute(QStringLiteral("enabled"), QStringLiteral("No"));
    stored.appendChild(off);
    trace->restoreSessionState(document, stored, QString());
    EXPECT_FALSE(trace->traceEnabled());
    trace->applyTraceEnabled();
    EXPECT_FALSE(debugger.traceOn);
    // An element without the attribute leaves the flag.
    QDomElement bare = document.createElement(QStringLiteral("TraceWindow"));
    bare.appendChild(document.createElement(QStringLiteral("Trace")));
    trace->restoreSessionState(document, bare, QString());
    EXPECT_FALSE(trace->traceEnabled());

    KestPopupMenu menu;
    trace->addContextMenuItems(&menu);
    QList<QAction *> items = menu.actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Enabled"));
    EXPECT_FALSE(items[0]->isChecked());
    items[0]->trigger();
    EXPECT_TRUE(debugger.traceOn);
    EXPECT_TRUE(trace->traceEnabled());
    EXPECT_EQ(items[2]->text(), QStringLiteral("Reset"));
    items[2]->trigger();
    EXPECT_EQ(debugger.clears, 1);

    // Without a debugger the switch does nothing.
    window->session = nullptr;
    KestPopupMenu idle;
    trace->addContextMenuItems(&idle);
    EXPECT_FALSE(idle.actions()[0]->isChecked());
    idle.actions()[0]->trigger();
    EXPECT_TRUE(trace->traceEnabled());
}

TEST_F(TraceWindowTest, ProgressBecomesTheEmptyListsPicture)
{
    trace->showProgress(QStringLiteral("Reading trace"), 0.25);
    const qint64 first = trace->listView()->emptyPixmap().cacheKey();
    EXPECT_FALSE(trace->listView()->emptyPixmap().isNull());
    trace->showProgress(QStringLiteral("Reading trace"), 0.25);
    EXPECT_EQ(trace->listView()->emptyPixmap().cacheKey(), first) << "the same picture is not drawn again";
    trace->showProgress(QStringLiteral("Reading trace"), 0.75);
    EXPECT_NE(trace->listView()->emptyPixmap().cacheKey(), first);
}

TEST_F(TraceWindowTest, AResetEmptiesTheListAndTheBadge)
{
    samples(4);
    trace->refresh();
    EXPECT_EQ(trace->displayField()->badge(), QStringLiteral("of 4"));
    trace->reset();
    EXPECT_EQ(trace->rowCount(), 0);
    EXPECT_EQ(trace->displayField()->badge(), QString());
}

class ExecutionCountWindowTest : public TraceWindowTest {
protected:
    void SetUp() override
    {
        TraceWindowTest::SetUp();
        counts = new ExecutionCountWindow(QStringLiteral("E&xecution Profile"), QPixmap(),
                                          QStringLiteral("ExecutionProfileWindow"), window.get(),
                                          QStringLiteral("$ide_execution_count_window"));
        counts->setGeometry(0, 0, 900, 400);
        counts->show();
        debugger.functions = {{0x4400, 0x4420, QStringLiteral("main")}, {0x4420, 0x4440, QStringLiteral("leaf")}};
        debugger.counts = {{0x4424, 10, QStringLiteral("add r14, r15")},
                           {0x4402, 1, QStringLiteral("mov #0, r15")},
                           {0x4420, 10, QStringLiteral("push r10")},
                           {0x5000, 4, QStringLiteral("reti")},
                           {0x4404, 2, QStringLiteral("call #leaf")}};
    }
    ExecutionCountWindow *counts = nullptr;
};

TEST_F(ExecutionCountWindowTest, EachFunctionSumsItsAddressesIntoOneRow)
{
    counts->refresh();
    KestListView *list = counts->listView();
    EXPECT_EQ(counts->rowsText(), QStringLiteral("leaf 20; 0x005000 4; main 3"));
    QTreeWidgetItem *leaf = list->topLevelItem(0);
    ASSERT_EQ(leaf->childCount(), 2);
    EXPECT_EQ(leaf->child(0)->text(2), QStringLiteral("0x004420"));
    EXPECT_EQ(leaf->child(1)->text(2), QStringLiteral("0x004424"));
    EXPECT_EQ(leaf->child(1)->text(1), QStringLiteral("add r14, r15"));
    EXPECT_EQ(leaf->child(1)->text(0), QStringLiteral("10"));
    EXPECT_EQ(counts->executionCountMaximum(), 20u);
    // The busiest bar fills the column less 4 pixels; a small one still shows.
    const int width = list->columnWidth(1);
    EXPECT_EQ(TopLevelCountItem::barLength(20, counts->executionCountMaximum(), width), width - 4);
    EXPECT_GE(TopLevelCountItem::barLength(0, counts->executionCountMaximum(), width), 1);
    // A double-click on an instruction shows its code; a function row goes nowhere.
    counts->gotoSource(leaf);
    counts->gotoSource(leaf->child(1));
    EXPECT_EQ(window->located, (QList<unsigned>{0x4424}));
}

TEST_F(ExecutionCountWindowTest, TicksRebuildOnlyWhileTheTargetRuns)
{
    KestPopupMenu menu;
    counts->addContextMenuItems(&menu);
    ASSERT_EQ(menu.actions().size(), 2);
    menu.actions()[0]->trigger();
    EXPECT_TRUE(counts->autoRefreshOn());
    EXPECT_TRUE(counts->updateTimer()->isActive());
    EXPECT_EQ(counts->updateTimer()->interval(), 1000);
    EXPECT_EQ(counts->updateTimer()->objectName(), QStringLiteral("execution-count-update-timer"));
    const int before = debugger.countRewinds;
    counts->timerUpdate();
    EXPECT_EQ(debugger.countRewinds, before) << "stopped";
    window->state = DockHost::Running;
    counts->timerUpdate();
    EXPECT_EQ(debugger.countRewinds, before + 1);
    // A session's end stops the timer but keeps the flag for the next one.
    counts->reset();
    EXPECT_FALSE(counts->updateTimer()->isActive());
    counts->start(nullptr, QString());
    EXPECT_TRUE(counts->updateTimer()->isActive());
    menu.actions()[1]->trigger();
    EXPECT_EQ(debugger.countClears, 1);
    EXPECT_EQ(counts->listView()->topLevelItemCount(), 0);
}

// At the window's default width a long function name shows whole, beside its samples and bar.
TEST_F(ExecutionCountWindowTest, TheFunctionColumnShowsALongNameWholeAtTheDefaultWidth)
{
    const QString name = QStringLiteral("__dbgio_request_terminal_input_line");
    debugger.functions.push_back({0x4440, 0x4460, name});
    debugger.counts.push_back({0x4440, 7, QStringLiteral("mov r15, r14")});
    counts->resize(counts->sizeHint());
    counts->refresh();
    QCoreApplication::processEvents();
    KestListView *list = counts->listView();
    QTreeWidgetItem *row = nullptr;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(2) == name)
            row = list->topLevelItem(i);
    ASSERT_NE(row, nullptr);
    const QFontMetrics metrics(list->font());
    EXPECT_GT(list->columnWidth(2), metrics.horizontalAdvance(name));
    EXPECT_LE(list->columnViewportPosition(2) + list->columnWidth(2), list->viewport()->width())
        << "the name column lies inside the window, not beyond its scroll bar";
    EXPECT_GE(list->columnWidth(1), 40) << "the bar keeps room to show";
}

TEST_F(ExecutionCountWindowTest, WithTraceOffOrWithoutADebuggerTheListStaysEmpty)
{
    debugger.traceOn = false;
    counts->refresh();
    EXPECT_EQ(counts->listView()->emptyText(), QStringLiteral("Trace disabled"));
    debugger.traceOn = true;
    debugger.counts.clear();
    counts->refresh();
    EXPECT_EQ(counts->listView()->emptyText(), QStringLiteral("No trace data"));
    window->session = nullptr;
    counts->clear();
    EXPECT_EQ(debugger.countClears, 0);
}

// At the widths of its dock (about 370 pixels on a 1366-pixel screen, narrower when the user
// makes it so) the tool strip does not scroll sideways (it was 314 pixels over): the filter
// buttons, Start At, Display and Filter each stay in the strip or behind its overflow button.
TEST_F(TraceWindowTest, TheToolStripFitsADocksWidth)
{
    for (const int width : {268, 370, 480, 900})
        expectToolStripFits(trace, width);
}

// In a dock narrower than its six columns the list scrolls sideways or its stretching
// Description column gives way; a description cut so reads whole in the cell's tip, and a cell
// shown whole has none.
TEST_F(TraceWindowTest, ACutDescriptionReadsWholeInItsTip)
{
    // A sample's text: its code word, then the description.
    debugger.entries.push_back({0x4400, 100, QStringLiteral("40310280 MOV.W #0x0280, SP ; the stack's top"), 1});
    debugger.entries.push_back({0x4404, 110, QStringLiteral("4303 NOP"), 1});
    trace->setGeometry(0, 0, 370, 400);
    trace->refresh();
    QApplication::processEvents();
    KestListView *list = trace->listView();
    QTreeWidgetItem *cut = list->topLevelItem(0);
    QTreeWidgetItem *whole = list->topLevelItem(1);
    ASSERT_TRUE(cut && whole);
    ASSERT_TRUE(list->cuts(cut, 2)) << "the description column is " << list->columnWidth(2) << " pixels";
    EXPECT_FALSE(list->cuts(whole, 2));
    auto tipAt = [list](QTreeWidgetItem *row) {
        const QPoint at = list->visualItemRect(row).topLeft() + QPoint(list->columnViewportPosition(2) + 4, 4);
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(whole), QString());
    EXPECT_EQ(tipAt(cut), QStringLiteral("MOV.W #0x0280, SP ; the stack's top"));
}

}  // namespace
