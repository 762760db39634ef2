#include "debugger/gui/WatchWindow.h"

#include "core/ParserException.h"
#include "debugger/DisplayFormat.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/gui/QuickWatchDialog.h"
#include "ide/shell/DockHost.h"
#include "kit/KestLineEdit.h"
#include "kit/WidgetStrip.h"

#include <QTimer>

namespace {

// The update combo's entries and their periods (0: the timer stays stopped).
struct UpdatePeriod {
    const char *text;
    int period;
};
const UpdatePeriod updatePeriods[] = {
    {"Never", 0},          {"Twice a Second", 500}, {"Each Second", 1000}, {"Two Seconds", 2000},
    {"Three Seconds", 3000}, {"Four Seconds", 4000}, {"Five Seconds", 5000},
};

bool debugging(const QObject *window)
{
    const int state = dockHostOf(window)->ideState();
    return state == DockHost::Running || state == DockHost::Stopped;
}

// What a reset keeps of a watch.
struct WatchState {
    FilePath file;
    int line;
    QString name;
    QString expression;
    int radix;
    bool pointerAsked;
    int displayMode;
    bool arrayAsked;
    int elementCount;
    QString listNextField;
};

} // namespace

// ---- The view

WatchVariableView::WatchVariableView(QWidget *parent, ShellContext shell) : VariableView(parent, true, std::move(shell)) {}

void WatchVariableView::refresh(Frame *frame)
{
    QList<VariableViewItem *> watches;
    for (VariableViewItem *row : topRows())
        if (!row->text(0).isEmpty())
            watches.append(row);
    beginStopComparison();
    beginUpdate();
    for (VariableViewItem *row : watches) {
        currentParent = row;
        EvaluationContext evaluation;
        evaluation.frame = frame;
        evaluation.file = row->contextFile;
        evaluation.line = row->contextLine;
        try {
            evaluateInto(evaluation, row->text(0), row->expression);
        } catch (const ParserException &error) {
            currentParent = nullptr;
            row->state = VariableViewItem::NotEvaluated;
            row->clearValueColumns();
            row->setText(1, error.message());
            row->setColumnFill(1, 0);
            row->setValueEditable(false);
            while (row->childCount() > 0)
                deleteRow(static_cast<VariableViewItem *>(row->child(row->childCount() - 1)));
        }
    }
    currentParent = nullptr;
    endUpdate();
}

// ---- The window

WatchWindow::WatchWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                         QWidget *mainWindow, const QString &objectName, ShellContext context,
                         WatchWindowGroup *group)
    : VariableWindow(caption, pixmap, commandName, mainWindow, objectName, std::move(context)), windowGroup(group)
{
    auto *view = new WatchVariableView(this, shellContext());
    // "watch-list-1" for "Watch1Window": each of the four lists can be found by name.
    const QString number = commandName.mid(5, 1);
    view->setObjectName(number.size() == 1 && number.at(0).isDigit() ? QStringLiteral("watch-list-") + number
                                                                     : QStringLiteral("watch-list"));
    setView(view, QString());
    timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("watch-window-update-timer"));
    connect(timer, &QTimer::timeout, this, &WatchWindow::timerUpdate);
    connect(view, &VariableView::itemRenamed, this, &WatchWindow::renamedItem);
    connect(view, &VariableView::itemClickedAt, this, &WatchWindow::clickedItem);
    followMainWindowSignal(mainWindow, SIGNAL(solutionClosed()), this, SLOT(solutionClosed()));
    if (windowGroup)
        windowGroup->addWindow(this);
    view->ensurePlaceholderRow();
}

WatchWindow::~WatchWindow() = default;

WatchVariableView *WatchWindow::watchView() const
{
    return static_cast<WatchVariableView *>(variableView());
}

void WatchWindow::populateToolStrip()
{
    WidgetStrip *strip = toolStrip();
    combo = new KestComboBox(strip, QStringLiteral("watch-window-update-frequency-combo:flat"));
    combo->setToolTip(QStringLiteral("Real time update frequency"));
    for (const auto &period : updatePeriods)
        combo->addItem(QLatin1String(period.text));
    connect(combo, &QComboBox::activated, this, &WatchWindow::comboActivated);
    strip->addWidget(combo);
    strip->addSeparator();
    VariableWindow::populateToolStrip();
}

