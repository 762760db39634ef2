// The disassembly window over a scripted debugger: the location box, going to an entered
// address, the range growing at the ends of the view, which settings rebuild the text, the
// context menu, the cursor commands and the breakpoint icons of address rows.
#include "DisassemblyTestSupport.h"

#include "debugger/gui/DisassemblyCodeEdit.h"
#include "debugger/gui/DisassemblyCodeEdit2.h"
#include "debugger/gui/DisassemblyWindow.h"
#include "ide/commands/icons/CommandIcons.h"
#include "kit/KestLineEdit.h"
#include "kit/KestPopupMenu.h"
#include "kit/SearchBox.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QTest>

namespace {

class DisassemblyWindowTest : public DisassemblyTest {
protected:
    DisassemblyWindowTest()
    {
        debugger.symbols = {{0x4400, QStringLiteral("main")}, {0x4420, QStringLiteral("loop")}};
        debugger.instructions[0x4400] = {4, QStringLiteral("mov.w #0x5a80, &0x0120"), false, 0};
        debugger.instructions[0x4404] = {2, QStringLiteral("inc.w r15"), false, 0};
        debugger.instructions[0x4406] = {4, QStringLiteral("call #0x4420"), true, 0x4420};
        debugger.sourceLines[0x4400] = {QStringLiteral("/p/main.c"), 3};
        debugger.sourceTexts[QStringLiteral("/p/main.c")] = {QStringLiteral("int main(void)"), QStringLiteral("{"),
                                                            QStringLiteral("  WDTCTL =   WDTPW;")};
        debugger.labels = true;
        debugger.source = true;
        dock = new DisassemblyWindow(QStringLiteral("Disassembly"), commandIcon(QStringLiteral("tool-disassembler")),
                                     QStringLiteral("DisassemblyWindow"), window.get(),
                                     QStringLiteral("$ide_disassembly_window"));
        window->show();
        dock->resize(500, 300);
        dock->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        editor = dock->disassemblyEditor();
    }

    // The 0-based line of the text, or -1.
    int lineOf(const QString &text) const
    {
        for (int line = 0; line < editor->lineCount(); ++line)
            if (editor->buffer().lineText(line) == text)
                return line;
        return -1;
    }
    void caretTo(int line) { editor->moveCaretTo({line, 0}); }

    DisassemblyWindow *dock = nullptr;
    DisassemblyCodeEdit *editor = nullptr;
};

// The first source header: the file, the first line shown, and dashes to 60 characters.
QString header1() { return QStringLiteral("--- main.c -- 1 ") + QString(44, QLatin1Char('-')); }

} // namespace

TEST_F(DisassemblyWindowTest, TextHasLabelsSourceHeadersAndSymbolReferences)
{
    dock->showAddress(0x4400, 1);
    const int header = lineOf(header1());
    ASSERT_GE(header, 0);
    EXPECT_EQ(editor->buffer().lineText(header + 1), QStringLiteral("int main(void)"));
    EXPECT_EQ(editor->buffer().lineText(header + 3), QStringLiteral("WDTCTL = WDTPW;"));
    EXPECT_EQ(editor->buffer().lineText(header + 4), QStringLiteral("    mov.w #0x5a80, &0x0120"));
    EXPECT_GE(lineOf(QStringLiteral("    call #0x4420 <loop>")), 0);
    EXPECT_GE(lineOf(QStringLiteral("<loop>")), 0);
    // The program counter's line is marked and holds the caret.
    EXPECT_EQ(editor->markedLine(), header + 4);
    EXPECT_EQ(editor->caret().line, header + 4);
    EXPECT_EQ(editor->lineAddressOf(header + 4), 0x4400);
    EXPECT_EQ(editor->lineAddressOf(header), -1);
}

