#include "target/gui/EEMTriggersWindow.h"

#include "core/IntegerText.h"
#include "kit/KestListView.h"
#include "kit/KestPopupMenu.h"
#include "target/jtag/MSP430JTAGMonitorInterface.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace {

const QStringList comparisons = {QStringLiteral("=="), QStringLiteral(">="), QStringLiteral("<="),
                                 QStringLiteral("!=")};
// The access types in ascending order of their bits (the control word AND 0x66).
const unsigned accessBits[16] = {0x00, 0x02, 0x04, 0x06, 0x20, 0x22, 0x24, 0x26,
                                 0x40, 0x42, 0x44, 0x46, 0x60, 0x62, 0x64, 0x66};

QString hexText(unsigned value)
{
    return QStringLiteral("0x") + QString::number(value, 16);
}

unsigned literal(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    return static_cast<unsigned>(parseIntegerLiteral(bytes.constData()));
}

const QString yes = QStringLiteral("Yes");
const QString no = QStringLiteral("No");

}  // namespace

// ---- Rows

EEMListViewItem::EEMListViewItem(QTreeWidget *list, QTreeWidgetItem *after, int index)
    : KestListViewItem(list, after), m_index(index)
{
}

int EEMListViewItem::compare(const QTreeWidgetItem *other, int column, bool ascending) const
{
    if (const auto *row = dynamic_cast<const EEMListViewItem *>(other))
        return m_index < row->m_index ? -1 : row->m_index < m_index ? 1 : 0;
    return KestListViewItem::compare(other, column, ascending);
}

EEMTriggersListViewItem::EEMTriggersListViewItem(QTreeWidget *list, QTreeWidgetItem *after, int index,
                                                 const QString &name, MSP430JTAGMonitorInterface *target)
    : EEMListViewItem(list, after, index)
{
    setText(0, name);
    const auto i = static_cast<uint32_t>(index);
    value = target->readEEMRegister(8 * i);
    control = target->readEEMRegister(8 * i + 2);
    mask = target->readEEMRegister(8 * i + 4);
}

void EEMTriggersListViewItem::updateTexts()
{
    setText(1, hexText(value));
    for (int column = 2; column <= 4; ++column) {
        const QStringList names = choices(column);
        const int current = currentChoice(column);
        setText(column, current >= 0 && current < names.size() ? names[current] : QString());
    }
    setText(5, hexText(mask));
}

QStringList EEMTriggersListViewItem::choices(int column) const
{
    return column == 3 ? comparisons : QStringList();
}

int EEMTriggersListViewItem::currentChoice(int column) const
{
    return column == 3 ? int(control >> 3 & 3) : -1;
}

void EEMTriggersListViewItem::setChoice(int column, int choice)
{
    if (column == 3)
        control = (control & ~0x18u) | (unsigned(choice) & 3) << 3;
}

void EEMTriggersListViewItem::cycleCell(int column)
{
    const int count = int(choices(column).size());
    if (count == 0)
        return;
    setChoice(column, (currentChoice(column) + 1) % count);
    updateTexts();
}

void EEMTriggersListViewItem::chooseCell(const QPoint &point, int column)
{
    const QStringList names = choices(column);
    if (names.isEmpty())
        return;
    const int current = currentChoice(column);
    KestPopupMenu menu(treeWidget(), QStringLiteral("eem-cell-menu"));
    QList<QAction *> items;
    for (int i = 0; i < names.size(); ++i) {
        QAction *item = menu.addAction(names[i]);
        item->setCheckable(true);
        item->setChecked(i == current);
        items << item;
    }
    QAction *picked = menu.exec(point);
    const int choice = picked ? int(items.indexOf(picked)) : current;
    setChoice(column, choice < 0 ? current : choice);
    updateTexts();
}

void EEMTriggersListViewItem::writeTrigger(MSP430JTAGMonitorInterface *target) const
{
    if (!target)
        return;
    const auto i = static_cast<uint32_t>(index());
    const std::pair<uint32_t, unsigned> copies[] = {{8 * i, value}, {8 * i + 2, control}, {8 * i + 4, mask}};
    for (const auto &[reg, copy] : copies)
        if (target->readEEMRegister(reg) != copy)
            target->writeEEMRegister(reg, copy);
}

