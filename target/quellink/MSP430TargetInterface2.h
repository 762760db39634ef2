// The MSP430 target that drives the device JTAG instruction by JTAG instruction through an
// operation table: connection and identification, the watchdog word kept away from the device
// while it is under debug control, single steps through an EEM trigger, and verification by
// signature. A subclass chooses and connects the table.
#pragma once

#include "target/jtag/MSP430JTAGMonitorInterface.h"

#include <memory>

struct JtagOperations;

class MSP430TargetInterface2 : public MSP430JTAGMonitorInterface {
public:
    static constexpr uint32_t watchdogAddress = 0x0120;

    MSP430TargetInterface2(const QString &name, TargetInterfaceHelperFunctions *helpers);
    ~MSP430TargetInterface2() override;

    // ---- Target.
    void disconnect() override;
    void operationStarted() override { beginAccess(); }
    void operationFinished() override { endAccess(); }
    void beginAccess();
    void endAccess();
    void eraseAll() override;
    void propertyValues(PropertyValueList &list) override;
    bool compare(uint32_t address, uint32_t length, const uint8_t *bytes) override;
    uint32_t maxProgramChunk() override { return 4096; }

    // ---- Hardware primitives over the table.
    uint32_t readEEMRegister(uint32_t reg) override;
    int writeEEMRegister(uint32_t reg, uint32_t value) override;
    void modifyEEMRegister(uint32_t reg, uint32_t keep, uint32_t set) override;
    void setTrigger(int index, uint32_t value, uint32_t control, uint32_t mask) override;
    void resetProcessor(bool stop) override;
    void pucReset() override;
    void deviceReadMemory(uint32_t address, uint32_t length, uint8_t *buffer) override;
    void eraseFlash(uint32_t address, uint32_t length) override;
    void deviceWriteMemory(uint32_t address, uint32_t length, const uint8_t *bytes) override;
    void run(bool free) override;
    void runMode(bool step) override;
    TargetRegisterInterface *getState() override;
    void endDebugSession(bool runFree) override;
    using TargetInterface::endDebugSession;
    bool isHalted() override;

    // Connects the device behind the table the subclass connected; a failure disconnects the
    // table and propagates.
    void connectDevice(bool identify);
    virtual bool regulatorEnabled();
    virtual bool fastFlashEnabled() { return false; }
    virtual void adapterInfo(int) {}
    virtual void reconnect() = 0;

    // The checksum the device computes over words starting at start.
    static uint16_t signature(uint32_t start, const uint8_t *bytes, uint32_t words);

    JtagOperations *operations() const { return m_ops.get(); }
    uint16_t savedWatchdog() const { return m_savedWatchdog; }
    bool inDebugState() const { return m_inDebugState; }
    bool jtagReleased() const { return m_jtagReleased; }
    TargetInterfacePropertyValue *enableRegulatorValue() const { return m_enableRegulatorValue.get(); }

protected:
    void setOperations(std::unique_ptr<JtagOperations> ops);
    std::unique_ptr<JtagOperations> takeOperations();
    // The message, ": " and the table's last error; the indicator shows the error first.
    [[noreturn]] void raiseJtagError(const QString &message);
    // The same with " in range 0x%04X - 0x%04X".
    [[noreturn]] void raiseRangeError(const QString &message, uint32_t address, uint32_t length);

private:
    void reattach();
    void enterDebugState(uint32_t *registers, bool all);
    void saveStepTrigger();
    void armStepTrigger();
    void restoreStepTrigger();
    // Word transfers that keep the watchdog word in savedWatchdog.
    void readWords(uint32_t address, uint32_t count, uint16_t *words);
    void writeWords(uint32_t address, uint32_t count, const uint16_t *words);
    int identifyFromMemory(uint32_t address);
    void selectDevice(bool identify, uint8_t jtagId);

    std::unique_ptr<JtagOperations> m_ops;
    std::unique_ptr<PropertyClass> m_enableRegulator;
    std::unique_ptr<TargetInterfacePropertyValue> m_enableRegulatorValue;
    bool m_jtagReleased = false;
    bool m_inDebugState = false;
    uint16_t m_savedWatchdog = 0;
    bool m_stepTriggerSaved = false;
    uint32_t m_savedStepTrigger[4] = {};
    uint32_t m_savedStopReaction = 0;
};
