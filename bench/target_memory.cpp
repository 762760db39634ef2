// Host overhead of the target memory helpers and of a download, measured over a memory that
// lives in host RAM so that only the chunking, byte-order and logging work is timed.
#include "target/ConsoleTargetInterfaceHelperFunctions.h"
#include "target/TargetInterface.h"
#include "target/TargetMemoryInterface.h"
#include "target/testsupport/FakeLoadFile.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

class FlatMemory : public TargetMemoryInterface {
public:
    FlatMemory() : TargetMemoryInterface(false, 2, true), bytes(1u << 20) {}
    void writeBytes(uint32_t address, uint32_t length, const uint8_t *data) override
    {
        ++writes;
        std::memcpy(bytes.data() + address, data, length);
    }
    bool readBytes(uint32_t address, uint32_t length, uint8_t *buffer) override
    {
        ++reads;
        std::memcpy(buffer, bytes.data() + address, length);
        return true;
    }
    void writeMemoryChunk(uint32_t address, uint32_t length, const uint8_t *data, bool last) override
    {
        ++chunks;
        TargetMemoryInterface::writeMemoryChunk(address, length, data, last);
    }
    uint32_t maxProgramChunk() override { return 4096; }

    std::vector<uint8_t> bytes;
    int writes = 0;
    int reads = 0;
    int chunks = 0;
};

class FlatTarget : public TargetInterface {
public:
    using TargetInterface::TargetInterface;
    void connect(const QString &, bool) override {}
    void disconnect() override {}
    bool isConnected() override { return true; }
    bool isStopped() override { return true; }
    TargetMemoryInterface *codeMemoryInterface() override { return &memory; }
    TargetMemoryInterface *memoryInterface() override { return &memory; }
    void reset(bool, bool) override {}
    void go() override {}
    void goFrom(bool, uint32_t) override {}
    void singleStep() override {}
    void stop() override {}
    void clearBreakpoints(bool) override {}
    bool eraseAllBeforeDownload() override { return false; }

    FlatMemory memory;
};

template <class F>
double microseconds(int runs, F &&run)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        run();
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / runs;
}

} // namespace

int main()
{
    std::FILE *sink = std::fopen("/dev/null", "w");
    ConsoleTargetInterfaceHelperFunctions helpers(sink);
    FlatTarget target(0x2BF, QStringLiteral("Bench"), &helpers);

    std::vector<uint16_t> words(32768);
    const double peek = microseconds(200, [&] { target.memory.peekUint16Array(0, 32768, words.data()); });
    std::printf("peekUint16Array 64 KiB: %.1f us per call, %d reads per call (target < 1000 us)\n", peek,
                target.memory.reads / 200);

    FakeLoadFile file;
    file.addSection("CODE", 0x1000, patternBytes(60 * 1024));
    target.memory.chunks = 0;
    const double download =
        microseconds(100, [&] { target.downloadLoadFile(&file, QStringLiteral("bench.kxx"), false, false); });
    std::printf("download 60 KiB at a 4096-byte write limit: %.1f us per download, %d chunks each (target < 5000 us, "
                "15 chunks)\n",
                download, target.memory.chunks / 100);
    std::fclose(sink);
    return 0;
}