TEST_F(DisassemblyWindowTest, LocationBoxNamesTheSymbolAtTheCaret)
{
    EXPECT_EQ(dock->locationText(), QStringLiteral("Location"));
    dock->showAddress(0x4400, 1);
    EXPECT_EQ(dock->locationText(), QStringLiteral("main"));
    dock->showAddress(0x4406, 0);
    EXPECT_EQ(dock->locationText(), QStringLiteral("main + 0x6"));
    dock->showAddress(0x4300, 0);
    EXPECT_EQ(dock->locationText(), QStringLiteral("0x4300"));

    // On a header or source line the next instruction's symbol is shown.
    dock->showAddress(0x4400, 1);
    caretTo(lineOf(header1()));
    dock->locationBox()->lineEdit()->clear();
    dock->updateLocation();
    EXPECT_EQ(dock->locationText(), QStringLiteral("main"));

    dock->reset();
    EXPECT_EQ(dock->locationText(), QStringLiteral("Location"));
    EXPECT_EQ(editor->markedLine(), -1);
}

TEST_F(DisassemblyWindowTest, EnteredExpressionGoesThereAndAnUnparsableOneOnlySelects)
{
    dock->showAddress(0x4400, 1);
    const QStringList shown = [&] {
        QStringList lines;
        for (int line = 0; line < editor->lineCount(); ++line)
            lines << editor->buffer().lineText(line);
        return lines;
    }();
    const int caret = editor->caret().line;

    KestLineEdit *box = dock->locationBox()->lineEdit();
    box->setText(QStringLiteral("main +"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->selectedText(), QStringLiteral("main +"));
    EXPECT_EQ(editor->caret().line, caret);
    EXPECT_EQ(editor->cursorAddress(), 0x4400u);
    EXPECT_EQ(editor->buffer().lineText(0), shown.first());

    // The name is evaluated in the frame the call stack selects.
    debugger.frames.push_back(std::make_unique<Frame>());
    window->frameIndex = 0;
    box->setText(QStringLiteral("loop"));
    dock->locate();
    EXPECT_EQ(debugger.evaluatedIn, debugger.frames[0].get());
    EXPECT_EQ(editor->cursorAddress(), 0x4420u);
    EXPECT_FALSE(editor->showsProgramCounter());
    EXPECT_EQ(editor->buffer().lineText(editor->caret().line), QStringLiteral("    nop"));
    EXPECT_EQ(editor->buffer().lineText(editor->caret().line - 1), QStringLiteral("<loop>"));
    EXPECT_EQ(box->selectedText(), QStringLiteral("loop"));
}

TEST_F(DisassemblyWindowTest, ScrollingPastTheEndWhileStoppedGrowsBy256BytesAndKeepsTheCaret)
{
    debugger.labels = false;
    debugger.source = false;
    dock->showAddress(0x8000, 1);
    const int lines = editor->lineCount();
    ASSERT_EQ(lines, 200); // 400 bytes of 2-byte instructions
    const unsigned reads = unsigned(debugger.codeReads.size());
    const int caret = editor->caret().line;

    // While running the view may show the end without growing.
    window->state = DockHost::Running;
    editor->setTopLine(lines - 3);
    editor->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->lineCount(), lines);

    window->state = DockHost::Stopped;
    editor->repaint();
    QCoreApplication::processEvents();
    EXPECT_GE(editor->lineCount(), lines + 128);
    EXPECT_EQ((editor->lineCount() - lines) % 128, 0);
    EXPECT_GT(debugger.codeReads.size(), reads);
    EXPECT_EQ(debugger.disassemblyStart(), 0x8000u - 200);
    EXPECT_EQ(editor->caret().line, caret);
    EXPECT_EQ(editor->lineAddressOf(editor->caret().line), 0x8000);
    EXPECT_EQ(editor->lineAddressOf(editor->markedLine()), 0x8000);

    // Upwards from the top with the caret on the first line: the caret stays on its instruction.
    editor->setTopLine(0);
    caretTo(0);
    const int first = editor->lineAddressOf(0);
    const int before = editor->lineCount();
    editor->lineUp();
    EXPECT_EQ(editor->lineCount(), before + 128);
    EXPECT_EQ(debugger.disassemblyStart(), 0x8000u - 200 - 256);
    // The editor's own move then takes the caret one line up, onto the new text.
    EXPECT_EQ(editor->lineAddressOf(editor->caret().line + 1), first);
    EXPECT_EQ(editor->lineAddressOf(editor->markedLine()), 0x8000);
}

