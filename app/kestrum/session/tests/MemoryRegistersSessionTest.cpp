// The memory and registers windows on the real simulator: the debug demo stopped in leaf(),
// every cell and register compared with what the debugger reads from the target, a typed cell
// reaching the program, cells a step changed marked, the CPU group after each step, a timer
// register of the device's map with its bit fields, one of them written, and the registers a
// program has not written yet.
#include "testing/IdeSession.h"

#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/gui/LocalsWindow.h"
#include "debugger/gui/MemoryWindow.h"
#include "debugger/gui/MemoryWindowView.h"
#include "debugger/gui/RegistersWindow.h"
#include "debugger/gui/RegistersWindowListView.h"
#include "debugger/gui/VariableView.h"
#include "debugger/gui/WatchWindow.h"
#include "debugger/VobjExpressionEvaluator.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "kit/KestToolButton.h"
#include "target/TargetRegisterInterface.h"

#include <gtest/gtest.h>

namespace {

DbgDemoBuild &memoryDemo()
{
    static DbgDemoBuild build;
    return build;
}

int lineOfMark(const char *mark)
{
    QFile source(QFileInfo(memoryDemo().solution()).absolutePath() + QStringLiteral("/main.c"));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    for (int line = 1; !source.atEnd(); ++line)
        if (source.readLine().contains(mark))
            return line;
    return 0;
}

class MemoryAndRegistersInLeaf : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(memoryDemo().built()) << memoryDemo().output().toStdString();
        ide = std::make_unique<IdeSession>();
        ASSERT_TRUE(ide->open(memoryDemo().solution()));
        ASSERT_TRUE(ide->connect()) << ide->lastBoxes.join(u'\n').toStdString();
        KestrumWindow &w = ide->window();
        const QStringList boxes = ide->dismissingBoxes([&] { w.debugStartActiveClicked(); });
        ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
        ASSERT_TRUE(IdeSession::waitFor([&] { return w.ideState() == KestWindow::Stopped; }, 30000));
        debugger = w.currentDebugger();
        ASSERT_NE(debugger, nullptr);
        FilePath source;
        for (const QString &name : debugger->sourceFileNames(QString()))
            if (name.endsWith(QLatin1String("main.c")))
                source = FilePath(name);
        ASSERT_FALSE(source.isEmpty());
        DebuggerBreakpoint *inLeaf = debugger->createSourceBreakpoint(QString(), source, lineOfMark("leaf: first line"),
                                                                      0, true, false, QString(), QString());
        ASSERT_NE(inLeaf, nullptr);
        w.debugController().continueRun();
        ASSERT_TRUE(IdeSession::waitFor([&] { return w.ideState() == KestWindow::Stopped; }, 30000));
        debugger->deleteBreakpoint(inLeaf);
        memory = first<MemoryWindow>("$ide_memory_window");
        registers = first<RegistersWindow>("$ide_register_window");
        ASSERT_NE(memory, nullptr);
        ASSERT_NE(registers, nullptr);
    }
    void TearDown() override
    {
        if (ide && ide->window().ideState() != KestWindow::Idle)
            ide->window().debugStopClicked();
        ide.reset();
    }
    // The window of the four whose command comes first ("Memory 1", "Registers 1").
    template <class T>
    T *first(const char *objectName)
    {
        QList<T *> all = ide->window().findChildren<T *>(QLatin1String(objectName));
        std::sort(all.begin(), all.end(), [](T *a, T *b) { return a->commandId() < b->commandId(); });
        return all.isEmpty() ? nullptr : all.first();
    }
    unsigned engineValue(const QString &expression)
    {
        ExpressionValue value;
        EvaluationContext context;
        context.frame = debugger->frame(ide->window().selectedFrameIndex());
        debugger->evaluate(context, expression, value);
        value.resolve();
        return unsigned(value.toUInt64());
    }
    std::vector<std::uint8_t> targetBytes(unsigned address, unsigned length)
    {
        std::vector<std::uint8_t> bytes(length);
        debugger->readMemory(QString(), address, length, bytes.data());
        return bytes;
    }
    void stepOver()
    {
        KestrumWindow &w = ide->window();
        w.debugController().stepOver();
        ASSERT_TRUE(IdeSession::waitFor([&] { return w.ideState() == KestWindow::Stopped; }, 30000));
        QCoreApplication::processEvents();
    }
    void showArray()
    {
        ide->window().showWindow(memory);
        memory->update(QStringLiteral("&global_array"), QStringLiteral("sizeof global_array"));
    }

    std::unique_ptr<IdeSession> ide;
    SymbolicDebuggerInterface *debugger = nullptr;
    MemoryWindow *memory = nullptr;
    RegistersWindow *registers = nullptr;
};

} // namespace

