// Refill of the choice-narrowing list with 5,000 matches (target under 50 ms), run by hand,
// offscreen, in the popup form that sizes itself after every refill.
#include "kit/ChoiceNarrowingWidget.h"
#include "kit/KestLineEdit.h"

#include <QApplication>

#include <chrono>
#include <cstdio>

namespace {

class ManyMatches : public MatchIterator {
public:
    QList<MatchData> matches(const QString &text) override
    {
        QList<MatchData> found;
        found.reserve(5000);
        for (int i = 0; i < 5000; ++i)
            found.append(MatchData{0, int(text.size()), QStringLiteral("source_file_%1.c").arg(i),
                                   QStringLiteral("/projects/blink/src/source_file_%1.c").arg(i), {}});
        return found;
    }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ChoiceNarrowingWidget chooser(new ManyMatches, nullptr, QString(), {}, true);
    chooser.show();
    chooser.refill(true);  // warms up fonts and the list
    const int runs = 20;
    double total = 0, worst = 0;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        chooser.searchField()->setText(i % 2 ? QStringLiteral("so") : QStringLiteral("sou"));
        QApplication::processEvents();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        total += elapsed.count();
        worst = std::max(worst, elapsed.count());
    }
    std::printf("narrowing refill of %d matches: %.2f ms mean, %.2f ms worst (target < 50)\n", chooser.count(),
                total / runs, worst);
    return 0;
}
