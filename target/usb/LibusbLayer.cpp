// libusb 0.1 loaded at run time: machines without it still run the rest of the suite, and the
// adapter targets say what is missing.
#include "target/usb/UsbLayer.h"

#include "core/HException.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstring>

#if __has_include(<usb.h>)
#include <usb.h>
#define TARVEX_HAVE_USB_H 1
#endif

UsbConnection::~UsbConnection() = default;
UsbLayer::~UsbLayer() = default;

namespace {

const char *const cannotInitialise = "Cannot initialise LibUSB, check that it has been installed.";

#ifdef TARVEX_HAVE_USB_H

struct LibusbApi {
    void *module = nullptr;
    void (*init)() = nullptr;
    int (*findBusses)() = nullptr;
    int (*findDevices)() = nullptr;
    usb_bus *(*getBusses)() = nullptr;
    usb_dev_handle *(*open)(struct usb_device *) = nullptr;
    int (*close)(usb_dev_handle *) = nullptr;
    int (*getStringSimple)(usb_dev_handle *, int, char *, size_t) = nullptr;
    int (*setConfiguration)(usb_dev_handle *, int) = nullptr;
    int (*claimInterface)(usb_dev_handle *, int) = nullptr;
    int (*releaseInterface)(usb_dev_handle *, int) = nullptr;
    int (*bulkWrite)(usb_dev_handle *, int, const char *, int, int) = nullptr;
    int (*bulkRead)(usb_dev_handle *, int, char *, int, int) = nullptr;
    int (*controlMsg)(usb_dev_handle *, int, int, int, int, char *, int, int) = nullptr;
    int (*reset)(usb_dev_handle *) = nullptr;

    // Bound again for every link, as a fresh load finds devices plugged in since.
    bool bind()
    {
        module = dlopen("libusb-0.1.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!module)
            return false;
        bool ok = true;
        auto get = [&](auto &fn, const char *name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(module, name));
            ok = ok && fn;
        };
        get(init, "usb_init");
        get(findBusses, "usb_find_busses");
        get(findDevices, "usb_find_devices");
        get(getBusses, "usb_get_busses");
        get(open, "usb_open");
        get(close, "usb_close");
        get(getStringSimple, "usb_get_string_simple");
        get(setConfiguration, "usb_set_configuration");
        get(claimInterface, "usb_claim_interface");
        get(releaseInterface, "usb_release_interface");
        get(bulkWrite, "usb_bulk_write");
        get(bulkRead, "usb_bulk_read");
        get(controlMsg, "usb_control_msg");
        get(reset, "usb_reset");
        if (!ok) {
            dlclose(module);
            module = nullptr;
            return false;
        }
        init();
        return true;
    }
};

class LibusbConnection final : public UsbConnection {
public:
    LibusbConnection(std::shared_ptr<LibusbApi> api, usb_dev_handle *handle) : m_api(std::move(api)), m_handle(handle) {}
    ~LibusbConnection() override
    {
        m_api->releaseInterface(m_handle, 0);
        m_api->close(m_handle);
    }
    int bulkWrite(int endpoint, const void *data, int count, int timeoutMs) override
    {
        return m_api->bulkWrite(m_handle, endpoint, static_cast<const char *>(data), count, timeoutMs);
    }
    int bulkRead(int endpoint, void *data, int count, int timeoutMs) override
    {
        return m_api->bulkRead(m_handle, endpoint, static_cast<char *>(data), count, timeoutMs);
    }
    int controlTransfer(int requestType, int request, int value, int index, void *data, int count, int timeoutMs) override
    {
        return m_api->controlMsg(m_handle, requestType, request, value, index, static_cast<char *>(data), count, timeoutMs);
    }
    int reset() override { return m_api->reset(m_handle); }

private:
    std::shared_ptr<LibusbApi> m_api;
    usb_dev_handle *m_handle;
};

struct ApiDeleter {
    void operator()(LibusbApi *api) const
    {
        if (api->module)
            dlclose(api->module);
        delete api;
    }
};

class LibusbLayer final : public UsbLayer {
public:
    std::unique_ptr<UsbConnection> open(const UsbDeviceInfo &record) override
    {
        std::shared_ptr<LibusbApi> api(new LibusbApi, ApiDeleter());
        if (!api->bind())
            throw HException(cannotInitialise);
        api->findBusses();
        api->findDevices();
        bool unopened = false;
        for (usb_bus *bus = api->getBusses(); bus; bus = bus->next) {
            for (struct usb_device *device = bus->devices; device; device = device->next) {
                if (device->descriptor.idVendor != record.vendorId || device->descriptor.idProduct != record.productId)
                    continue;
                usb_dev_handle *handle = api->open(device);
                if (!handle) {
                    unopened = true;
                    continue;
                }
                char serial[256] = {};
                if (device->descriptor.iSerialNumber != 0)
                    api->getStringSimple(handle, device->descriptor.iSerialNumber, serial, sizeof serial);
                if (!record.serialNumber.isEmpty() && record.serialNumber != QString::fromLatin1(serial)) {
                    api->close(handle);
                    continue;
                }
                if (!device->config) {
                    api->close(handle);
                    throw HException("cannot get USB descriptors");
                }
                if (api->setConfiguration(handle, device->config[0].bConfigurationValue) < 0) {
                    api->close(handle);
                    throw HException("cannot set USB configuration");
                }
                const int claimed = api->claimInterface(handle, 0);
                if (claimed < 0) {
                    api->close(handle);
                    throw HException(claimed == -EBUSY ? "device already in use" : "cannot claim USB interface");
                }
                return std::make_unique<LibusbConnection>(api, handle);
            }
        }
        if (unopened)
            throw HException("cannot open device driver");
        return nullptr;
    }
};

#else

// Built without the libusb headers: the stack is reported missing, as on a machine without it.
class LibusbLayer final : public UsbLayer {
public:
    std::unique_ptr<UsbConnection> open(const UsbDeviceInfo &) override { throw HException(cannotInitialise); }
};

#endif

UsbLayer *g_layer = nullptr;

} // namespace

UsbLayer &usbLayer()
{
    static LibusbLayer libusb;
    return g_layer ? *g_layer : libusb;
}

void setUsbLayer(UsbLayer *layer)
{
    g_layer = layer;
}
