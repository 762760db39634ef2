// The process-wide binding of the MSP430 debug library: loading it by path, its entry points
// looked up by name, one call per entry point, and the three callbacks the library calls.
// One library is bound at a time; GUI thread only (callbacks from other threads are queued).
#pragma once

#include "target/vendorlib/MSP430DebugLibrary.h"

#include <QString>

#include <optional>

class MSP430TargetInterface;
class TargetInterfaceHelperFunctions;

namespace MSP430Dll {

// Null when bound, else why not. A failed bind leaves nothing bound.
std::optional<QString> bindMsp430DllEntryPoints(const QString &path);
// Unloads the library and clears every entry point; false when none was bound.
bool releaseMsp430Dll();
bool isBound();

// The calls; each answers -1 without calling anything when its entry point is not bound.
int32_t initialize(const char *port, int32_t *version);
int32_t close(int32_t vccOff);
int32_t device(int32_t index, char *record, int32_t size);
int32_t configure(int32_t option, int32_t value);
int32_t vcc(int32_t millivolts);
int32_t reset(int32_t methods, int32_t execute, int32_t releaseJtag);
int32_t erase(int32_t type, int32_t address, int32_t length);
int32_t memory(int32_t address, char *buffer, int32_t count, int32_t read);
int32_t verifyMem(int32_t address, int32_t length, const char *data);
int32_t secure();
int32_t errorNumber();
const char *errorString(int32_t code);
int32_t registers(int32_t *values, int32_t mask, int32_t read);
int32_t run(int32_t mode, int32_t releaseJtag);
int32_t state(int32_t *state, int32_t stop, int32_t *cycles);
int32_t eemReadRegisterTest(int32_t reg, int32_t *value);
int32_t eemWriteRegister(int32_t reg, int32_t value);
int32_t fetFwUpdate(const char *file, MSP430FirmwareUpdateCallback callback, void *client);
int32_t fetGetFwVersion(int32_t *version);
int32_t getNumberOfUsbIfs(int32_t *count);
int32_t getNameOfUsbIf(int32_t index, char **name, int32_t *status);
int32_t setSystemNotifyCallback(MSP430SystemNotifyCallback callback);
int32_t eemInit(MSP430EemEventCallback callback, void *client, const int32_t *messageIds);
int32_t eemSetBreakpoint(uint16_t *handle, const int32_t *block);
// Whether an optional entry point is bound.
bool hasEemInit();
bool hasSystemNotifyCallback();
bool hasEemRegisterAccess();

// MSP430_Identify when bound, else MSP430_OpenDevice ("DEVICE_UNKNOWN") and
// MSP430_GetFoundDevice; -1 when the library offers neither way.
int32_t identifyDevice(char *record, int32_t size, int32_t index);
// The library's text for its last error; empty when it has none.
QString errorText();

// The target the firmware-update and EEM callbacks report to; cleared by the target on
// disconnect and destruction.
void setCurrentLibraryTarget(MSP430TargetInterface *target);
MSP430TargetInterface *currentLibraryTarget();
// The host the system-event callback reports through.
void setSystemEventHelpers(TargetInterfaceHelperFunctions *helpers);

void firmwareUpdateCallback(uint32_t message, uint32_t value, uint32_t extra, void *client);
void eemEventCallback(uint32_t message, uint32_t value, uint32_t extra, void *client);
void systemEventCallback(int32_t event);

} // namespace MSP430Dll
