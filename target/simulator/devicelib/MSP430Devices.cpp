// The suite's own MSP430 device description library: the device table (memory maps, EEM
// resources, clock control) behind the device-list object that targets load at connect.
#include "target/simulator/MSP430DeviceList.h"

#include <array>
#include <cstring>
#include <new>

namespace {

enum Flags : uint32_t {
    ReloadsPc = 0x01,
    ExtraReset = 0x02,
    PulsesEem = 0x04,
    ChecksFetch = 0x08,
    Extended = 0x10,
    Verify20 = 0x20,
    FastErase = 0x40,
    FirstRamOnly = 0x100,
    StateStorage = 0x200,
    VariableWatches = 0x400,
    CounterReaction = 0x800,
    Sequencer = 0x1000,
    RangeTriggers = 0x2000,
    FullMask = 0x4000,
    Fram = 0x8000,
};

// EEM resources by size class.
struct Eem {
    int32_t busTriggers, registerTriggers, combinationTriggers, cycleCounters, clockKind;
    uint32_t flags;
};
constexpr Eem smallEem = {2, 0, 2, 0, 1, 0};
constexpr Eem mediumEem = {3, 1, 3, 1, 2, RangeTriggers | CounterReaction};
constexpr Eem largeEem = {8, 2, 10, 2, 2, StateStorage | VariableWatches | CounterReaction | Sequencer | RangeTriggers | FullMask};

struct Device {
    const char *name;
    int32_t id[9];
    int32_t jtagIdentifier;
    int32_t ramStart, ramEnd, ram2Start, ram2End;
    int32_t infoStart, infoEnd, infoSegment;
    int32_t flashStart, flashEnd;
    int32_t bslStart, bslEnd;
    int32_t vectors;
    int32_t peripheralStart, wordPeripheralStart, peripheralEnd;
    int32_t multiplier;
    Eem eem;
    uint32_t flags;
};

// Devices the examples, the tests and the usual boards use. A second RAM range is reported
// in place of the first unless FirstRamOnly is set.
constexpr Device devices[] = {
    {"MSP430F149", {0xF1, 0x49, -1, -1, -1, -1, -1, -1, 0}, 0x89, 0x0200, 0x09FF, 0, 0, 0x1000, 0x10FF, 128, 0x1100, 0xFFFF,
     0x0C00, 0x0FFF, 16, 0, 0x0100, 0x01FF, 0x0130, smallEem, ReloadsPc},
    {"MSP430F449", {0xF4, 0x49, -1, -1, -1, -1, -1, -1, 0}, 0x89, 0x0200, 0x09FF, 0, 0, 0x1000, 0x10FF, 128, 0x1100, 0xFFFF,
     0x0C00, 0x0FFF, 16, 0, 0x0100, 0x01FF, 0x0130, smallEem, 0},
    {"MSP430F1611", {0xF1, 0x6C, -1, -1, -1, -1, -1, -1, 0}, 0x89, 0x1100, 0x38FF, 0x0200, 0x09FF, 0x1000, 0x10FF, 128,
     0x4000, 0xFFFF, 0x0C00, 0x0FFF, 16, 0, 0x0100, 0x01FF, 0x0130, {3, 0, 3, 0, 1, RangeTriggers}, FirstRamOnly},
    {"MSP430F2274", {0xF2, 0x27, -1, -1, -1, -1, -1, -1, 0}, 0x89, 0x0200, 0x05FF, 0, 0, 0x1000, 0x10FF, 64, 0x8000, 0xFFFF,
     0x0C00, 0x0FFF, 32, 0, 0x0100, 0x01FF, 0, smallEem, FastErase},
    {"MSP430G2553", {0x25, 0x53, -1, -1, -1, -1, -1, -1, 0}, 0x89, 0x0200, 0x03FF, 0, 0, 0x1000, 0x10FF, 64, 0xC000, 0xFFFF,
     0x0C00, 0x0FFF, 32, 0, 0x0100, 0x01FF, 0, smallEem, FastErase},
    {"MSP430F5335", {0x81, 0x2A, -1, -1, -1, -1, -1, -1, 0}, 0x91, 0x1C00, 0x63FF, 0, 0, 0x1800, 0x19FF, 128, 0x8000,
     0x47FFF, 0x1000, 0x17FF, 64, 0, 0, 0x0FFF, 0x04C0, largeEem, Extended | Verify20 | FastErase | ChecksFetch},
    {"MSP430F5438A", {0x80, 0x5C, -1, -1, -1, -1, -1, -1, 0}, 0x91, 0x1C00, 0x5BFF, 0, 0, 0x1800, 0x19FF, 128, 0x5C00,
     0x45BFF, 0x1000, 0x17FF, 64, 0, 0, 0x0FFF, 0x04C0, largeEem, Extended | Verify20 | FastErase | ChecksFetch},
    {"MSP430F5529", {0x55, 0x29, -1, -1, -1, -1, -1, -1, 0}, 0x91, 0x2400, 0x43FF, 0x1C00, 0x43FF, 0x1800, 0x19FF, 128,
     0x4400, 0x243FF, 0x1000, 0x17FF, 64, 0, 0, 0x0FFF, 0x04C0, largeEem, Extended | Verify20 | FastErase | ChecksFetch},
    {"MSP430FR5969", {0x81, 0x69, -1, -1, -1, -1, -1, -1, 0}, 0x99, 0x1C00, 0x23FF, 0, 0, 0x1800, 0x19FF, 128, 0x4400,
     0x13FFF, 0x1000, 0x17FF, 64, 0, 0, 0x0FFF, 0x04C0, mediumEem, Extended | Verify20 | Fram | ChecksFetch},
};
constexpr int32_t deviceCount = int32_t(sizeof devices / sizeof devices[0]);

constexpr std::array<const char *, 6> generalClockBits = {"", "", "", "ACLK", "SMCLK", "TACLK"};
constexpr std::array<const char *, 16> moduleClockBits = {"Watchdog", "Timer_A0", "Timer_A1", "Timer_B0", "RTC", "USCI_A0",
                                                          "USCI_B0", "USCI_A1", "USCI_B1", "ADC12", "DMA", "Comparator",
                                                          "", "", "", ""};

struct Context {
    MSP430DeviceList list;
    int32_t selected = 0;
};

const Device &current(const MSP430DeviceList *list)
{
    return devices[static_cast<const Context *>(list->context)->selected];
}

bool flag(const MSP430DeviceList *list, uint32_t bit) { return (current(list).flags & bit) != 0; }
bool eemFlag(const MSP430DeviceList *list, uint32_t bit) { return (current(list).eem.flags & bit) != 0; }
bool validIndex(int32_t index) { return index >= 0 && index < deviceCount; }

void fill(MSP430DeviceList &l)
{
    l.version = MSP430_DEVICE_LIST_VERSION;
    l.size = sizeof(MSP430DeviceList);
    l.count = [](const MSP430DeviceList *) { return deviceCount; };
    l.idRecord = [](const MSP430DeviceList *, int32_t i) -> const int32_t * { return validIndex(i) ? devices[i].id : nullptr; };
    l.name = [](const MSP430DeviceList *, int32_t i) -> const char * { return validIndex(i) ? devices[i].name : nullptr; };
    l.select = [](const MSP430DeviceList *list, int32_t i) -> int32_t {
        if (!validIndex(i))
            return 0;
        static_cast<Context *>(list->context)->selected = i;
        return 1;
    };
    l.deviceName = [](const MSP430DeviceList *list) { return current(list).name; };
    l.reloadsPcAfterAccess = [](const MSP430DeviceList *list) -> int32_t { return flag(list, ReloadsPc); };
    l.hasExtraResetRegister = [](const MSP430DeviceList *list) -> int32_t { return flag(list, ExtraReset); };
    l.pulsesEemOnSync = [](const MSP430DeviceList *list) -> int32_t { return flag(list, PulsesEem); };
    l.checksInstructionFetch = [](const MSP430DeviceList *list) -> int32_t { return flag(list, ChecksFetch); };
    l.jtagIdentifier = [](const MSP430DeviceList *list) { return current(list).jtagIdentifier; };
    l.clockControlKind = [](const MSP430DeviceList *list) { return current(list).eem.clockKind; };
    l.busTriggerCount = [](const MSP430DeviceList *list) { return current(list).eem.busTriggers; };
    l.ramStart = [](const MSP430DeviceList *list) { return current(list).ramStart; };
    l.ramEnd = [](const MSP430DeviceList *list) { return current(list).ramEnd; };
    l.secondRamStart = [](const MSP430DeviceList *list) { return current(list).ram2Start; };
    l.secondRamEnd = [](const MSP430DeviceList *list) { return current(list).ram2End; };
    l.infoStart = [](const MSP430DeviceList *list) { return current(list).infoStart; };
    l.infoEnd = [](const MSP430DeviceList *list) { return current(list).infoEnd; };
    l.infoSegmentSize = [](const MSP430DeviceList *list) { return current(list).infoSegment; };
    l.flashStart = [](const MSP430DeviceList *list) { return current(list).flashStart; };
    l.flashEnd = [](const MSP430DeviceList *list) { return current(list).flashEnd; };
    l.bslStart = [](const MSP430DeviceList *list) { return current(list).bslStart; };
    l.bslEnd = [](const MSP430DeviceList *list) { return current(list).bslEnd; };
    l.registerTriggerCount = [](const MSP430DeviceList *list) { return current(list).eem.registerTriggers; };
    l.combinationTriggerCount = [](const MSP430DeviceList *list) { return current(list).eem.combinationTriggers; };
    l.defaultModuleClock = [](const MSP430DeviceList *list) -> int32_t { return current(list).eem.clockKind == 2 ? 0x0417 : 0; };
    l.isExtendedCpu = [](const MSP430DeviceList *list) -> int32_t { return flag(list, Extended); };
    l.verifiesWith20BitAddress = [](const MSP430DeviceList *list) -> int32_t { return flag(list, Verify20); };
    l.hasFastFlashErase = [](const MSP430DeviceList *list) -> int32_t { return flag(list, FastErase); };
    l.generalClockBitCount = [](const MSP430DeviceList *list) -> int32_t {
        return current(list).eem.clockKind ? int32_t(generalClockBits.size()) : 0;
    };
    l.generalClockBitName = [](const MSP430DeviceList *list, int32_t i) -> const char * {
        return current(list).eem.clockKind && i >= 0 && i < int32_t(generalClockBits.size()) ? generalClockBits[size_t(i)] : nullptr;
    };
    l.moduleClockBitCount = [](const MSP430DeviceList *list) -> int32_t {
        return current(list).eem.clockKind == 2 ? int32_t(moduleClockBits.size()) : 0;
    };
    l.moduleClockBitName = [](const MSP430DeviceList *list, int32_t i) -> const char * {
        return current(list).eem.clockKind == 2 && i >= 0 && i < int32_t(moduleClockBits.size()) ? moduleClockBits[size_t(i)] : nullptr;
    };
    l.firstRamRangeOnly = [](const MSP430DeviceList *list) -> int32_t { return flag(list, FirstRamOnly); };
    l.hasStateStorage = [](const MSP430DeviceList *list) -> int32_t { return eemFlag(list, StateStorage); };
    l.hasVariableWatches = [](const MSP430DeviceList *list) -> int32_t { return eemFlag(list, VariableWatches); };
    l.hasCycleCounterReaction = [](const MSP430DeviceList *list) -> int32_t { return eemFlag(list, CounterReaction); };
    l.hasSequencer = [](const MSP430DeviceList *list) -> int32_t { return eemFlag(list, Sequencer); };
    l.hasRangeTriggers = [](const MSP430DeviceList *list) -> int32_t { return eemFlag(list, RangeTriggers); };
    l.hasFullMask = [](const MSP430DeviceList *list) -> int32_t { return eemFlag(list, FullMask); };
    l.cycleCounterCount = [](const MSP430DeviceList *list) { return current(list).eem.cycleCounters; };
    l.interruptVectorCount = [](const MSP430DeviceList *list) { return current(list).vectors; };
    l.peripheralStart = [](const MSP430DeviceList *list) { return current(list).peripheralStart; };
    l.wordPeripheralStart = [](const MSP430DeviceList *list) { return current(list).wordPeripheralStart; };
    l.peripheralEnd = [](const MSP430DeviceList *list) { return current(list).peripheralEnd; };
    l.multiplierBase = [](const MSP430DeviceList *list) { return current(list).multiplier; };
    l.hasFram = [](const MSP430DeviceList *list) -> int32_t { return flag(list, Fram); };
    l.moduleClockEntry = [](const MSP430DeviceList *list, int32_t i) -> int32_t {
        if (current(list).eem.clockKind != 2 || i < 0 || i >= int32_t(moduleClockBits.size()) || !*moduleClockBits[size_t(i)])
            return 0;
        return 0x6A00 + i + 1;
    };
}

} // namespace

extern "C" __attribute__((visibility("default"))) MSP430DeviceList *AllocateMSP430Devices(void)
{
    Context *context = new (std::nothrow) Context;
    if (!context)
        return nullptr;
    std::memset(&context->list, 0, sizeof context->list);
    fill(context->list);
    context->list.context = context;
    return &context->list;
}

extern "C" __attribute__((visibility("default"))) void ReleaseMSP430Devices(MSP430DeviceList *list)
{
    if (list)
        delete static_cast<Context *>(list->context);
}
