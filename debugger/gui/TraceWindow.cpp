#include "debugger/gui/TraceWindow.h"

#include "debugger/SymbolicDebuggerInterface.h"
#include "ide/shell/DockHost.h"
#include "kit/ForwardBackBox.h"
#include "kit/KestLineEdit.h"
#include "kit/KestLinearGradient.h"
#include "kit/KestListView.h"
#include "kit/KestPopupMenu.h"
#include "kit/KitIcons.h"
#include "kit/WidgetStrip.h"

#include <QApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <cmath>

namespace {

struct FilterRow {
    const char *tip;
    KitIconId icon;
    unsigned bits;      // what the button adds to or takes from the mask
    unsigned stateBit;  // what decides its on-state after a shift-click
};
const FilterRow filterRows[TraceWindow::FilterCount] = {
    {"Exceptions", KitIconId::TraceExceptionStart, 0x118, 0x8},
    {"Sleep", KitIconId::TraceSleep, 0x80, 0x80},
    {"Data Trace", KitIconId::TraceDataWrite, 0x1800, 0x800},
    {"Samples", KitIconId::TraceSample, 0x1, 0x1},
    {"Errors", KitIconId::TraceError, 0x2, 0x2},
    {"Instrumentation", KitIconId::Pinned, 0x200, 0x200},
};

// A green tick (include the names) or a red cross (exclude them), 16 x 16.
QPixmap filterModePixmap(bool include)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (include) {
        painter.setPen(QPen(QColor(40, 160, 40), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    } else {
        painter.setPen(QPen(QColor(210, 40, 40), 2.4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(4, 4), QPointF(12, 12));
        painter.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
    return pixmap;
}

// The name an exception entry stands for: its text up to the first blank.
QString exceptionName(const QString &text)
{
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    return space < 0 ? text : text.left(space);
}

QLabel *statsLabel(const QString &text, const char *name, Qt::Alignment alignment, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Names come from the program's symbols: never markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setObjectName(QLatin1String(name));
    if (alignment)
        label->setAlignment(alignment);
    return label;
}

}  // namespace

// ---- TraceFilterBox

TraceFilterBox::TraceFilterBox(QWidget *parent, const QString &name)
    : QFrame(parent), edit(new KestLineEdit(this)), button(new KestToolButton(this, QStringLiteral("clear-toolbutton-no-background")))
{
    if (!name.isEmpty())
        setObjectName(name);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit, 100);
    layout->addWidget(button);
    // Focus on the box is focus on its text.
    setFocusProxy(edit);
    button->setFixedSize(16, 16);
    button->setToolTip(QStringLiteral("Include/Exclude Symbols"));
    connect(edit, &KestLineEdit::badgeClicked, this, &TraceFilterBox::badgeClicked);
    connect(button, &QToolButton::clicked, this, &TraceFilterBox::flipFilter);
    // Nothing is connected yet, so the first flip only sets the include look.
    including = false;
    flipFilter();
}

QStringList TraceFilterBox::patterns() const
{
    return edit->text().split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

void TraceFilterBox::flipFilter()
{
    including = !including;
    button->setIcon(filterModePixmap(including));
    emit filterFlipped();
}

// ---- TraceFocusButton

TraceFocusButton::TraceFocusButton(const QString &text, QTreeWidgetItem *row, QWidget *parent)
    : KestToolButton(KestLinearGradient(33), KestLinearGradient(14), text, parent), item(row)
{
    connect(this, &QToolButton::clicked, this, &TraceFocusButton::focusItem);
}

void TraceFocusButton::focusItem()
{
    QTreeWidget *view = item ? item->treeWidget() : nullptr;
    if (!view)
        return;
    view->setCurrentItem(item);
    view->scrollToItem(item);
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->hide();
    view->setFocus();
}

// ---- TraceWindow

TraceWindow::TraceWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                         QWidget *mainWindow, const QString &objectName)
    : DisplayWindow(caption, pixmap, commandName, mainWindow, objectName, true), list(new KestListView(this))
{
    WidgetStrip *strip = toolStrip();
    strip->addWidget(new QLabel(QStringLiteral("Show:"), strip));
    for (int i = 0; i < FilterCount; ++i) {
        auto *button = new KestToolButton(strip, QStringLiteral("trace-filter-%1").arg(i));
        button->setIcon(kitIcon(filterRows[i].icon));
        button->setToolTip(QLatin1String(filterRows[i].tip));
        button->setCheckable(true);
        button->setChecked(true);
        connect(button, &QAbstractButton::toggled, this, [this, i](bool on) { filterToggled(i, on); });
        connect(button, &KestToolButton::shiftClicked, this, [this, i] { filterOnly(i); });
        buttons[i] = button;
        strip->addWidget(button);
    }
    strip->addSeparator();
    statsButton = new KestToolButton(strip, QStringLiteral("trace-statistics"));
    statsButton->setIcon(kitIcon(KitIconId::TraceExceptionEnd));
    statsButton->setToolTip(QStringLiteral("Exception Statistics"));
    statsMenu = new KestPopupMenu(statsButton, QStringLiteral("trace-statistics-popup"));
    statsButton->setMenu(statsMenu);
    statsButton->setPopupMode(QToolButton::InstantPopup);
    strip->addWidget(statsButton);
    fillStatistics();
    strip->addSeparator();
    sourceTitle = new QLabel(QStringLiteral("Source: "), strip);
    sources = new KestComboBox(strip, QStringLiteral("TraceSourceCombo:flat"));
    sourceTitle->hide();
    sources->hide();
    strip->addWidget(sourceTitle);
    strip->addWidget(sources);
    strip->addWidget(new QLabel(QStringLiteral("Start At: "), strip));
    startAt = new ForwardBackBox(strip);
    startAt->setObjectName(QStringLiteral("TraceStartAt:flat"));
    startAt->lineEdit()->setText(QStringLiteral("0"));
    strip->addWidget(startAt);
    strip->addWidget(new QLabel(QStringLiteral("Display: "), strip));
    display = new KestLineEdit(strip, QStringLiteral("TraceDisplay:flat"));
    display->setText(QStringLiteral("1000"));
    // Room for the count and its "of N" badge.
    display->setMinimumWidth(display->fontMetrics().horizontalAdvance(QStringLiteral("1000 of 1000000")) + 24);
    strip->addWidget(display);
    strip->addWidget(new QLabel(QStringLiteral("Filter: "), strip));
    filter = new TraceFilterBox(strip, QStringLiteral("TraceFilter:flat"));
    strip->addWidget(filter, 1);

    list->setObjectName(QStringLiteral("trace-list"));
    list->setAllColumnsShowFocus(true);
    list->setViewFlags(2048);
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QStringLiteral("Timestamp"), QStringLiteral("Code"), QStringLiteral("Description"),
                           QStringLiteral("Address"), QStringLiteral("Symbol"), QStringLiteral("Entry")});
    list->headerItem()->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    list->headerItem()->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    list->setSorting(-1);
    list->header()->setSectionsClickable(false);
    list->header()->setStretchLastSection(false);
    for (int column = 0; column < 6; ++column)
        list->header()->setSectionResizeMode(column, column == 2 ? QHeaderView::Stretch
                                                                 : QHeaderView::ResizeToContents);
    contentsLayout()->addWidget(list);
    setFocusProxy(list);
    setStatusListView(list, QStringLiteral("No trace data"));