QString WatchWindow::defaultDockSite(const QString &perspective) const
{
    if (perspective == QLatin1String("Debug") && commandId() == QLatin1String("Watch1Window"))
        return QStringLiteral("*DockRightMiddle");
    return QStringLiteral("DockRightMiddle");
}

void WatchWindow::addWatch(const FilePath &file, int line, const QString &expression)
{
    addWatchItem(file, line, expression, expression);
}

void WatchWindow::addWatchNamed(const QString &name, const QString &expression)
{
    addWatchItem(FilePath(), 0, name, expression);
}

void WatchWindow::addWatchItem(const FilePath &file, int line, const QString &name, const QString &expression)
{
    WatchVariableView *view = watchView();
    if (expression.isEmpty())
        return;
    if (VariableViewItem *existing = view->findItem(expression); existing && !existing->text(0).isEmpty()) {
        view->setCurrentItem(existing);
        return;
    }
    view->currentParent = nullptr;
    EvaluationContext evaluation;
    evaluation.frame = debugging(this) ? view->currentFrame() : nullptr;
    evaluation.file = file;
    evaluation.line = line;
    try {
        view->evaluateInto(evaluation, name, expression);
        view->updateActions(static_cast<VariableViewItem *>(view->currentItem()));
        for (VariableViewItem *row : view->topRows())
            if (row->expression == expression)
                row->setNameEditable(true);
    } catch (const ParserException &error) {
        VariableViewItem *row = renamingItem;
        if (!row) {
            row = new VariableViewItem(view, nullptr);
        } else {
            row->reset();
        }
        view->spareTopItem = nullptr;
        row->initialise(file, line, name, expression, ExpressionValue(), QString(), defaultDisplayRadix(), QString(), 0);
        row->clearValueColumns();
        row->setText(1, error.message());
        row->state = VariableViewItem::NotEvaluated;
        row->setNameEditable(true);
        row->setValueEditable(false);
        view->forgetIndex();
    }
    view->currentParent = nullptr;
}

void WatchWindow::removeWatch(const FilePath &, int, const QString &name)
{
    WatchVariableView *view = watchView();
    for (VariableViewItem *row : view->topRows())
        if (row->text(0) == name && !name.isEmpty()) {
            view->deleteRow(row);
            view->sweepStale();
            break;
        }
    view->ensurePlaceholderRow();
}

void WatchWindow::clickedItem(QTreeWidgetItem *item, const QPoint &, int)
{
    if (item)
        textBeforeRename = item->text(0);
}

void WatchWindow::renamedItem(QTreeWidgetItem *item, int column, const QString &text)
{
    if (column != 0 || !item)
        return;
    WatchVariableView *view = watchView();
    auto *row = static_cast<VariableViewItem *>(item);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        if (!row->text(0).isEmpty())
            view->deleteRow(row);
        view->ensurePlaceholderRow();
        return;
    }
    if (VariableViewItem *existing = view->findItem(trimmed); existing && !existing->text(0).isEmpty()) {
        if (existing != row) {
            view->setCurrentItem(existing);
            row->setText(0, textBeforeRename);
            dockHostOf(this)->showError(QStringLiteral("'%1' already watched").arg(trimmed));
        }
        return;
    }
    while (row->childCount() > 0)
        view->deleteRow(static_cast<VariableViewItem *>(row->child(row->childCount() - 1)));
    view->spareTopItem = row;
    renamingItem = row;
    row->setExpanded(false);
    row->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    try {
        addWatch(row->contextFile, row->contextLine, trimmed);
    } catch (...) {
        view->spareTopItem = nullptr;
        renamingItem = nullptr;
        throw;
    }
    view->spareTopItem = nullptr;
    renamingItem = nullptr;
    view->ensurePlaceholderRow();
}

