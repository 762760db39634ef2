// The choice of which clocks of an MSP430 device keep running while the debugger holds it
// stopped: the general clock control bits and, on devices that have them, the module clock
// control bits, each a check box named by the device.
#pragma once

#include "kit/KestDialog.h"

#include <vector>

class KestListView;
class MSP430JTAGMonitorInterface;
class QTreeWidgetItem;

class ClockControlDialog : public KestDialog {
    Q_OBJECT
public:
    // The device's clock control kind, bit names and default module word come from `device`.
    ClockControlDialog(QWidget *parent, unsigned general, unsigned module, MSP430JTAGMonitorInterface *device);
    ~ClockControlDialog() override;

    unsigned generalWord() const { return general; }
    unsigned moduleWord() const { return module; }
    KestListView *listView() const { return list; }

protected slots:
    void accept() override;
    void reset();

private:
    void fill();

    unsigned general;
    unsigned module;
    KestListView *list;
    // One entry per bit, null for a bit the device does not offer.
    std::vector<QTreeWidgetItem *> generalItems;
    std::vector<QTreeWidgetItem *> moduleItems;
    bool moduleOffered = false;
    MSP430JTAGMonitorInterface *device;
};
