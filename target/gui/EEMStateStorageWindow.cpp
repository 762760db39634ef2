#include "target/gui/EEMStateStorageWindow.h"

#include "debugger/SymbolicDebuggerInterface.h"
#include "ide/shell/DockHost.h"
#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"
#include "kit/KestPopupMenu.h"
#include "target/gui/TraceControlDialog.h"
#include "target/jtag/MSP430JTAGMonitorInterface.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHeaderView>
#include <QVBoxLayout>

EEMStateStorageWindow::EEMStateStorageWindow(const QString &caption, const QPixmap &pixmap,
                                             const QString &commandName, QWidget *mainWindow,
                                             const QString &objectName, EEMTargetSource source)
    : DisplayWindow(caption, pixmap, commandName, mainWindow, objectName, true), list(new KestListView(this)),
      target(std::move(source))
{
    list->setObjectName(QStringLiteral("eem-state-storage-list"));
    list->setHeaderLabels({QStringLiteral("Entry"), QStringLiteral("MAB"), QStringLiteral("MDB"),
                           QStringLiteral("Cycle"), QStringLiteral("Signals"), QStringLiteral("Disassembly")});
    list->setRootIsDecorated(false);
    list->setSorting(-1);
    list->header()->setSectionsClickable(false);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    contentsLayout()->addWidget(list);
    setFocusProxy(list);
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { locateAddress(item); });
    connect(list, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        onContextMenuRequested(list->itemAt(point), list->viewport()->mapToGlobal(point),
                               list->header()->logicalIndexAt(point.x()));
    });
}

QString EEMStateStorageWindow::defaultDockSite(const QString &) const
{
    return QStringLiteral("DockBottom");
}

QString EEMStateStorageWindow::rowsText() const
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column)
            cells << list->topLevelItem(i)->text(column);
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows.join(QStringLiteral("; "));
}

QString EEMStateStorageWindow::cycleText(unsigned word)
{
    if (word & 1)
        return QStringLiteral("IFetch");
    static const char *const accesses[] = {"Write Word", "Read Word", "Write Byte", "Read Byte"};
    return QLatin1String((word & 0x40) ? "DMA " : "") + QLatin1String(accesses[word >> 1 & 3]);
}

QString EEMStateStorageWindow::signalsText(unsigned word)
{
    QStringList parts;
    if (word & 0x08)
        parts << QStringLiteral("IRQ");
    if (word & 0x10)
        parts << QStringLiteral("CPU Off");
    if (word & 0x20)
        parts << QStringLiteral("PUC");
    return parts.join(QLatin1Char('+'));
}

QString EEMStateStorageWindow::busText(unsigned value) const
{
    QString text = QStringLiteral("0x") + QString::number(value, 16);
    if (SymbolicDebuggerInterface *debugger = dockHostOf(this)->currentDebugger()) {
        QString name;
        unsigned symbolAddress = SymbolicDebuggerInterface::noAddress;
        debugger->codeSymbolAt(value, name, symbolAddress);
        if (!name.isEmpty() && symbolAddress == value)
            text += QStringLiteral(" <") + name + QLatin1Char('>');
    }
    return text;
}

void EEMStateStorageWindow::addEntry(const QString &label, unsigned entry, bool withDisassembly)
{
    MSP430JTAGMonitorInterface *device = jtag();
    unsigned words[4];
    for (unsigned word = 0; word < 4; ++word) {
        device->writeEEMRegister(0x9A, entry * 4 + word);
        words[word] = device->readEEMRegister(0x9C) & 0xFFFF;
    }
    auto *row = new KestListViewItem(list, last);
    last = row;
    QString name = label;
    if (words[3] & 1)
        name += QLatin1Char('?');
    // The module marks some entries in their signals; they are marked apart from the status.
    if (words[2] & 0x80)
        name += QLatin1Char('!');
    row->setText(0, name);
    row->setText(1, busText(words[0]));
    row->setText(2, busText(words[1]));
    row->setText(3, cycleText(words[2]));
    row->setText(4, signalsText(words[2]));
    if (withDisassembly && (words[2] & 1))
        if (SymbolicDebuggerInterface *debugger = dockHostOf(this)->currentDebugger()) {
            int length = 0;
            bool hasTarget = false;
            unsigned branch = 0;
            row->setText(5, debugger->disassembleInstruction(words[0], length, hasTarget, branch));
        }
}

