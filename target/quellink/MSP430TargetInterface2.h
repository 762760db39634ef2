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
    // Script methods of the pins; the numbers follow those of TargetInterface.
    enum PinMethod { SetNRSTMethod = 42, SetTESTMethod = 43 };

    MSP430TargetInterface2(const QString &name, TargetInterfaceHelperFunctions *helpers);
    ~MSP430TargetInterface2() override;

    // ---- Target.
    // The methods of TargetInterface and the two pin methods; the register methods of the
    // debug targets are not offered, their numbers being the pins' here.
    ESObject *install(ESContext *context) override;
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount, ESValue *arguments) override;
    using MSP430InstructionSetSimulator::call;
    void disconnect() override;
    void operationStarted() override { beginAccess(); }
    void operationFinished() override { endAccess(); }
    void beginAccess();
    void endAccess();
    void eraseAll() override;
    void propertyValues(PropertyValueList &list) override;
    bool compare(uint32_t address, uint32_t length, const uint8_t *bytes) override;
    uint32_t maxProgramChunk() override { return 4096; }
    // Word transfers straight over the table, the watchdog rule applied; a running processor
    // is stopped for them and resumed after.
    void pokeUint16Array(uint32_t address, uint32_t count, const uint16_t *values) override;
    bool peekUint16Array(uint32_t address, uint32_t count, uint16_t *values) override;

    // ---- Hardware primitives over the table.
    MSP430_JTAG_HARDWARE_PRIMITIVES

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