TEST_F(MemoryAndRegistersInLeaf, TheMemoryWindowShowsTheArrayAsTheTargetHoldsItInEveryWidthAndRadix)
{
    // A negative element, so that signed texts differ from unsigned ones.
    const unsigned base = engineValue(QStringLiteral("&global_array"));
    const std::uint8_t minusFive[2] = {0xFB, 0xFF};
    debugger->writeMemory(QString(), base + 4, 2, minusFive);
    showArray();
    MemoryWindowView *view = memory->view();
    ASSERT_EQ(view->startAddress(), base);
    ASSERT_EQ(view->usedCount(), 20) << "ten 2-byte ints";
    const std::vector<std::uint8_t> bytes = targetBytes(base, 20);
    EXPECT_EQ(engineValue(QStringLiteral("global_array[2]")) & 0xFFFF, 0xFFFBu);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(view->cell(i).value, bytes[std::size_t(i)]) << i;

    // Every width and radix: each cell's text against the target's bytes, little-endian.
    for (const int width : {1, 2, 4}) {
        memory->setDataSize(width);
        ASSERT_EQ(view->usedCount(), 20 / width) << width;
        for (int i = 0; i < 20 / width; ++i) {
            std::uint32_t value = 0;
            for (int b = 0; b < width; ++b)
                value |= std::uint32_t(bytes[std::size_t(i * width + b)]) << (8 * b);
            ASSERT_EQ(view->cell(i).value, value) << width << " bytes, cell " << i;
            const std::int64_t sign = width == 4 ? std::int64_t(std::int32_t(value))
                                      : width == 2 ? std::int64_t(std::int16_t(value))
                                                   : std::int64_t(std::int8_t(value));
            const QPair<int, QString> texts[] = {
                {16, QString::number(value, 16).toUpper().rightJustified(2 * width, u'0')},
                {10, QString::number(value)},
                {11, QString::number(sign)}};
            for (const auto &[radix, text] : texts) {
                memory->setRadix(radix);
                EXPECT_EQ(view->valueText(view->cell(i).value, true).trimmed(), text)
                    << width << " bytes, radix " << radix << ", cell " << i;
            }
            memory->setRadix(16);
        }
        if (width == 2) {
            EXPECT_EQ(view->cell(9).value, engineValue(QStringLiteral("global_array[9]")) & 0xFFFF);
            memory->setRadix(11);
            EXPECT_EQ(view->valueText(view->cell(2).value, true).trimmed(), QStringLiteral("-5"));
            memory->setRadix(16);
        }
    }
    memory->setDataSize(1);
}

TEST_F(MemoryAndRegistersInLeaf, ATypedCellReachesTheProgramAndTheVariableWindowsShowItAfterTheNextStop)
{
    showArray();
    memory->setDataSize(2);
    MemoryWindowView *view = memory->view();
    view->setFocus();
    // global_array[3] in hexadecimal words: the cursor to the fourth cell, then four digits.
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < 3 * 4; ++i)
        QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClicks(view, QStringLiteral("01C8"));
    EXPECT_EQ(engineValue(QStringLiteral("global_array[3]")), 0x01C8u);
    EXPECT_EQ(view->cell(3).value, 0x01C8u) << "the value read back";

    stepOver();
    auto *globals = ide->window().findChild<GlobalsWindow *>(QStringLiteral("$ide_globals_window"));
    ASSERT_NE(globals, nullptr);
    globals->refresh();
    VariableViewItem *array = nullptr;
    for (VariableViewItem *row : globals->variableView()->topRows())
        if (row->text(0) == QLatin1String("global_array"))
            array = row;
    ASSERT_NE(array, nullptr);
    array->setExpanded(true);
    QTreeWidgetItem *element = nullptr;
    for (int i = 0; i < array->childCount(); ++i)
        if (array->child(i)->text(0) == QLatin1String("[3]"))
            element = array->child(i);
    ASSERT_NE(element, nullptr);
    EXPECT_TRUE(element->text(1) == QLatin1String("456") || element->text(1) == QLatin1String("0x01c8") ||
                element->text(1).compare(QLatin1String("0x01C8"), Qt::CaseInsensitive) == 0)
        << element->text(1).toStdString();
}

