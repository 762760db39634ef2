// Assembly speed of has on a large generated source: lexer alone, the whole statement loop
// with encoding, and LLVM's MSP430 assembler on the same text in the same run.
#include "core/MemoryArena.h"
#include "toolchain/assembler/Assembler.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Base-set lines that both assemblers read alike; a label every eight lines and jumps back
// to a recent one, so every jump stays in range.
std::string generate(int lines, int *count)
{
    static const char *const forms[] = {
        "\tmov r5, r6", "\tadd #4, r7", "\tmov 2(r5), &0x200", "\tcall #0x4400", "\tmov.b @r4+, r6",
        "\tcmp #0x1234, r12", "\tbic.b #8, 4(r9)",
    };
    std::string text;
    text.reserve(size_t(lines) * 20);
    int n = 0;
    for (int i = 0; n < lines; ++i) {
        if (i % 8 == 0) {
            text += "L" + std::to_string(i / 8) + ":\n";
        } else if (i % 8 == 7) {
            text += "\tjne L" + std::to_string(i / 8) + "\n";
        } else {
            text += forms[i % 7];
            text += '\n';
        }
        ++n;
    }
    *count = n;
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    const int wanted = argc > 1 ? std::atoi(argv[1]) : 200000;
    int lines = 0;
    const std::string body = generate(wanted, &lines);

    {
        SourceReader reader;
        reader.pushText(body, "bench.s", 0);
        const auto start = std::chrono::steady_clock::now();
        long tokens = 0;
        while (reader.nextToken(LexSkipWhiteSpace) != TokEndOfInput)
            ++tokens;
        const double s = secondsSince(start);
        std::printf("lexer:    %d lines, %ld tokens in %.3f s: %.0f lines/s\n", lines, tokens, s, lines / s);
    }
    {
        MemoryArena arena;
        setCurrentArena(&arena);
        std::ostringstream messages;
        const auto start = std::chrono::steady_clock::now();
        Assembler as(&messages);
        as.buildDirectiveTable();
        as.buildMnemonicTable();
        as.buildOperatorTable();
        as.assembleText("\t.CODE\n" + body, "bench.s");
        size_t items = 0;
        for (VobjSection *section : as.currentModule->sections) {
            for (VobjFragment *fragment : section->fragments) {
                for (VobjInsn *item : fragment->items) {
                    item->encode();
                    ++items;
                }
            }
        }
        const double s = secondsSince(start);
        std::printf("has:      %d lines, %zu items in %.3f s: %.0f lines/s%s\n", lines, items, s, lines / s,
                    messages.str().empty() ? "" : " (with messages)");
        setCurrentArena(nullptr);
    }

    const QString mc = QStandardPaths::findExecutable("llvm-mc").isEmpty() ? QStandardPaths::findExecutable("llvm-mc-14")
                                                                            : QStandardPaths::findExecutable("llvm-mc");
    if (mc.isEmpty()) {
        std::printf("llvm-mc:  not installed\n");
        return 0;
    }
    QTemporaryDir dir;
    {
        std::ofstream out(dir.filePath("bench.s").toStdString());
        out << "\t.text\n" << body;
    }
    QProcess process;
    const auto start = std::chrono::steady_clock::now();
    process.start(mc, {"-triple=msp430", "-filetype=obj", "-o", dir.filePath("bench.o"), dir.filePath("bench.s")});
    process.waitForFinished(-1);
    const double s = secondsSince(start);
    std::printf("llvm-mc:  %d lines in %.3f s: %.0f lines/s (whole process, exit %d)\n", lines, s, lines / s,
                process.exitCode());
    return 0;
}
