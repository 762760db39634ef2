// How fast the core XML reader takes in a large description file, and how much memory the
// tree costs: generates a ~20 MB memory-map style file, reads it without the keep option.
#include "core/XMLDocument.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

long statusKiB(const char *field)
{
    long value = -1;
    if (std::FILE *f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const std::size_t n = std::strlen(field);
        while (std::fgets(line, sizeof line, f)) {
            if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
                value = std::strtol(line + n + 1, nullptr, 10);
                break;
            }
        }
        std::fclose(f);
    }
    return value;
}

// Starts a new peak-memory measurement from the current resident size.
void resetPeak()
{
    if (std::FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

long generate(const std::string &path, long targetBytes)
{
    std::FILE *out = std::fopen(path.c_str(), "wb");
    if (!out)
        return -1;
    std::fprintf(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Board_Memory_Definition_File>\n"
                      "<Root name=\"Generated device family\">\n");
    long elements = 1;
    unsigned address = 0;
    for (int segment = 0; std::ftell(out) < targetBytes; ++segment) {
        std::fprintf(out, "  <MemorySegment name=\"Segment_%d\" start=\"0x%05X\" size=\"0x0200\" access=\"ReadWrite\">\n",
                     segment, address);
        ++elements;
        for (int group = 0; group < 8; ++group) {
            std::fprintf(out, "    <RegisterGroup name=\"Module_%d_%d\" description=\"Registers of peripheral module %d\">\n",
                         segment, group, group);
            ++elements;
            for (int reg = 0; reg < 8; ++reg, address += 2) {
                std::fprintf(out, "      <Register name=\"M%d_%d_CTL%d\" start=\"0x%05X\" size=\"2\" access=\"ReadWrite\" "
                                  "description=\"Control register %d of module %d &amp; its flags\">\n",
                             segment, group, reg, address, reg, group);
                ++elements;
                for (int bit = 0; bit < 6; ++bit) {
                    std::fprintf(out, "        <BitField name=\"CTL%dB%d\" start=\"%d\" size=\"1\" description=\"Enables feature %d\"/>\n",
                                 reg, bit, bit, bit);
                    ++elements;
                }
                std::fprintf(out, "        <Enumeration name=\"MODE%d\" start=\"6\" size=\"2\">Selects the operating mode, 0 to 3</Enumeration>\n", reg);
                ++elements;
                std::fprintf(out, "      </Register>\n");
            }
            std::fprintf(out, "    </RegisterGroup>\n");
        }
        std::fprintf(out, "  </MemorySegment>\n");
    }
    std::fprintf(out, "</Root>\n");
    const long size = std::ftell(out);
    std::fclose(out);
    std::printf("generated %ld bytes, %ld elements\n", size, elements);
    return size;
}

} // namespace

int main()
{
    char dir[] = "/tmp/bench_xml_read.XXXXXX";
    if (!mkdtemp(dir)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string path = std::string(dir) + "/memory_map.xml";
    const long size = generate(path, 20L * 1024 * 1024);
    if (size <= 0) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return 1;
    }

    resetPeak();
    const long before = statusKiB("VmRSS");
    double best = 1e9;
    long peak = 0;
    for (int run = 0; run < 3; ++run) {
        XMLDocument doc;
        const auto start = std::chrono::steady_clock::now();
        const bool ok = doc.readFile(path.c_str());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ok || !doc.rootElement()) {
            std::fprintf(stderr, "read failed: %s (line %d)\n", doc.errorText(), doc.errorLine());
            return 1;
        }
        if (run == 0)
            peak = statusKiB("VmHWM");
        best = seconds < best ? seconds : best;
    }
    unlink(path.c_str());
    rmdir(dir);

    const double mib = double(size) / (1024 * 1024);
    std::printf("read (keep 0): best of 3 %.3f s, %.0f MiB/s (target <= 0.5 s)\n", best, mib / best);
    std::printf("memory: rss before %ld KiB, peak %ld KiB = %.2fx file size; tree and buffer %.2fx (target <= 3x)\n",
                before, peak, double(peak) * 1024 / double(size), double(peak - before) * 1024 / double(size));
    return 0;
}