EEMMBTriggersListViewItem::EEMMBTriggersListViewItem(QTreeWidget *list, QTreeWidgetItem *after, int index,
                                                     MSP430JTAGMonitorInterface *target)
    : EEMTriggersListViewItem(list, after, index, QStringLiteral("MB%1").arg(index), target)
{
    updateTexts();
}

QStringList EEMMBTriggersListViewItem::choices(int column) const
{
    if (column == 2)
        return {QStringLiteral("MAB"), QStringLiteral("MDB")};
    if (column == 4)
        return EEMTriggersWindow::accessTypeNames();
    return EEMTriggersListViewItem::choices(column);
}

int EEMMBTriggersListViewItem::currentChoice(int column) const
{
    if (column == 2)
        return int(control & 1);
    if (column == 4)
        return int(std::find(std::begin(accessBits), std::end(accessBits), control & 0x66) - std::begin(accessBits));
    return EEMTriggersListViewItem::currentChoice(column);
}

void EEMMBTriggersListViewItem::setChoice(int column, int choice)
{
    if (column == 2)
        control = (control & ~1u) | (unsigned(choice) & 1);
    else if (column == 4)
        control = (control & ~0x66u) | accessBits[choice & 15];
    else
        EEMTriggersListViewItem::setChoice(column, choice);
}

EEMCPUTriggersListViewItem::EEMCPUTriggersListViewItem(QTreeWidget *list, QTreeWidgetItem *after, int index,
                                                       int number, MSP430JTAGMonitorInterface *target)
    : EEMTriggersListViewItem(list, after, index, QStringLiteral("CPU%1").arg(number), target)
{
    updateTexts();
}

QStringList EEMCPUTriggersListViewItem::choices(int column) const
{
    if (column == 2)
        return EEMTriggersWindow::registerNames();
    if (column == 4)
        return {no, yes};
    return EEMTriggersListViewItem::choices(column);
}

int EEMCPUTriggersListViewItem::currentChoice(int column) const
{
    if (column == 2)
        return int(control >> 8 & 15);
    if (column == 4)
        return int(control >> 6 & 1);
    return EEMTriggersListViewItem::currentChoice(column);
}

void EEMCPUTriggersListViewItem::setChoice(int column, int choice)
{
    if (column == 2)
        control = (control & ~0xF00u) | (unsigned(choice) & 15) << 8;
    else if (column == 4)
        control = (control & ~0x40u) | (unsigned(choice) & 1) << 6;
    else
        EEMTriggersListViewItem::setChoice(column, choice);
}

// ---- Window

const QStringList &EEMTriggersWindow::accessTypeNames()
{
    static const QStringList names = {
        QStringLiteral("IFetch"), QStringLiteral("IFetch Hold"), QStringLiteral("No IFetch"),
        QStringLiteral("Don't care"), QStringLiteral("No IFetch & Read"), QStringLiteral("No IFetch & Write"),
        QStringLiteral("Read"), QStringLiteral("Write"), QStringLiteral("No IFetch & No DMA"),
        QStringLiteral("DMA (Read or Write)"), QStringLiteral("No DMA"), QStringLiteral("Write & No DMA"),
        QStringLiteral("No IFetch & Read & No DMA"), QStringLiteral("Read & No DMA"), QStringLiteral("Read & DMA"),
        QStringLiteral("Write & DMA")};
    return names;
}

const QStringList &EEMTriggersWindow::registerNames()
{
    static const QStringList names = {
        QStringLiteral("R0"),  QStringLiteral("R1"),  QStringLiteral("R2"),  QStringLiteral("R2-functional"),
        QStringLiteral("R4"),  QStringLiteral("R5"),  QStringLiteral("R6"),  QStringLiteral("R7"),
        QStringLiteral("R8"),  QStringLiteral("R9"),  QStringLiteral("R10"), QStringLiteral("R11"),
        QStringLiteral("R12"), QStringLiteral("R13"), QStringLiteral("R14"), QStringLiteral("R15")};
    return names;
}

