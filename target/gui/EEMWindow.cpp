#include "target/gui/EEMWindow.h"

#include "core/IntegerText.h"
#include "kit/KestListView.h"
#include "target/gui/ClockControlDialog.h"
#include "kit/KestListViewItem.h"
#include "target/jtag/MSP430JTAGMonitorInterface.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHeaderView>
#include <QVBoxLayout>

EEMWindow::EEMWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName, QWidget *mainWindow,
                     const QString &objectName, EEMTargetSource source)
    : DisplayWindow(caption, pixmap, commandName, mainWindow, objectName, true), list(new KestListView(this)),
      target(std::move(source))
{
    list->setObjectName(QStringLiteral("eem-registers-list"));
    list->setHeaderLabels({QStringLiteral("Addr"), QStringLiteral("+0"), QStringLiteral("+2"), QStringLiteral("+4"),
                           QStringLiteral("+6")});
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    list->setSorting(-1);
    list->header()->setSectionsClickable(false);
    // Only the register cells are edited, and only when asked for; the address column is not.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    contentsLayout()->addWidget(list);
    setFocusProxy(list);
    auto edit = [this](QTreeWidgetItem *item, int column) {
        if (item && column >= 1 && column <= 4)
            list->editItem(item, column);
    };
    connect(list, &QTreeWidget::itemDoubleClicked, this, edit);
    connect(list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (!filling)
            onItemRenamed(item, column, item->text(column));
    });
}

QString EEMWindow::defaultDockSite(const QString &) const
{
    return QStringLiteral("DockBottom");
}

QString EEMWindow::rowsText() const
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int column = 0; column < 5; ++column)
            cells << list->topLevelItem(i)->text(column);
        rows << cells.join(QLatin1Char(' '));
    }
    return rows.join(QStringLiteral("; "));
}

void EEMWindow::refresh()
{
    MSP430JTAGMonitorInterface *jtag = target ? target() : nullptr;
    // Without a JTAG target the last contents stay.
    if (!jtag)
        return;
    filling = true;
    list->clear();
    QTreeWidgetItem *previous = nullptr;
    for (unsigned n = 0; n < 32; ++n) {
        auto *row = new KestListViewItem(list, previous);
        row->setFlags(row->flags() | Qt::ItemIsEditable);
        row->setText(0, QStringLiteral("0x") + QString::number(8 * n, 16));
        for (unsigned k = 0; k < 4; ++k)
            row->setText(int(k) + 1, QString::asprintf("0x%05x", jtag->readEEMRegister(8 * n + 2 * k)));
        previous = row;
    }
    filling = false;
}

void EEMWindow::onItemRenamed(QTreeWidgetItem *item, int column, const QString &text)
{
    MSP430JTAGMonitorInterface *jtag = target ? target() : nullptr;
    if (!jtag || !item || column < 1 || column > 4)
        return;
    const QByteArray base = item->text(0).toLatin1();
    const QByteArray value = text.toLatin1();
    const auto reg = static_cast<uint32_t>(parseIntegerLiteral(base.constData()) + 2 * (column - 1));
    jtag->writeEEMRegister(reg, static_cast<uint32_t>(parseIntegerLiteral(value.constData())));
}

void EEMWindow::start(ProjectElement *project, const QString &configuration)
{
    DisplayWindow::start(project, configuration);
    MSP430JTAGMonitorInterface *jtag = target ? target() : nullptr;
    if (!jtag)
        return;
    jtag->setClockGateValue(generalClock);
    if (moduleClock == 0)
        moduleClock = unsigned(jtag->deviceValue(36));
    jtag->setClockControlValue(moduleClock);
}

void EEMWindow::showClockControlDialog()
{
    MSP430JTAGMonitorInterface *jtag = target ? target() : nullptr;
    if (!jtag)
        return;
    if (moduleClock == 0)
        moduleClock = unsigned(jtag->deviceValue(36));
    ClockControlDialog dialog(this, generalClock, moduleClock, jtag);
    if (dialog.exec() != QDialog::Accepted)
        return;
    generalClock = dialog.generalWord();
    jtag->setClockGateValue(generalClock);
    moduleClock = dialog.moduleWord();
    jtag->setClockControlValue(moduleClock);
}

void EEMWindow::saveSessionState(QDomDocument &document, QDomElement &element, const QString &)
{
    QDomElement values = document.createElement(QStringLiteral("EEMRegisters"));
    values.setAttribute(QStringLiteral("generalClockControl"), QString::number(generalClock, 16));
    values.setAttribute(QStringLiteral("moduleClockControl"), QString::number(moduleClock, 16));
    element.appendChild(values);
}

void EEMWindow::restoreSessionState(QDomDocument &, QDomElement &element, const QString &)
{
    const QDomElement values = element.firstChildElement(QStringLiteral("EEMRegisters"));
    if (values.isNull())
        return;
    bool ok = false;
    if (values.hasAttribute(QStringLiteral("generalClockControl"))) {
        const unsigned read = values.attribute(QStringLiteral("generalClockControl")).toUInt(&ok, 16);
        if (ok)
            generalClock = read;
    }
    if (values.hasAttribute(QStringLiteral("moduleClockControl"))) {
        const unsigned read = values.attribute(QStringLiteral("moduleClockControl")).toUInt(&ok, 16);
        if (ok)
            moduleClock = read;
    }
}
