// Speed and memory of the script natives on large arrays: a comparator sort of 10 thousand
// numbers, a join of 100 thousand elements, a text split into 100 thousand pieces, and the
// bytes a 100-thousand-element array takes. Run by hand; the cross-engine figures come from
// script_compare.py.
#include "script/engine/ESContext.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>

namespace {

class BenchContext : public ESContext {
public:
    BenchContext() { createESContext(this); }
};

double seconds(const std::chrono::steady_clock::time_point &start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Milliseconds the script takes, run after a setup script that is not timed.
double timed(ESContext &context, const char *setup, const char *script)
{
    context.evaluate(QString(), QString::fromLatin1(setup));
    const auto start = std::chrono::steady_clock::now();
    const ESEvalResult result = context.evaluate(QString(), QString::fromLatin1(script));
    const double elapsed = seconds(start) * 1000;
    if (result.kind != ESEvalResult::Normal)
        std::printf("script failed: %s\n", script);
    return elapsed;
}

} // namespace

int main()
{
    {
        BenchContext context;
        std::printf("comparator sort of 10k numbers: %.1f ms\n",
                    timed(context, "var a = []; for (var i = 0; i < 10000; i++) a.push((i * 7919) % 10007);",
                          "a.sort(function (x, y) { return x - y; });"));
        std::printf("text sort of 10k numbers: %.1f ms\n",
                    timed(context, "var b = []; for (var i = 0; i < 10000; i++) b.push((i * 7919) % 10007);",
                          "b.sort();"));
    }
    {
        BenchContext context;
        std::printf("join of 100k elements: %.1f ms\n",
                    timed(context, "var a = []; for (var i = 0; i < 100000; i++) a.push(i);", "var s = a.join(',');"));
        std::printf("split into 100k pieces: %.1f ms\n", timed(context, "", "var p = s.split(',');"));
        std::printf("push of 100k elements: %.1f ms\n",
                    timed(context, "", "var q = []; for (var i = 0; i < 100000; i++) q.push(i);"));
    }
    {
        BenchContext context;
        const std::size_t before = mallinfo2().uordblks;
        context.evaluate(QString(), QStringLiteral("var a = []; for (var i = 0; i < 100000; i++) a[i] = i;"));
        std::printf("100k-element array: %.1f bytes an element\n", double(mallinfo2().uordblks - before) / 100000);
    }
    return 0;
}