EEMTriggersWindow::EEMTriggersWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                                     QWidget *mainWindow, const QString &objectName, EEMTargetSource source)
    : DisplayWindow(caption, pixmap, commandName, mainWindow, objectName, true), list(new KestListView(this)),
      target(std::move(source))
{
    list->setObjectName(QStringLiteral("eem-triggers-list"));
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    list->setSorting(-1);
    list->header()->setSectionsClickable(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    contentsLayout()->addWidget(list);
    setFocusProxy(list);
    auto cellAt = [this](const QPoint &point) { return list->header()->logicalIndexAt(point.x()); };
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item, int column) {
        onDoubleClicked(item, QCursor::pos(), column);
    });
    connect(list, &QWidget::customContextMenuRequested, this, [this, cellAt](const QPoint &point) {
        QTreeWidgetItem *item = list->itemAt(point);
        onContextMenuRequested(item, list->viewport()->mapToGlobal(point), item ? cellAt(point) : -1);
    });
    connect(list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (!filling)
            onItemRenamed(item, column, item->text(column));
    });
}

QString EEMTriggersWindow::defaultDockSite(const QString &) const
{
    return QStringLiteral("DockBottom");
}

QString EEMTriggersWindow::rowsText() const
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column)
            cells << list->topLevelItem(i)->text(column);
        rows << cells.join(QLatin1Char(' '));
    }
    return rows.join(QStringLiteral("; "));
}

