// Compile speed of the script compiler on a generated 20,000-line script (target: under
// 0.3 s, at least 1 MB of source per second), and the run time of small script workloads
// compiled from text (fib(25), a 3M-iteration arithmetic loop, 200k constructor calls) to set
// beside duk and mujs. Run by hand.
#include "script/engine/ESCodeBlock.h"
#include "script/engine/ESCompiler.h"
#include "script/engine/ESContext.h"

#include <chrono>
#include <ctime>
#include <cstdio>
#include <memory>

namespace {

double seconds(const std::chrono::steady_clock::time_point &start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class BenchContext : public ESContext {
public:
    BenchContext() { createESContext(this); }
};

QString generatedScript(int lines)
{
    QString text;
    int line = 0;
    int n = 0;
    while (line < lines) {
        text += QStringLiteral("function f%1(a, b) {\n"
                               "    var s = 0, t = \"name%1\";\n"
                               "    for (var i = 0; i < a; i++) {\n"
                               "        if (i % 3 == 0) { s += i * %2.5; } else { s -= b[i] + %1; }\n"
                               "    }\n"
                               "    var o = { x: a, y: b, z: [1, 2, %1] };\n"
                               "    while (s > 1000) s = s / 2;\n"
                               "    return o.x + s + t.length; // comment %1\n"
                               "}\n"
                               "v%1 = f%1(%1, [%1, %1 + 1, %1 * 2]);\n")
                    .arg(n)
                    .arg(n % 97);
        line += 10;
        ++n;
    }
    return text;
}

void timeScript(const char *name, const QString &source)
{
    BenchContext context;
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    const ESEvalResult result = context.evaluate(QStringLiteral("bench.js"), source);
    const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::printf("%-28s %.3f s wall, %.3f s cpu (%s)\n", name, seconds(start), cpu,
                qPrintable(result.kind == ESEvalResult::Normal ? context.toString(result.value) : QStringLiteral("exception")));
}

} // namespace

int main()
{
    const QString script = generatedScript(20000);
    const double megabytes = double(script.size()) / 1e6;
    double best = 1e9;
    double bestCpu = 1e9;
    for (int round = 0; round < 5; ++round) {
        BenchContext context;
        ESCompiler compiler(&context);
        compiler.setSource(script);
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        std::unique_ptr<ESCodeBlock> block(compiler.compile());
        bestCpu = std::min(bestCpu, double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
        best = std::min(best, seconds(start));
    }
    // Processor time too: on a loaded machine the wall time says more about the neighbours.
    std::printf("compile 20,000 lines (%.2f MB): %.3f s wall, %.3f s cpu, %.1f MB/s (cpu), %.0f lines/s (cpu)\n",
                megabytes, best, bestCpu, megabytes / bestCpu, 20000 / bestCpu);

    timeScript("fib(25)", QStringLiteral("function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); } fib(25)"));
    timeScript("3M arithmetic loop",
               QStringLiteral("var s = 0; for (var i = 0; i < 3000000; i++) { s = (s + i * 3) % 1000003; } s"));
    timeScript("3M loop in a function",
               QStringLiteral("function f() { var s = 0; for (var i = 0; i < 3000000; i++) { s = (s + i * 3) % 1000003; } "
                              "return s; } f()"));
    timeScript("200k constructor calls",
               QStringLiteral("function P(x, y) { this.x = x; this.y = y; } var p; "
                              "for (var i = 0; i < 200000; i++) p = new P(i, i); p.x"));
    return 0;
}