TEST_F(DisassemblyWindowTest, GrowingStopsAtTheTopOfTheAddressSpace)
{
    debugger.labels = false;
    debugger.source = false;
    dock->showAddress(0xFFFFFFF0u, 1);
    const int lines = editor->lineCount();
    editor->setTopLine(lines - 1);
    editor->nextLine();
    editor->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->lineCount(), lines);
    EXPECT_EQ(debugger.disassemblyEnd(), 0xFFFFFFFFu);
}

TEST_F(DisassemblyWindowTest, OnlyTheLabelsAndSourceSettingsRebuildTheText)
{
    dock->showAddress(0x4400, 1);
    ASSERT_GE(lineOf(QStringLiteral("<loop>")), 0);

    debugger.labels = false;
    env->settings->findSetting(QStringLiteral("Environment/Debugger/Disassembly Show Labels"))->setValue(false);
    EXPECT_EQ(lineOf(QStringLiteral("<loop>")), -1);

    debugger.source = false;
    env->settings->findSetting(QStringLiteral("Environment/Debugger/Disassembly Show Source"))->setValue(false);
    EXPECT_EQ(lineOf(QStringLiteral("int main(void)")), -1);
    EXPECT_EQ(editor->lineAddressOf(editor->caret().line), 0x4400);

    // Any other setting leaves the text and the cache alone: the labels stay away.
    debugger.labels = true;
    PropertyValue *other = env->settings->findSetting(QStringLiteral("Environment/Debugger/Close Disassembly On Mode Switch"));
    ASSERT_NE(other, nullptr);
    other->setValue(!other->toBool());
    EXPECT_EQ(lineOf(QStringLiteral("<loop>")), -1);
}

TEST_F(DisassemblyWindowTest, ContextMenuOffersTheCursorCommandsOnlyWhenStoppedAndModesWhenThereAreSome)
{
    dock->showAddress(0x4400, 1);
    auto names = [](QMenu *menu) {
        QStringList list;
        for (QAction *item : menu->actions())
            list << (item->menu() ? item->menu()->title() : item->objectName().isEmpty() ? item->text() : item->objectName());
        return list;
    };
    std::unique_ptr<KestPopupMenu> menu = editor->createContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(names(menu.get()),
              QStringList({"BreakpointToggle", "Debug.RunToCursor", "Debug.SetNextStatement", "Refresh"}));
    for (QAction *item : menu->actions())
        EXPECT_TRUE(item->shortcut().isEmpty()) << qPrintable(item->text());
    // The main window's commands keep their keys.
    EXPECT_FALSE(GUIBuilder::findCommand(QStringLiteral("BreakpointToggle"))->shortcut().isEmpty());

    window->state = DockHost::Running;
    debugger.modes = {QStringLiteral("Source"), QStringLiteral("Raw")};
    debugger.mode = QStringLiteral("Source");
    menu = editor->createContextMenu();
    EXPECT_EQ(names(menu.get()), QStringList({"BreakpointToggle", "Disassembl&y Mode", "Refresh"}));
    QMenu *modes = menu->actions()[1]->menu();
    ASSERT_EQ(modes->actions().size(), 2);
    EXPECT_TRUE(modes->actions()[0]->isChecked());
    EXPECT_FALSE(modes->actions()[1]->isChecked());
    modes->actions()[1]->trigger();
    EXPECT_EQ(debugger.mode, QStringLiteral("Raw"));

    window->session = nullptr;
    EXPECT_EQ(editor->createContextMenu(), nullptr);
}

