// A dock window's tool strip at a dock's width: it does not scroll sideways, and every button
// and field the window shows in it is reachable, within the strip's view or behind its
// overflow button (whose menu then holds it).
#pragma once

#include "ide/shell/KestDockWindow.h"
#include "kit/KestPopupMenu.h"
#include "kit/StripOverflowArea.h"
#include "kit/WidgetStrip.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

inline void expectToolStripFits(KestDockWindow *window, int width)
{
    SCOPED_TRACE(width);
    window->setGeometry(0, 0, width, 400);
    window->show();
    QApplication::processEvents();
    QApplication::processEvents();
    WidgetStrip *strip = window->toolStrip();
    auto *area = qobject_cast<StripOverflowArea *>(strip->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << "the strip scrolls sideways";
    const QList<QWidget *> behind = area->overflowed();
    const int edge = area->viewport()->width();
    for (QWidget *w : strip->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisibleTo(strip) && !behind.contains(w))
            continue; // hidden by the window itself
        if (qobject_cast<QLabel *>(w) || qobject_cast<WidgetStripSeparator *>(w))
            continue;
        SCOPED_TRACE(w->objectName().toStdString() + " " + w->toolTip().toStdString());
        if (behind.contains(w)) {
            EXPECT_TRUE(area->overflowButton()->isVisibleTo(window));
            continue;
        }
        EXPECT_TRUE(w->isVisibleTo(window));
        EXPECT_LE(w->geometry().right(), edge - 1) << "cut by the window's edge";
        EXPECT_GE(w->width(), w->minimumSizeHint().width() > 0 ? std::min(w->minimumSizeHint().width(), 24) : 0);
    }
    // Every hidden command is an item of the overflow menu (a field is lent to it).
    emit area->overflowMenu()->aboutToShow();
    int items = 0;
    for (QAction *item : area->overflowMenu()->actions())
        items += item->isSeparator() ? 0 : 1;
    int commands = 0;
    for (QWidget *w : behind) {
        if (qobject_cast<QLabel *>(w))
            continue;
        auto *button = qobject_cast<QToolButton *>(w);
        commands += button && button->defaultAction() && !button->defaultAction()->isVisible() ? 0 : 1;
    }
    EXPECT_EQ(items, behind.isEmpty() ? items : commands);
    emit area->overflowMenu()->aboutToHide();
    QApplication::processEvents();
}
