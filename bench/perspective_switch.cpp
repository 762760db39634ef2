// Perspective switch with a full IDE's worth of windows: 49 dock windows spread over the ten
// groups and two heads-up windows, switched back and forth between two perspectives that place
// them differently (goal under 100 ms a switch); run by hand, offscreen.
#include "ide/shell/DockHost.h"
#include "ide/shell/HUD.h"
#include "ide/shell/KestDockWindow.h"
#include "ide/shell/KestSplitter.h"
#include "ide/shell/Layout.h"
#include "ide/shell/WindowGroup.h"
#include "kit/KitHost.h"
#include "properties/EnvironmentPropertyValue.h"
#include "BenchIde.h"
#include "properties/EnvironmentSettings.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

const char *const groupNames[] = {"DockLeftTop",   "DockLeftMiddle", "DockLeftBottom",  "DockEditLeft",
                                  "DockEditRight", "DockBottom",     "DockBottomRight", "DockRightTop",
                                  "DockRightMiddle", "DockRightBottom"};

class BenchHost : public QWidget, public DockHost, public KitHost {
public:
    BenchHost() = default;
    QStringList perspectiveNames() const override { return {QStringLiteral("Standard"), QStringLiteral("Debug")}; }
    void setCurrentPerspective(const QString &name) override { perspective = name; }
    QString currentPerspective() const override { return perspective; }
    QIcon windowIcon() const override { return QIcon(); }
    bool externalBrowserShowURL(const QString & /*url*/) override { return false; }
    QWidget *mainWidget() const override { return const_cast<BenchHost *>(this); }

    QString perspective = QStringLiteral("Standard");
};

class BenchDockWindow : public KestDockWindow {
public:
    BenchDockWindow(int n, QWidget *parent)
        : KestDockWindow(QStringLiteral("Tool &%1").arg(n), QPixmap(), QStringLiteral("Tool%1Window").arg(n), parent,
                         QStringLiteral("Tool%1Window").arg(n)),
          m_n(n)
    {
        contentsLayout()->addWidget(new QLabel(windowTitle(), this));
    }
    // Standard spreads the windows over the dock sites; Debug moves each to the next site.
    QString defaultDockSite(const QString &perspective) const override
    {
        const int shift = perspective == QLatin1String("Debug") ? 3 : 0;
        const int site = (m_n + shift) % 10;
        const QString name = QString::fromLatin1(groupNames[site == 3 || site == 4 ? site + 2 : site]);
        return (m_n % 3 == 0 ? QStringLiteral("*") : QString()) + name;
    }

private:
    int m_n;
};

} // namespace

int main(int argc, char **argv)
{
    BenchIdeEnvironment environment;
    QApplication app(argc, argv);
    auto settings = makeBenchSettings();

    BenchHost host;
    auto *layout = new QVBoxLayout(&host);
    auto *main = new KestSplitter({0.2, 0.6, 0.2}, Qt::Horizontal, &host, QStringLiteral("Main Splitter"));
    layout->addWidget(main);
    auto *left = new KestSplitter({0.33, 0.33, 0.33}, Qt::Vertical, main, QStringLiteral("Left Splitter"));
    auto *centre = new KestSplitter({0.8, 0.2}, Qt::Vertical, main, QStringLiteral("Central Splitter"));
    auto *right = new KestSplitter({0.33, 0.33, 0.33}, Qt::Vertical, main, QStringLiteral("Right Splitter"));
    auto *edit = new KestSplitter({0.5, 0.5}, Qt::Horizontal, centre, QStringLiteral("Edit Splitter"));
    auto *bottom = new KestSplitter({0.5, 0.5}, Qt::Horizontal, centre, QStringLiteral("Bottom Splitter"));
    KestSplitter *parents[] = {left, left, left, edit, edit, bottom, bottom, right, right, right};
    for (int i = 0; i < 10; ++i)
        new WindowGroup(parents[i], QString::fromLatin1(groupNames[i]), QString::fromLatin1(groupNames[i]));
    auto *hudA = new HUD(&host, QUuid::createUuid());
    auto *hudB = new HUD(&host, QUuid::createUuid());
    for (int i = 0; i < 49; ++i)
        new BenchDockWindow(i, &host);
    // Two windows live in the heads-up windows in the debug perspective.
    const QList<KestDockWindow *> windows = KestDockWindow::allDockWindows();
    dockSiteHostSetting(QStringLiteral("Debug"), windows.at(1))->setValue(hudA->group()->objectName());
    dockSiteHostSetting(QStringLiteral("Debug"), windows.at(2))->setValue(hudB->group()->objectName());
    // Shown there, as a user who dragged them out in that perspective left them.
    hudA->perspectiveVisibility(QStringLiteral("Debug"))->setValue(true);
    hudB->perspectiveVisibility(QStringLiteral("Debug"))->setValue(true);
    host.resize(1280, 800);
    host.show();
    resetLayout(&host, QStringLiteral("Standard"));
    app.processEvents();

    const int rounds = 10;
    double total = 0, worst = 0;
    for (int i = 0; i < rounds; ++i) {
        const QString name = i % 2 ? QStringLiteral("Standard") : QStringLiteral("Debug");
        const auto start = std::chrono::steady_clock::now();
        setPerspective(&host, name);
        app.processEvents();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        total += elapsed.count();
        worst = std::max(worst, elapsed.count());
    }
    // A switch that moved nothing would measure nothing: show where two windows ended up.
    setPerspective(&host, QStringLiteral("Debug"));
    app.processEvents();
    const QString debugGroups = enclosingWindowGroup(windows.at(1))->objectName() + QLatin1Char(' ') +
                                enclosingWindowGroup(windows.at(4))->objectName();
    setPerspective(&host, QStringLiteral("Standard"));
    app.processEvents();
    const QString standardGroups = enclosingWindowGroup(windows.at(1))->objectName() + QLatin1Char(' ') +
                                   enclosingWindowGroup(windows.at(4))->objectName();
    std::printf("windows 1 and 4: Debug %s, Standard %s\n", qPrintable(debugGroups), qPrintable(standardGroups));
    std::printf("perspective switch, 49 windows, 10 groups, 2 heads-up windows: mean %.1f ms, worst %.1f ms "
                "(goal < 100 ms)\n",
                total / rounds, worst);
    return 0;
}
