// disassemblygallery: the disassembly window of a session stopped in a small C program compiled
// for the MSP430, with labels, source headers, the execution line, a breakpoint row's mark and
// the location box, for looking at it and for disassembly-window.png.
#include "debugger/MSP430Disassembler.h"
#include "debugger/gui/DisassemblyCodeEdit.h"
#include "debugger/gui/DisassemblyWindow.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/editor/kest/KestEditorWindows.h"
#include "ide/shell/testing/GalleryApplication.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "testing/FakeDebugger.h"

#include <QCloseEvent>

#include <iterator>
#include <memory>

namespace {

// The program's code as the compiler wrote it, linked at 0x4400: step() then main().
const unsigned char program[] = {
    0x0a, 0x12, 0x09, 0x12, 0x08, 0x12, 0x0a, 0x4c, 0x1a, 0x93, 0x0e, 0x38, 0x09, 0x43, 0x08, 0x43, 0x0c, 0x49,
    0x0d, 0x49, 0xb0, 0x12, 0x6a, 0x44, 0x0c, 0x58, 0x1c, 0x52, 0x00, 0x02, 0x19, 0x53, 0x0a, 0x99, 0x08, 0x4c,
    0xf5, 0x23, 0x01, 0x3c, 0x0c, 0x43, 0x38, 0x41, 0x39, 0x41, 0x3a, 0x41, 0x30, 0x41, 0x0a, 0x12, 0x09, 0x12,
    0x08, 0x12, 0x3c, 0x40, 0x03, 0x00, 0x82, 0x4c, 0x00, 0x02, 0x0c, 0x43, 0x39, 0x40, 0x07, 0x00, 0x19, 0xf2,
    0x00, 0x02, 0x09, 0x93, 0xf7, 0x27, 0x0a, 0x43, 0x08, 0x43, 0x0c, 0x4a, 0x0d, 0x4a, 0xb0, 0x12, 0x6a, 0x44,
    0x0c, 0x58, 0x1c, 0x52, 0x00, 0x02, 0x1a, 0x53, 0x09, 0x9a, 0x08, 0x4c, 0xf5, 0x23, 0xe9, 0x3f};
constexpr unsigned base = 0x4400;
constexpr unsigned stopAddress = 0x4456;
constexpr unsigned breakpointAddress = 0x4460;

const char *const source[] = {
    "volatile int counter;", "static int square(int x) { return x * x; }", "int step(int n)", "{",
    "    int s = 0;", "    for (int i = 0; i < n; ++i)", "        s += square(i) + counter;", "    return s;", "}",
    "int main(void)", "{", "    counter = 3;", "    for (;;)", "        counter = step(counter & 7);", "}"};

class StoppedDebugger : public FakeDebugger {
public:
    StoppedDebugger()
    {
        labels = true;
        this->source = true;
        symbols = {{0x4400, QStringLiteral("step")}, {0x4432, QStringLiteral("main")},
                   {0x446A, QStringLiteral("__mspabi_mpyi")}};
        const QString path = QStringLiteral("/home/user/helloc/main.c");
        QStringList text;
        for (const char *line : ::source)
            text << QString::fromLatin1(line);
        sourceTexts[path] = text;
        sourceLines = {{0x4400, {path, 4}}, {0x4410, {path, 7}}, {0x4426, {path, 8}},
                       {0x4432, {path, 11}}, {0x4438, {path, 12}}, {0x4442, {path, 14}}};
    }
    std::uint8_t byteAt(unsigned address) const
    {
        if (address >= base && address - base < std::size(program))
            return program[address - base];
        return (address & 1) ? 0x43 : 0x03;
    }
    void readCodeBytes(unsigned address, unsigned length, std::uint8_t *buffer) override
    {
        for (unsigned i = 0; i < length; ++i)
            buffer[i] = byteAt(address + i);
    }
    QString disassembleInstruction(unsigned address, int &length, bool &hasTarget, unsigned &target) override
    {
        struct Reader : MSP430CodeReader {
            const StoppedDebugger *image;
            uint16_t readCodeWord(uint32_t at) override { return uint16_t(image->byteAt(at) | image->byteAt(at + 1) << 8); }
        } reader;
        reader.image = this;
        const MSP430Instruction insn = MSP430Disassembler::disassemble(address, reader);
        length = insn.length;
        hasTarget = insn.isBranch;
        target = insn.target;
        return insn.text;
    }
    void codeSymbolAt(unsigned address, QString &name, unsigned &symbolAddress) override
    {
        symbolAddress = noAddress;
        auto it = symbols.upper_bound(address);
        if (it == symbols.begin())
            return;
        --it;
        name = it->second;
        symbolAddress = it->first;
    }
};

// One enabled address row, as the breakpoint window would hold it.
struct OneAddressRow : BreakpointWindowInterface {
    int breakpointState(const FilePath &, int, bool *) override { return -1; }
    void setBreakpointState(const FilePath &, int, int) override {}
    void addExpressionBreakpoint(const FilePath &, int, const QString &) override {}
    void editBreakpoint(const FilePath &, int) override {}
    int breakpointStateForExpression(const FilePath &, int, const QString &text, bool &trace) const override
    {
        trace = false;
        return text == DisassemblyCodeEdit::addressExpression(breakpointAddress) ? 2 : 1;
    }
};

// The session is left open on purpose: the steps' quit closes the window without the
// questions that closing during a session asks.
class StoppedWindow : public TestKestWindow, public KestEditorWindowsHost {
public:
    KestEditorWindows windows;
    KestEditorWindows editorWindows() const override { return windows; }

protected:
    void closeEvent(QCloseEvent *event) override { event->accept(); }
};

} // namespace

int main(int argc, char **argv)
{
    GalleryApplication gallery(argc, argv);
    if (!gallery.ready())
        return 1;
    StoppedDebugger debugger;
    OneAddressRow rows;
    auto window = std::make_unique<StoppedWindow>();
    window->windows.breakpoints = &rows;
    window->debugger = &debugger;
    window->targetConnected = true;
    window->buildUserInterface();
    window->connectActions();
    window->setUpLayout();
    window->resize(900, 620);
    window->show();
    window->setDisplayEnabled(true);

    auto *disassembly = new DisassemblyWindow(QStringLiteral("Disassembly"), commandIcon(QStringLiteral("tool-disassembler")),
                                              QStringLiteral("DisassemblyWindow"), window.get(),
                                              QStringLiteral("$ide_disassembly_window"));
    window->setPerspective(QStringLiteral("Debug"));
    window->setState(KestWindow::Running);
    window->setState(KestWindow::Stopped);
    window->showWindow(disassembly, true);
    disassembly->showAddress(stopAddress, 1);

    const int status = gallery.run(window.get());
    window.reset();
    return status;
}
