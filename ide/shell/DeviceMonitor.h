// USB probes plugged in or pulled out while the IDE runs: a source of device events that the
// event loop watches through its file descriptor, turned into the application's deviceChange.
// The real source is the udev monitor of the "usb" subsystem; tests use a pipe.
#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

class DeviceEventSource {
public:
    enum Event { None = -1, Arrival = 0, Removal = 1 };
    virtual ~DeviceEventSource() = default;
    // Readable whenever an event waits.
    virtual int fileDescriptor() const = 0;
    // Takes one waiting event; None for events of no interest.
    virtual Event readEvent() = 0;
};

// The udev monitor of whole USB devices; null when udev cannot be reached.
std::unique_ptr<DeviceEventSource> createUsbDeviceSource();

class DeviceMonitor : public QObject {
    Q_OBJECT
public:
    DeviceMonitor(std::unique_ptr<DeviceEventSource> source, QObject *parent = nullptr);
    ~DeviceMonitor() override;

signals:
    // Device type 0 (USB); event 0 arrival, 1 removal.
    void deviceChange(int deviceType, int deviceEvent);

private:
    void readEvents();

    std::unique_ptr<DeviceEventSource> m_source;
    QSocketNotifier *m_notifier = nullptr;
};
