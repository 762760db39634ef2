// The stream (products 5 and 16) and packet (product 1) families of the operation table: thin
// entries over the protocol objects, which the table owns for as long as it lives.
#include "target/usb/JtagOperations.h"

#include "core/HDataLink.h"
#include "target/usb/JtagProcedures.h"
#include "target/usb/PacketAdapterOperations.h"
#include "target/usb/StreamAdapterOperations.h"

#include <cstring>
#include <vector>

namespace {

using Ops = JtagOperations;

void copyVersion(char *buffer, const QString &text)
{
    if (!buffer)
        return;
    const QByteArray bytes = text.toLatin1().left(Ops::versionTextSize - 1);
    std::memcpy(buffer, bytes.constData(), size_t(bytes.size()));
    buffer[bytes.size()] = '\0';
}

// ---- Stream family.

struct StreamState final : JtagAdapterState {
    explicit StreamState(int product) : protocol(product) {}
    StreamAdapterOperations protocol;
};

StreamAdapterOperations &stream(Ops *ops) { return static_cast<StreamState *>(ops->adapter.get())->protocol; }

int streamConnect(Ops *ops, const UsbDeviceInfo &device, int, char *version)
{
    QString text;
    if (!stream(ops).connect(device, text)) {
        ops->setLastError(stream(ops).lastError().toStdString());
        return 0;
    }
    copyVersion(version, text);
    return 1;
}

int streamDisconnect(Ops *ops) { return stream(ops).disconnect(); }
int streamEnableSBW(Ops *ops)
{
    stream(ops).enableSBWJTAG();
    return 1;
}
void streamTDI(Ops *ops, int level) { stream(ops).setTDI(level); }
void streamTMS(Ops *ops, int level) { stream(ops).setTMS(level); }
void streamTCK(Ops *ops, int level) { stream(ops).setTCK(level); }
int streamTDO(Ops *ops) { return stream(ops).getTDO(); }
void streamPower(Ops *ops, int on) { stream(ops).setTargetPower(on); }
void streamRST(Ops *ops, int level) { stream(ops).setRST(level); }
void streamTCLK(Ops *ops, int level) { stream(ops).setTCLK(level); }
int streamGetTCLK(Ops *ops) { return stream(ops).getTCLK(); }
void streamStrobe(Ops *ops, uint32_t count) { stream(ops).strobeTCLK(count); }
int streamVoltage(Ops *ops) { return stream(ops).getTargetVoltage(); }
void streamIR(Ops *ops, uint8_t v) { stream(ops).shiftInIR(v); }
uint8_t streamIRInOut(Ops *ops, uint8_t v) { return uint8_t(stream(ops).shiftInOutIR(v)); }
void streamDR16(Ops *ops, uint16_t v) { stream(ops).shiftInDR16(v); }
uint16_t streamDR16InOut(Ops *ops, uint16_t v) { return stream(ops).shiftInOutDR16(v); }
void streamDR8(Ops *ops, uint8_t v) { stream(ops).shiftInDR8(v); }
uint8_t streamDR8InOut(Ops *ops, uint8_t v) { return uint8_t(stream(ops).shiftInOutDR8(v)); }
int streamFuse(Ops *ops) { return stream(ops).fuseBlown(); }
int streamWriteWord(Ops *ops, uint32_t a, uint16_t v) { return stream(ops).writeWord(a, v); }
int streamReadWord(Ops *ops, uint32_t a, uint16_t *v) { return stream(ops).readWord(a, v); }
int streamPokeWords(Ops *ops, uint32_t a, uint32_t n, const uint16_t *w) { return stream(ops).pokeWords(a, int(n), w); }
int streamPeekWords(Ops *ops, uint32_t a, uint32_t n, uint16_t *w) { return stream(ops).peekWords(a, int(n), w); }
int streamPokeBytes(Ops *ops, uint32_t a, uint32_t n, const uint8_t *b) { return stream(ops).pokeBytes(a, int(n), b); }
int streamPeekBytes(Ops *ops, uint32_t a, uint32_t n, uint8_t *b) { return stream(ops).peekBytes(a, int(n), b); }
int streamBlockBegin(Ops *ops) { return stream(ops).flashBlockModeBegin(); }
int streamBlockEnd(Ops *ops) { return stream(ops).flashBlockModeEnd(); }
int streamBlockWrite(Ops *ops, uint32_t a, const uint16_t *w, uint32_t blocks)
{
    std::vector<uint8_t> bytes(size_t(blocks) * 64);
    for (size_t i = 0; i < bytes.size() / 2; ++i) {
        bytes[2 * i] = uint8_t(w[i]);
        bytes[2 * i + 1] = uint8_t(w[i] >> 8);
    }
    return stream(ops).flashBlockModeWrite(uint16_t(a), int(blocks), bytes.data());
}
int streamFlashWrite(Ops *ops, uint32_t a, uint32_t n, const uint16_t *w) { return stream(ops).flashWrite(a, int(n), w); }
int streamFlashErase(Ops *ops, uint16_t mode, uint32_t a, uint32_t third) { return stream(ops).flashErase(mode, a, third); }
uint16_t streamPSA(Ops *ops, uint32_t a, uint32_t n) { return stream(ops).verifyPSAWords(a, int(n)); }
int streamHalt(Ops *ops) { return stream(ops).haltCPU(); }
int streamRelease(Ops *ops) { return stream(ops).releaseCPU(); }
int streamEnter(Ops *ops, uint32_t registers[16], int all, uint16_t *watchdog) { return stream(ops).enterDebugState(all != 0, watchdog, registers); }
int streamExit(Ops *ops, uint32_t registers[16], int all, uint16_t *watchdog)
{
    const int status = stream(ops).exitDebugState(all != 0, watchdog, registers);
    // The first protocol version leaves the exit to the host procedure.
    return status == -1 ? jtaghost::exitDebugState(ops, registers, all, watchdog) : status;
}
int streamFetch(Ops *ops) { return stream(ops).setInstructionFetch(); }
int streamPuc(Ops *ops, uint32_t *pc, uint16_t *watchdog)
{
    uint16_t pc16 = 0;
    const int status = stream(ops).pucReset(pc ? &pc16 : nullptr, watchdog);
    if (pc)
        *pc = pc16;
    return status;
}
int streamReadEEM(Ops *ops, uint32_t a, int n, uint32_t *v) { return stream(ops).readEEMRegisters(uint16_t(a), n, v); }
int streamWriteEEM(Ops *ops, uint32_t a, int n, const uint32_t *v) { return stream(ops).writeEEMRegisters(uint16_t(a), n, v); }
int streamBitOp(Ops *ops, uint32_t a, uint32_t mask, uint32_t bits) { return stream(ops).bitOpEEMRegister(uint16_t(a), mask, bits); }
int streamReadRegisters(Ops *ops, uint32_t registers[16]) { return stream(ops).readCPURegisters(registers); }
int streamWriteRegisters(Ops *ops, const uint32_t registers[16], uint16_t mask) { return stream(ops).writeCPURegisters(mask, registers); }
uint32_t streamReadPC(Ops *ops)
{
    const int32_t pc = stream(ops).readPC();
    return pc == -1 ? jtaghost::readPC(ops) : uint32_t(pc);
}
void streamSettings(Ops *ops, uint32_t flags)
{
    ops->flags = flags;
    stream(ops).setTargetSettings(uint16_t(flags));
}

void initStream(Ops *ops, int product)
{
    initJtagOperationDefaults(ops);
    ops->link.reset();
    ops->adapter = std::make_unique<StreamState>(product);
    ops->connect = streamConnect;
    ops->disconnect = streamDisconnect;
    ops->enableSBWJTAG = streamEnableSBW;
    ops->setTDI = streamTDI;
    ops->setTMS = streamTMS;
    ops->setTCK = streamTCK;
    ops->getTDO = streamTDO;
    ops->setTargetPower = streamPower;
    ops->setRST = streamRST;
    ops->setTCLK = streamTCLK;
    ops->getTCLK = streamGetTCLK;
    ops->strobeTCLK = streamStrobe;
    ops->getTargetVoltage = streamVoltage;
    ops->shiftInIR = streamIR;
    ops->shiftInOutIR = streamIRInOut;
    ops->shiftInDR16 = streamDR16;
    ops->shiftInOutDR16 = streamDR16InOut;
    ops->shiftInDR8 = streamDR8;
    ops->shiftInOutDR8 = streamDR8InOut;
    ops->fuseBlown = streamFuse;
    ops->writeWord = streamWriteWord;
    ops->readWord = streamReadWord;
    ops->pokeWords = streamPokeWords;
    ops->peekWords = streamPeekWords;
    ops->pokeBytes = streamPokeBytes;
    ops->peekBytes = streamPeekBytes;
    ops->flashBlockModeBegin = streamBlockBegin;
    ops->flashBlockModeEnd = streamBlockEnd;
    ops->flashBlockModeWrite = streamBlockWrite;
    ops->flashWrite = streamFlashWrite;
    ops->flashErase = streamFlashErase;
    ops->verifyPSAWords = streamPSA;
    ops->haltCPU = streamHalt;
    ops->releaseCPU = streamRelease;
    ops->enterDebugState = streamEnter;
    ops->exitDebugState = streamExit;
    ops->setInstructionFetch = streamFetch;
    ops->pucReset = streamPuc;
    ops->readEEMRegisters = streamReadEEM;
    ops->writeEEMRegisters = streamWriteEEM;
    ops->bitOpEEMRegister = streamBitOp;
    ops->readCPURegisters = streamReadRegisters;
    ops->writeCPURegisters = streamWriteRegisters;
    ops->readPC = streamReadPC;
    ops->setTargetSettings = streamSettings;
}

// ---- Packet family.

struct PacketState final : JtagAdapterState {
    PacketAdapterOperations protocol;
};

PacketAdapterOperations &packet(Ops *ops) { return static_cast<PacketState *>(ops->adapter.get())->protocol; }

int packetConnect(Ops *ops, const UsbDeviceInfo &device, int, char *)
{
    if (!packet(ops).connect(device)) {
        ops->setLastError(packet(ops).lastError().toStdString());
        return 0;
    }
    return 1;
}

int packetDisconnect(Ops *ops) { return packet(ops).disconnect(); }
void packetTDI(Ops *ops, int level) { packet(ops).setTDI(level); }
void packetTMS(Ops *ops, int level) { packet(ops).setTMS(level); }
void packetTCK(Ops *ops, int level) { packet(ops).setTCK(level); }
int packetTDO(Ops *ops) { return packet(ops).getTDO(); }
void packetPower(Ops *ops, int on) { packet(ops).setTargetPower(on != 0); }
void packetRST(Ops *ops, int level) { packet(ops).setRST(level); }
void packetTCLK(Ops *ops, int level) { packet(ops).setTCLK(level); }
int packetGetTCLK(Ops *ops) { return packet(ops).getTCLK(); }
void packetStrobe(Ops *ops, uint32_t count)
{
    // The packet carries a 16-bit count.
    while (count > 0) {
        const uint32_t n = count > 0xFFFF ? 0xFFFF : count;
        packet(ops).strobeTCLK(uint16_t(n));
        count -= n;
    }
}
int packetVoltage(Ops *ops) { return packet(ops).getTargetVoltage(); }
void packetIR(Ops *ops, uint8_t v) { packet(ops).shiftInIR(v); }
uint8_t packetIRInOut(Ops *ops, uint8_t v) { return uint8_t(packet(ops).shiftInOutIR(v)); }
void packetDR16(Ops *ops, uint16_t v) { packet(ops).shiftInDR16(v); }
uint16_t packetDR16InOut(Ops *ops, uint16_t v) { return packet(ops).shiftInOutDR16(v); }
void packetDR8(Ops *ops, uint8_t v) { packet(ops).shiftInDR8(v); }
uint8_t packetDR8InOut(Ops *ops, uint8_t v) { return uint8_t(packet(ops).shiftInOutDR8(v)); }
void packetResetTap(Ops *ops) { packet(ops).resetTap(); }
int packetFuse(Ops *ops) { return packet(ops).fuseBlown(); }
int packetWriteWord(Ops *ops, uint32_t a, uint16_t v) { return packet(ops).writeWord(uint16_t(a), v); }
int packetReadWord(Ops *ops, uint32_t a, uint16_t *v) { return packet(ops).readWord(uint16_t(a), v); }
int packetPokeWords(Ops *ops, uint32_t a, uint32_t n, const uint16_t *w) { return packet(ops).pokeWords(uint16_t(a), int(n), w); }
int packetPeekWords(Ops *ops, uint32_t a, uint32_t n, uint16_t *w) { return packet(ops).peekWords(uint16_t(a), int(n), w); }
int packetPokeBytes(Ops *ops, uint32_t a, uint32_t n, const uint8_t *b) { return packet(ops).pokeBytes(uint16_t(a), int(n), b); }
int packetPeekBytes(Ops *ops, uint32_t a, uint32_t n, uint8_t *b) { return packet(ops).peekBytes(uint16_t(a), int(n), b); }
int packetBlockBegin(Ops *ops) { return packet(ops).flashBlockModeBegin(); }
int packetBlockEnd(Ops *ops) { return packet(ops).flashBlockModeEnd(); }
int packetBlockWrite(Ops *ops, uint32_t a, const uint16_t *w, uint32_t blocks) { return packet(ops).flashBlockModeWrite(uint16_t(a), int(blocks), w); }
int packetFlashWrite(Ops *ops, uint32_t a, uint32_t n, const uint16_t *w) { return packet(ops).flashWrite(uint16_t(a), int(n), w); }
int packetEraseAll(Ops *ops) { return packet(ops).eraseAll(); }
uint16_t packetPSA(Ops *ops, uint32_t a, uint32_t n) { return packet(ops).verifyPSAWords(uint16_t(a), uint16_t(n)); }
int packetHalt(Ops *ops) { return packet(ops).haltCPU(); }
int packetRelease(Ops *ops) { return packet(ops).releaseCPU(); }
int packetFetch(Ops *ops) { return packet(ops).setInstructionFetch(); }
int packetExecute(Ops *ops, int n, const uint16_t *w) { return packet(ops).executeInstructions(n, w); }
int packetReadEEM(Ops *ops, uint32_t a, int n, uint32_t *v) { return packet(ops).readEEMRegisters(uint8_t(a), n, v); }
int packetWriteEEM(Ops *ops, uint32_t a, int n, const uint32_t *v) { return packet(ops).writeEEMRegisters(uint8_t(a), n, v); }
int packetBitOp(Ops *ops, uint32_t a, uint32_t mask, uint32_t bits) { return packet(ops).bitOpEEMRegister(uint8_t(a), uint16_t(mask), uint16_t(bits)); }
int packetReadRegisters(Ops *ops, uint32_t registers[16]) { return packet(ops).readCPURegisters(registers); }
int packetWriteRegisters(Ops *ops, const uint32_t registers[16], uint16_t mask) { return packet(ops).writeCPURegisters(mask, registers); }
void packetIndicator(Ops *ops, int state) { packet(ops).setIndicator(state); }
void packetSettings(Ops *ops, uint32_t flags)
{
    ops->flags = flags;
    packet(ops).setTargetSettings(uint16_t(flags));
}

} // namespace

