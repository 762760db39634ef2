// The suite's own MSP430 debug library: the entry points the vendor-library target binds,
// over the device model instead of a probe, so that target runs end to end without hardware.
// The device comes from the device description library beside this one. Environment
// variables choose what a probe or device would decide:
//   TARVEX_MSP430_STANDIN_DEVICE     device name to identify (default: the listed device of
//                                    the index MSP430_Identify is given)
//   TARVEX_MSP430_STANDIN_NAME       name reported instead (a device nobody lists)
//   TARVEX_MSP430_STANDIN_DEVICE_ID  identifier reported (0: not identified)
//   TARVEX_MSP430_STANDIN_FIRMWARE   firmware version MSP430_Initialize reports (-1, 56 ...)
//   TARVEX_MSP430_STANDIN_FAIL       entry point names, comma-separated, that fail
//   TARVEX_MSP430_STANDIN_USB        USB interface names, comma-separated; "-" fails that index
//   TARVEX_MSP430_STANDIN_SLICE      instructions one MSP430_State poll may run (default 20000)
//   TARVEX_MSP430_STANDIN_LOG        file that gets one line per call with its arguments
//   TARVEX_MSP430_STANDIN_EVENT      system event sent from another thread at registration
#include "target/devicemodel/MSP430DeviceModel.h"
#include "target/vendorlib/MSP430DebugLibrary.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

enum Error : int32_t {
    NoError,
    NotInitialised,
    NoDevice,
    BadArgument,
    DeviceListMissing,
    UnknownDevice,
    ReadFailed,
    WriteFailed,
    EraseFailed,
    Injected,
    NoTrigger,
    Running,
    UsbIndex,
    ErrorCount
};

const char *const errorTexts[ErrorCount] = {
    "No error",
    "Debug interface not initialised",
    "No device is open",
    "Invalid parameter",
    "Device description library not found",
    "Device not found in the device description library",
    "Memory read failed",
    "Memory write failed",
    "Flash erase failed",
    "Failure injected for testing",
    "No free EEM trigger",
    "Device is running",
    "No USB interface at that index",
};

struct Library {
    bool initialised = false;
    int32_t firmware = 30000000;
    int32_t vcc = 0;
    int32_t error = NoError;
    void *devicesHandle = nullptr;
    MSP430DeviceList *devices = nullptr;
    std::unique_ptr<MSP430DeviceModel> model;
    int32_t deviceIndex = -1;
    MSP430EemEventCallback eemCallback = nullptr;
    void *eemClient = nullptr;
    int32_t breakpointMessage = 2;
    MSP430SystemNotifyCallback systemCallback = nullptr;
    uint32_t libraryTriggers = 0; // bus triggers this library programmed itself
    uint32_t libraryCombinations = 0;
    int debugIOTrigger = -1;
    std::string usbName;
};

Library &lib()
{
    static Library library;
    return library;
}

void logCall(const char *format, ...) __attribute__((format(printf, 1, 2)));
void logCall(const char *format, ...)
{
    const char *path = std::getenv("TARVEX_MSP430_STANDIN_LOG");
    if (!path || !*path)
        return;
    FILE *file = std::fopen(path, "a");
    if (!file)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(file, format, arguments);
    va_end(arguments);
    std::fputc('\n', file);
    std::fclose(file);
}

bool listed(const char *variable, const char *name)
{
    const char *value = std::getenv(variable);
    if (!value)
        return false;
    const size_t length = std::strlen(name);
    for (const char *at = value; (at = std::strstr(at, name)); at += length) {
        const bool starts = at == value || at[-1] == ',';
        const bool ends = at[length] == '\0' || at[length] == ',';
        if (starts && ends)
            return true;
    }
    return false;
}

// -1 with the error noted; every entry point that can be made to fail asks this first.
bool injected(const char *entry)
{
    if (!listed("TARVEX_MSP430_STANDIN_FAIL", entry))
        return false;
    lib().error = Injected;
    return true;
}

int32_t fail(Error error)
{
    lib().error = error;
    return -1;
}

int32_t ok()
{
    lib().error = NoError;
    return 0;
}

