// Adapters are tried in the order the bus lists them; a table whose connect fails is dropped
// and the next adapter gets a fresh one. Once an adapter is connected, a failure of the device
// connection is final.
#include "target/quellink/MSP430USBQuellinkTargetInterface.h"

#include "core/HException.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValueList.h"
#include "target/usb/JtagOperations.h"

namespace {

MSP430USBQuellinkTargetInterface::DeviceSource &deviceSource()
{
    static MSP430USBQuellinkTargetInterface::DeviceSource source;
    return source;
}

MSP430USBQuellinkTargetInterface::TableFactory &tableFactory()
{
    static MSP430USBQuellinkTargetInterface::TableFactory factory;
    return factory;
}

bool servedProduct(uint16_t product) { return product == 1 || product == 3 || product == 4 || product == 5 || product == 16; }

} // namespace

void MSP430USBQuellinkTargetInterface::setDeviceSource(DeviceSource source) { deviceSource() = std::move(source); }

void MSP430USBQuellinkTargetInterface::setTableFactory(TableFactory factory) { tableFactory() = std::move(factory); }

MSP430USBQuellinkTargetInterface::MSP430USBQuellinkTargetInterface(TargetInterfaceHelperFunctions *helpers)
    : MSP430TargetInterface2(QStringLiteral("MSP430 USB Quellink"), helpers)
{
    const QString current = QStringLiteral("Current");
    auto readOnly = [&](const char *key, const char *shortText, const char *description) {
        auto c = std::make_unique<PropertyClass>(QLatin1String(key), PropertyClass::String, QString(), current, QLatin1String(shortText),
                                                 QLatin1String(description), QString());
        c->setReadOnly(true);
        return c;
    };
    m_classes[0] = readOnly("connectedSerialNumber", "Serial Number", "The serial number of the currently connected Quellink.");
    m_classes[1] = readOnly("firmwareVersion", "Version", "The firmware revision of the currently connected Quellink.");
    m_classes[2] = readOnly("operatingVoltage", "Operating Voltage", "Returns the operating voltage of the target.");
    m_classes[3] = std::make_unique<PropertyClass>(QStringLiteral("fast_flash_writes"), QString(), QStringLiteral("Loader"),
                                                   QStringLiteral("Enable Fast Flashing"),
                                                   QStringLiteral("Enable block-mode fast flashing for devices that support it."), true);
    for (int i = 0; i < 4; ++i)
        m_values[i] = std::make_unique<TargetInterfacePropertyValue>(m_classes[i].get());
}

MSP430USBQuellinkTargetInterface::~MSP430USBQuellinkTargetInterface() = default;

UsbDeviceList MSP430USBQuellinkTargetInterface::presentAdapters()
{
    const UsbDeviceList all = deviceSource() ? deviceSource()() : findUsbDevices(0);
    return selectByVendorAndProduct(all, vendorId, -1);
}

QStringList MSP430USBQuellinkTargetInterface::connectionNames()
{
    QStringList names;
    for (const UsbDeviceInfo &device : presentAdapters())
        if (servedProduct(device.productId))
            names.append(device.serialNumber);
    return names;
}

void MSP430USBQuellinkTargetInterface::connect(const QString &port, bool identify)
{
    if (isConnected())
        throw HException("Target interface already connected.");
    UsbDeviceList adapters = presentAdapters();
    if (adapters.isEmpty())
        throw HException("No USB Quellinks are connected.");
    if (!port.isEmpty()) {
        adapters = selectBySerialNumber(adapters, port);
        if (adapters.isEmpty())
            throw HException(("No USB Quellinks are connected that have the serial number \"" + port + "\".").toStdString());
    }
    for (const UsbDeviceInfo &adapter : adapters) {
        std::unique_ptr<JtagOperations> ops =
            tableFactory() ? tableFactory()(adapter) : createJtagOperationsForProduct(adapter.productId);
        if (!ops)
            continue;
        char version[JtagOperations::versionTextSize] = {};
        JtagOperations *table = ops.get();
        setOperations(std::move(ops));
        if (!table->connect(table, adapter, 0, version)) {
            takeOperations();
            continue;
        }
        connectDevice(identify);
        serialNumberValue()->setValue(adapter.serialNumber);
        m_adapter = adapter;
        if (version[0])
            firmwareVersionValue()->setValue(QString::fromLatin1(version));
        return;
    }
    throw HException("Suitable USB Quellink not found.");
}

void MSP430USBQuellinkTargetInterface::disconnect()
{
    serialNumberValue()->setValue(QString());
    MSP430TargetInterface2::disconnect();
}

void MSP430USBQuellinkTargetInterface::propertyValues(PropertyValueList &list)
{
    auto add = [&](PropertyValue *value) {
        if (!list.contains(value))
            list.append(value);
    };
    add(fastFlashValue());
    if (isConnected()) {
        add(serialNumberValue());
        add(firmwareVersionValue());
        add(operatingVoltageValue());
    }
    MSP430TargetInterface2::propertyValues(list);
}

bool MSP430USBQuellinkTargetInterface::regulatorEnabled()
{
    return operations() && (operations()->capabilities & JtagOperations::CanPowerTarget) && MSP430TargetInterface2::regulatorEnabled();
}

bool MSP430USBQuellinkTargetInterface::fastFlashEnabled()
{
    return operations() && (operations()->capabilities & JtagOperations::FastFlash) && fastFlashValue()->value() == QLatin1String("Yes");
}

void MSP430USBQuellinkTargetInterface::adapterInfo(int reading)
{
    operatingVoltageValue()->setValue(reading >= 0 ? QString::number(reading / 100.0, 'g', 6) + QStringLiteral("V")
                                                   : QStringLiteral("Not Available"));
}

void MSP430USBQuellinkTargetInterface::reconnect()
{
    JtagOperations *ops = operations();
    if (!ops || !ops->connect(ops, m_adapter, 0, nullptr))
        raiseJtagError(QStringLiteral("Cannot reconnect to target interface."));
}