void initStreamAdapterOperations(JtagOperations *ops) { initStream(ops, 5); }

void initStreamZlpAdapterOperations(JtagOperations *ops) { initStream(ops, 16); }

void initPacketAdapterOperations(JtagOperations *ops)
{
    initJtagOperationDefaults(ops);
    ops->link.reset();
    ops->adapter = std::make_unique<PacketState>();
    ops->connect = packetConnect;
    ops->disconnect = packetDisconnect;
    ops->setTDI = packetTDI;
    ops->setTMS = packetTMS;
    ops->setTCK = packetTCK;
    ops->getTDO = packetTDO;
    ops->setTargetPower = packetPower;
    ops->setRST = packetRST;
    ops->setTCLK = packetTCLK;
    ops->getTCLK = packetGetTCLK;
    ops->strobeTCLK = packetStrobe;
    ops->getTargetVoltage = packetVoltage;
    ops->shiftInIR = packetIR;
    ops->shiftInOutIR = packetIRInOut;
    ops->shiftInDR16 = packetDR16;
    ops->shiftInOutDR16 = packetDR16InOut;
    ops->shiftInDR8 = packetDR8;
    ops->shiftInOutDR8 = packetDR8InOut;
    ops->resetTap = packetResetTap;
    ops->fuseBlown = packetFuse;
    ops->writeWord = packetWriteWord;
    ops->readWord = packetReadWord;
    ops->pokeWords = packetPokeWords;
    ops->peekWords = packetPeekWords;
    ops->pokeBytes = packetPokeBytes;
    ops->peekBytes = packetPeekBytes;
    ops->flashBlockModeBegin = packetBlockBegin;
    ops->flashBlockModeEnd = packetBlockEnd;
    ops->flashBlockModeWrite = packetBlockWrite;
    ops->flashWrite = packetFlashWrite;
    ops->eraseAll = packetEraseAll;
    ops->verifyPSAWords = packetPSA;
    ops->haltCPU = packetHalt;
    ops->releaseCPU = packetRelease;
    ops->setInstructionFetch = packetFetch;
    ops->executeInstructions = packetExecute;
    ops->readEEMRegisters = packetReadEEM;
    ops->writeEEMRegisters = packetWriteEEM;
    ops->bitOpEEMRegister = packetBitOp;
    ops->readCPURegisters = packetReadRegisters;
    ops->writeCPURegisters = packetWriteRegisters;
    ops->setIndicator = packetIndicator;
    ops->setTargetSettings = packetSettings;
}
