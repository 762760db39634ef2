// The index channel's speed: round trips of an empty command and of a cursor query through the
// real index program, the cost of packing and unpacking large replies (5,000 completion records,
// 50,000 declaration records), a real completion and parse through the server beside the same in
// process and beside c-index-test-14, and the memory each side holds.
//   bench_index_channel [libclang path]
#include "core/IndexChannel.h"
#include "core/Process.h"
#include "core/Semaphore.h"
#include "core/SharedMemory.h"
#include "ide/language/ClangDLL.h"
#include "ide/language/ClangServer.h"
#include "ide/language/IndexBlock.h"
#include "ide/language/IndexCommands.h"
#include "ide/language/tests/FakeClang.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace IndexField;
using Clock = std::chrono::steady_clock;

namespace {

double microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

struct Stats {
    double median, p99;
};

Stats stats(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples[samples.size() * 99 / 100]};
}

class QuietProcess : public Process {
protected:
    void handleOutputLine(bool, const char *) override {}
};

long rssKiB(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

QString indexProgram()
{
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    const QString self = QString::fromUtf8(buffer, n > 0 ? n : 0);
    return QFileInfo(self).absolutePath() + QStringLiteral("/../bin/index");
}

// An empty command (22) through the bare channel, waited for as the client waits.
void emptyRoundTrips(const QString &libclang)
{
    const std::string prefix = "/tarvex_bench_" + std::to_string(::getpid());
    SharedMemory memory;
    Semaphore call, ret;
    if (!memory.create((prefix + "_shm").c_str(), kIndexChannelSize) || !call.create((prefix + "_call").c_str(), 0) ||
        !ret.create((prefix + "_ret").c_str(), 0)) {
        std::printf("channel: cannot create\n");
        return;
    }
    QuietProcess server;
    server.start({indexProgram().toStdString(), libclang.toStdString(), prefix + "_shm", prefix + "_call",
                  prefix + "_ret", std::to_string(::getpid())},
                 false, std::string(), false, false);
    IndexBlock block(memory.address(), memory.size());
    auto send = [&](uint32_t command) {
        block.setWord(Command, command);
        call.release();
        while (!ret.wait(1)) {
        }
    };
    send(IndexCreateIndex);
    std::vector<double> samples;
    for (int i = 0; i < 20000; ++i) {
        const auto start = Clock::now();
        send(IndexNothing);
        samples.push_back(microseconds(Clock::now() - start));
    }
    const Stats s = stats(samples);
    std::printf("command 22 round trip (bare channel): median %.1f us, p99 %.1f us (goal median <= 50 us)\n",
                s.median, s.p99);
    send(IndexQuit);
    server.wait(2000);
}

void serverRoundTrips(ClangServer &server)
{
    std::vector<double> samples;
    for (int i = 0; i < 20000; ++i) {
        const auto start = Clock::now();
        server.isNullCursor(ClangCursor());
        samples.push_back(microseconds(Clock::now() - start));
    }
    const Stats s = stats(samples);
    std::printf("command 9 round trip (ClangServer::isNullCursor): median %.1f us, p99 %.1f us (goal < 100 us)\n",
                s.median, s.p99);
}

// Packing by the server's command code and unpacking as the client does, without libclang.
void replyCodec()
{
    std::vector<unsigned char> bytes(kIndexChannelSize / 16);
    FakeClang fake;
    fake.textLength = 16;
    IndexCommandServer server(fake, bytes.data(), bytes.size(), 1);
    IndexBlock block(bytes.data(), bytes.size());

    std::vector<double> samples;
    size_t replyBytes = 0;
    for (int run = 0; run < 30; ++run) {
        fake.recordCount = 5000;
        BlockWriter out(bytes.data(), bytes.size(), Data);
        out.text(QStringLiteral("/src/a.c"));
        out.text(QString());
        block.setWord(Command, IndexComplete);
        block.setWord(ValueA, 0);
        const auto start = Clock::now();
        server.perform();
        std::vector<CompletionRecord> records;
        const uint32_t count = block.word(ValueA);
        replyBytes = block.word(ValueB);
        BlockReader in(bytes.data(), Data + replyBytes, Data);
        for (uint32_t i = 0; i < count; ++i) {
            CompletionRecord record;
            if (!readRecord(in, record))
                break;
            records.push_back(std::move(record));
        }
        samples.push_back(microseconds(Clock::now() - start) / 1000.0);
        if (records.size() != 5000)
            std::printf("codec: %zu records\n", records.size());
    }
    Stats s = stats(samples);
    std::printf("5,000 completion records packed and unpacked (%zu bytes): median %.2f ms (goal <= 20 ms)\n",
                replyBytes, s.median);

    samples.clear();
    for (int run = 0; run < 10; ++run) {
        fake.recordCount = 50000;
        block.setWord(Command, IndexDeclarations);
        block.setWord(ValueA, 0);
        const auto start = Clock::now();
        server.perform();
        samples.push_back(microseconds(Clock::now() - start) / 1000.0);
    }
    s = stats(samples);
    std::printf("50,000 declaration records written: median %.2f ms (goal < 50 ms, %u bytes)\n", s.median,
                block.word(ValueB));
}

QString writeSource(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("bench.c"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("#include <stdio.h>\n#include <stdlib.h>\n#include <string.h>\n#include <math.h>\n"
                   "int counter;\nint work(int a) { return a * 2; }\n"
                   "int main(void)\n{\n    \n    return work(counter);\n}\n");
    return path;
}

double parseMs(ClangInterface &clang, const QString &path, int runs)
{
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        const uint32_t unit = clang.parseTranslationUnit(0, nullptr, 0, {path}, false, false);
        samples.push_back(microseconds(Clock::now() - start) / 1000.0);
        clang.disposeTranslationUnit(unit);
    }
    return stats(samples).median;
}

void realCompletion(ClangInterface &clang, const char *what, const QString &path)
{
    const uint32_t unit = clang.parseTranslationUnit(0, nullptr, 0, {path}, false, false);
    std::vector<double> samples;
    int count = 0;
    for (int run = 0; run < 10; ++run) {
        const auto start = Clock::now();
        clang.startCodeCompletion(unit, path, 9, 5, nullptr, 0, QString(), true, true);
        // Polled as the editor's timer polls it, not in a spin that would take a core from the server.
        while (clang.completionPending())
            ::usleep(200);
        count = 0;
        if (clang.hasCompletions()) {
            QString typed, insert;
            QStringList chunks;
            int parameter = 0, kind = 0;
            while (clang.nextCompletion(typed, insert, chunks, parameter, kind))
                ++count;
        }
        samples.push_back(microseconds(Clock::now() - start) / 1000.0);
    }
    std::printf("completion with macros (%d results), %s: median %.2f ms\n", count, what, stats(samples).median);
    clang.disposeTranslationUnit(unit);
}

double indexTestMs(const QString &path)
{
    std::vector<double> samples;
    for (int i = 0; i < 5; ++i) {
        QuietProcess process;
        const auto start = Clock::now();
        process.start({"/usr/bin/c-index-test-14", "-test-load-source", "none", path.toStdString()}, true,
                      std::string(), true, true);
        samples.push_back(microseconds(Clock::now() - start) / 1000.0);
    }
    return stats(samples).median;
}

} // namespace