void WatchWindow::refresh()
{
    if (!debugging(this))
        return;
    watchView()->refresh(watchView()->currentFrame());
    if (windowGroup)
        windowGroup->setActiveWatchWindow(this);
}

void WatchWindow::timerUpdate()
{
    if (dockHostOf(this)->ideState() == DockHost::Stopped || !isVisible() || !debugging(this))
        return;
    watchView()->refresh(nullptr);
}

void WatchWindow::comboActivated(int index)
{
    timer->stop();
    if (index >= 1 && index < int(std::size(updatePeriods)))
        timer->start(updatePeriods[index].period);
}

void WatchWindow::start(ProjectElement *project, const QString &configuration)
{
    VariableWindow::start(project, configuration);
    if (timer && combo)
        comboActivated(combo->currentIndex());
}

void WatchWindow::reset()
{
    VariableWindow::reset();
    timer->stop();
    WatchVariableView *view = watchView();
    QList<WatchState> kept;
    for (VariableViewItem *row : view->topRows())
        if (!row->text(0).isEmpty())
            kept.append({row->contextFile, row->contextLine, row->text(0), row->expression, row->radix,
                         row->pointerAsked, row->displayMode, row->arrayAsked, row->elementCount, row->listNextField});
    view->removeAllRows();
    VariableViewItem *after = nullptr;
    for (const WatchState &watch : kept) {
        auto *row = new VariableViewItem(view, after);
        row->initialise(watch.file, watch.line, watch.name, watch.expression, ExpressionValue(), QString(), watch.radix,
                        QString(), 0);
        row->clearValueColumns();
        row->state = VariableViewItem::NotEvaluated;
        row->pointerAsked = watch.pointerAsked;
        row->displayMode = watch.displayMode;
        row->arrayAsked = watch.arrayAsked;
        row->elementCount = watch.elementCount;
        row->setListNextField(watch.listNextField);
        row->setNameEditable(true);
        after = row;
    }
    view->ensurePlaceholderRow();
}

void WatchWindow::editorLinesChanged(const FilePath &file, int line, int count)
{
    for (VariableViewItem *row : watchView()->topRows()) {
        if (row->text(0).isEmpty() || row->contextFile != file || row->contextLine < line)
            continue;
        if (count > 0)
            row->contextLine += count;
        else if (row->contextLine < line - count)
            row->state = VariableViewItem::Stale;
        else
            row->contextLine += count;
    }
}

void WatchWindow::solutionClosed()
{
    timer->stop();
    watchView()->deleteAllWatches();
}

// ---- The group

WatchWindowGroup::WatchWindowGroup(ShellContext context, QObject *parent) : QObject(parent), shell(std::move(context)) {}

void WatchWindowGroup::addWindow(WatchWindow *window)
{
    all.append(window);
}

QList<WatchWindow *> WatchWindowGroup::windows() const
{
    QList<WatchWindow *> alive;
    for (const QPointer<WatchWindow> &window : all)
        if (window)
            alive.append(window);
    return alive;
}

WatchWindow *WatchWindowGroup::activeWatchWindow() const
{
    if (active)
        return active;
    const QList<WatchWindow *> alive = windows();
    return alive.isEmpty() ? nullptr : alive.first();
}

void WatchWindowGroup::setActiveWatchWindow(WatchWindow *window)
{
    active = window;
}

void WatchWindowGroup::addWatch(const FilePath &file, int line, const QString &expression, bool show)
{
    WatchWindow *window = activeWatchWindow();
    if (!window)
        return;
    window->addWatch(file, line, expression);
    if (show && debugging(window))
        dockHostOf(window)->showWindow(window);
}

void WatchWindowGroup::removeWatch(const QString &expression)
{
    if (WatchWindow *window = activeWatchWindow())
        window->removeWatch(FilePath(), 0, expression);
}

void WatchWindowGroup::quickWatch(QWidget *parent, const FilePath &file, int line, const QString &expression)
{
    QuickWatchDialog dialog(parent, shell, file.path(), line);
    dialog.setExpression(expression);
    dialog.exec();
}
