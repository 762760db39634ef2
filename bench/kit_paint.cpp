// Paint costs of the widget kit: a 1000 x 30 gradient fill (targets under 0.2 ms) and painting
// an open 40-item popup menu (under 5 ms); run by hand, offscreen. Measured on the shared 8-core
// build machine under heavy load: about 0.01 ms for the fill and about 1 ms for the menu.
#include "kit/KestLinearGradient.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestStyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cstdio>

namespace {

template <class F>
double millisecondsPerRun(int runs, F &&run)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        run();
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / runs;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(new KestStyle);

    QImage image(1000, 30, QImage::Format_RGB32);
    const KestLinearGradient gradient(48 | KestLinearGradient::AllEdges);
    const double fill = millisecondsPerRun(2000, [&] {
        QPainter painter(&image);
        gradient.paint(painter, 0, 0, 999, 29);
    });
    std::printf("gradient fill 1000x30: %.4f ms (target < 0.2)\n", fill);

    KestPopupMenu menu;
    for (int i = 0; i < 40; ++i) {
        if (i % 10 == 0)
            menu.beginSection(i == 0 ? QStringLiteral("Section") : QString());
        menu.addAction(QStringLiteral("Item %1: detail\tCtrl+%2").arg(i).arg(i % 10));
    }
    menu.resize(menu.sizeHint());
    QImage target(menu.size(), QImage::Format_ARGB32_Premultiplied);
    menu.render(&target);  // lays out once
    const double paint = millisecondsPerRun(200, [&] { menu.render(&target); });
    std::printf("popup menu of 40 items: %.3f ms (target < 5)\n", paint);
    return 0;
}