void EEMTriggersWindow::refresh()
{
    filling = true;
    list->clear();
    cpuStop = stateStorage = cycleCounter = nullptr;
    MSP430JTAGMonitorInterface *device = jtag();
    if (!device) {
        filling = false;
        return;
    }
    combinations = std::max(0, int(device->deviceValue(35)));
    if (list->columnCount() != combinations + 6) {
        QStringList titles = {QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("Bus/Reg"),
                              QStringLiteral("Cmp"), QStringLiteral("Trig/HOLD"), QStringLiteral("Mask")};
        for (int k = 0; k < combinations; ++k)
            titles << QString::number(k);
        list->setColumnCount(0);
        list->setHeaderLabels(titles);
        // The cells are short: each column as wide as what it shows, the matrix in view.
        list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
    const int bus = std::max(0, int(device->deviceValue(22)));
    const int registerWrites = std::max(0, int(device->deviceValue(34)));
    QList<EEMTriggersListViewItem *> triggers;
    QTreeWidgetItem *previous = nullptr;
    for (int i = 0; i < bus + registerWrites; ++i) {
        EEMTriggersListViewItem *row = i < bus
                                           ? static_cast<EEMTriggersListViewItem *>(
                                                 new EEMMBTriggersListViewItem(list, previous, i, device))
                                           : new EEMCPUTriggersListViewItem(list, previous, i, i - bus, device);
        row->setFlags(row->flags() | Qt::ItemIsEditable);
        triggers << row;
        previous = row;
    }
    for (int k = 0; k < combinations; ++k) {
        const uint32_t bits = device->readEEMRegister(8 * uint32_t(k) + 6);
        for (int j = 0; j < triggers.size(); ++j)
            triggers[j]->setText(6 + k, (bits >> j & 1) ? yes : no);
    }
    const int total = bus + registerWrites;
    auto reaction = [&](const QString &name, int offset, uint32_t reg) {
        auto *row = new EEMListViewItem(list, previous, total + offset);
        row->setText(0, name);
        const uint32_t bits = device->readEEMRegister(reg);
        for (int k = 0; k < combinations; ++k)
            row->setText(6 + k, (bits >> k & 1) ? yes : no);
        previous = row;
        return row;
    };
    cpuStop = reaction(QStringLiteral("CPU Stop"), 0, 0x80);
    if (device->deviceValue(45))
        stateStorage = reaction(QStringLiteral("State Storage"), 1, 0x98);
    if (device->deviceValue(47))
        cycleCounter = reaction(QStringLiteral("Cycle Counter"), 2, 0xBE);
    filling = false;
}

unsigned EEMTriggersWindow::reactionRegister(const EEMListViewItem *row) const
{
    return row == cpuStop ? 0x80 : row == stateStorage ? 0x98 : 0xBE;
}

void EEMTriggersWindow::writeColumn(int k)
{
    MSP430JTAGMonitorInterface *device = jtag();
    if (!device)
        return;
    uint32_t bits = 0;
    int position = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (dynamic_cast<EEMTriggersListViewItem *>(list->topLevelItem(i))) {
            if (list->topLevelItem(i)->text(6 + k) == yes)
                bits |= 1u << position;
            ++position;
        }
    device->writeEEMRegister(8 * uint32_t(k) + 6, bits);
}

void EEMTriggersWindow::writeReaction(EEMListViewItem *row)
{
    MSP430JTAGMonitorInterface *device = jtag();
    if (!device || !row)
        return;
    uint32_t bits = 0;
    for (int k = 0; k < combinations; ++k)
        if (row->text(6 + k) == yes)
            bits |= 1u << k;
    device->writeEEMRegister(reactionRegister(row), bits);
}

void EEMTriggersWindow::onDoubleClicked(QTreeWidgetItem *item, const QPoint &, int column)
{
    MSP430JTAGMonitorInterface *device = jtag();
    auto *row = dynamic_cast<EEMListViewItem *>(item);
    if (!device || !row || column < 0)
        return;
    filling = true;
    auto *trigger = dynamic_cast<EEMTriggersListViewItem *>(row);
    if (trigger && column < 6) {
        trigger->cycleCell(column);
        filling = false;
        trigger->writeTrigger(device);
        // The value and the mask have no list to cycle through: they are typed in place.
        if (column == 1 || column == 5)
            list->editItem(trigger, column);
        return;
    }
    if (column >= 6) {
        row->setText(column, row->text(column) == yes ? no : yes);
        filling = false;
        if (trigger)
            writeColumn(column - 6);
        else
            writeReaction(row);
        return;
    }
    filling = false;
}

QString EEMTriggersWindow::chooseYesNo(const QPoint &point, const QString &current)
{
    KestPopupMenu menu(list, QStringLiteral("eem-cell-menu"));
    QAction *noItem = menu.addAction(no);
    QAction *yesItem = menu.addAction(yes);
    noItem->setCheckable(true);
    yesItem->setCheckable(true);
    (current == yes ? yesItem : noItem)->setChecked(true);
    QAction *picked = menu.exec(point);
    return picked == yesItem ? yes : picked == noItem ? no : current;
}

void EEMTriggersWindow::onContextMenuRequested(QTreeWidgetItem *item, const QPoint &point, int column)
{
    auto *row = dynamic_cast<EEMListViewItem *>(item);
    if (!row || column < 0) {
        KestPopupMenu menu(list, QStringLiteral("eem-triggers-menu"));
        QAction *refreshItem = menu.addAction(QStringLiteral("Refresh"));
        if (menu.exec(point) == refreshItem)
            refresh();
        return;
    }
    MSP430JTAGMonitorInterface *device = jtag();
    auto *trigger = dynamic_cast<EEMTriggersListViewItem *>(row);
    if (trigger && column < 6) {
        filling = true;
        trigger->chooseCell(point, column);
        filling = false;
        trigger->writeTrigger(device);
        return;
    }
    if (column >= 6) {
        const QString chosen = chooseYesNo(point, row->text(column));
        filling = true;
        row->setText(column, chosen);
        filling = false;
        if (trigger)
            writeColumn(column - 6);
        else
            writeReaction(row);
    }
}

void EEMTriggersWindow::onItemRenamed(QTreeWidgetItem *item, int column, const QString &text)
{
    auto *trigger = dynamic_cast<EEMTriggersListViewItem *>(item);
    if (!trigger || (column != 1 && column != 5))
        return;
    if (column == 1)
        trigger->value = literal(text);
    else
        trigger->mask = literal(text);
    trigger->writeTrigger(jtag());
}
