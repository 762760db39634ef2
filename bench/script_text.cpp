// Text built one piece at a time in the script engine: 100 thousand appends with += and with
// concat, each in a child process of its own so that its peak resident set is its own. Goal:
// under 0.2 s and 50 MB each, memory following the result rather than the sum of the steps.
// The doubling case shows the length limit: a script error long before the host runs short.
// Run by hand.
#include "bench/BenchMemory.h"
#include "script/engine/ESContext.h"

#include <QByteArray>
#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace {

class BenchContext : public ESContext {
public:
    BenchContext() { createESContext(this); }
};

struct Case {
    const char *name;
    const char *source;
};

const Case cases[] = {
    {"100k appends with +=", "var s = ''; for (var i = 0; i < 100000; i++) s += 'x'; s.length + s.charAt(99999)"},
    {"100k appends with concat", "var s = ''; for (var i = 0; i < 100000; i++) s = s.concat(i % 10); s.length"},
    {"100k appends, length read each time",
     "var s = ''; while (s.length < 100000) s += 'xy'.charAt(s.length % 2); s.length"},
    {"doubling a text 40 times",
     "var s = 'x', r = 'no limit'; try { for (var i = 0; i < 40; i++) s = s + s; } "
     "catch (e) { r = e.name + ' at doubling ' + i + ': ' + e.message; } r"},
    {"new Array(4294967295).join()",
     "var r = 'no limit'; try { new Array(4294967295).join(); } catch (e) { r = e.name + ': ' + e.message; } r"},
};

void runCase(const Case &c)
{
    const long before = residentPeakKilobytes();
    const auto start = std::chrono::steady_clock::now();
    BenchContext context;
    const ESEvalResult result = context.evaluate(QString(), QString::fromLatin1(c.source));
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const QString text = context.toString(result.value);
    std::printf("%-40s %.3f s, peak %6.1f MB (process %6.1f MB)  -> %s\n", c.name, elapsed,
                double(residentPeakKilobytes() - before) / 1024, double(residentPeakKilobytes()) / 1024,
                text.toLocal8Bit().constData());
    std::fflush(stdout);
}

} // namespace

int main()
{
    for (const Case &c : cases) {
        const pid_t child = fork();
        if (child == 0) {
            runCase(c);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
    }
    return 0;
}
