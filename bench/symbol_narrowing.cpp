// The goto-symbol chooser narrowing 20,000 symbols of the source browser per keystroke (goal
// 30 ms or less), run by hand, offscreen.
#include "ide/windows/GotoSymbolDialog.h"
#include "ide/windows/SourceBrowserSymbols.h"
#include "kit/KestLineEdit.h"
#include "BenchTyping.h"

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
    const KeystrokeTimes times = timeTypingAndErasing(chooser.searchField(), QStringLiteral("handler_1234"));
    std::printf("goto-symbol narrowing over %d symbols: %.2f ms mean, %.2f ms worst per keystroke (goal <= 30)\n",
                int(browser.rows.size()), times.mean, times.worst);
    return 0;
}
