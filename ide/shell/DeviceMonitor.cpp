#include "ide/shell/DeviceMonitor.h"

#include <QSocketNotifier>

#include <libudev.h>
#include <poll.h>

#include <cstring>

namespace {

class UdevUsbSource : public DeviceEventSource {
public:
    UdevUsbSource(udev *context, udev_monitor *monitor) : m_context(context), m_monitor(monitor) {}
    ~UdevUsbSource() override
    {
        udev_monitor_unref(m_monitor);
        udev_unref(m_context);
    }
    int fileDescriptor() const override { return udev_monitor_get_fd(m_monitor); }
    Event readEvent() override
    {
        udev_device *device = udev_monitor_receive_device(m_monitor);
        if (!device)
            return None;
        const char *action = udev_device_get_action(device);
        Event event = None;
        if (action && std::strcmp(action, "add") == 0)
            event = Arrival;
        else if (action && std::strcmp(action, "remove") == 0)
            event = Removal;
        udev_device_unref(device);
        return event;
    }

private:
    udev *m_context;
    udev_monitor *m_monitor;
};

bool readable(int fd)
{
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, 0) > 0 && (entry.revents & POLLIN);
}

} // namespace

std::unique_ptr<DeviceEventSource> createUsbDeviceSource()
{
    udev *context = udev_new();
    if (!context)
        return nullptr;
    udev_monitor *monitor = udev_monitor_new_from_netlink(context, "udev");
    if (!monitor) {
        udev_unref(context);
        return nullptr;
    }
    // Interfaces and endpoints come and go with every device; one event per probe is enough.
    if (udev_monitor_filter_add_match_subsystem_devtype(monitor, "usb", "usb_device") < 0
        || udev_monitor_enable_receiving(monitor) < 0) {
        udev_monitor_unref(monitor);
        udev_unref(context);
        return nullptr;
    }
    return std::make_unique<UdevUsbSource>(context, monitor);
}

DeviceMonitor::DeviceMonitor(std::unique_ptr<DeviceEventSource> source, QObject *parent)
    : QObject(parent), m_source(std::move(source))
{
    if (!m_source)
        return;
    m_notifier = new QSocketNotifier(m_source->fileDescriptor(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DeviceMonitor::readEvents);
}

DeviceMonitor::~DeviceMonitor() = default;

void DeviceMonitor::readEvents()
{
    // Several events may wait behind one notification; take them all, never block.
    const int fd = m_source->fileDescriptor();
    int rounds = 0;
    do {
        const DeviceEventSource::Event event = m_source->readEvent();
        if (event != DeviceEventSource::None)
            emit deviceChange(0, int(event));
    } while (++rounds < 64 && readable(fd));
}