void EEMStateStorageWindow::refresh()
{
    list->clear();
    last = nullptr;
    MSP430JTAGMonitorInterface *device = jtag();
    if (!device || !device->deviceValue(45))
        return;
    const uint32_t status = device->readEEMRegister(0x9E);
    if (!(status & 0x100))
        return;
    unsigned watches = 0;
    if ((status >> 1 & 3) == 2) {
        watches = 2 * ((status >> 13 & 3) + 1);
        for (unsigned i = 0; i < watches; ++i)
            addEntry(QStringLiteral("Watch%1").arg(i), i, false);
    }
    const unsigned written = device->readEEMRegister(0x9A) >> 10 & 0x3F;
    unsigned entry = (status & 0x200) ? written & 7 : watches;
    const unsigned rows = (status & 0x200) ? 8 - watches : written;
    for (unsigned r = 0; r < rows && r < 8; ++r) {
        addEntry(QString::number(r), entry, true);
        entry = (entry + 1) & 7;
        if (entry == 0)
            entry = watches;
    }
}

void EEMStateStorageWindow::start(ProjectElement *project, const QString &configuration)
{
    DisplayWindow::start(project, configuration);
    MSP430JTAGMonitorInterface *device = jtag();
    if (device && device->deviceValue(45))
        device->writeEEMRegister(0x9E, control);
}

void EEMStateStorageWindow::resetStateStorage()
{
    if (MSP430JTAGMonitorInterface *device = jtag())
        device->writeEEMRegister(0x9E, control | 0x40);
}

void EEMStateStorageWindow::showStateStorageControlDialog()
{
    MSP430JTAGMonitorInterface *device = jtag();
    if (!device)
        return;
    TraceControlDialog dialog(this, control, device->deviceValue(46) != 0);
    if (dialog.exec() != QDialog::Accepted)
        return;
    control = dialog.controlWord();
    device->writeEEMRegister(0x9E, control);
    control = device->readEEMRegister(0x9E);
}

void EEMStateStorageWindow::locateAddress(QTreeWidgetItem *item)
{
    DockHost *host = dockHostOf(this);
    SymbolicDebuggerInterface *debugger = host->currentDebugger();
    if (!item || !debugger || host->ideState() != DockHost::Stopped)
        return;
    // "0x4400 <_main>": the number, in C notation, before the symbol.
    bool ok = false;
    const unsigned address = item->text(1).section(QLatin1Char(' '), 0, 0).toUInt(&ok, 0);
    if (!ok)
        return;
    debugger->callStackFromAddress(address);
    host->updateDebugState();
}

void EEMStateStorageWindow::onContextMenuRequested(QTreeWidgetItem *, const QPoint &point, int)
{
    MSP430JTAGMonitorInterface *device = jtag();
    if (!device)
        return;
    control = device->readEEMRegister(0x9E) & 0xE03F;
    KestPopupMenu menu(list, QStringLiteral("eem-state-storage-menu"));
    QAction *controlItem = menu.addAction(QStringLiteral("State Storage Control..."));
    QAction *resetItem = menu.addAction(QStringLiteral("Reset State Storage"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Refresh"));
    QAction *picked = menu.exec(point);
    if (!picked)
        return;
    if (picked == controlItem)
        showStateStorageControlDialog();
    else if (picked == resetItem)
        resetStateStorage();
    refresh();
}

void EEMStateStorageWindow::saveSessionState(QDomDocument &document, QDomElement &element, const QString &)
{
    QDomElement storage = document.createElement(QStringLiteral("EEMStateStorage"));
    storage.setAttribute(QStringLiteral("control"), QString::number(control, 16));
    element.appendChild(storage);
}

void EEMStateStorageWindow::restoreSessionState(QDomDocument &, QDomElement &element, const QString &)
{
    const QDomElement storage = element.firstChildElement(QStringLiteral("EEMStateStorage"));
    if (storage.isNull() || !storage.hasAttribute(QStringLiteral("control")))
        return;
    bool ok = false;
    const unsigned read = storage.attribute(QStringLiteral("control")).toUInt(&ok, 16);
    if (ok)
        control = read;
}
