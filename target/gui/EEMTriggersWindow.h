// The EEM triggers window: the emulation module's address/data-bus and register-write triggers
// of the connected JTAG target, one row each with its value, bus or register, comparison,
// access type and mask; a matrix of which triggers each combination trigger combines; and rows
// for the reactions (CPU stop, state storage, cycle counter) that say which combination triggers
// drive them. Every edit is written to the device at once.
#pragma once

#include "debugger/gui/DisplayWindow.h"
#include "kit/KestListViewItem.h"
#include "target/gui/EEMWindow.h"

#include <QStringList>

class KestListView;
class QPoint;

// A row of the window, kept in the order of its index.
class EEMListViewItem : public KestListViewItem {
public:
    EEMListViewItem(QTreeWidget *list, QTreeWidgetItem *after, int index);
    int index() const { return m_index; }
    int compare(const QTreeWidgetItem *other, int column, bool ascending) const override;

private:
    int m_index;
};

// A trigger: copies of its value, control word and mask, and the cells that show them.
class EEMTriggersListViewItem : public EEMListViewItem {
public:
    EEMTriggersListViewItem(QTreeWidget *list, QTreeWidgetItem *after, int index, const QString &name,
                            MSP430JTAGMonitorInterface *target);

    unsigned value = 0;
    unsigned control = 0;
    unsigned mask = 0;

    // The next value of the cell's list, wrapping from the last to the first.
    virtual void cycleCell(int column);
    // The value the user picks from a menu of the cell's list at the point; without a pick the
    // current value is applied again.
    virtual void chooseCell(const QPoint &point, int column);
    // Writes the value, control word and mask that differ from the device's.
    void writeTrigger(MSP430JTAGMonitorInterface *target) const;
    // Columns 1 to 5 from the copies.
    void updateTexts();

    // The values a cell steps through, and the position of the one shown now (-1: not a list).
    virtual QStringList choices(int column) const;
    virtual int currentChoice(int column) const;
    virtual void setChoice(int column, int choice);
};

class EEMMBTriggersListViewItem : public EEMTriggersListViewItem {
public:
    EEMMBTriggersListViewItem(QTreeWidget *list, QTreeWidgetItem *after, int index, MSP430JTAGMonitorInterface *target);
    QStringList choices(int column) const override;
    int currentChoice(int column) const override;
    void setChoice(int column, int choice) override;
};

class EEMCPUTriggersListViewItem : public EEMTriggersListViewItem {
public:
    // `number` counts the register-write triggers from 0; `index` is the trigger's.
    EEMCPUTriggersListViewItem(QTreeWidget *list, QTreeWidgetItem *after, int index, int number,
                               MSP430JTAGMonitorInterface *target);
    QStringList choices(int column) const override;
    int currentChoice(int column) const override;
    void setChoice(int column, int choice) override;
};

class EEMTriggersWindow : public DisplayWindow, public SessionObject {
    Q_OBJECT
    // What scripted runs read: each row's cells joined with " ", rows joined with "; ".
    Q_PROPERTY(QString rowsText READ rowsText)
public:
    EEMTriggersWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName, QWidget *mainWindow,
                      const QString &objectName, EEMTargetSource target);

    QString defaultDockSite(const QString &perspective) const override;
    KestListView *listView() const { return list; }
    QString rowsText() const;
    EEMListViewItem *cpuStopRow() const { return cpuStop; }
    EEMListViewItem *stateStorageRow() const { return stateStorage; }
    EEMListViewItem *cycleCounterRow() const { return cycleCounter; }
    int combinationCount() const { return combinations; }

    // The window keeps nothing in the session.
    void saveSessionState(QDomDocument &, QDomElement &, const QString &) override {}
    void restoreSessionState(QDomDocument &, QDomElement &, const QString &) override {}

    static const QStringList &accessTypeNames();
    static const QStringList &registerNames();

public slots:
    void refresh() override;

private slots:
    void onDoubleClicked(QTreeWidgetItem *item, const QPoint &point, int column);
    void onContextMenuRequested(QTreeWidgetItem *item, const QPoint &point, int column);
    void onItemRenamed(QTreeWidgetItem *item, int column, const QString &text);

private:
    MSP430JTAGMonitorInterface *jtag() const { return target ? target() : nullptr; }
    // The combination register of matrix column k from the trigger rows' cells.
    void writeColumn(int k);
    // A reaction row's register from its cells.
    void writeReaction(EEMListViewItem *row);
    unsigned reactionRegister(const EEMListViewItem *row) const;
    // "No" or "Yes" picked from a menu at the point; the current text without a pick.
    QString chooseYesNo(const QPoint &point, const QString &current);

    KestListView *list;
    EEMListViewItem *cpuStop = nullptr;
    EEMListViewItem *stateStorage = nullptr;
    EEMListViewItem *cycleCounter = nullptr;
    int combinations = 0;
    EEMTargetSource target;
    bool filling = false;
};
