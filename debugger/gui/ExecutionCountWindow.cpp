#include "debugger/gui/ExecutionCountWindow.h"

#include "debugger/SymbolicDebuggerInterface.h"
#include "ide/shell/DockHost.h"
#include "kit/KestLinearGradient.h"
#include "kit/KestListView.h"
#include "kit/KestPopupMenu.h"

#include <QHash>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

ExecutionCountWindow::ExecutionCountWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                                           QWidget *mainWindow, const QString &objectName)
    : DisplayWindow(caption, pixmap, commandName, mainWindow, objectName, true), list(new KestListView(this)),
      timer(new QTimer(this))
{
    timer->setObjectName(QStringLiteral("execution-count-update-timer"));
    connect(timer, &QTimer::timeout, this, &ExecutionCountWindow::timerUpdate);
    list->setObjectName(QStringLiteral("execution-count-list"));
    list->setHeaderLabels({QStringLiteral("Samples"), QStringLiteral("Details"), QStringLiteral("Function")});
    list->headerItem()->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    list->setAllColumnsShowFocus(true);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    list->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    list->setSorting(0, false);
    contentsLayout()->addWidget(list);
    setFocusProxy(list);
    setStatusListView(list, QStringLiteral("No trace data"));
    connect(list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { gotoSource(item); });
}

QString ExecutionCountWindow::defaultDockSite(const QString &) const
{
    return QStringLiteral("DockBottom");
}

QSize ExecutionCountWindow::sizeHint() const
{
    // Characters of each column: the samples, the bar, and a function name as long as the
    // run-time library's (the column sizes to its names, the bar takes what is left).
    constexpr int samples = 10, bar = 16, name = 40;
    const int character = QFontMetrics(list->font()).horizontalAdvance(QLatin1Char('x'));
    const int chrome = list->verticalScrollBar()->sizeHint().width() + 4 * list->frameWidth() + 16;
    QSize hint = DisplayWindow::sizeHint();
    hint.setWidth(std::max(hint.width(), (samples + bar + name) * character + chrome));
    return hint;
}

QString ExecutionCountWindow::rowsText() const
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (auto *function = dynamic_cast<TopLevelCountItem *>(list->topLevelItem(i)))
            rows << QStringLiteral("%1 %2").arg(function->text(2)).arg(function->count());
    return rows.join(QStringLiteral("; "));
}

QString ExecutionCountWindow::instructionsText() const
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *function = list->topLevelItem(i);
        for (int j = 0; j < function->childCount(); ++j)
            if (auto *row = dynamic_cast<EListViewItem *>(function->child(j)))
                rows << QStringLiteral("%1=%2=%3").arg(row->text(2)).arg(row->count()).arg(row->text(1));
    }
    return rows.join(QStringLiteral("; "));
}

QStringList ExecutionCountWindow::contentsAsText() const
{
    QStringList lines;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *function = list->topLevelItem(i);
        lines << function->text(0) + QLatin1Char('\t') + function->text(2);
        for (int j = 0; j < function->childCount(); ++j) {
            QTreeWidgetItem *row = function->child(j);
            lines << QStringLiteral("\t%1\t%2\t%3").arg(row->text(0), row->text(1), row->text(2));
        }
    }
    return lines;
}

QString ExecutionCountWindow::addressText(unsigned address) { return debuggerAddressText(address); }

QString ExecutionCountWindow::locationText(unsigned address, bool data) { return debuggerLocationText(address, data); }

void ExecutionCountWindow::refresh()
{
    list->clear();
    showStatus();
    SymbolicDebuggerInterface *target = debugger();
    const int state = dockHostOf(this)->ideState();
    if (!target || (state != DockHost::Running && state != DockHost::Stopped))
        return;
    if (!target->isTraceEnabled()) {
        setStatusText(QStringLiteral("Trace disabled"));
        return;
    }
    target->rewindExecutionCounts();
    largest = 1;
    list->suspendSorting();
    // The rows by name, so a large profile finds its function at once; the list's own search
    // would make the pass quadratic.
    QHash<QString, TopLevelCountItem *> functions;
    unsigned address = 0;
    unsigned count = 0;
    QString text;
    while (target->nextExecutionCount(address, count, 0, text)) {
        list->setRootIsDecorated(true);
        QString name;
        unsigned symbolAddress = SymbolicDebuggerInterface::noAddress;
        target->codeSymbolAt(address, name, symbolAddress);
        if (name.isEmpty())
            name = target->addressText(address);
        TopLevelCountItem *&function = functions[name];
        if (!function)
            function = new TopLevelCountItem(list, 0, name);
        new EListViewItem(function, address, int(count), text);
        function->setCount(function->count() + count);
        largest = std::max(largest, function->count());
    }
    list->resumeSorting();
}

void ExecutionCountWindow::timerUpdate()
{
    if (dockHostOf(this)->ideState() == DockHost::Stopped)
        return;
    if (isVisible())
        refresh();
}

void ExecutionCountWindow::switched(ProjectElement *, const QString &)
{
    list->clear();
}

void ExecutionCountWindow::start(ProjectElement *, const QString &)
{
    if (autoRefreshFlag)
        timer->start(1000);
}

void ExecutionCountWindow::reset()
{
    DisplayWindow::reset();
    timer->stop();
    list->clear();
}

void ExecutionCountWindow::gotoSource(QTreeWidgetItem *item)
{
    auto *row = dynamic_cast<EListViewItem *>(item);
    if (!row)
        return;
    dockHostOf(this)->locateToPC(row->address());
    list->setCurrentItem(row);
    row->setSelected(true);
}

void ExecutionCountWindow::autoRefresh()
{
    autoRefreshFlag = !autoRefreshFlag;
    if (autoRefreshFlag)
        timer->start(1000);
    else
        timer->stop();
}

void ExecutionCountWindow::clear()
{
    list->clear();
    if (SymbolicDebuggerInterface *target = debugger())
        target->clearExecutionCounts();
}

void ExecutionCountWindow::addContextMenuItems(KestPopupMenu *menu)
{
    QAction *automatic = menu->addAction(QStringLiteral("&Auto Refresh"));
    automatic->setCheckable(true);
    automatic->setChecked(autoRefreshFlag);
    connect(automatic, &QAction::triggered, this, &ExecutionCountWindow::autoRefresh);
    connect(menu->addAction(QStringLiteral("Clear")), &QAction::triggered, this, &ExecutionCountWindow::clear);
}

void ExecutionCountWindow::showProgress(const QString &text, double fraction)
{
    static QString lastShown;
    int split = 0;
    const QPixmap picture = drawPercentageBar(text, list->font(), float(fraction), &split);
    const QString key = text + QLatin1Char('\n') + QString::number(split);
    if (key == lastShown)
        return;
    lastShown = key;
    list->setEmptyPixmap(picture);
    list->viewport()->repaint();
}
