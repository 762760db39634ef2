// Binding the MSP430 debug library and relaying its callbacks to the current target.
#include "target/vendorlib/MSP430DllBinding.h"

#include "core/LibraryLoader.h"
#include "target/TargetInterfaceHelperFunctions.h"
#include "target/vendorlib/MSP430TargetInterface.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <functional>
#include <vector>

namespace MSP430Dll {
namespace {

struct EntryPoints {
    MSP430_Initialize_t initialize = nullptr;
    MSP430_Close_t close = nullptr;
    MSP430_Identify_t identify = nullptr;
    MSP430_GetFoundDevice_t getFoundDevice = nullptr;
    MSP430_OpenDevice_t openDevice = nullptr;
    MSP430_Device_t device = nullptr;
    MSP430_Configure_t configure = nullptr;
    MSP430_VCC_t vcc = nullptr;
    MSP430_Reset_t reset = nullptr;
    MSP430_Erase_t erase = nullptr;
    MSP430_Memory_t memory = nullptr;
    MSP430_VerifyMem_t verifyMem = nullptr;
    MSP430_Secure_t secure = nullptr;
    MSP430_Error_Number_t errorNumber = nullptr;
    MSP430_Error_String_t errorString = nullptr;
    MSP430_Registers_t registers = nullptr;
    MSP430_Run_t run = nullptr;
    MSP430_State_t state = nullptr;
    MSP430_EEM_Read_Register_Test_t eemReadRegisterTest = nullptr;
    MSP430_EEM_Write_Register_t eemWriteRegister = nullptr;
    MSP430_FET_FwUpdate_t fetFwUpdate = nullptr;
    MSP430_FET_GetFwVersion_t fetGetFwVersion = nullptr;
    MSP430_GetNumberOfUsbIfs_t getNumberOfUsbIfs = nullptr;
    MSP430_GetNameOfUsbIf_t getNameOfUsbIf = nullptr;
    MSP430_SET_SYSTEM_NOTIFY_CALLBACK_t setSystemNotifyCallback = nullptr;
    MSP430_EEM_Init_t eemInit = nullptr;
    MSP430_EEM_SetBreakpoint_t eemSetBreakpoint = nullptr;
};

struct Binding {
    void *module = nullptr;
    EntryPoints entries;
    MSP430TargetInterface *currentTarget = nullptr;
    TargetInterfaceHelperFunctions *systemHelpers = nullptr;
};

Binding &binding()
{
    static Binding shared;
    return shared;
}

EntryPoints &ep()
{
    return binding().entries;
}

struct Slot {
    const char *name;
    const char *missing; // null: optional
    void **pointer;
};

template <typename F>
void **slot(F &f)
{
    return reinterpret_cast<void **>(&f);
}

// The order the entry points are looked up in; the first missing required one names the failure.
std::vector<Slot> entrySlots(EntryPoints &e)
{
    return {
        {"MSP430_Initialize", "missing MSP430Initialize", slot(e.initialize)},
        {"MSP430_Close", "missing MSP430Close", slot(e.close)},
        {"MSP430_Identify", nullptr, slot(e.identify)},
        {"MSP430_GetFoundDevice", nullptr, slot(e.getFoundDevice)},
        {"MSP430_OpenDevice", nullptr, slot(e.openDevice)},
        {"MSP430_Device", "missing MSP430Device", slot(e.device)},
        {"MSP430_Configure", "missing MSP430Configure", slot(e.configure)},
        {"MSP430_VCC", "missing MSP430VCC", slot(e.vcc)},
        {"MSP430_Reset", "missing MSP430Reset", slot(e.reset)},
        {"MSP430_Erase", "missing MSP430Erase", slot(e.erase)},
        {"MSP430_Memory", "missing MSP430Memory", slot(e.memory)},
        {"MSP430_VerifyMem", "missing MSP430VerifyMem", slot(e.verifyMem)},
        {"MSP430_Secure", "missing MSP430Secure", slot(e.secure)},
        {"MSP430_Error_Number", "missing MSP430Error_Number", slot(e.errorNumber)},
        {"MSP430_Error_String", "missing MSP430Error_String", slot(e.errorString)},
        {"MSP430_Registers", "missing MSP430Registers", slot(e.registers)},
        {"MSP430_Run", "missing MSP430Run", slot(e.run)},
        {"MSP430_State", "missing MSP430State", slot(e.state)},
        {"MSP430_EEM_Read_Register_Test", nullptr, slot(e.eemReadRegisterTest)},
        {"MSP430_EEM_Write_Register", nullptr, slot(e.eemWriteRegister)},
        {"MSP430_FET_FwUpdate", "missing MSP430FET_FwUpdate", slot(e.fetFwUpdate)},
        {"MSP430_FET_GetFwVersion", "missing MSP430FET_GetFwVersion", slot(e.fetGetFwVersion)},
        {"MSP430_GetNumberOfUsbIfs", "missing MSP430GetNumberOfUsbIfs", slot(e.getNumberOfUsbIfs)},
        {"MSP430_GetNameOfUsbIf", "missing MSP430GetNameOfUsbIf", slot(e.getNameOfUsbIf)},
        {"MSP430_SET_SYSTEM_NOTIFY_CALLBACK", nullptr, slot(e.setSystemNotifyCallback)},
        {"MSP430_EEM_Init", nullptr, slot(e.eemInit)},
        {"MSP430_EEM_SetBreakpoint", nullptr, slot(e.eemSetBreakpoint)},
    };
}

// Runs the callback's work on the thread of the application object; a callback that arrives
// there already runs at once, inside the library call that made it.
void onOwnThread(std::function<void()> work)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
}

} // namespace

