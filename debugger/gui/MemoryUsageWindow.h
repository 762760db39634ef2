// How full each memory segment of the active project's executable is: one gauge row per segment
// with the sections placed in it as child rows and the free or overflowing amount as text. It
// reads the executable's object-file view from its host, so it works without a debug session.
#pragma once

#include "ide/shell/KestDockWindow.h"
#include "ide/shell/ShellContext.h"
#include "kit/KestListView.h"

class KestPopupMenu;
class QTreeWidgetItem;

class MemoryUsageListView : public KestListView {
    Q_OBJECT
public:
    explicit MemoryUsageListView(QWidget *parent);

    // The menu of a row with sections ("&Hide Memory Sections" or "&Show Memory Sections"); null
    // for a row without. The caller owns it.
    KestPopupMenu *menuForItem(QTreeWidgetItem *item);

public slots:
    void mouseButtonPressed(QTreeWidgetItem *item);
    void contextMenuRequested(const QPoint &position);
};

class MemoryUsageWindow : public KestDockWindow {
    Q_OBJECT
    // Every row, children after their segment, as "name range usage" joined by "; ", for
    // scripted runs.
    Q_PROPERTY(QString usageText READ usageText)
public:
    MemoryUsageWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName, QWidget *mainWindow,
                      const QString &objectName, ShellContext context);

    QString defaultDockSite(const QString &perspective) const override;
    MemoryUsageListView *listView() const { return list; }
    bool isUpToDate() const { return upToDate; }
    QString usageText() const;

public slots:
    void update();
    void invalidate();

protected:
    void showEvent(QShowEvent *event) override;

private:
    int sizeUnitMode() const;

    MemoryUsageListView *list = nullptr;
    ShellContext shell;
    bool upToDate = false;
};
