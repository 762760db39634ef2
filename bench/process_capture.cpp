// How fast captured child output comes back as lines, whether any line is lost, and what a
// wait on a silent child costs; the program doubles as its own numbered-line generator.
#include "core/Process.h"
#include "core/QTxProcess.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr size_t kLineLength = 80;  // bytes per generated line, line end included
constexpr size_t kTotalBytes = 100 * 1000 * 1000;

// Writes numbered lines of kLineLength bytes until about `bytes` bytes are written.
int generate(size_t bytes)
{
    static char buffer[1 << 16];
    size_t used = 0;
    for (size_t n = 0; n * kLineLength < bytes; ++n) {
        if (used + kLineLength > sizeof buffer) {
            fwrite(buffer, 1, used, stdout);
            used = 0;
        }
        const int head = snprintf(buffer + used, kLineLength, "%010zu ", n);
        memset(buffer + used + head, 'a' + n % 26, kLineLength - 1 - head);
        buffer[used + kLineLength - 1] = '\n';
        used += kLineLength;
    }
    fwrite(buffer, 1, used, stdout);
    return fflush(stdout) == 0 ? 0 : 1;
}

// Checks each line against the generator's numbering and length.
class CheckingProcess : public Process {
public:
    size_t lines = 0, bytes = 0, bad = 0;

protected:
    void handleOutputLine(bool fromStdout, const char *line) override
    {
        const size_t length = strlen(line);
        bytes += length + 1;
        if (!fromStdout || length != kLineLength - 1 || strtoull(line, nullptr, 10) != lines)
            ++bad;
        ++lines;
    }
};

class CountingProcess : public Process {
public:
    size_t lines = 0, bytes = 0;

protected:
    void handleOutputLine(bool, const char *line) override
    {
        bytes += strlen(line) + 1;
        ++lines;
    }
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double cpuSeconds()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::string self;

void numberedLines()
{
    CheckingProcess process;
    const auto start = std::chrono::steady_clock::now();
    const int code = process.start({self, "--generate", std::to_string(kTotalBytes)}, true, "", true, true);
    const double seconds = secondsSince(start);
    const size_t expected = (kTotalBytes + kLineLength - 1) / kLineLength;
    printf("numbered 80-byte lines: %.1f MB in %.3f s = %.0f MB/s, %zu of %zu lines, %zu wrong, exit %d\n",
           process.bytes / 1e6, seconds, process.bytes / 1e6 / seconds, process.lines, expected, process.bad, code);
}

void shortLines()
{
    CountingProcess process;
    const auto start = std::chrono::steady_clock::now();
    const int code = process.start({"sh", "-c", "yes 'short line' | head -c " + std::to_string(kTotalBytes)},
                                   true, "", true, true);
    const double seconds = secondsSince(start);
    printf("yes | head, 11-byte lines: %.1f MB in %.3f s = %.0f MB/s, %zu of %zu lines, exit %d\n",
           process.bytes / 1e6, seconds, process.bytes / 1e6 / seconds, process.lines, (kTotalBytes + 10) / 11, code);
}

void intoStringList()
{
    QStringList out, err;
    const auto start = std::chrono::steady_clock::now();
    const int code = runCommand({QString::fromStdString(self), "--generate", QString::number(kTotalBytes)},
                                true, QString(), &out, &err);
    const double seconds = secondsSince(start);
    printf("runCommand into QStringList: %.1f MB in %.3f s = %.0f MB/s, %lld lines, exit %d\n",
           kTotalBytes / 1e6, seconds, kTotalBytes / 1e6 / seconds, static_cast<long long>(out.size()), code);
}

void sixteenAtOnce()
{
    constexpr size_t each = kTotalBytes / 16;
    std::vector<std::unique_ptr<CheckingProcess>> processes;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 16; ++i) {
        processes.push_back(std::make_unique<CheckingProcess>());
        processes.back()->start({self, "--generate", std::to_string(each)}, false, "", true, true);
    }
    for (bool busy = true; busy;) {
        busy = false;
        int code;
        for (auto &p : processes)
            busy |= p->isRunning(code);
        // The scheduler's pass: block briefly on the first busy child instead of spinning.
        for (auto &p : processes)
            if (p->hasChild()) {
                p->wait(1);
                break;
            }
    }
    const double seconds = secondsSince(start);
    size_t bytes = 0, bad = 0, lines = 0;
    for (auto &p : processes) {
        bytes += p->bytes;
        bad += p->bad;
        lines += p->lines;
    }
    printf("16 children polled at once: %.1f MB in %.3f s = %.0f MB/s, %zu of %zu lines, %zu wrong\n",
           bytes / 1e6, seconds, bytes / 1e6 / seconds, lines, 16 * ((each + kLineLength - 1) / kLineLength), bad);
}

void silentChild()
{
    CountingProcess process;
    const double cpuBefore = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    process.start({"sleep", "2"}, true, "", true, true);
    const double seconds = secondsSince(start);
    const double cpu = cpuSeconds() - cpuBefore;
    printf("waiting on a silent child: %.2f s wall, %.4f s CPU = %.2f %%\n", seconds, cpu, 100 * cpu / seconds);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && strcmp(argv[1], "--generate") == 0)
        return generate(strtoull(argv[2], nullptr, 10));
    self = "/proc/self/exe";
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0)
        self.assign(path, static_cast<size_t>(n));
    numberedLines();
    shortLines();
    intoStringList();
    sixteenAtOnce();
    silentChild();
    return 0;
}