std::optional<QString> bindMsp430DllEntryPoints(const QString &path)
{
    releaseMsp430Dll();
    const QByteArray native = path.toLocal8Bit();
    void *module = loadLibrary(native.constData());
    if (!module) {
        const char *error = lastLoadError();
        return QString::fromLocal8Bit(error ? error : "");
    }
    EntryPoints found;
    for (const Slot &s : entrySlots(found)) {
        *s.pointer = resolveSymbol(module, s.name);
        if (!*s.pointer && s.missing) {
            // Nothing half bound stays behind: the pointers found so far go with the module.
            freeLibrary(module);
            return QString::fromLatin1(s.missing);
        }
    }
    binding().module = module;
    binding().entries = found;
    return std::nullopt;
}

bool releaseMsp430Dll()
{
    Binding &b = binding();
    b.entries = EntryPoints();
    if (!b.module)
        return false;
    freeLibrary(b.module);
    b.module = nullptr;
    return true;
}

bool isBound()
{
    return binding().module != nullptr;
}

#define CALL(entry, ...) (ep().entry ? ep().entry(__VA_ARGS__) : -1)

int32_t initialize(const char *port, int32_t *version) { return CALL(initialize, port, version); }
int32_t close(int32_t vccOff) { return CALL(close, vccOff); }
int32_t device(int32_t index, char *record, int32_t size) { return CALL(device, index, record, size); }
int32_t configure(int32_t option, int32_t value) { return CALL(configure, option, value); }
int32_t vcc(int32_t millivolts) { return CALL(vcc, millivolts); }
int32_t reset(int32_t methods, int32_t execute, int32_t releaseJtag) { return CALL(reset, methods, execute, releaseJtag); }
int32_t erase(int32_t type, int32_t address, int32_t length) { return CALL(erase, type, address, length); }
int32_t memory(int32_t address, char *buffer, int32_t count, int32_t read) { return CALL(memory, address, buffer, count, read); }
int32_t verifyMem(int32_t address, int32_t length, const char *data) { return CALL(verifyMem, address, length, data); }
int32_t secure() { return ep().secure ? ep().secure() : -1; }
int32_t errorNumber() { return ep().errorNumber ? ep().errorNumber() : -1; }
const char *errorString(int32_t code) { return ep().errorString ? ep().errorString(code) : nullptr; }
int32_t registers(int32_t *values, int32_t mask, int32_t read) { return CALL(registers, values, mask, read); }
int32_t run(int32_t mode, int32_t releaseJtag) { return CALL(run, mode, releaseJtag); }
int32_t state(int32_t *state, int32_t stop, int32_t *cycles) { return CALL(state, state, stop, cycles); }
int32_t eemReadRegisterTest(int32_t reg, int32_t *value) { return CALL(eemReadRegisterTest, reg, value); }
int32_t eemWriteRegister(int32_t reg, int32_t value) { return CALL(eemWriteRegister, reg, value); }
int32_t fetFwUpdate(const char *file, MSP430FirmwareUpdateCallback callback, void *client)
{
    return CALL(fetFwUpdate, file, callback, client);
}
int32_t fetGetFwVersion(int32_t *version) { return CALL(fetGetFwVersion, version); }
int32_t getNumberOfUsbIfs(int32_t *count) { return CALL(getNumberOfUsbIfs, count); }
int32_t getNameOfUsbIf(int32_t index, char **name, int32_t *status) { return CALL(getNameOfUsbIf, index, name, status); }
int32_t setSystemNotifyCallback(MSP430SystemNotifyCallback callback) { return CALL(setSystemNotifyCallback, callback); }
int32_t eemInit(MSP430EemEventCallback callback, void *client, const int32_t *messageIds)
{
    return CALL(eemInit, callback, client, messageIds);
}
int32_t eemSetBreakpoint(uint16_t *handle, const int32_t *block) { return CALL(eemSetBreakpoint, handle, block); }