// Memory 1 is the current window until another reads the target: windows refreshed at the
// stop with nothing to show take nothing from it.
TEST_F(MemoryAndRegistersInLeaf, LocateMemoryOfAGlobalsRowShowsItInTheCurrentMemoryWindow)
{
    auto *globals = ide->window().findChild<GlobalsWindow *>(QStringLiteral("$ide_globals_window"));
    ASSERT_NE(globals, nullptr);
    ide->window().showWindow(globals);
    globals->refresh();
    VariableViewItem *array = nullptr;
    for (VariableViewItem *row : globals->variableView()->topRows())
        if (row->text(0) == QLatin1String("global_array"))
            array = row;
    ASSERT_NE(array, nullptr);
    globals->variableView()->setCurrentItem(array);
    const QStringList boxes = ide->dismissingBoxes([&] { globals->variableView()->locateMemory(); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    EXPECT_EQ(memory->view()->startAddress(), engineValue(QStringLiteral("&global_array")));
    EXPECT_EQ(memory->view()->usedCount(), 20);
    EXPECT_TRUE(memory->isVisible());
}

TEST_F(MemoryAndRegistersInLeaf, CellsTheProgramChangedDuringAStepTurnRed)
{
    showArray();
    memory->setDataSize(2);
    MemoryWindowView *view = memory->view();
    // leaf(1, 2): sum, global_int, then global_array[1] = 6.
    for (int step = 0; step < 3; ++step)
        stepOver();
    memory->refresh();
    ASSERT_EQ(view->usedCount(), 10);
    EXPECT_EQ(view->cell(1).value, 6u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(bool(view->cell(i).flags & MemoryCell::Changed), i == 1) << i;
}

TEST_F(MemoryAndRegistersInLeaf, TheCpuGroupFollowsTheEngineAfterEachStepAndMarksWhatChanged)
{
    ide->window().showWindow(registers);
    registers->refresh();
    RegistersWindowListView *list = registers->registerList();
    ASSERT_NE(registers->findPath(QStringLiteral("CPU")), nullptr) << "the CPU group is default visible";
    const QStringList names{"PC", "SP", "SR", "R4", "R5", "R6", "R7", "R8", "R9", "R10", "R11", "R12", "R13", "R14", "R15"};
    for (int step = 0; step < 3; ++step) {
        for (const QString &name : names) {
            auto *row = dynamic_cast<BitFieldListViewItem *>(registers->findPath(QStringLiteral("CPU/") + name));
            ASSERT_NE(row, nullptr) << name.toStdString();
            std::uint64_t engine = 0;
            ASSERT_TRUE(debugger->readValue(MyMarker::RegisterSpace, unsigned(debugger->registerIndex(name)), 0, 2, engine));
            EXPECT_EQ(row->value, engine) << name.toStdString() << " after " << step << " steps";
        }
        const std::uint64_t pcBefore = dynamic_cast<BitFieldListViewItem *>(registers->findPath(QStringLiteral("CPU/PC")))->value;
        stepOver();
        registers->refresh();
        auto *pc = dynamic_cast<BitFieldListViewItem *>(registers->findPath(QStringLiteral("CPU/PC")));
        EXPECT_NE(pc->value, pcBefore);
        EXPECT_TRUE(pc->isChanged()) << "the program counter moved";
    }
    (void)list;
}

TEST_F(MemoryAndRegistersInLeaf, ATimerRegisterShowsItsBitFieldsAndWritingOneBitSetsExactlyThatBit)
{
    ASSERT_TRUE(debugger->peripheralRegisterGroups().contains(QStringLiteral("Timer_A3")))
        << debugger->peripheralRegisterGroups().join(u',').toStdString();
    registers->showAllRegisters(QStringLiteral("Timer_A3"));
    auto *control = dynamic_cast<BitFieldListViewItem *>(registers->findPath(QStringLiteral("Timer_A3/TACTL")));
    ASSERT_NE(control, nullptr);
    QStringList fields;
    for (int i = 0; i < control->childCount(); ++i)
        fields << control->child(i)->text(0);
    EXPECT_EQ(fields, QStringList({"TASSEL", "ID", "MC", "TACLR", "TAIE", "TAIFG"}));
    const std::vector<std::uint8_t> before = targetBytes(control->start, 2);
    auto *interruptEnable = dynamic_cast<BitFieldControllerListItem *>(control->child(4));
    ASSERT_NE(interruptEnable, nullptr);
    const unsigned old = unsigned(before[0] | before[1] << 8);
    interruptEnable->writeValue(((old >> 1) & 1) ? 0 : 1);
    const std::vector<std::uint8_t> after = targetBytes(control->start, 2);
    EXPECT_EQ(unsigned(after[0] | after[1] << 8), old ^ 0x2u) << "only TAIE changed";
    EXPECT_EQ(control->value, old ^ 0x2u) << "the row shows what the target holds";

    // Locate Memory shows the register in the current memory window.
    registers->registerList()->setCurrentItem(control);
    ASSERT_NE(debugger->memoryBlockSizeAt(QString(), control->start), 0u) << "peripherals are target memory";
    QStringList boxes = ide->dismissingBoxes([&] { registers->locateMemory(); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    // The current memory window is the one that read the target last.
    auto *group = ide->window().findChild<MemoryWindowGroup *>(QStringLiteral("memory-window-group"));
    ASSERT_NE(group, nullptr);
    MemoryWindowView *shown = group->currentMemoryWindow()->view();
    EXPECT_EQ(shown->startAddress(), control->start);
    EXPECT_EQ(shown->usedCount(), 2);

    // Add To Watch: no watch window has refreshed yet, so Watch 1 takes the register by its cast.
    QList<WatchWindow *> watches = ide->window().findChildren<WatchWindow *>(QStringLiteral("$ide_watch_window"));
    std::sort(watches.begin(), watches.end(), [](WatchWindow *a, WatchWindow *b) { return a->commandId() < b->commandId(); });
    ASSERT_FALSE(watches.isEmpty());
    registers->addToWatch();
    const QList<VariableViewItem *> rows = watches.first()->variableView()->topRows();
    ASSERT_GE(rows.size(), 2) << "the register and the entry row";
    EXPECT_EQ(rows.first()->text(0), QStringLiteral("TACTL"));
    EXPECT_EQ(rows.first()->expression, QStringLiteral("*(unsigned *)0x%1").arg(control->start, 0, 16));
    watches.first()->refresh();
    EXPECT_EQ(rows.first()->value.toUInt64() & 0xFFFF, control->value);
}

namespace {

template <class T>
QList<T *> windowsInOrder(KestrumWindow &window, const char *objectName)
{
    QList<T *> all = window.findChildren<T *>(QLatin1String(objectName));
    std::sort(all.begin(), all.end(), [](T *a, T *b) { return a->commandId() < b->commandId(); });
    return all;
}

struct MemorySettings {
    QString address;
    QString size;
    QString columns;
    int radix;
    int dataSize;
    bool autoEvaluate;
    int period;
    int viewMode;
    int order;
};

} // namespace

// Each of the four memory windows and the four registers windows keeps its own settings for the
// project through the session file: the solution closed after a debug session and opened again.
TEST(MemoryRegistersSession, TheFourMemoryAndRegistersWindowsComeBackFromTheSessionFile)
{
    ASSERT_TRUE(memoryDemo().built()) << memoryDemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(memoryDemo().solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &w = ide.window();
    QStringList boxes = ide.dismissingBoxes([&] { w.debugStartActiveClicked(); });
    ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    ASSERT_TRUE(IdeSession::waitFor([&] { return w.ideState() == KestWindow::Stopped; }, 30000));

    const QList<MemoryWindow *> memories = windowsInOrder<MemoryWindow>(w, "$ide_memory_window");
    const QList<RegistersWindow *> registers = windowsInOrder<RegistersWindow>(w, "$ide_register_window");
    ASSERT_EQ(memories.size(), 4);
    ASSERT_EQ(registers.size(), 4);
    const MemorySettings settings[4] = {
        {"&global_array", "20", "4", 16, 2, true, 0, 0, 0},
        {"&global_int", "", "", 11, 1, false, 500, 1, 1},
        {"global_pointer", "8", "2", 8, 4, false, 0, 2, 2},
        {"0x200", "64", "16", 2, 1, true, 60000, 0, 3},
    };
    for (int i = 0; i < 4; ++i) {
        MemoryWindow *memory = memories[i];
        const MemorySettings &s = settings[i];
        // The width first: a new width rescales the columns shown.
        memory->setDataSize(s.dataSize);
        memory->setAddressText(s.address);
        memory->setSizeText(s.size);
        memory->setColumnsText(s.columns);
        memory->setRadix(s.radix);
        memory->setAutoEvaluate(s.autoEvaluate);
        memory->setRefreshPeriod(s.period);
        memory->setViewMode(s.viewMode);
        memory->setAddressOrder(s.order);
    }
    // Registers 1: the CPU group open with PC in binary; Registers 2: the timer listed, its
    // control register open and in decimal; Registers 3 and 4 keep what a new project lists.
    for (RegistersWindow *window : registers)
        window->refresh();
    auto *pc = dynamic_cast<RegistersWindowListViewItem *>(registers[0]->findPath(QStringLiteral("CPU/PC")));
    ASSERT_NE(pc, nullptr);
    pc->setRadix(2);
    registers[1]->showAllRegisters(QStringLiteral("Timer_A3"));
    auto *control = dynamic_cast<RegistersWindowListViewItem *>(registers[1]->findPath(QStringLiteral("Timer_A3/TACTL")));
    ASSERT_NE(control, nullptr);
    control->setRadix(10);
    control->setExpanded(true);
    registers[2]->removeGroup(QStringLiteral("CPU"));

    w.debugStopClicked();
    ASSERT_TRUE(IdeSession::waitFor([&] { return w.ideState() == KestWindow::Idle; }, 30000));
    boxes = ide.dismissingBoxes([&] { w.sessionController().closeSolution(); });
    ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();

    // The session file beside the solution holds one element per window under its own key.
    QFile file(QFileInfo(memoryDemo().solution()).absolutePath() + u'/' +
               QFileInfo(memoryDemo().solution()).completeBaseName() + QStringLiteral(".kxs"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&file));
    for (int i = 1; i <= 4; ++i) {
        const QString key = QStringLiteral("Memory%1").arg(i);
        const QDomNodeList found = document.elementsByTagName(key);
        ASSERT_EQ(found.size(), 1) << key.toStdString();
        const QDomElement record = found.at(0).firstChildElement(QStringLiteral("MemoryWindow"));
        ASSERT_FALSE(record.isNull()) << key.toStdString();
        EXPECT_EQ(record.attributes().size(), 11) << key.toStdString();
        EXPECT_EQ(record.attribute(QStringLiteral("name")), QStringLiteral("DbgDemo"));
        EXPECT_EQ(record.attribute(QStringLiteral("addressText")), settings[i - 1].address);
        EXPECT_EQ(document.elementsByTagName(QStringLiteral("Register%1").arg(i)).size(), 1) << i;
    }

    ASSERT_TRUE(ide.open(memoryDemo().solution()));
    for (int i = 0; i < 4; ++i) {
        MemoryWindow *memory = memories[i];
        const MemorySettings &s = settings[i];
        SCOPED_TRACE(memory->windowTitle().toStdString());
        ASSERT_NE(memory->currentState(), nullptr);
        EXPECT_EQ(memory->currentState()->name, QStringLiteral("DbgDemo"));
        EXPECT_EQ(memory->addressText(), s.address);
        EXPECT_EQ(memory->sizeText(), s.size);
        EXPECT_EQ(memory->columnsText(), s.columns);
        EXPECT_EQ(memory->radix(), s.radix);
        EXPECT_EQ(memory->dataSize(), s.dataSize);
        EXPECT_EQ(memory->autoEvaluate(), s.autoEvaluate);
        EXPECT_EQ(memory->refreshPeriod(), s.period);
        EXPECT_EQ(memory->view()->viewMode(), s.viewMode);
        EXPECT_EQ(memory->view()->addressOrder(), s.order);
    }
    // A refresh period comes back without a target to read: the window must not read while idle.
    for (MemoryWindow *memory : memories)
        memory->setRefreshPeriod(0);

    // The registers come back at the next stop as they were left.
    if (!w.connectedTarget())
        ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    boxes = ide.dismissingBoxes([&] {
        w.debugStartActiveClicked();
        IdeSession::waitFor([&] { return w.ideState() == KestWindow::Stopped; }, 30000);
    });
    ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    ASSERT_EQ(w.ideState(), KestWindow::Stopped);
    for (RegistersWindow *window : registers)
        window->refresh();
    pc = dynamic_cast<RegistersWindowListViewItem *>(registers[0]->findPath(QStringLiteral("CPU/PC")));
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->radix(), 2);
    EXPECT_TRUE(registers[0]->findPath(QStringLiteral("CPU"))->isExpanded());
    EXPECT_EQ(registers[0]->findPath(QStringLiteral("Timer_A3")), nullptr);
    control = dynamic_cast<RegistersWindowListViewItem *>(registers[1]->findPath(QStringLiteral("Timer_A3/TACTL")));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->radix(), 10);
    EXPECT_TRUE(control->isExpanded());
    EXPECT_NE(registers[1]->findPath(QStringLiteral("CPU/PC")), nullptr);
    EXPECT_EQ(registers[2]->findPath(QStringLiteral("CPU")), nullptr) << "the group removed stays away";
    EXPECT_NE(registers[3]->findPath(QStringLiteral("CPU/SR")), nullptr);
    w.debugStopClicked();
}

// A variable the compiler keeps in a register has no memory to show: Memory 1 says which
// register holds it, as the engine's own locations say, instead of showing address 0.
TEST_F(MemoryAndRegistersInLeaf, AVariableInARegisterIsSaidToLiveThereInsteadOfAtAddressZero)
{
    EvaluationContext context;
    context.frame = debugger->frame(ide->window().selectedFrameIndex());
    QString name;
    QString where;
    for (const char *candidate : {"a", "b", "sum"}) {
        where = debugger->registerHolding(context, QLatin1String(candidate));
        if (!where.isEmpty()) {
            name = QLatin1String(candidate);
            break;
        }
    }
    ASSERT_FALSE(name.isEmpty()) << "leaf keeps none of a, b and sum in a register";
    EXPECT_TRUE(where.startsWith(u'R')) << where.toStdString();
    EXPECT_TRUE(debugger->registerHolding(context, QStringLiteral("global_int")).isEmpty()) << "a global is in memory";
    // As Locate Memory does it: the address first, then the window shows (and refreshes).
    memory->update(QLatin1Char('&') + name, QStringLiteral("sizeof ") + name);
    ide->window().showWindow(memory);
    memory->refresh();
    EXPECT_EQ(memory->view()->message(), QStringLiteral("%1 lives in register %2").arg(name, where));
    EXPECT_EQ(memory->view()->usedCount(), 0) << memory->view()->cellsText().toStdString();
}

namespace {

DbgDemoBuild &portsDemo()
{
    static DbgDemoBuild build(QStringLiteral("portsdemo"), QStringLiteral("portsdemo.kxp"), QStringLiteral("PortsDemo.kxx"));
    return build;
}

// Triggers the command as its menu item does, and waits for the next stop.
bool runCommandToStop(IdeSession &ide, const char *command)
{
    KestAction *action = GUIBuilder::findCommand(QLatin1String(command));
    if (!action || !action->isEnabled())
        return false;
    const QStringList boxes = ide.dismissingBoxes([&] { action->trigger(); });
    KestrumWindow &w = ide.window();
    return boxes.isEmpty() && IdeSession::waitFor([&] { return w.ideState() == KestWindow::Stopped; }, 30000);
}

} // namespace

// The simulator models no port or timer: a register the program has not written since the reset
// holds only the simulator's fill, and its row (and its fields' rows) says "not reset" until the
// line that writes it has run. The multiplier, which the simulator models, always shows its value.
TEST(MemoryRegistersSession, ARegisterTheProgramHasNotWrittenSaysNotResetUntilItsLineRuns)
{
    ASSERT_TRUE(portsDemo().built()) << portsDemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(portsDemo().solution()));
    ASSERT_TRUE(ide.connect()) << ide.lastBoxes.join(u'\n').toStdString();
    KestrumWindow &w = ide.window();
    ASSERT_TRUE(runCommandToStop(ide, "Debug.StartActive"));
    ASSERT_EQ(functionAtPC(w), QStringLiteral("_main"));

    const QList<RegistersWindow *> windows = windowsInOrder<RegistersWindow>(w, "$ide_register_window");
    ASSERT_FALSE(windows.isEmpty());
    RegistersWindow *registers = windows.first();
    w.showWindow(registers);
    for (const char *group : {"Port1", "Timer_A3", "Hardware_Multiplier"})
        registers->showAllRegisters(QLatin1String(group));
    registers->findPath(QStringLiteral("Timer_A3/TACTL"))->setExpanded(true);
    registers->refresh();
    const auto shown = [&](const char *path) {
        QTreeWidgetItem *row = registers->findPath(QLatin1String(path));
        return row ? row->text(1) : QStringLiteral("<no row %1>").arg(QLatin1String(path));
    };
    const QString notReset = QStringLiteral("not reset");
    EXPECT_EQ(shown("Port1/P1DIR"), notReset);
    EXPECT_EQ(shown("Port1/P1OUT"), notReset);
    EXPECT_EQ(shown("Timer_A3/TACTL"), notReset);
    EXPECT_EQ(shown("Timer_A3/TACTL/TASSEL"), notReset);
    EXPECT_EQ(shown("Timer_A3/TACTL/MC"), notReset);
    EXPECT_NE(shown("Hardware_Multiplier/MPY"), notReset) << "the multiplier is modelled";
    EXPECT_TRUE(shown("Hardware_Multiplier/MPY").startsWith(QLatin1String("0x")));

    // Each stop reads the window again: after a line, the register it wrote shows its value.
    ASSERT_TRUE(runCommandToStop(ide, "Debug.StepOver"));
    EXPECT_EQ(shown("Port1/P1DIR"), QStringLiteral("0x01"));
    EXPECT_TRUE(dynamic_cast<BitFieldListViewItem *>(registers->findPath(QStringLiteral("Port1/P1DIR")))->isChanged());
    EXPECT_EQ(shown("Port1/P1OUT"), notReset);
    ASSERT_TRUE(runCommandToStop(ide, "Debug.StepOver"));
    EXPECT_EQ(shown("Port1/P1OUT"), QStringLiteral("0x01"));
    EXPECT_EQ(shown("Timer_A3/TACTL"), notReset);
    ASSERT_TRUE(runCommandToStop(ide, "Debug.StepOver"));
    EXPECT_EQ(shown("Timer_A3/TACTL"), QStringLiteral("0x0210"));
    EXPECT_EQ(shown("Timer_A3/TACTL/TASSEL"), QStringLiteral("2"));
    EXPECT_EQ(shown("Timer_A3/TACTL/MC"), QStringLiteral("1"));

    // A restart resets the device: nothing the last run wrote counts any more.
    ASSERT_TRUE(runCommandToStop(ide, "Debug.Restart"));
    EXPECT_EQ(functionAtPC(w), QStringLiteral("_main"));
    EXPECT_EQ(shown("Port1/P1DIR"), notReset);
    EXPECT_EQ(shown("Timer_A3/TACTL"), notReset);
    w.debugStopClicked();
}
