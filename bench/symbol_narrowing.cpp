// The goto-symbol chooser narrowing 20,000 symbols of the source browser per keystroke (goal
// 30 ms or less), run by hand, offscreen.
#include "ide/windows/GotoSymbolDialog.h"
#include "ide/windows/SourceBrowserSymbols.h"
#include "kit/KestLineEdit.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

class ManySymbols : public SourceBrowserSymbols {
public:
    ManySymbols()
    {
        for (int i = 0; i < 20000; ++i)
            rows.append({QStringLiteral("%1_handler_%2(int channel, const char *name)")
                              .arg(i % 3 ? QStringLiteral("uart") : QStringLiteral("timer"))
                              .arg(i),
                          QPixmap(), nullptr, true});
    }
    bool projectLoaded() const override { return true; }
    bool indexed() const override { return true; }
    QList<Row> symbolRows() const override { return rows; }
    void showSymbol(const void *) override {}
    QList<Row> rows;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ManySymbols browser;
    GotoSymbolDialog chooser(&browser, nullptr);
    chooser.setFixedWidth(350);
    chooser.show();
    QApplication::processEvents();
    const QString word = QStringLiteral("handler_1234");
    double total = 0, worst = 0;
    int keystrokes = 0;
    for (int round = 0; round < 3; ++round) {
        QStringList texts;
        for (int n = 1; n <= word.size(); ++n)
            texts << word.left(n);
        for (int n = word.size() - 1; n >= 0; --n)
            texts << word.left(n);
        for (const QString &text : texts) {
            const auto start = std::chrono::steady_clock::now();
            chooser.searchField()->setText(text);
            QApplication::processEvents();
            const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
            total += elapsed.count();
            worst = std::max(worst, elapsed.count());
            ++keystrokes;
        }
    }
    std::printf("goto-symbol narrowing over %d symbols: %.2f ms mean, %.2f ms worst per keystroke (goal <= 30)\n",
                int(browser.rows.size()), total / keystrokes, worst);
    return 0;
}
