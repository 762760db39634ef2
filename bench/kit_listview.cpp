// List view costs: filling a 4-column KestListView with 10,000 rows while sorting is suspended
// (goal under 300 ms, the re-sort on resuming shown apart), and one scroll frame of that view
// (goal under 16 ms); run by hand, offscreen.
#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"
#include "kit/KestStyle.h"

#include <QApplication>
#include <QScrollBar>

#include <chrono>
#include <cstdio>

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(new KestStyle);

    const int rows = 10000;
    KestListView view;
    view.setColumnCount(4);
    view.setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Address"), QStringLiteral("Size"),
                          QStringLiteral("Type")});
    view.setAllColumnsShowFocus(true);
    view.setViewFlags(KestListView::AlternatingRows | KestListView::RowSeparators | KestListView::ColumnSeparators);
    view.setSorting(0, true);
    view.resize(800, 600);
    view.show();
    QApplication::processEvents();

    auto start = std::chrono::steady_clock::now();
    view.suspendSorting();
    for (int i = 0; i < rows; ++i) {
        // Names in a scrambled order so that resuming has real sorting to do.
        const int n = (i * 7919) % rows;
        auto *item = new KestListViewItem(&view, QStringList{QStringLiteral("symbol_%1").arg(n, 5, 10, QLatin1Char('0')),
                                                             QStringLiteral("0x%1").arg(0x4400 + 2 * n, 4, 16, QLatin1Char('0')),
                                                             QString::number(2 + n % 64), QStringLiteral("int")});
        if (n % 10 == 0)
            item->setCheckable(true);
    }
    const double fill = millisecondsSince(start);
    start = std::chrono::steady_clock::now();
    view.resumeSorting();
    const double resume = millisecondsSince(start);
    start = std::chrono::steady_clock::now();
    QApplication::processEvents();
    view.viewport()->repaint();
    const double firstPaint = millisecondsSince(start);
    std::printf("fill %d rows, sorting suspended: %.1f ms (goal < 300)\n", rows, fill);
    std::printf("resume sorting (re-sort of %d rows): %.1f ms; first layout and paint: %.1f ms\n", rows, resume,
                firstPaint);

    QScrollBar *bar = view.verticalScrollBar();
    const int frames = 300;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        bar->setValue((bar->value() + 3) % (bar->maximum() + 1));
        view.viewport()->repaint();
    }
    const double scroll = millisecondsSince(start) / frames;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        bar->setValue((i * 997) % (bar->maximum() + 1));
        view.viewport()->repaint();
    }
    const double jump = millisecondsSince(start) / frames;
    std::printf("scroll frame (3 rows down, full repaint): %.2f ms (goal < 16)\n", scroll);
    std::printf("scroll frame (jump anywhere, full repaint): %.2f ms (goal < 16)\n", jump);
    return 0;
}
