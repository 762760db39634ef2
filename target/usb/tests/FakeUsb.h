// A USB layer of scripted devices: what the host writes is recorded per endpoint, what it reads
// is served from queued transfers, and control transfers can be made to fail a number of times.
#pragma once

#include "target/usb/UsbLayer.h"

#include <QByteArray>
#include <QList>
#include <QMap>

#include <cstring>

struct FakeUsbDevice {
    QMap<int, QList<QByteArray>> inTransfers;  // per IN endpoint, one entry per bulk transfer
    QMap<int, QByteArray> written;             // per OUT endpoint, everything written
    QList<int> writeSizes;                     // each bulk write's size, in order
    QList<QList<int>> controls;                // requestType, request, value, index
    int controlSuccesses = 0; // before the failures count
    int controlFailures = 0;
    int resets = 0;
    bool open = false;
};

class FakeUsbConnection final : public UsbConnection {
public:
    explicit FakeUsbConnection(FakeUsbDevice &device) : m_device(device) { m_device.open = true; }
    ~FakeUsbConnection() override { m_device.open = false; }
    int bulkWrite(int endpoint, const void *data, int count, int) override
    {
        m_device.written[endpoint].append(static_cast<const char *>(data), count);
        m_device.writeSizes.append(count);
        return count;
    }
    int bulkRead(int endpoint, void *data, int count, int) override
    {
        QList<QByteArray> &queue = m_device.inTransfers[endpoint];
        if (queue.isEmpty())
            return TimedOut;
        QByteArray &next = queue.first();
        const int n = int(std::min<qsizetype>(count, next.size()));
        std::memcpy(data, next.constData(), size_t(n));
        next.remove(0, n);
        if (next.isEmpty())
            queue.removeFirst();
        return n;
    }
    int controlTransfer(int requestType, int request, int value, int index, void *, int, int) override
    {
        m_device.controls.append({requestType, request, value, index});
        if (m_device.controlSuccesses > 0) {
            --m_device.controlSuccesses;
            return 0;
        }
        if (m_device.controlFailures > 0) {
            --m_device.controlFailures;
            return -5;
        }
        return 0;
    }
    int reset() override
    {
        ++m_device.resets;
        return 0;
    }

private:
    FakeUsbDevice &m_device;
};

class FakeUsbLayer final : public UsbLayer {
public:
    FakeUsbDevice device;
    bool missing = false; // the stack is not installed
    bool absent = false;  // no matching device

    std::unique_ptr<UsbConnection> open(const UsbDeviceInfo &) override;
};
