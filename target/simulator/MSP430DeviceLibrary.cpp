// Loading, selection and release of the device description library, and the translation of
// its positions into a device description.
#include "target/simulator/MSP430DeviceLibrary.h"

#include "core/HException.h"
#include "core/LibraryLoader.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

struct LibraryState {
    void *handle = nullptr;
    MSP430DeviceList *list = nullptr;
    bool loaded = false;
};

LibraryState &state()
{
    static LibraryState library;
    return library;
}

uint32_t value(MSP430DeviceValue position)
{
    return position ? uint32_t(position(state().list)) : 0;
}

} // namespace

bool MSP430DeviceLibrary::isLoaded()
{
    return state().loaded;
}

void MSP430DeviceLibrary::load(const QString &path)
{
    LibraryState &library = state();
    if (library.loaded)
        return;
    const QByteArray native = path.toLocal8Bit();
    void *handle = loadLibrary(native.constData());
    if (!handle) {
        if (const char *error = lastLoadError())
            throw HException(error);
        throw HException("cannot access \"" + path.toStdString() + "\"");
    }
    auto allocate = reinterpret_cast<AllocateMSP430DevicesFunction>(resolveSymbol(handle, "AllocateMSP430Devices"));
    if (!allocate) {
        freeLibrary(handle);
        throw HException("cannot find symbol \"AllocateMSP430Devices\" in MSP430_v3");
    }
    MSP430DeviceList *list = allocate();
    // A list of another layout would be called at the wrong positions: refuse it.
    if (!list || list->version != MSP430_DEVICE_LIST_VERSION || list->size < sizeof(MSP430DeviceList)) {
        auto releaseList = reinterpret_cast<ReleaseMSP430DevicesFunction>(resolveSymbol(handle, "ReleaseMSP430Devices"));
        if (list && releaseList)
            releaseList(list);
        freeLibrary(handle);
        throw HException("MSP430_v3 answered no device list of a known version");
    }
    library.handle = handle;
    library.list = list;
    library.loaded = true;
}

namespace {

// The identify string as the Properties window shows it, for the messages that ask for it.
const char *const identifySetting = "the project's Identify String (Properties: Debugging > Target Options)";

} // namespace

void MSP430DeviceLibrary::select(const QString &identify)
{
    const LibraryState &library = state();
    if (!library.loaded)
        throw HException("No device description library is loaded");
    // A macro left in the text ("$(Target)" with no Target defined) names no device: say what
    // is missing instead of calling the macro an unsupported device.
    static const QRegularExpression unexpanded(QStringLiteral("\\$\\((\\w+)\\)"));
    const QRegularExpressionMatch macro = unexpanded.match(identify);
    if (macro.hasMatch())
        throw HException(("No target device specified: the identify string \"" + identify
                          + "\" names the macro " + macro.captured(1) + ", which is not defined (give the device with -D "
                          + macro.captured(1) + "=NAME, or set " + identifySetting + ")")
                             .toStdString());
    const QStringList names = identify.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const int32_t count = library.list->count ? library.list->count(library.list) : 0;
    for (int32_t i = 0; i < count; ++i) {
        const char *name = library.list->name(library.list, i);
        // Device names are written in any letter case.
        if (name && names.contains(QString::fromLatin1(name), Qt::CaseInsensitive)) {
            library.list->select(library.list, i);
            return;
        }
    }
    if (!identify.isEmpty())
        throw HException("Device not supported: " + identify.toStdString());
    throw HException(std::string("No target device specified: set ") + identifySetting);
}

void MSP430DeviceLibrary::release()
{
    LibraryState &library = state();
    if (!library.loaded)
        return;
    auto releaseList = reinterpret_cast<ReleaseMSP430DevicesFunction>(resolveSymbol(library.handle, "ReleaseMSP430Devices"));
    if (releaseList)
        releaseList(library.list);
    freeLibrary(library.handle);
    library = LibraryState();
}

const MSP430DeviceList *MSP430DeviceLibrary::devices()
{
    return state().loaded ? state().list : nullptr;
}

MSP430DeviceDescription MSP430DeviceLibrary::selectedDevice()
{
    const MSP430DeviceList *l = devices();
    MSP430DeviceDescription d;
    if (!l)
        return d;
    d.name = QString::fromLatin1(l->deviceName ? l->deviceName(l) : "");
    const bool second = !value(l->firstRamRangeOnly);
    d.ramStart = second && value(l->secondRamStart) ? value(l->secondRamStart) : value(l->ramStart);
    d.ramEnd = second && value(l->secondRamEnd) ? value(l->secondRamEnd) : value(l->ramEnd);
    d.flashStart = value(l->flashStart);
    d.flashEnd = value(l->flashEnd);
    d.infoStart = value(l->infoStart);
    d.infoEnd = value(l->infoEnd);
    d.infoSegmentSize = value(l->infoSegmentSize);
    d.extendedCpu = value(l->isExtendedCpu) != 0;
    d.interruptVectorCount = value(l->interruptVectorCount);
    d.peripheralStart = value(l->peripheralStart);
    d.wordPeripheralStart = value(l->wordPeripheralStart);
    d.peripheralEnd = value(l->peripheralEnd);
    d.multiplierBase = value(l->multiplierBase);
    d.bslStart = value(l->bslStart);
    d.bslEnd = value(l->bslEnd);
    return d;
}
