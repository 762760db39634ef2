/* The device-list object of the MSP430 device description library, as C: the host and the
   library agree on this layout only. Each entry is commented with the position it stands for. */
#ifndef TARVEX_MSP430_DEVICE_LIST_H
#define TARVEX_MSP430_DEVICE_LIST_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MSP430_DEVICE_LIST_VERSION 1

typedef struct MSP430DeviceList MSP430DeviceList;

/* Answers about the selected device take the list itself; the library keeps the selection. */
typedef int32_t (*MSP430DeviceValue)(const MSP430DeviceList *list);
typedef int32_t (*MSP430DeviceIndexedValue)(const MSP430DeviceList *list, int32_t index);
typedef const char *(*MSP430DeviceIndexedText)(const MSP430DeviceList *list, int32_t index);

struct MSP430DeviceList {
    uint32_t version; /* MSP430_DEVICE_LIST_VERSION */
    uint32_t size; /* sizeof (MSP430DeviceList) as the library was built */
    void *context; /* the library's own */

    MSP430DeviceValue count; /* 1: devices in the list */
    /* 2: identification record of device index: nine values; 0-6 match identify bytes 0, 1,
       2, 3, 8, 9 and 13 (-1 any), 7 the fuse value (-1: no fuse check) and 8 its mask */
    const int32_t *(*idRecord)(const MSP430DeviceList *list, int32_t index);
    MSP430DeviceIndexedText name; /* 4 */
    MSP430DeviceIndexedValue select; /* 6: nonzero when index was valid */

    const char *(*deviceName)(const MSP430DeviceList *list); /* 10 */
    MSP430DeviceValue reloadsPcAfterAccess; /* 11: device flag 0x01 */
    MSP430DeviceValue hasExtraResetRegister; /* 12: device flag 0x02 */
    MSP430DeviceValue pulsesEemOnSync; /* 13: device flag 0x04 */
    MSP430DeviceValue checksInstructionFetch; /* 14: device flag 0x08 */
    MSP430DeviceValue jtagIdentifier; /* 15 */
    MSP430DeviceValue clockControlKind; /* 16: 0 none, 1 general, 2 general and module */

    MSP430DeviceValue busTriggerCount; /* 22 */
    MSP430DeviceValue ramStart; /* 23 */
    MSP430DeviceValue ramEnd; /* 24 */
    MSP430DeviceValue secondRamStart; /* 25: 0 when none */
    MSP430DeviceValue secondRamEnd; /* 26 */
    MSP430DeviceValue infoStart; /* 27 */
    MSP430DeviceValue infoEnd; /* 28 */
    MSP430DeviceValue infoSegmentSize; /* 29 */
    MSP430DeviceValue flashStart; /* 30 */
    MSP430DeviceValue flashEnd; /* 31 */
    MSP430DeviceValue bslStart; /* 32 */
    MSP430DeviceValue bslEnd; /* 33 */
    MSP430DeviceValue registerTriggerCount; /* 34 */
    MSP430DeviceValue combinationTriggerCount; /* 35 */
    MSP430DeviceValue defaultModuleClock; /* 36 */
    MSP430DeviceValue isExtendedCpu; /* 37: device flag 0x10 */
    MSP430DeviceValue verifiesWith20BitAddress; /* 38: device flag 0x20 */
    MSP430DeviceValue hasFastFlashErase; /* 39: device flag 0x40 */
    MSP430DeviceValue generalClockBitCount; /* 40 */
    MSP430DeviceIndexedText generalClockBitName; /* 41: null or empty when not offered */
    MSP430DeviceValue moduleClockBitCount; /* 42 */
    MSP430DeviceIndexedText moduleClockBitName; /* 43 */
    MSP430DeviceValue firstRamRangeOnly; /* 44: also: module clock control is emulated */
    MSP430DeviceValue hasStateStorage; /* 45 */
    MSP430DeviceValue hasVariableWatches; /* 46 */
    MSP430DeviceValue hasCycleCounterReaction; /* 47 */
    MSP430DeviceValue hasSequencer; /* 48 */
    MSP430DeviceValue hasRangeTriggers; /* 49 */
    MSP430DeviceValue hasFullMask; /* 50 */
    MSP430DeviceValue cycleCounterCount; /* 51 */

    MSP430DeviceValue interruptVectorCount; /* 53 */
    MSP430DeviceValue peripheralStart; /* 54 */
    MSP430DeviceValue wordPeripheralStart; /* 55 */
    MSP430DeviceValue peripheralEnd; /* 56 */
    MSP430DeviceValue multiplierBase; /* 57: 0 when the device has none */
    MSP430DeviceValue hasFram; /* 59 */
    MSP430DeviceIndexedValue moduleClockEntry; /* 62: per module clock bit, 0 when none */
};

typedef MSP430DeviceList *(*AllocateMSP430DevicesFunction)(void);
typedef void (*ReleaseMSP430DevicesFunction)(MSP430DeviceList *list);

#ifdef __cplusplus
}
#endif

#endif