    connect(startAt->lineEdit(), &QLineEdit::returnPressed, this, &TraceWindow::refresh);
    connect(startAt, &ForwardBackBox::forwardClicked, this, &TraceWindow::goForward);
    connect(startAt, &ForwardBackBox::backClicked, this, &TraceWindow::goBack);
    connect(display, &QLineEdit::returnPressed, this, &TraceWindow::refresh);
    connect(filter->lineEdit(), &QLineEdit::returnPressed, this, &TraceWindow::refresh);
    connect(filter, &TraceFilterBox::filterFlipped, this, &TraceWindow::refresh);
    connect(sources, qOverload<int>(&QComboBox::activated), this, &TraceWindow::traceSourceChanged);
    // Activation is Return and, under the toolkit's default style, a double-click.
    connect(list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { gotoSource(item); });
}

QString TraceWindow::defaultDockSite(const QString &) const
{
    return QStringLiteral("DockBottom");
}

int TraceWindow::rowCount() const
{
    return list->topLevelItemCount();
}

QString TraceWindow::rowsText() const
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column)
            cells << list->topLevelItem(i)->text(column).trimmed();
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows.join(QStringLiteral("; "));
}

QStringList TraceWindow::contentsAsText() const
{
    QStringList lines;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column)
            cells << list->topLevelItem(i)->text(column).trimmed();
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines;
}