#undef CALL

bool hasEemInit() { return ep().eemInit != nullptr; }
bool hasSystemNotifyCallback() { return ep().setSystemNotifyCallback != nullptr; }
bool hasEemRegisterAccess() { return ep().eemReadRegisterTest && ep().eemWriteRegister; }

int32_t identifyDevice(char *record, int32_t size, int32_t index)
{
    if (ep().identify)
        return ep().identify(record, size, index);
    if (!ep().openDevice || !ep().getFoundDevice)
        return -1;
    if (ep().openDevice("DEVICE_UNKNOWN", "", 0, 0, 0) == -1)
        return -1;
    return ep().getFoundDevice(record, size);
}

QString errorText()
{
    const char *text = errorString(errorNumber());
    return text ? QString::fromLocal8Bit(text) : QString();
}

void setCurrentLibraryTarget(MSP430TargetInterface *target)
{
    binding().currentTarget = target;
}

MSP430TargetInterface *currentLibraryTarget()
{
    return binding().currentTarget;
}

void setSystemEventHelpers(TargetInterfaceHelperFunctions *helpers)
{
    binding().systemHelpers = helpers;
}

void firmwareUpdateCallback(uint32_t message, uint32_t value, uint32_t, void *)
{
    onOwnThread([message, value] {
        MSP430TargetInterface *target = currentLibraryTarget();
        TargetInterfaceHelperFunctions *host = target ? target->helpers() : nullptr;
        if (!host)
            return;
        auto begin = [host](const char *caption) { host->progress(0, 100, QString::fromLatin1(caption), QString(), true); };
        auto finish = [host] { host->progress(100, -1, QString(), QString(), true); };
        switch (message) {
        case 0: begin("Initializing Bootloader..."); break;
        case 1: finish(); begin("Erasing Interrupt Vectors..."); break;
        case 2: finish(); begin("Erasing Firmware..."); break;
        case 3: finish(); begin("Programming New Firmware..."); break;
        case 4: host->progress(std::min<int64_t>(value, 100), -1, QString(), QString(), true); break;
        case 5: finish(); begin("Finishing..."); break;
        case 6: finish(); break;
        case 7: host->addLogError(QStringLiteral("Update error: ") + errorText()); break;
        case 8: finish(); begin("Wait for Bootloader to timeout (ca. 10s)..."); break;
        default: finish(); begin(""); break;
        }
    });
}

void eemEventCallback(uint32_t message, uint32_t, uint32_t, void *)
{
    if (message != 2)
        return;
    onOwnThread([] {
        if (MSP430TargetInterface *target = currentLibraryTarget())
            target->breakpointEvent();
    });
}

void systemEventCallback(int32_t event)
{
    const char *text = nullptr;
    switch (event) {
    case 0: text = "System event FET connection is lost"; break;
    case 1: text = "System event device connection is lost"; break;
    case 2: text = "System event FET restart needed"; break;
    case 5: text = "System event - overcurrent detection on JTAG lines or VCC line"; break;
    case 6: text = "System event - Timout occourt during FPGA DR/IR shift"; break;
    default: return;
    }
    onOwnThread([text] {
        if (TargetInterfaceHelperFunctions *host = binding().systemHelpers)
            host->addLogMessage(QString::fromLatin1(text));
    });
}

} // namespace MSP430Dll