TEST_F(DisassemblyWindowTest, RunToCursorAndSetNextStatementUseTheCaretLinesAddress)
{
    dock->showAddress(0x4406, 0);
    EXPECT_TRUE(editor->setRunToCursorBreakpoint());
    ASSERT_EQ(debugger.created.size(), 1);
    EXPECT_EQ(debugger.created[0].expression, QStringLiteral("0x4406"));
    EXPECT_TRUE(debugger.created[0].useHardware);
    EXPECT_TRUE(debugger.created[0].temporary);
    EXPECT_TRUE(debugger.created[0].trigger.isEmpty());
    EXPECT_TRUE(editor->setNextStatementAtCursor());
    EXPECT_EQ(debugger.programCounters, QList<unsigned>({0x4406}));

    // A line without an address: neither command does anything.
    caretTo(lineOf(QStringLiteral("<loop>")));
    EXPECT_FALSE(editor->setRunToCursorBreakpoint());
    EXPECT_FALSE(editor->setNextStatementAtCursor());
    EXPECT_EQ(debugger.created.size(), 1);
    EXPECT_EQ(debugger.programCounters.size(), 1);
}

TEST_F(DisassemblyWindowTest, BreakpointIconsAndTogglesGoThroughTheAddressRows)
{
    dock->showAddress(0x4400, 1);
    const int line = editor->caret().line;
    rows.states[QStringLiteral("0x4400")] = 3;
    EXPECT_EQ(editor->lineBreakpointState(line, nullptr, nullptr), 3);
    EXPECT_EQ(editor->lineBreakpointState(line + 1, nullptr, nullptr), 1);
    EXPECT_EQ(editor->lineBreakpointState(lineOf(QStringLiteral("<loop>")), nullptr, nullptr), -1);
    rows.states.clear();
    editor->toggleBreakpoint();
    EXPECT_EQ(rows.calls, QStringList({"address 0x4400 2"}));

    // Without a debugger: neutral answers.
    window->session = nullptr;
    EXPECT_EQ(editor->lineBreakpointState(line, nullptr, nullptr), 1);
    EXPECT_EQ(editor->lineAddressOf(line), -1);
    editor->toggleBreakpoint();
    EXPECT_EQ(rows.calls.size(), 1);
}

TEST_F(DisassemblyWindowTest, HiddenEditorFetchesItsTextWhenShownWhileDebugging)
{
    dock->hide();
    dock->showAddress(0x4400, 1);
    EXPECT_TRUE(editor->isStale());
    EXPECT_EQ(lineOf(QStringLiteral("<loop>")), -1);
    dock->show();
    EXPECT_FALSE(editor->isStale());
    EXPECT_GE(lineOf(QStringLiteral("<loop>")), 0);
    EXPECT_EQ(editor->lineAddressOf(editor->markedLine()), 0x4400);
}

TEST_F(DisassemblyWindowTest, DockSiteByPerspective)
{
    EXPECT_EQ(dock->defaultDockSite(QStringLiteral("Debug")), QStringLiteral("*DockLeftTop"));
    EXPECT_EQ(dock->defaultDockSite(QStringLiteral("Standard")), QStringLiteral("DockLeftTop"));
    EXPECT_EQ(dock->window(), dock);
    EXPECT_EQ(dock->editor(), editor);
}

