// The remote-call family (products 3 and 4): a program image downloaded into the adapter does
// the JTAG work, and each entry marshals its arguments into a call of the routine of the same
// name, with bulk data moving through the image's "buffer" in pieces of at most 512 bytes.
#include "target/usb/AdapterImages.h"
#include "target/usb/JtagOperations.h"

#include "core/HDataLink.h"
#include "core/HException.h"
#include "target/usb/ELFHDataLinkDLC.h"
#include "target/usb/Ftd2xxDataLink.h"
#include "target/usb/UsbDataLinks.h"

#include <QString>

#include <cstring>
#include <map>
#include <utility>

namespace {

using Ops = JtagOperations;

constexpr uint32_t byteChunk = 512;
constexpr uint32_t wordChunk = 256;
constexpr int maxEEMRegisters = 128;
constexpr uint32_t linkTimeoutMs = 10000;
const char *const buffer = "buffer";

std::map<std::pair<int, int>, std::vector<uint8_t>> &images()
{
    static std::map<std::pair<int, int>, std::vector<uint8_t>> table;
    return table;
}

ELFHDataLinkDLC &image(Ops *ops)
{
    if (!ops->image)
        throw HException("adapter image not loaded");
    return *ops->image;
}

uint32_t call(Ops *ops, const char *routine, uint32_t a0 = 0, uint32_t a1 = 0, uint32_t a2 = 0, uint32_t a3 = 0)
{
    return image(ops).callFunction(routine, a0, a1, a2, a3);
}

void callReading(Ops *ops, const char *routine, uint32_t a0, uint32_t a1, uint32_t length, void *destination)
{
    image(ops).callFunctionWithOutput(routine, a0, a1, 0, 0, buffer, length, destination, 0);
}

void callWriting(Ops *ops, const char *routine, uint32_t a0, uint32_t a1, uint32_t length, const void *source, uint32_t a2 = 0)
{
    image(ops).callFunctionWithInput(buffer, length, source, 0, routine, a0, a1, a2, 0);
}

void loadImage(Ops *ops, int generation)
{
    const std::vector<uint8_t> &bytes = adapterImage(ops->imageChoice, generation);
    ops->image.reset();
    ops->image = std::make_unique<ELFHDataLinkDLC>(*ops->link, uint32_t(bytes.size()), bytes.data());
}

void packLE(uint8_t *p, uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

uint32_t unpackLE(const uint8_t *p, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

std::vector<uint8_t> wordBytes(const uint16_t *words, uint32_t count)
{
    std::vector<uint8_t> bytes(size_t(count) * 2);
    for (uint32_t i = 0; i < count; ++i)
        packLE(&bytes[2 * i], words[i], 2);
    return bytes;
}

int rpcConnect(Ops *ops, const UsbDeviceInfo &device, int, char *version)
{
    // Failures propagate: the target reports the link's or the image's own message.
    if (ops->imageChoice == 1)
        ops->link = std::make_unique<UsbdFtd2xxDataLink>(device, -1);
    else
        ops->link = createAdapterDataLink(device, false, false);
    ops->link->setTimeouts(linkTimeoutMs, linkTimeoutMs);
    loadImage(ops, 1);
    call(ops, "connect");
    if (version)
        std::strcpy(version, "Not Available");
    return 1;
}

int rpcDisconnect(Ops *ops)
{
    if (ops->image)
        call(ops, "disconnect");
    ops->image.reset();
    ops->link.reset();
    return 1;
}

int rpcEnableSBW(Ops *ops)
{
    call(ops, "enableSBWJTAG");
    return 1;
}

void rpcTST(Ops *ops, int level) { call(ops, "setTST", uint32_t(level)); }
void rpcTDI(Ops *ops, int level) { call(ops, "setTDI", uint32_t(level)); }
void rpcTMS(Ops *ops, int level) { call(ops, "setTMS", uint32_t(level)); }
void rpcTCK(Ops *ops, int level) { call(ops, "setTCK", uint32_t(level)); }
void rpcRST(Ops *ops, int level) { call(ops, "setRST", uint32_t(level)); }
void rpcTCLK(Ops *ops, int level) { call(ops, "setTCLK", uint32_t(level)); }
int rpcTDO(Ops *ops) { return int(call(ops, "getTDO")); }
int rpcGetTCLK(Ops *ops) { return int(call(ops, "getTCLK")); }
int rpcFuse(Ops *ops) { return int(call(ops, "fuseBlown")); }
void rpcPower(Ops *, int) {}
void rpcIndicator(Ops *, int) {}
int rpcVoltage(Ops *) { return -1; }
void rpcStrobe(Ops *ops, uint32_t count) { call(ops, "strobeTCLK", count); }
void rpcIR(Ops *ops, uint8_t v) { call(ops, "shiftInIR", v & 0xFFu); }
uint8_t rpcIRInOut(Ops *ops, uint8_t v) { return uint8_t(call(ops, "shiftInOutIR", v & 0xFFu)); }
uint8_t rpcDR8InOut(Ops *ops, uint8_t v) { return uint8_t(call(ops, "shiftInOutDR8", v & 0xFFu)); }
uint16_t rpcDR16InOut(Ops *ops, uint16_t v) { return uint16_t(call(ops, "shiftInOutDR16", v)); }
uint32_t rpcDR20InOut(Ops *ops, uint32_t v) { return call(ops, "shiftInOutDR20", v); }

int rpcPuc(Ops *ops, uint32_t *pc, uint16_t *watchdog)
{
    const uint32_t wantPC = pc ? 1 : 0, wantWatchdog = watchdog ? 1 : 0;
    if (!pc && !watchdog) {
        call(ops, "pucReset", 0, 0);
        return 1;
    }
    uint8_t reply[6] = {};
    callReading(ops, "pucReset", wantPC, wantWatchdog, sizeof reply, reply);
    if (pc)
        *pc = unpackLE(reply, 4);
    if (watchdog)
        *watchdog = uint16_t(unpackLE(reply + 4, 2));
    return 1;
}

int rpcReadRegisters(Ops *ops, uint32_t registers[16])
{
    uint8_t reply[64];
    callReading(ops, "readCPURegisters", 0, 0, sizeof reply, reply);
    for (int r = 0; r < 16; ++r)
        registers[r] = unpackLE(reply + 4 * r, 4);
    return 1;
}

// More than the image's buffer holds is refused rather than overrunning it.
int rpcReadEEM(Ops *ops, uint32_t address, int count, uint32_t *values)
{
    if (count < 0 || count > maxEEMRegisters)
        return 0;
    std::vector<uint8_t> reply(size_t(count) * 4);
    callReading(ops, "readEEMRegisters", address, uint32_t(count), uint32_t(reply.size()), reply.data());
    for (int i = 0; i < count; ++i)
        values[i] = unpackLE(&reply[4 * size_t(i)], 4);
    return 1;
}

int rpcWriteEEM(Ops *ops, uint32_t address, int count, const uint32_t *values)
{
    if (count < 0 || count > maxEEMRegisters)
        return 0;
    std::vector<uint8_t> data(size_t(count) * 4);
    for (int i = 0; i < count; ++i)
        packLE(&data[4 * size_t(i)], values[i], 4);
    callWriting(ops, "writeEEMRegisters", address, uint32_t(count), uint32_t(data.size()), data.data());
    return 0;
}

int rpcBitOp(Ops *ops, uint32_t address, uint32_t mask, uint32_t bits)
{
    call(ops, "bitOpEEMRegister", address, mask, bits);
    return 1;
}

int rpcFlashErase(Ops *ops, uint16_t mode, uint32_t address, uint32_t third) { return int(call(ops, "flashErase", mode, address, third)); }

int rpcBlockBegin(Ops *ops)
{
    call(ops, "flashBlockModeBegin");
    return 1;
}

int rpcBlockEnd(Ops *ops)
{
    call(ops, "flashBlockModeEnd");
    return 1;
}

int rpcBlockWrite(Ops *ops, uint32_t address, const uint16_t *words, uint32_t blocks)
{
    for (uint32_t b = 0; b < blocks; ++b) {
        const std::vector<uint8_t> data = wordBytes(words + 32 * b, 32);
        callWriting(ops, "flashBlockModeWrite", address + 64 * b, 64, uint32_t(data.size()), data.data());
    }
    return 1;
}

// Words go out in chunks of at most 256, the address advancing with them.
int wordsOut(Ops *ops, const char *routine, uint32_t address, uint32_t count, const uint16_t *words)
{
    for (uint32_t done = 0; done < count;) {
        const uint32_t n = std::min(wordChunk, count - done);
        const std::vector<uint8_t> data = wordBytes(words + done, n);
        callWriting(ops, routine, address + 2 * done, n, uint32_t(data.size()), data.data());
        done += n;
    }
    return 1;
}

int rpcFlashWrite(Ops *ops, uint32_t address, uint32_t count, const uint16_t *words) { return wordsOut(ops, "flashWrite", address, count, words); }

int rpcPeekBytes(Ops *ops, uint32_t address, uint32_t count, uint8_t *bytes)
{
    for (uint32_t done = 0; done < count;) {
        const uint32_t n = std::min(byteChunk, count - done);
        callReading(ops, "peekBytes", address + done, n, n, bytes + done);
        done += n;
    }
    return 1;
}

int rpcPokeBytes(Ops *ops, uint32_t address, uint32_t count, const uint8_t *bytes)
{
    for (uint32_t done = 0; done < count;) {
        const uint32_t n = std::min(byteChunk, count - done);
        callWriting(ops, "pokeBytes", address + done, n, n, bytes + done);
        done += n;
    }
    return 1;
}

int rpcPeekWords(Ops *ops, uint32_t address, uint32_t count, uint16_t *words)
{
    std::vector<uint8_t> data(size_t(wordChunk) * 2);
    for (uint32_t done = 0; done < count;) {
        const uint32_t n = std::min(wordChunk, count - done);
        callReading(ops, "peekWords", address + 2 * done, n, 2 * n, data.data());
        for (uint32_t i = 0; i < n; ++i)
            words[done + i] = uint16_t(unpackLE(&data[2 * i], 2));
        done += n;
    }
    return 1;
}

int rpcPokeWords(Ops *ops, uint32_t address, uint32_t count, const uint16_t *words) { return wordsOut(ops, "pokeWords", address, count, words); }

uint16_t rpcPSA(Ops *ops, uint32_t address, uint32_t count) { return uint16_t(call(ops, "verifyPSAWords", address, count)); }

int rpcEnter(Ops *ops, uint32_t registers[16], int all, uint16_t *watchdog)
{
    uint8_t reply[68];
    callReading(ops, "enterDebugState", all ? 1 : 0, watchdog ? 1 : 0, sizeof reply, reply);
    registers[0] = unpackLE(reply, 4);
    if (all)
        for (int r = 1; r < 16; ++r)
            registers[r] = unpackLE(reply + 4 * r, 4);
    // The image answers a watchdog word only to a caller that holds one already.
    if (watchdog && *watchdog)
        *watchdog = uint16_t(unpackLE(reply + 64, 2));
    return 1;
}

int rpcExit(Ops *ops, uint32_t registers[16], int all, uint16_t *watchdog)
{
    uint8_t data[68] = {};
    packLE(data, registers[0], 4);
    if (all)
        for (int r = 1; r < 16; ++r)
            packLE(data + 4 * r, registers[r], 4);
    if (watchdog && *watchdog)
        packLE(data + 64, *watchdog, 2);
    callWriting(ops, "exitDebugState", all ? 1 : 0, 1, sizeof data, data);
    return 1;
}

void rpcSettings(Ops *ops, uint32_t flags)
{
    ops->flags = flags;
    if (flags == JtagOperations::SecondGeneration)
        loadImage(ops, 2);
    call(ops, "setTargetSettings", flags);
}

} // namespace

void setAdapterImage(int choice, int generation, std::vector<uint8_t> image)
{
    images()[{choice, generation}] = std::move(image);
}

const std::vector<uint8_t> &adapterImage(int choice, int generation)
{
    const auto found = images().find({choice, generation});
    if (found == images().end() || found->second.empty())
        throw HException(QStringLiteral("adapter image %1.%2 is not installed").arg(choice).arg(generation).toStdString());
    return found->second;
}

void initAdapterRpcOperations(JtagOperations *ops, uint8_t imageChoice)
{
    initJtagOperationDefaults(ops);
    ops->capabilities = JtagOperations::FastFlash;
    ops->image.reset();
    ops->link.reset();
    ops->imageChoice = imageChoice;
    ops->connect = rpcConnect;
    ops->disconnect = rpcDisconnect;
    ops->enableSBWJTAG = rpcEnableSBW;
    ops->setTST = rpcTST;
    ops->setTDI = rpcTDI;
    ops->setTMS = rpcTMS;
    ops->setTCK = rpcTCK;
    ops->getTDO = rpcTDO;
    ops->setTargetPower = rpcPower;
    ops->setRST = rpcRST;
    ops->setTCLK = rpcTCLK;
    ops->getTCLK = rpcGetTCLK;
    ops->strobeTCLK = rpcStrobe;
    ops->getTargetVoltage = rpcVoltage;
    ops->shiftInIR = rpcIR;
    ops->shiftInOutIR = rpcIRInOut;
    ops->shiftInOutDR16 = rpcDR16InOut;
    ops->shiftInOutDR8 = rpcDR8InOut;
    ops->shiftInOutDR20 = rpcDR20InOut;
    ops->fuseBlown = rpcFuse;
    ops->pokeWords = rpcPokeWords;
    ops->peekWords = rpcPeekWords;
    ops->pokeBytes = rpcPokeBytes;
    ops->peekBytes = rpcPeekBytes;
    ops->flashBlockModeBegin = rpcBlockBegin;
    ops->flashBlockModeEnd = rpcBlockEnd;
    ops->flashBlockModeWrite = rpcBlockWrite;
    ops->flashWrite = rpcFlashWrite;
    ops->flashErase = rpcFlashErase;
    ops->verifyPSAWords = rpcPSA;
    ops->enterDebugState = rpcEnter;
    ops->exitDebugState = rpcExit;
    ops->pucReset = rpcPuc;
    ops->readEEMRegisters = rpcReadEEM;
    ops->writeEEMRegisters = rpcWriteEEM;
    ops->bitOpEEMRegister = rpcBitOp;
    ops->readCPURegisters = rpcReadRegisters;
    ops->setIndicator = rpcIndicator;
    ops->setTargetSettings = rpcSettings;
}
