// The EEM registers window: the emulation module's whole register space of the connected JTAG
// target, 32 rows of four registers, each cell editable in place; what is typed is written to
// the register at once. It also keeps the clock control values of the session.
#pragma once

#include "debugger/gui/DisplayWindow.h"
#include "project/solution/SessionObject.h"

#include <functional>

class KestListView;
class MSP430JTAGMonitorInterface;
class QTreeWidgetItem;

// How the EEM windows reach the target: the connected JTAG target, null for any other target
// (the simulator) or without a connection.
using EEMTargetSource = std::function<MSP430JTAGMonitorInterface *()>;

class EEMWindow : public DisplayWindow, public SessionObject {
    Q_OBJECT
    // What scripted runs read: each row's cells joined with " ", rows joined with "; ".
    Q_PROPERTY(QString rowsText READ rowsText)
public:
    EEMWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName, QWidget *mainWindow,
              const QString &objectName, EEMTargetSource target);

    QString defaultDockSite(const QString &perspective) const override;
    KestListView *listView() const { return list; }
    QString rowsText() const;
    unsigned moduleClockControl() const { return moduleClock; }
    unsigned generalClockControl() const { return generalClock; }

    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;

public slots:
    void refresh() override;
    // Hands the kept clock control words to the target at the start of a session.
    void start(ProjectElement *project, const QString &configuration) override;
    // The clock control dialog over the kept words; what is applied goes to the target.
    void showClockControlDialog();

private slots:
    // A cell edited in place: the register of its row and column gets the typed value.
    void onItemRenamed(QTreeWidgetItem *item, int column, const QString &text);

private:
    KestListView *list;
    EEMTargetSource target;
    unsigned moduleClock = 0;
    unsigned generalClock = 0x2E;
    // While the window fills the cells, their changes are not edits.
    bool filling = false;
};