QString TraceWindow::statisticsText() const
{
    const QList<QAction *> items = statsMenu->actions();
    auto *widgetItem = items.isEmpty() ? nullptr : qobject_cast<QWidgetAction *>(items.front());
    QWidget *frame = widgetItem ? widgetItem->defaultWidget() : nullptr;
    auto *grid = frame ? qobject_cast<QGridLayout *>(frame->layout()) : nullptr;
    if (!grid)
        return items.isEmpty() ? QString() : items.front()->text();
    QStringList lines;
    for (int row = 2; row < grid->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < 6; ++column) {
            QLayoutItem *item = grid->itemAtPosition(row, column);
            QWidget *cell = item ? item->widget() : nullptr;
            if (auto *label = qobject_cast<QLabel *>(cell))
                cells << label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(cell))
                cells << button->text();
        }
        lines << cells.join(QLatin1Char(' '));
    }
    return lines.join(QStringLiteral("; "));
}

unsigned TraceWindow::integerMean(const Statistics &record)
{
    return record.count ? record.sum / record.count : 0;
}

unsigned TraceWindow::deviation(const Statistics &record)
{
    if (!record.count)
        return 0;
    const double variance = std::max(0.0, double(record.squares) / double(record.count));
    return static_cast<unsigned>(std::ceil(std::sqrt(variance)));
}

QString TraceWindow::addressText(unsigned address) { return debuggerAddressText(address); }

QString TraceWindow::locationText(unsigned address, bool data) { return debuggerLocationText(address, data); }

void TraceWindow::refresh()
{
    const auto *current = dynamic_cast<TListViewItem *>(list->currentItem());
    const unsigned remembered = current ? current->sequence() : 0;
    pictures.clear();
    // The popup's buttons point at rows about to go.
    stats.clear();
    fillStatistics();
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

    const QString chosenSource = sources->currentText();
    sources->clear();
    sources->addItems(target->traceSourceNames());
    const int chosen = sources->findText(chosenSource, Qt::MatchExactly);
    if (chosen >= 0)
        sources->setCurrentIndex(chosen);
    const bool several = sources->count() >= 2;
    sourceTitle->setVisible(several);
    sources->setVisible(several);
    target->setTraceSource(sources->currentText());
    target->setTraceFilter(filter->patterns(), filter->include());

    const unsigned total = target->traceEntryCount(mask);
    display->setBadge(QStringLiteral("of %1").arg(total));
    bool ok = false;
    qint64 start = startAt->lineEdit()->text().trimmed().toLongLong(&ok);
    if (!ok)
        start = 0;
    if (start < 0)
        start += total;
    // Further back than the first entry is the first entry.
    start = std::max<qint64>(0, start);
    unsigned count = display->text().trimmed().toUInt(&ok);
    if (!ok)
        count = 0;

    list->suspendSorting();
    target->startTraceRead(mask, static_cast<unsigned>(std::min<qint64>(start, 0xFFFFFFFFll)));
    QMap<QString, unsigned> pending;
    std::uint64_t previousMark = 0;
    TListViewItem *previous = nullptr;
    TListViewItem *candidate = nullptr;
    unsigned made = 0;
    unsigned address = 0;
    std::uint64_t timestamp = 0;
    QString text;
    int kind = 0;
    unsigned index = 0;
    while (made < count && target->nextTraceEntry(mask, address, timestamp, text, kind, index)) {
        const auto low = static_cast<unsigned>(timestamp);
        auto *row = new TListViewItem(kind, list, previous, index, timestamp ? QString::number(low) : QString(),
                                      static_cast<int>(address), text);
        previous = row;
        ++made;
        if (index <= remembered)
            candidate = row;
        if (!(unsigned(kind) & mask))
            continue;
        switch (kind) {
        case TListViewItem::Error:
            row->setColumnFill(-1, 57);
            pending.clear();
            break;
        case TListViewItem::ExceptionStart:
            if (timestamp)
                pending.insert(exceptionName(text), low);
            break;
        case TListViewItem::ExceptionEnd: {
            const QString name = exceptionName(text);
            const auto started = pending.constFind(name);
            if (!timestamp || started == pending.constEnd())
                break;
            const unsigned d = low - *started;
            row->setTickCount(static_cast<int>(d));
            Statistics &record = stats[name];
            if (d < record.minimum) {
                record.minimum = d;
                record.minimumRow = row;
            }
            if (d > record.maximum) {
                record.maximum = d;
                record.maximumRow = row;
            }
            // The first duration is both; a record never stays without its rows.
            if (!record.minimumRow)
                record.minimumRow = row;
            if (!record.maximumRow)
                record.maximumRow = row;
            record.sum += d;
            ++record.count;
            const float x = float(d);
            const float delta = x - record.mean;
            record.mean += delta / float(record.count);
            record.squares += delta * (x - record.mean);
            break;
        }
        case 1024:
            if (timestamp) {
                if (previousMark)
                    row->setTickCount(static_cast<int>(low - static_cast<unsigned>(previousMark)));
                previousMark = timestamp;
            }
            break;
        default:
            break;
        }
    }
    QTreeWidgetItem *shown = candidate ? candidate : list->topLevelItem(0);
    if (shown) {
        list->setCurrentItem(shown);
        list->scrollToItem(shown);
    }
    list->resumeSorting();
    fillStatistics();
}

