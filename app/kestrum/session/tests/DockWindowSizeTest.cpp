// Every dock window of the MSP430 main window fits a small screen: none asks for more width
// than a 1366 x 768 screen has, shown alone or docked, so no dock can push the main window and
// its status bar off the screen.
#include "testing/IdeSession.h"

#include "ide/shell/KestDockWindow.h"

#include <QDockWidget>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

constexpr int ScreenWidth = 1366;
constexpr int ScreenHeight = 768;

TEST(DockWindowSize, EveryDockWindowFitsASmallScreen)
{
    IdeSession ide;
    KestrumWindow &w = ide.window();
    w.resize(ScreenWidth, ScreenHeight);
    const QList<KestDockWindow *> docks = w.findChildren<KestDockWindow *>();
    ASSERT_GT(docks.size(), 20);
    for (KestDockWindow *dock : docks) {
        w.showWindow(dock);
        QApplication::processEvents();
        const QSize least = dock->minimumSizeHint().expandedTo(dock->minimumSize());
        EXPECT_LE(least.width(), ScreenWidth / 2) << dock->objectName().toStdString() << " " << least.width();
        EXPECT_LE(least.height(), ScreenHeight / 2) << dock->objectName().toStdString() << " " << least.height();
        const QSize whole = w.minimumSizeHint().expandedTo(w.minimumSize());
        EXPECT_LE(whole.width(), ScreenWidth) << "with " << dock->objectName().toStdString();
    }
}

} // namespace
