// Dock-window costs: creating 50 tool windows with their commands and settings inside a host
// window (goal under 200 ms, no splash); run by hand, offscreen.
#include "ide/shell/KestDockWindow.h"
#include "BenchIde.h"
#include "properties/EnvironmentSettings.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

class BenchDockWindow : public KestDockWindow {
public:
    BenchDockWindow(int n, QWidget *parent)
        : KestDockWindow(QStringLiteral("Tool &%1").arg(n), QPixmap(), QStringLiteral("Tool%1Window").arg(n), parent,
                         QStringLiteral("Tool%1Window").arg(n))
    {
        contentsLayout()->addWidget(new QLabel(windowTitle(), this));
    }
    QString defaultDockSite(const QString & /*perspective*/) const override
    {
        return QStringLiteral("*DockRightMiddle");
    }
};

} // namespace

int main(int argc, char **argv)
{
    BenchIdeEnvironment environment;
    QApplication app(argc, argv);
    auto settings = makeBenchSettings();

    QWidget host;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 50; ++i)
        new BenchDockWindow(i, &host);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("create 50 dock windows: %.1f ms (goal < 200 ms)\n", elapsed.count());
    return 0;
}