void TraceWindow::fillStatistics()
{
    statsMenu->clear();
    if (stats.isEmpty()) {
        statsMenu->addAction(QStringLiteral("(No data)"))->setEnabled(false);
        return;
    }
    auto *frame = new QFrame(statsMenu);
    frame->setObjectName(QStringLiteral("trace-statistics-frame"));
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(3);
    const char *titles[] = {"Name", "Min", "Max", "Entries", "Mean", "SD"};
    for (int column = 0; column < 6; ++column)
        grid->addWidget(statsLabel(QLatin1String(titles[column]), "StatsTitle", Qt::AlignCenter, frame), 0, column);
    auto *line = new QFrame(frame);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 1, 0, 1, 6);
    int row = 2;
    for (auto it = stats.cbegin(); it != stats.cend(); ++it, ++row) {
        const Statistics &record = it.value();
        grid->addWidget(statsLabel(it.key(), "StatsTitle", {}, frame), row, 0);
        grid->addWidget(new TraceFocusButton(QString::number(record.minimum), record.minimumRow, frame), row, 1,
                        Qt::AlignRight);
        grid->addWidget(new TraceFocusButton(QString::number(record.maximum), record.maximumRow, frame), row, 2,
                        Qt::AlignRight);
        grid->addWidget(statsLabel(QString::number(record.count), "StatsLabel", Qt::AlignRight, frame), row, 3);
        grid->addWidget(statsLabel(QString::number(integerMean(record)), "StatsLabel", Qt::AlignRight, frame), row, 4);
        grid->addWidget(statsLabel(QString::number(deviation(record)), "StatsLabel", Qt::AlignRight, frame), row, 5);
    }
    auto *action = new QWidgetAction(statsMenu);
    action->setDefaultWidget(frame);
    statsMenu->addAction(action);
}

void TraceWindow::reset()
{
    DisplayWindow::reset();
    stats.clear();
    fillStatistics();
    list->clear();
    display->setBadge(QString());
}

void TraceWindow::gotoSource(QTreeWidgetItem *item)
{
    auto *row = dynamic_cast<TListViewItem *>(item);
    if (!row || row->address() == -1)
        return;
    dockHostOf(this)->locateToPC(static_cast<unsigned>(row->address()));
    list->setCurrentItem(row);
    row->setSelected(true);
}

