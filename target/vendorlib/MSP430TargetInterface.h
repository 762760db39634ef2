// The MSP430 target over the vendor's debug library: the JTAG monitor's hardware primitives as
// library calls, the library's own code breakpoints as an alternative to EEM programming,
// connect and disconnect with the probe's supply, firmware check and device identification.
#pragma once

#include "target/jtag/MSP430JTAGMonitorInterface.h"

#include <memory>
#include <set>
#include <vector>

class MSP430TargetInterface : public MSP430JTAGMonitorInterface {
public:
    MSP430TargetInterface(const QString &name, TargetInterfaceHelperFunctions *helpers);
    ~MSP430TargetInterface() override;

    // ---- Target.
    bool hasConnectionChoices() override { return true; }
    QStringList connectionChoices() override { return connectionNames(); }
    // The library's USB interfaces; binds the library for the listing unless a connection
    // holds it already.
    QStringList connectionNames();
    void connect(const QString &port, bool identify) override;
    void disconnect() override;
    void operationStarted() override { beginAccess(); }
    void operationFinished() override { endAccess(); }
    void beginAccess();
    void endAccess();
    void eraseAll() override;
    void propertyValues(PropertyValueList &list) override;
    bool setBreakpoint(TargetBreakpoint *breakpoint) override;
    bool clearBreakpoint(TargetBreakpoint *breakpoint) override;
    void copyHitBreakpoints(std::set<TargetBreakpoint *> &hit) override;
    void prepareDebugIO(uint32_t controlWordAddress) override;
    bool compare(uint32_t address, uint32_t length, const uint8_t *bytes) override;

    // ---- Hardware primitives over the library.
    MSP430_JTAG_HARDWARE_PRIMITIVES

    // A library breakpoint event: the device stopped at one of the library's breakpoints.
    void breakpointEvent();

    // ---- Properties of the connection.
    PropertyClass *targetDllPathProperty() const { return m_classes[0].get(); }
    TargetInterfacePropertyValue *targetDllPathValue() const { return m_values[0].get(); }
    TargetInterfacePropertyValue *isUsbValue() const { return m_values[1].get(); }
    TargetInterfacePropertyValue *interfaceTypeValue() const { return m_values[2].get(); }
    TargetInterfacePropertyValue *vccValue() const { return m_values[3].get(); }
    TargetInterfacePropertyValue *versionValue() const { return m_values[4].get(); }
    TargetInterfacePropertyValue *dllBreakpointsValue() const { return m_values[5].get(); }
    TargetInterfacePropertyValue *upgradeFWValue() const { return m_values[6].get(); }

private:
    // As the monitor's software breakpoints: the record is the debugger's, so the address is a
    // copy and the pointer only names the breakpoint.
    struct LibraryBreakpoint {
        uint16_t handle;
        TargetBreakpoint *record;
        uint32_t address;
    };

    [[noreturn]] void raise(const char *prefix);
    void writeBackRegisters();
    void readAllRegisters();
    QString libraryPath();
    bool useDllBreakpoints();
    int32_t releaseJtagArgument();

    std::unique_ptr<PropertyClass> m_classes[7];
    std::unique_ptr<TargetInterfacePropertyValue> m_values[7];
    std::set<TargetBreakpoint *> m_hitSet;
    std::vector<LibraryBreakpoint> m_libraryBreakpoints;
    // This connection holds the library binding.
    bool m_holdsLibrary = false;
};

// The target the factory creates for "MSP430 DLL Interface".
class MSP430DLLTargetInterface : public MSP430TargetInterface {
public:
    explicit MSP430DLLTargetInterface(TargetInterfaceHelperFunctions *helpers);
};
