// A target for tests that reaches the fake memories and records its device calls, so the
// generic operations can be checked for what they ask of a target and in which order.
#pragma once

#include "target/HMonitor.h"
#include "target/MSP430Registers.h"
#include "target/testsupport/FakeTargetMemory.h"

#include <memory>

class FakeTarget : public HMonitor {
public:
    explicit FakeTarget(TargetInterfaceHelperFunctions *helpers, const QString &name = QStringLiteral("Fake Target"),
                        unsigned capabilities = 0x2BF);

    void connect(const QString &connection, bool identify) override;
    void disconnect() override;
    bool isConnected() override { return connected; }
    bool isStopped() override { return true; }
    TargetMemoryInterface *codeMemoryInterface() override { return code.get(); }
    TargetMemoryInterface *memoryInterface() override { return code.get(); }
    TargetMemoryInterface *eepromMemoryInterface() override { return eeprom.get(); }
    TargetRegisterInterface *registerInterface() override { return &registers; }
    void reset(bool halt, bool forDownload) override;
    void go() override { calls.push_back("go"); }
    void goFrom(bool setPC, uint32_t address) override;
    void singleStep() override { calls.push_back("singleStep"); }
    void stop() override { calls.push_back("stop"); }
    void clearBreakpoints(bool all) override
    {
        calls.push_back("clearBreakpoints");
        clearedAll.push_back(all);
    }
    bool eraseAllBeforeDownload() override { return false; }
    void operationStarted() override;
    void operationFinished() override;
    void startAt(bool setPC, uint32_t pc, bool stayStopped) override;
    bool hasConnectionChoices() override { return !choices.isEmpty(); }
    QStringList connectionChoices() override { return choices; }

    std::unique_ptr<FakeTargetMemory> code = std::make_unique<FakeTargetMemory>();
    std::unique_ptr<FakeTargetMemory> eeprom;
    MSP430Registers registers{false};
    bool connected = false;
    QStringList choices;
    std::vector<std::string> calls;
    std::vector<bool> clearedAll; // the flag of each clearBreakpoints
    // Makes operationFinished throw once.
    bool failOperationFinished = false;
};
