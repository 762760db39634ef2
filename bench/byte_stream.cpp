// Speed of the byte stream's growth and of reading a large indirect command file: the object
// writer and the linker's response files are where these two get big.
#include "core/ArgParse.h"
#include "core/HByteStream.h"
#include "core/ToolDiagnostics.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// An option table of the size a tool has, with joined options that every plain word is
// checked against.
class BenchParser : public ArgParse {
public:
    explicit BenchParser(ToolDiagnostics &d) : ArgParse(&d)
    {
        static const char *const joined[] = {"-D", "-U", "-I", "-J", "-L", "-l", "-K", "-R", "-T",
                                             "-H", "-A", "-G", "-M", "-O", "-e", "-F", "-Wa,", "-Wc,",
                                             "-Wl,", "-Rc,", "-Rd,", "-printf=", "-scanf="};
        for (const char *text : joined)
            addOption(text, ArgParseOption::Joined, &BenchParser::option);
        addOption("-o", ArgParseOption::NextWord, &BenchParser::option);
        addOption("-v", ArgParseOption::Switch, &verbose);
        addOption("-g", ArgParseOption::Switch, &debug);
    }
    void plainArgument(const char *word) override { files.push_back(word); }
    void option(const char *, const char *) { ++options; }

    std::vector<const char *> files;
    long options = 0;
    bool verbose = false, debug = false;
};

// First and best of several runs: the first pays for memory the process has never touched,
// which on a virtual machine can cost more than the appending itself. A plain vector filled
// with memset is shown beside the stream as the yardstick for the machine's memory.
template <class Body>
void report(const char *label, Body body)
{
    double first = 0, best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        body();
        const double s = secondsSince(start);
        if (run == 0)
            first = s;
        best = std::min(best, s);
    }
    std::printf("%-46s first %.3f s, best %.3f s\n", label, first, best);
}

void benchAppend()
{
    const size_t total = 100u << 20;
    report("for comparison: std::vector 100 MB + memset", [total] {
        std::vector<uint8_t> touched(total);
        std::memset(touched.data(), 1, total);
    });
    report("append 100 MB byte by byte (putByte)", [total] {
        HByteStream stream;
        for (size_t i = 0; i < total; ++i)
            stream.putByte(static_cast<uint8_t>(i));
    });
    std::vector<uint8_t> chunk(4096, 0x5A);
    report("append 100 MB in 4 KB runs (putBytes)", [total, &chunk] {
        HByteStream stream;
        for (size_t done = 0; done < total; done += chunk.size())
            stream.putBytes(chunk.data(), chunk.size());
    });
}

void benchIndirectFile(const char *label, int wordsPerLine)
{
    char path[] = "/tmp/bench-args-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0)
        return;
    ::close(fd);
    {
        std::ofstream out(path);
        for (int i = 0; i < 100000; ++i) {
            // A mix like a link's response file: mostly object paths, some options.
            if (i % 10 == 0)
                out << "-L/opt/tarvex/lib/dir" << i;
            else if (i % 10 == 1)
                out << "\"/home/user/My Project/obj/file " << i << ".kxo\"";
            else
                out << "/home/user/project/build/obj/module_" << i << ".kxo";
            out << ((i + 1) % wordsPerLine == 0 ? '\n' : ' ');
        }
    }
    // Best of several runs: on a shared machine single runs mostly measure the neighbours.
    double first = 0, best = 1e9;
    size_t files = 0;
    long options = 0;
    int errors = 0;
    for (int run = 0; run < 7; ++run) {
        std::ostringstream err;
        ToolDiagnostics diagnostics("bench", err);
        BenchParser parser(diagnostics);
        const std::string word = std::string("@") + path;
        const char *argv[] = {word.c_str()};
        const auto start = Clock::now();
        parser.parse(1, argv, 1);
        const double s = secondsSince(start);
        if (run == 0)
            first = s;
        best = std::min(best, s);
        files = parser.files.size();
        options = parser.options;
        errors = diagnostics.errorCount();
    }
    std::printf("indirect file, 100,000 arguments, %-14s first %.1f ms, best %.1f ms  (%zu files, %ld options, %d errors)\n",
                label, first * 1000, best * 1000, files, options, errors);
    std::remove(path);
}

} // namespace

int main()
{
    benchAppend();
    benchIndirectFile("one per line:", 1);
    benchIndirectFile("100 per line:", 100);
    benchIndirectFile("one line:", 100000);
    return 0;
}
