// The devices of a target's JTAG chain, explored once as the dialog is made: how many there are,
// the total instruction-register length, and per device its IDCODE, name, manufacturer, part,
// version, position and IR length and capture. "Connect" takes a device the target supports
// while a project is active.
#pragma once

#include "kit/KestDialog.h"
#include "kit/KestListViewItem.h"
#include "target/TargetJTAGInterface.h"

#include <functional>

class KestListView;

class ExploreTargetListViewItem : public KestListViewItem {
public:
    ExploreTargetListViewItem(QTreeWidget *list, QTreeWidgetItem *after, const JtagDeviceRecord &device, int index,
                              bool supported);
    // The device a target was connected to, as a row under the target's own.
    ExploreTargetListViewItem(QTreeWidgetItem *targetRow, const JtagDeviceRecord &device, bool supported);
    const JtagDeviceRecord &device() const { return m_device; }
    bool isSupported() const { return m_supported; }

private:
    JtagDeviceRecord m_device;
    bool m_supported;
};

class ExploreTargetDialog : public KestDialog {
    Q_OBJECT
public:
    // hasActiveProject is asked at every selection change. Scan errors leave the constructor.
    ExploreTargetDialog(QWidget *parent, TargetJTAGInterface *target, std::function<bool()> hasActiveProject);

    KestListView *deviceList() const { return m_list; }
    int deviceCount() const { return m_deviceCount; }
    int totalIRLength() const { return m_totalIRLength; }
    // The selected device's row, or null.
    ExploreTargetListViewItem *selectedDevice() const;

public slots:
    void selectionChanged();

private:
    KestListView *m_list;
    int m_deviceCount = 0;
    int m_totalIRLength = 0;
    std::function<bool()> m_hasActiveProject;
};