void TraceWindow::addContextMenuItems(KestPopupMenu *menu)
{
    SymbolicDebuggerInterface *target = debugger();
    enabledItem = menu->addAction(QStringLiteral("Enabled"));
    enabledItem->setCheckable(true);
    enabledItem->setChecked(target && target->isTraceEnabled());
    menu->addSeparator();
    resetItem = menu->addAction(QStringLiteral("Reset"));
    connect(enabledItem, &QAction::triggered, this, [this, item = enabledItem.data()] { activated(item); });
    connect(resetItem, &QAction::triggered, this, [this, item = resetItem.data()] { activated(item); });
}

void TraceWindow::activated(QAction *item)
{
    SymbolicDebuggerInterface *target = debugger();
    if (item && item == enabledItem) {
        if (!target)
            return;
        enabled = !target->isTraceEnabled();
        target->setTraceEnabled(enabled);
        return;
    }
    if (item && item == resetItem && target)
        target->clearTrace();
    refresh();
}

void TraceWindow::reverseOrder()
{
    static bool ascending = false;
    ascending = !ascending;
    list->setSorting(0, ascending);
}

void TraceWindow::traceSourceChanged(int)
{
    refresh();
}

void TraceWindow::goBack()
{
    bool ok = false;
    qint64 start = startAt->lineEdit()->text().trimmed().toLongLong(&ok);
    if (!ok)
        start = 0;
    const unsigned count = display->text().trimmed().toUInt(&ok);
    startAt->lineEdit()->setText(QString::number(start - (ok ? qint64(count) : 0)));
    refresh();
}

void TraceWindow::goForward()
{
    bool ok = false;
    qint64 start = startAt->lineEdit()->text().trimmed().toLongLong(&ok);
    if (!ok)
        start = 0;
    const unsigned count = display->text().trimmed().toUInt(&ok);
    startAt->lineEdit()->setText(QString::number(start + (ok ? qint64(count) : 0)));
    refresh();
}

void TraceWindow::filterToggled(int which, bool on)
{
    if (settingButtons)
        return;
    if (on)
        mask |= filterRows[which].bits;
    else
        mask &= ~filterRows[which].bits;
    refresh();
}

void TraceWindow::filterOnly(int which)
{
    mask = filterRows[which].bits;
    settingButtons = true;
    for (int i = 0; i < FilterCount; ++i)
        buttons[i]->setChecked((mask & filterRows[i].stateBit) != 0);
    settingButtons = false;
    refresh();
}

void TraceWindow::applyTraceEnabled()
{
    if (SymbolicDebuggerInterface *target = debugger())
        target->setTraceEnabled(enabled);
}

void TraceWindow::showProgress(const QString &text, double fraction)
{
    // One picture for the whole run: the same text at the same split is not drawn again.
    static QString lastShown;
    int split = 0;
    const QPixmap picture = drawPercentageBar(text, list->font(), float(fraction), &split);
    const QString key = text + QLatin1Char('\n') + QString::number(split);
    if (key == lastShown)
        return;
    lastShown = key;
    pictures << text + QLatin1Char(' ') + QString::number(int(fraction * 100.0)) + QLatin1Char('%');
    list->setEmptyPixmap(picture);
    list->viewport()->repaint();
}

void TraceWindow::saveSessionState(QDomDocument &document, QDomElement &element, const QString &)
{
    QDomElement trace = document.createElement(QStringLiteral("Trace"));
    trace.setAttribute(QStringLiteral("enabled"), enabled ? QStringLiteral("Yes") : QStringLiteral("No"));
    element.appendChild(trace);
}

void TraceWindow::restoreSessionState(QDomDocument &, QDomElement &element, const QString &)
{
    const QDomElement trace = element.firstChildElement(QStringLiteral("Trace"));
    if (!trace.isNull() && trace.hasAttribute(QStringLiteral("enabled")))
        enabled = trace.attribute(QStringLiteral("enabled")) == QLatin1String("Yes");
}
