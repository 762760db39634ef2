// Time and memory to index a program for the debugger: a program with 64 KiB of code and a
// source line per instruction, assembled and linked by the suite's own tools, then read and
// indexed through the program cache.
#include "debugger/VobjDebugProgram.h"
#include "debugger/VobjProgramCache.h"
#include "debugger/engine/VobjDebugger.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <sys/resource.h>

namespace {

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool run(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(tool), process.readAllStandardError().constData());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/");
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("big.s"));
    {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write("        .PUBLIC start\n        .CODE\nstart:\n");
        // 16,384 four-byte instructions: 64 KiB of code, each on its own line.
        for (int i = 0; i < 16384; ++i)
            file.write(QByteArray("        MOV.W   #") + QByteArray::number(i & 0x7FFF) + ", R" +
                       QByteArray::number(4 + i % 12) + "\n");
    }
    const QString object = dir.filePath(QStringLiteral("big.kxo"));
    const QString executable = dir.filePath(QStringLiteral("big.kxx"));
    if (!run(bin + QStringLiteral("has"), {"-g", source, "-o", object})
        || !run(bin + QStringLiteral("mclink"), {"-g", "-l-", "-TCODE=0x10000-0x1FFFF", "-GCODE=RXL", "-o", executable,
                                                 object}))
        return 1;

    const long before = peakKilobytes();
    VobjProgramCache cache;
    auto start = std::chrono::steady_clock::now();
    VobjModule *module = cache.acquireModule(executable);
    const double readMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    VobjDebugProgram *program = cache.acquire(executable);
    const double indexMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    uint32_t address = 0;
    const QString key = VobjDebugger::sourceComparisonForm(source);
    start = std::chrono::steady_clock::now();
    unsigned found = 0;
    for (int line = 1; line <= 16387; ++line) {
        QString file;
        int32_t back = 0;
        if (program->addressOfLine(key, line, address) && program->sourceLineOf(address, file, back))
            ++found;
    }
    const double lookupMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("read %.1f ms, index %.1f ms, %u line round trips %.1f ms, peak RSS %ld KiB (+%ld KiB)\n", readMs,
                indexMs, found, lookupMs, peakKilobytes(), peakKilobytes() - before);
    cache.release(program);
    cache.releaseModule(module);
    return 0;
}
