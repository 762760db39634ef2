// The debug I/O path per request: console characters through the service over a host-side
// memory, and the engine's poll of a running target, with the allocations each one makes.
#include "debugger/VobjProgramCache.h"
#include "debugger/engine/MSP430Debugger.h"
#include "target/TargetIOServer.h"
#include "target/testsupport/FakeDebugIO.h"
#include "target/testsupport/FlatTargetMemory.h"
#include "target/testsupport/FakeTarget.h"
#include "target/testsupport/RecordingHelperFunctions.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};

class RunningTarget : public FakeTarget {
public:
    using FakeTarget::FakeTarget;
    bool isStopped() override { return false; }
};

class BenchDebugger : public MSP430Debugger {
public:
    using MSP430Debugger::MSP430Debugger;
    void reportError(const QString &) override {}
    FilePath locateSourceFile(const FilePath &file) override { return file; }
    QString sourceLineText(const FilePath &, int) override { return QString(); }
    int maximumBacktraceCalls() override { return 0; }
    bool showLabelsInDisassembly() override { return false; }
    bool showSourceInDisassembly() override { return false; }
};

// A terminal that keeps nothing, so the figure is the service's own work.
class QuietTerminal : public FakeDebugTerminal {
public:
    void writeText(const QString &) override { ++writes; }
};

} // namespace

void *operator new(std::size_t size)
{
    ++allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

int main()
{
    RecordingHelperFunctions host;
    RunningTarget target(&host);
    FlatTargetMemory memory;
    QuietTerminal terminal;
    RecordingIOServerHelpers helpers;
    TargetIOServer server(&helpers, &terminal);

    const int requests = 10000;
    long before = allocations;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < requests; ++i) {
        memory.pokeUint16(0x200, uint16_t('a' + i % 26));
        server.decodeDebugIORequest(&memory, &memory, 23, 0x200);
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d console-character requests: %.2f ms, %.1f allocations each\n", requests,
                ms, double(allocations - before) / requests);

    VobjProgramCache cache;
    BenchDebugger debugger(&cache, &target, &server);
    const int polls = 1000000;
    before = allocations;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < polls; ++i)
        debugger.poll();
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("poll of a running target: %.3f us, %ld allocations in %d polls\n", ms * 1000.0 / polls,
                long(allocations - before), polls);
    return 0;
}