int main(int argc, char **argv)
{
    const QString libclang = argc > 1 ? QString::fromUtf8(argv[1]) : defaultClangLibraryPath();
    replyCodec();
    emptyRoundTrips(libclang);

    QTemporaryDir dir;
    const QString source = writeSource(dir);
    const long before = rssKiB(::getpid());
    {
        ClangServer server(libclang, indexProgram());
        if (server.isDead()) {
            std::printf("index: not running\n");
            return 1;
        }
        const long clientRss = rssKiB(::getpid()) - before;
        const long serverStartRss = rssKiB(server.serverProcessId());
        serverRoundTrips(server);
        const uint32_t unit = server.parseTranslationUnit(0, nullptr, 0, {source}, false, false);
        std::printf("memory: client grew by %ld KiB with the channel; index holds %ld KiB with libclang loaded, "
                    "%ld KiB with one unit parsed\n",
                    clientRss, serverStartRss, rssKiB(server.serverProcessId()));
        server.disposeTranslationUnit(unit);
        realCompletion(server, "through index", source);
        std::printf("parse of 4 system headers: through index %.2f ms", parseMs(server, source, 10));
    }
    {
        ClangDLL dll(libclang);
        std::printf(", in process %.2f ms", parseMs(dll, source, 10));
        if (::access("/usr/bin/c-index-test-14", X_OK) == 0)
            std::printf(", c-index-test-14 -test-load-source (with its process start) %.2f ms", indexTestMs(source));
        std::printf("\n");
        realCompletion(dll, "in process", source);
    }
    return 0;
}