TEST_F(DisassemblyTest, ListingLooksItsLinesUpInItsOwnTable)
{
    auto table = std::make_unique<AddressMap>();
    table->add(0x4400, 4, 2);
    table->add(0x4404, 2, 3);
    table->sort();
    auto *listing = new DisassemblyCodeEdit2(window.get(), QStringLiteral("blink.kxx"), std::move(table));
    listing->setLines({QStringLiteral("<main>"), QStringLiteral("    mov #1, r4"), QStringLiteral("    nop")});
    EXPECT_EQ(listing->lineAddressOf(0), -1);
    EXPECT_EQ(listing->lineAddressOf(1), 0x4400);
    EXPECT_EQ(listing->lineAddressOf(2), 0x4404);
    EXPECT_EQ(listing->lineBreakpointState(0, nullptr, nullptr), -1);
    rows.states[QStringLiteral("0x4404")] = 2;
    EXPECT_EQ(listing->lineBreakpointState(2, nullptr, nullptr), 2);

    listing->moveCaretTo({1, 0});
    listing->toggleBreakpoint();
    EXPECT_EQ(rows.calls, QStringList({"disassembly:-1 0x4400 2"}));
    EXPECT_TRUE(listing->setRunToCursorBreakpoint());
    EXPECT_EQ(debugger.created.value(0).expression, QStringLiteral("0x4400"));
    EXPECT_TRUE(listing->setNextStatementAtCursor());
    EXPECT_EQ(debugger.programCounters, QList<unsigned>({0x4400}));

    window->session = nullptr;
    EXPECT_EQ(listing->lineBreakpointState(1, nullptr, nullptr), 1);
    EXPECT_FALSE(listing->setRunToCursorBreakpoint());
    listing->setListing({QStringLiteral("    nop")}, nullptr);
    EXPECT_EQ(listing->lineAddressOf(0), -1);
    delete listing;
}

TEST_F(DisassemblyTest, ListingMarksTheLineOfALocatedAddress)
{
    auto table = std::make_unique<AddressMap>();
    table->add(0x4400, 4, 2);
    table->add(0x4404, 2, 3);
    table->sort();
    auto *listing = new DisassemblyCodeEdit2(window.get(), QStringLiteral("blink.kxx"), std::move(table));
    listing->setLines({QStringLiteral("<main>"), QStringLiteral("    mov #1, r4"), QStringLiteral("    nop")});
    listing->locateAddress(0x4402);
    EXPECT_EQ(listing->markedLine(), 1) << "inside the first instruction";
    listing->locateAddress(0x4404);
    EXPECT_EQ(listing->markedLine(), 2);
    listing->locateAddress(0x5000);
    EXPECT_EQ(listing->markedLine(), 2) << "outside every range the mark stays";
    listing->setListing({QStringLiteral("    nop")}, nullptr);
    listing->locateAddress(0x4404);
    EXPECT_EQ(listing->markedLine(), 2) << "without a table nothing changes";
    delete listing;
}

namespace {

// A target whose code memory cannot be read.
class SecuredDebugger : public ScriptedDebugger {
public:
    void readCodeBytes(unsigned, unsigned, std::uint8_t *) override { throw MemoryAccessException(); }
};

} // namespace

TEST_F(DisassemblyTest, UnreadableCodeIsReportedAndLeavesTheTextAlone)
{
    SecuredDebugger secured;
    window->session = &secured;
    window->show();
    auto *dock = new DisassemblyWindow(QStringLiteral("Disassembly"), commandIcon(QStringLiteral("tool-disassembler")),
                                       QStringLiteral("DisassemblyWindow"), window.get(),
                                       QStringLiteral("$ide_disassembly_window"));
    dock->show();
    dock->showAddress(0x4400, 1);
    EXPECT_FALSE(window->errors.isEmpty());
    EXPECT_EQ(window->errors.value(0), QStringLiteral("Memory secured or not readable"));
    EXPECT_EQ(dock->disassemblyEditor()->lineCount(), 1);
    delete dock;
}

// Docked at its least width, the window still shows an instruction's mnemonic beside its words
// (within a quarter of the screen).
TEST_F(DisassemblyWindowTest, ItsLeastWidthShowsAnInstructionsMnemonic)
{
    const QFontMetrics metrics(editor->font());
    const int least = dock->minimumSizeHint().width();
    EXPECT_GT(least, metrics.horizontalAdvance(QStringLiteral("    b240805a2001  MOV.W")));
    EXPECT_LE(least, dock->screen()->availableGeometry().width() / 4);
}
