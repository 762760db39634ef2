// The EEM state storage window: what the emulation module of the connected JTAG target recorded
// of the bus (address, data and word of fetches, reads and writes), entry by entry in the
// order they were recorded, with the variable watches first in watch mode. It keeps the state
// storage control word, writes it at the start of each debug session and keeps it in the session.
#pragma once

#include "debugger/gui/DisplayWindow.h"
#include "target/gui/EEMWindow.h"

class KestListView;
class QTreeWidgetItem;

class EEMStateStorageWindow : public DisplayWindow, public SessionObject {
    Q_OBJECT
    // What scripted runs read: each row's cells joined with " | ", rows joined with "; ".
    Q_PROPERTY(QString rowsText READ rowsText)
public:
    EEMStateStorageWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                          QWidget *mainWindow, const QString &objectName, EEMTargetSource target);

    QString defaultDockSite(const QString &perspective) const override;
    KestListView *listView() const { return list; }
    QString rowsText() const;
    unsigned controlWord() const { return control; }

    // The texts of an entry's signals word: the access of the "Cycle" column and the "Signals" joined.
    static QString cycleText(unsigned word);
    static QString signalsText(unsigned word);

    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;

public slots:
    void refresh() override;
    void start(ProjectElement *project, const QString &configuration) override;
    // Clears the recording, keeping the enable and mode bits.
    void resetStateStorage();
    // The control dialog over the kept word; what is applied is written and read back.
    void showStateStorageControlDialog();

private slots:
    // A double click on a row: while the program is stopped, the debugger shows the code at the
    // row's bus address.
    void locateAddress(QTreeWidgetItem *item);
    void onContextMenuRequested(QTreeWidgetItem *item, const QPoint &point, int column);

private:
    MSP430JTAGMonitorInterface *jtag() const { return target ? target() : nullptr; }
    void addEntry(const QString &label, unsigned entry, bool withDisassembly);
    // "0x" and the value, with the symbol the session's debugger names there.
    QString busText(unsigned value) const;

    KestListView *list;
    unsigned control = 2;
    EEMTargetSource target;
    QTreeWidgetItem *last = nullptr;
};