bool loadDevices()
{
    Library &l = lib();
    if (l.devices)
        return true;
    Dl_info info = {};
    if (!dladdr(reinterpret_cast<void *>(&loadDevices), &info) || !info.dli_fname)
        return false;
    std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "MSP430_v3.so";
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Test variants live apart from the installation: the installed list serves them too.
        if (const char *root = std::getenv("TARVEX_ROOT"))
            handle = dlopen((std::string(root) + "/targets/msp430/MSP430_v3.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (!handle)
        return false;
    auto allocate = reinterpret_cast<AllocateMSP430DevicesFunction>(dlsym(handle, "AllocateMSP430Devices"));
    MSP430DeviceList *list = allocate ? allocate() : nullptr;
    if (!list || list->version != MSP430_DEVICE_LIST_VERSION) {
        dlclose(handle);
        return false;
    }
    l.devicesHandle = handle;
    l.devices = list;
    return true;
}

// Opens the device the environment names, else the listed device of the index; false with
// the error noted.
bool openDevice(int32_t index)
{
    Library &l = lib();
    if (!loadDevices()) {
        l.error = DeviceListMissing;
        return false;
    }
    const char *chosen = std::getenv("TARVEX_MSP430_STANDIN_DEVICE");
    const char *listed = l.devices->name(l.devices, index);
    const std::string wanted = chosen && *chosen ? chosen : listed ? listed : "";
    for (int32_t i = 0; i < l.devices->count(l.devices); ++i) {
        const char *name = l.devices->name(l.devices, i);
        if (name && wanted == name) {
            MSP430ModelLayout layout;
            if (!MSP430ModelLayout::fromDeviceList(l.devices, i, layout))
                break;
            if (!l.model || l.deviceIndex != i)
                l.model = std::make_unique<MSP430DeviceModel>(layout);
            l.deviceIndex = i;
            return true;
        }
    }
    l.error = UnknownDevice;
    return false;
}

void fillIdentification(char *record, int32_t size)
{
    Library &l = lib();
    std::memset(record, 0, size_t(size));
    const int32_t *id = l.devices->idRecord(l.devices, l.deviceIndex);
    int32_t identifier = id ? (id[0] << 8 | id[1]) & 0xFFFF : 1;
    if (const char *forced = std::getenv("TARVEX_MSP430_STANDIN_DEVICE_ID"))
        identifier = int32_t(std::strtol(forced, nullptr, 0));
    if (size >= 4) {
        record[2] = char(identifier & 0xFF);
        record[3] = char(identifier >> 8);
    }
    const char *name = std::getenv("TARVEX_MSP430_STANDIN_NAME");
    if (!name || !*name)
        name = l.devices->deviceName(l.devices);
    if (size > 4)
        std::strncpy(record + 4, name, size_t(std::min<int32_t>(size - 5, 32)));
}

MSP430DeviceModel *device()
{
    Library &l = lib();
    if (!l.initialised) {
        l.error = NotInitialised;
        return nullptr;
    }
    if (!l.model)
        l.error = NoDevice;
    return l.model.get();
}

// A free bus trigger and combination trigger for the library's own breakpoints.
bool allocateTrigger(MSP430DeviceModel &model, int &bus, int &combination)
{
    Library &l = lib();
    bus = combination = -1;
    for (int i = 0; i < model.layout().busTriggers && bus < 0; ++i)
        if (!(l.libraryTriggers >> i & 1) && model.readEem(8 * i + 2) == 0 && model.readEem(8 * i) == 0)
            bus = i;
    for (int i = model.layout().combinationTriggers - 1; i >= 0 && combination < 0; --i)
        if (!(l.libraryCombinations >> i & 1) && model.readEem(8 * i + 6) == 0)
            combination = i;
    return bus >= 0 && combination >= 0;
}

void programTrigger(MSP430DeviceModel &model, int bus, int combination, uint32_t value, uint32_t control)
{
    Library &l = lib();
    model.writeEem(8 * bus, value);
    model.writeEem(8 * bus + 2, control);
    model.writeEem(8 * bus + 4, 0);
    model.writeEem(8 * combination + 6, 1u << bus);
    model.writeEem(0x80, model.readEem(0x80) | 1u << combination);
    l.libraryTriggers |= 1u << bus;
    l.libraryCombinations |= 1u << combination;
}

void releaseTrigger(MSP430DeviceModel &model, int bus, int combination)
{
    Library &l = lib();
    model.writeEem(8 * bus, 0);
    model.writeEem(8 * bus + 2, 0);
    model.writeEem(8 * combination + 6, 0);
    model.writeEem(0x80, model.readEem(0x80) & ~(1u << combination));
    l.libraryTriggers &= ~(1u << bus);
    l.libraryCombinations &= ~(1u << combination);
}

uint32_t sliceSize()
{
    const char *value = std::getenv("TARVEX_MSP430_STANDIN_SLICE");
    const long size = value ? std::strtol(value, nullptr, 0) : 0;
    return size > 0 ? uint32_t(size) : 20000;
}

} // namespace

STANDIN_EXPORT int32_t MSP430_Initialize(const char *port, int32_t *version)
{
    logCall("MSP430_Initialize %s", port ? port : "(null)");
    if (injected("MSP430_Initialize"))
        return -1;
    if (!port || !version)
        return fail(BadArgument);
    Library &l = lib();
    l.initialised = true;
    if (const char *firmware = std::getenv("TARVEX_MSP430_STANDIN_FIRMWARE"))
        l.firmware = int32_t(std::strtol(firmware, nullptr, 0));
    *version = l.firmware;
    return ok();
}

STANDIN_EXPORT int32_t MSP430_Close(int32_t vccOff)
{
    logCall("MSP430_Close %d", vccOff);
    Library &l = lib();
    l.initialised = false;
    l.model.reset();
    l.deviceIndex = -1;
    l.libraryTriggers = l.libraryCombinations = 0;
    l.debugIOTrigger = -1;
    l.eemCallback = nullptr;
    l.systemCallback = nullptr;
    if (l.devices) {
        if (auto release = reinterpret_cast<ReleaseMSP430DevicesFunction>(dlsym(l.devicesHandle, "ReleaseMSP430Devices")))
            release(l.devices);
        dlclose(l.devicesHandle);
        l.devices = nullptr;
        l.devicesHandle = nullptr;
    }
    if (injected("MSP430_Close"))
        return -1;
    return ok();
}

STANDIN_EXPORT int32_t MSP430_Identify(char *record, int32_t size, int32_t index)
{
    logCall("MSP430_Identify %d %d", size, index);
    if (injected("MSP430_Identify"))
        return -1;
    if (!lib().initialised)
        return fail(NotInitialised);
    if (!record || size < MSP430_IDENTIFY_RECORD_SIZE)
        return fail(BadArgument);
    if (!openDevice(index))
        return -1;
    fillIdentification(record, size);
    return ok();
}

STANDIN_EXPORT int32_t MSP430_OpenDevice(const char *name, const char *, int32_t, int32_t, int32_t)
{
    logCall("MSP430_OpenDevice %s", name ? name : "(null)");
    if (injected("MSP430_OpenDevice"))
        return -1;
    if (!lib().initialised)
        return fail(NotInitialised);
    return openDevice(0) ? ok() : -1;
}

STANDIN_EXPORT int32_t MSP430_GetFoundDevice(char *record, int32_t size)
{
    logCall("MSP430_GetFoundDevice %d", size);
    if (injected("MSP430_GetFoundDevice"))
        return -1;
    if (!device())
        return -1;
    if (!record || size < MSP430_IDENTIFY_RECORD_SIZE)
        return fail(BadArgument);
    fillIdentification(record, size);
    return ok();
}

STANDIN_EXPORT int32_t MSP430_Device(int32_t index, char *record, int32_t size)
{
    logCall("MSP430_Device %d", index);
    if (injected("MSP430_Device"))
        return -1;
    if (!loadDevices())
        return fail(DeviceListMissing);
    Library &l = lib();
    if (!record || size < MSP430_DEVICE_RECORD_SIZE || index < 0 || index >= l.devices->count(l.devices))
        return fail(BadArgument);
    std::memset(record, 0, size_t(size));
    std::strncpy(record + 4, l.devices->name(l.devices, index), size_t(size - 5));
    return ok();
}

STANDIN_EXPORT int32_t MSP430_Configure(int32_t option, int32_t value)
{
    logCall("MSP430_Configure %d %d", option, value);
    if (injected("MSP430_Configure"))
        return -1;
    Library &l = lib();
    if (!l.initialised)
        return fail(NotInitialised);
    if (option == MSP430_CONFIGURE_DEBUG_IO_BREAKPOINT && value && l.model && l.debugIOTrigger < 0) {
        // The debug I/O word stops the device as a software breakpoint does.
        int bus = 0, combination = 0;
        if (!allocateTrigger(*l.model, bus, combination))
            return fail(NoTrigger);
        programTrigger(*l.model, bus, combination, 0x4343, 1);
        l.debugIOTrigger = bus | combination << 8;
    }
    return ok();
}

STANDIN_EXPORT int32_t MSP430_VCC(int32_t millivolts)
{
    logCall("MSP430_VCC %d", millivolts);
    if (injected("MSP430_VCC"))
        return -1;
    if (!lib().initialised)
        return fail(NotInitialised);
    if (millivolts < 0 || millivolts > 5000)
        return fail(BadArgument);
    lib().vcc = millivolts;
    return ok();
}

STANDIN_EXPORT int32_t MSP430_Reset(int32_t methods, int32_t execute, int32_t releaseJtag)
{
    logCall("MSP430_Reset %d %d %d", methods, execute, releaseJtag);
    if (injected("MSP430_Reset"))
        return -1;
    MSP430DeviceModel *model = device();
    if (!model)
        return -1;
    model->reset();
    if (execute)
        model->run(false);
    return ok();
}

STANDIN_EXPORT int32_t MSP430_Erase(int32_t type, int32_t address, int32_t length)
{
    logCall("MSP430_Erase %d 0x%x %d", type, unsigned(address), length);
    if (injected("MSP430_Erase"))
        return -1;
    MSP430DeviceModel *model = device();
    if (!model)
        return -1;
    if (model->isRunning())
        return fail(Running);
    if (type == MSP430_ERASE_ALL || type == MSP430_ERASE_MAIN) {
        if (type == MSP430_ERASE_ALL)
            model->eraseAll();
        else
            model->eraseSegments(model->layout().flashStart, model->layout().flashEnd - model->layout().flashStart + 1);
        return ok();
    }
    if (type != MSP430_ERASE_SEGMENT || length < 0)
        return fail(BadArgument);
    return model->eraseSegments(uint32_t(address), uint32_t(length)) ? ok() : fail(EraseFailed);
}

STANDIN_EXPORT int32_t MSP430_Memory(int32_t address, char *buffer, int32_t count, int32_t read)
{
    logCall("MSP430_Memory 0x%x %d %d", unsigned(address), count, read);
    if (injected(read ? "MSP430_Memory_Read" : "MSP430_Memory_Write") || injected("MSP430_Memory"))
        return -1;
    MSP430DeviceModel *model = device();
    if (!model)
        return -1;
    if (!buffer || count < 0)
        return fail(BadArgument);
    if (model->isRunning())
        return fail(Running);
    if (read)
        return model->readMemory(uint32_t(address), reinterpret_cast<uint8_t *>(buffer), uint32_t(count)) ? ok() : fail(ReadFailed);
    return model->writeMemory(uint32_t(address), reinterpret_cast<const uint8_t *>(buffer), uint32_t(count)) ? ok() : fail(WriteFailed);
}

STANDIN_EXPORT int32_t MSP430_VerifyMem(int32_t address, int32_t length, const char *data)
{
    if (injected("MSP430_VerifyMem"))
        return -1;
    MSP430DeviceModel *model = device();
    if (!model)
        return -1;
    if (!data || length < 0 || uint32_t(address) >= 0x100000 || uint32_t(length) > 0x100000 - uint32_t(address))
        return fail(BadArgument);
    std::unique_ptr<uint8_t[]> actual(new uint8_t[size_t(length) + 1]);
    model->readMemory(uint32_t(address), actual.get(), uint32_t(length));
    lib().error = NoError;
    return std::memcmp(actual.get(), data, size_t(length)) == 0 ? 0 : -1;
}

STANDIN_EXPORT int32_t MSP430_Secure(void)
{
    logCall("MSP430_Secure");
    return fail(BadArgument);
}

STANDIN_EXPORT int32_t MSP430_Error_Number(void)
{
    return lib().error;
}

STANDIN_EXPORT const char *MSP430_Error_String(int32_t code)
{
    return code >= 0 && code < ErrorCount ? errorTexts[code] : nullptr;
}

STANDIN_EXPORT int32_t MSP430_Registers(int32_t *values, int32_t mask, int32_t read)
{
    logCall("MSP430_Registers 0x%x %d", unsigned(mask), read);
    if (injected("MSP430_Registers"))
        return -1;
    MSP430DeviceModel *model = device();
    if (!model)
        return -1;
    if (!values)
        return fail(BadArgument);
    for (int i = 0; i < MSP430_REGISTER_COUNT; ++i) {
        if (!(mask >> i & 1))
            continue;
        if (read)
            values[i] = int32_t(model->registerValue(i));
        else
            model->setRegisterValue(i, uint32_t(values[i]));
    }
    return ok();
}

STANDIN_EXPORT int32_t MSP430_Run(int32_t mode, int32_t releaseJtag)
{
    logCall("MSP430_Run %d %d", mode, releaseJtag);
    if (injected("MSP430_Run"))
        return -1;
    MSP430DeviceModel *model = device();
    if (!model)
        return -1;
    switch (mode) {
    case MSP430_RUN_FREE: model->run(false); break;
    case MSP430_RUN_SINGLE_STEP: model->step(); break;
    case MSP430_RUN_TO_BREAKPOINT: model->run(true); break;
    default: return fail(BadArgument);
    }
    return ok();
}

STANDIN_EXPORT int32_t MSP430_State(int32_t *state, int32_t stop, int32_t *cycles)
{
    if (injected("MSP430_State"))
        return -1;
    MSP430DeviceModel *model = device();
    if (!model)
        return -1;
    if (!state)
        return fail(BadArgument);
    if (stop) {
        model->halt();
    } else if (model->isRunning() && model->runSlice(sliceSize()) == MSP430DeviceModel::BreakpointHit) {
        // Breakpoint events reach the client inside its own poll, on its own thread.
        Library &l = lib();
        if (l.eemCallback)
            l.eemCallback(uint32_t(l.breakpointMessage), 0, 0, l.eemClient);
    }
    *state = int32_t(model->state());
    if (cycles)
        *cycles = int32_t(model->cycles());
    return ok();
}

STANDIN_EXPORT int32_t MSP430_EEM_Read_Register_Test(int32_t reg, int32_t *value)
{
    if (injected("MSP430_EEM_Read_Register_Test"))
        return -1;
    MSP430DeviceModel *model = device();
    if (!model)
        return -1;
    if (!value)
        return fail(BadArgument);
    *value = int32_t(model->readEem(uint32_t(reg)));
    return ok();
}

STANDIN_EXPORT int32_t MSP430_EEM_Write_Register(int32_t reg, int32_t value)
{
    if (injected("MSP430_EEM_Write_Register"))
        return -1;
    MSP430DeviceModel *model = device();
    if (!model)
        return -1;
    model->writeEem(uint32_t(reg), uint32_t(value));
    return ok();
}

STANDIN_EXPORT int32_t MSP430_FET_FwUpdate(const char *file, MSP430FirmwareUpdateCallback callback, void *client)
{
    logCall("MSP430_FET_FwUpdate %s", file ? file : "(null)");
    if (injected("MSP430_FET_FwUpdate"))
        return -1;
    if (callback) {
        for (uint32_t message : {0u, 1u, 2u, 3u}) {
            callback(message, 0, 0, client);
            if (message == 3)
                for (uint32_t percent : {50u, 100u, 150u})
                    callback(4, percent, 0, client);
        }
        callback(5, 0, 0, client);
        callback(6, 0, 0, client);
    }
    lib().firmware = 30000000;
    return ok();
}

STANDIN_EXPORT int32_t MSP430_FET_GetFwVersion(int32_t *version)
{
    logCall("MSP430_FET_GetFwVersion");
    if (injected("MSP430_FET_GetFwVersion"))
        return -1;
    if (!version)
        return fail(BadArgument);
    *version = lib().firmware;
    return ok();
}

STANDIN_EXPORT int32_t MSP430_GetNumberOfUsbIfs(int32_t *count)
{
    logCall("MSP430_GetNumberOfUsbIfs");
    if (injected("MSP430_GetNumberOfUsbIfs"))
        return -1;
    if (!count)
        return fail(BadArgument);
    const char *names = std::getenv("TARVEX_MSP430_STANDIN_USB");
    if (!names)
        names = "USB1";
    int32_t n = *names ? 1 : 0;
    for (const char *at = names; *at; ++at)
        n += *at == ',';
    *count = n;
    return ok();
}

STANDIN_EXPORT int32_t MSP430_GetNameOfUsbIf(int32_t index, char **name, int32_t *status)
{
    logCall("MSP430_GetNameOfUsbIf %d", index);
    if (injected("MSP430_GetNameOfUsbIf"))
        return -1;
    if (!name || !status)
        return fail(BadArgument);
    const char *names = std::getenv("TARVEX_MSP430_STANDIN_USB");
    std::string all = names ? names : "USB1";
    std::string part;
    size_t start = 0;
    for (int32_t i = 0; i <= index; ++i) {
        if (start > all.size())
            return fail(UsbIndex);
        const size_t comma = all.find(',', start);
        part = all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? all.size() + 1 : comma + 1;
    }
    if (index < 0 || part.empty() || part == "-")
        return fail(UsbIndex);
    Library &l = lib();
    l.usbName = part;
    *name = l.usbName.data();
    *status = 0;
    return ok();
}

STANDIN_EXPORT int32_t MSP430_SET_SYSTEM_NOTIFY_CALLBACK(MSP430SystemNotifyCallback callback)
{
    logCall("MSP430_SET_SYSTEM_NOTIFY_CALLBACK");
    lib().systemCallback = callback;
    if (const char *event = std::getenv("TARVEX_MSP430_STANDIN_EVENT"); event && callback) {
        // A probe reports its events from a thread of its own.
        const int32_t number = int32_t(std::strtol(event, nullptr, 0));
        std::thread([callback, number] { callback(number); }).join();
    }
    return ok();
}

STANDIN_EXPORT int32_t MSP430_EEM_Init(MSP430EemEventCallback callback, void *client, const int32_t *messageIds)
{
    logCall("MSP430_EEM_Init");
    if (injected("MSP430_EEM_Init"))
        return -1;
    Library &l = lib();
    l.eemCallback = callback;
    l.eemClient = client;
    l.breakpointMessage = messageIds ? messageIds[1] : 2;
    return ok();
}

STANDIN_EXPORT int32_t MSP430_EEM_SetBreakpoint(uint16_t *handle, const int32_t *block)
{
    if (injected("MSP430_EEM_SetBreakpoint"))
        return -1;
    MSP430DeviceModel *model = device();
    if (!model)
        return -1;
    if (!handle || !block)
        return fail(BadArgument);
    logCall("MSP430_EEM_SetBreakpoint %u %d 0x%x", unsigned(*handle), block[1], unsigned(block[2]));
    bool empty = true;
    for (int i = 0; i < MSP430_BREAKPOINT_FIELDS; ++i)
        empty = empty && block[i] == 0;
    if (empty) {
        // Handle n is bus trigger (n - 1) & 0xFF with combination trigger (n - 1) >> 8.
        if (*handle == 0)
            return fail(BadArgument);
        const int bus = (*handle - 1) & 0xFF, combination = (*handle - 1) >> 8;
        if (!(lib().libraryTriggers >> bus & 1))
            return fail(BadArgument);
        releaseTrigger(*model, bus, combination);
        return ok();
    }
    if (block[1] != 1 || *handle != 0)
        return fail(BadArgument);
    int bus = 0, combination = 0;
    if (!allocateTrigger(*model, bus, combination))
        return fail(NoTrigger);
    // Address bus, instruction fetch, equal.
    programTrigger(*model, bus, combination, uint32_t(block[2]) & 0xFFFFF, 0);
    *handle = uint16_t(1 + (bus | combination << 8));
    return ok();
}
