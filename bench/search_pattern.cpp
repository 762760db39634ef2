// Speed of the editor's search over a 10 MB text, forwards and backwards, with and without
// the whole-word rule; run by hand, reports milliseconds (forward target <= 100 ms).
#include "core/SearchPattern.h"

#include <chrono>
#include <cstdio>

namespace {

double milliseconds(const SearchRegExp &prototype, const QString &text, int start, bool forwards,
                    bool wholeWord, int &result)
{
    SearchRegExp rx = prototype;
    QString matched;
    const auto begin = std::chrono::steady_clock::now();
    result = findPatternMatch(rx, text, start, forwards, wholeWord, matched);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

} // namespace

int main()
{
    // Source-like text with many near misses ("concat") for the whole-word case.
    QString text;
    const QString line = QStringLiteral("    result = concat(value, other_value) + 42; // comment\n");
    while (text.size() < 10 * 1000 * 1000)
        text += line;
    const int middle = int(text.size() / 2);
    text.insert(middle, QStringLiteral(" cat "));

    struct Case {
        const char *name;
        SearchRegExp rx;
        bool wholeWord;
    } cases[] = {
        {"literal", buildSearchRegExp("cat ", false, false), false},
        {"whole word", buildSearchRegExp("cat", false, false), true},
        {"expression", buildSearchRegExp("c[a-z]t\\b", true, true), true},
    };
    for (const Case &c : cases) {
        int forward = 0, backward = 0;
        milliseconds(c.rx, text, 0, true, c.wholeWord, forward); // warm up: JIT, caches
        double f = milliseconds(c.rx, text, 0, true, c.wholeWord, forward);
        double b = milliseconds(c.rx, text, int(text.size()), false, c.wholeWord, backward);
        std::printf("%-10s forward %7.1f ms (at %d), backward %7.1f ms (at %d)\n", c.name, f, forward, b, backward);
    }
    return 0;
}
