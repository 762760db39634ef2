// "MSP430 USB Quellink": an MSP430 device behind one of the maker's USB JTAG adapters. It finds
// the adapters on the bus, gives each the operation table of its product until one connects,
// and shows what it learned about the adapter as read-only properties.
#pragma once

#include "target/quellink/MSP430TargetInterface2.h"
#include "target/usb/UsbDeviceInfo.h"

#include <functional>
#include <memory>

class MSP430USBQuellinkTargetInterface : public MSP430TargetInterface2 {
public:
    static constexpr uint16_t vendorId = 0x7A5E;

    explicit MSP430USBQuellinkTargetInterface(TargetInterfaceHelperFunctions *helpers);
    ~MSP430USBQuellinkTargetInterface() override;

    bool hasConnectionChoices() override { return true; }
    QStringList connectionChoices() override { return connectionNames(); }
    QStringList connectionNames();
    void connect(const QString &port, bool identify) override;
    void disconnect() override;
    void propertyValues(PropertyValueList &list) override;
    bool regulatorEnabled() override;
    bool fastFlashEnabled() override;
    void adapterInfo(int reading) override;
    void reconnect() override;

    TargetInterfacePropertyValue *serialNumberValue() const { return m_values[0].get(); }
    TargetInterfacePropertyValue *firmwareVersionValue() const { return m_values[1].get(); }
    TargetInterfacePropertyValue *operatingVoltageValue() const { return m_values[2].get(); }
    TargetInterfacePropertyValue *fastFlashValue() const { return m_values[3].get(); }

    // Seams for tests: where the present devices come from, and how a product gets its table.
    using DeviceSource = std::function<UsbDeviceList()>;
    using TableFactory = std::function<std::unique_ptr<JtagOperations>(const UsbDeviceInfo &)>;
    static void setDeviceSource(DeviceSource source);
    static void setTableFactory(TableFactory factory);

private:
    UsbDeviceList presentAdapters();

    std::unique_ptr<PropertyClass> m_classes[4];
    std::unique_ptr<TargetInterfacePropertyValue> m_values[4];
    UsbDeviceInfo m_adapter;
};
