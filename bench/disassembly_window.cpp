// What the disassembly window costs when its range is new: a 4 KiB block of real MSP430 code
// (the suite's disassembler over an image) with labels and source headers, built by the
// debugger interface, put into the window's editor and positioned on the program counter.
#include "debugger/MSP430Disassembler.h"
#include "debugger/gui/DisassemblyCodeEdit.h"
#include "ide/shell/DockHost.h"
#include "testing/FakeDebugger.h"

#include <QApplication>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Instruction words of every format, repeated: one-, two- and three-word forms and jumps.
const std::uint16_t pattern[] = {0x120a, 0x4c0a, 0x931a, 0x380e, 0x4339, 0x12b0, 0x4480, 0x5c1c, 0x0200,
                                 0x4030, 0x4400, 0x403c, 0x1234, 0x4cb2, 0x0200, 0x0202, 0x23f5, 0x4130};

class ImageDebugger : public FakeDebugger {
public:
    std::vector<std::uint8_t> image;
    unsigned base = 0x4000;

    std::uint8_t byteAt(unsigned address) const
    {
        const unsigned offset = address - base;
        return address >= base && offset < image.size() ? image[offset] : 0x03;
    }
    void readCodeBytes(unsigned address, unsigned length, std::uint8_t *buffer) override
    {
        for (unsigned i = 0; i < length; ++i)
            buffer[i] = byteAt(address + i);
    }
    QString disassembleInstruction(unsigned address, int &length, bool &hasTarget, unsigned &target) override
    {
        struct Reader : MSP430CodeReader {
            const ImageDebugger *d;
            uint16_t readCodeWord(uint32_t at) override { return uint16_t(d->byteAt(at) | d->byteAt(at + 1) << 8); }
        } reader;
        reader.d = this;
        const MSP430Instruction insn = MSP430Disassembler::disassemble(address, reader);
        length = insn.length;
        hasTarget = insn.isBranch;
        target = insn.target;
        return insn.text;
    }
};

class Host : public QWidget, public DockHost {
public:
    SymbolicDebuggerInterface *session = nullptr;
    SymbolicDebuggerInterface *currentDebugger() override { return session; }
    int ideState() const override { return Stopped; }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ImageDebugger d;
    for (int i = 0; i < 4096 / 2; ++i) {
        const std::uint16_t word = pattern[i % std::size(pattern)];
        d.image.push_back(std::uint8_t(word));
        d.image.push_back(std::uint8_t(word >> 8));
    }
    d.labels = true;
    d.source = true;
    for (unsigned a = 0x4000; a < 0x5000; a += 72)
        d.symbols[a] = QStringLiteral("function_%1").arg(a, 0, 16);
    const QString path = QStringLiteral("/p/main.c");
    QStringList text;
    for (int line = 1; line <= 400; ++line)
        text << QStringLiteral("    value = compute(value, %1); // line %1").arg(line);
    d.sourceTexts[path] = text;
    for (unsigned a = 0x4000, line = 1; a < 0x5000; a += 36, line += 3)
        d.sourceLines[a] = {path, int(line)};

    Host host;
    host.session = &d;
    host.resize(800, 600);
    auto *editor = new DisassemblyCodeEdit(&host, QString());
    editor->resize(800, 600);
    host.show();

    editor->goToAddress(0x4800, true);
    double best = 1e9;
    int lines = 0;
    for (int round = 0; round < 20; ++round) {
        // A range around the program counter grown to 4 KiB, not built yet.
        d.clearDisassemblyCache();
        d.centerDisassemblyAt(0x4800);
        while (d.disassemblyEnd() - d.disassemblyStart() < 4096)
            d.extendDisassemblyRange(d.disassemblyStart() > 0x4000);
        const auto t0 = std::chrono::steady_clock::now();
        editor->refresh();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
        lines = editor->lineCount();
    }
    std::printf("disassembly window, 4 KiB block with labels and source (%d lines): best %.2f ms (target 5 ms)\n",
                lines, best);
    return 0;
}
