// Speed of the line comparison: 100,000 lines with 1 % changed (goal at most 300 ms), and a
// repetitive input that produces many candidates (goal at most 2 s, memory bounded).
#include "ide/search/DiffEngine.h"

#include <QRandomGenerator>
#include <QStringList>

#include <chrono>
#include <cstdio>

namespace {

double timeIt(const QStringList &a, const QStringList &b, int &hunks, bool &capped)
{
    const auto start = std::chrono::steady_clock::now();
    DiffEngine engine;
    hunks = static_cast<int>(engine.compareLines(a, b).size());
    capped = engine.candidateLimitHit();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main()
{
    QRandomGenerator rng(1);
    QStringList a, b;
    for (int i = 0; i < 100000; ++i)
        a << QStringLiteral("line %1 of the text with some content %2").arg(i).arg(rng.bounded(1000));
    b = a;
    for (int i = 0; i < 1000; ++i) {
        const int at = rng.bounded(static_cast<int>(b.size()));
        switch (i % 3) {
        case 0: b[at] = QStringLiteral("changed %1").arg(i); break;
        case 1: b.insert(at, QStringLiteral("inserted %1").arg(i)); break;
        default: b.removeAt(at); break;
        }
    }
    int hunks = 0;
    bool capped = false;
    double ms = timeIt(a, b, hunks, capped);
    std::printf("compare 100,000 lines, 1%% changed: %.1f ms, %d hunks (goal <= 300 ms)\n", ms, hunks);

    QStringList r1, r2;
    for (int i = 0; i < 20000; ++i) {
        r1 << ((i % 2) ? QStringLiteral("}") : QStringLiteral(""));
        r2 << ((i % 3) ? QStringLiteral("}") : QStringLiteral(""));
    }
    ms = timeIt(r1, r2, hunks, capped);
    std::printf("compare 20,000 repetitive lines: %.1f ms, %d hunks%s (goal <= 2 s)\n", ms, hunks,
                capped ? ", candidate cap reached" : "");
    return 0;
}
