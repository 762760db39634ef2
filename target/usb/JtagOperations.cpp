// The table's defaults, the family switch of the default setTargetSettings and the choice of
// a family by adapter product.
#include "target/usb/JtagOperations.h"

#include "core/HDataLink.h"
#include "target/usb/ELFHDataLinkDLC.h"
#include "target/usb/JtagProcedures.h"

#include <cstdio>

JtagAdapterState::~JtagAdapterState() = default;

JtagOperations::JtagOperations()
{
    initJtagOperationDefaults(this);
}

JtagOperations::~JtagOperations()
{
    // The image caller refers to the link; it goes first.
    image.reset();
    adapter.reset();
    link.reset();
}

void JtagOperations::setLastError(const std::string &text)
{
    errorText = text;
    lastError = errorText.c_str();
}

namespace {

// The entries no host procedure can stand in for: an adapter family must supply them.
int notImplemented()
{
    std::fputs("msp430d function not implemented\n", stderr);
    return 1;
}

int connectDefault(JtagOperations *, const UsbDeviceInfo &, int, char *) { return notImplemented(); }
int plainDefault(JtagOperations *) { return notImplemented(); }
void levelDefault(JtagOperations *, int) { notImplemented(); }
void strobeDefault(JtagOperations *, uint32_t) { notImplemented(); }
void setIndicatorDefault(JtagOperations *, int) {}

void setTargetSettingsDefault(JtagOperations *ops, uint32_t flags)
{
    if (flags == JtagOperations::SecondGeneration) {
        ops->pucReset = jtaggen2::pucReset;
        ops->readCPURegisters = jtaggen2::readCPURegisters;
        ops->pokeWords = jtaggen2::pokeWords;
        ops->peekWords = jtaggen2::peekWords;
        ops->pokeBytes = jtaggen2::pokeBytes;
        ops->peekBytes = jtaggen2::peekBytes;
        ops->verifyPSAWords = jtaggen2::verifyPSAWords;
        ops->flashErase = jtaggen2::flashErase;
        ops->flashWrite = jtaggen2::flashWrite;
        ops->enterDebugState = jtaggen2::enterDebugState;
        ops->exitDebugState = jtaggen2::exitDebugState;
    } else if (flags == JtagOperations::Extended) {
        ops->pucReset = jtaghost::pucReset;
        ops->readCPURegisters = jtaghost::readCPURegisters;
        ops->pokeWords = jtaghost::pokeWords;
        ops->peekWords = jtaghost::peekWords;
        ops->pokeBytes = jtaghost::pokeBytes;
        ops->peekBytes = jtaghost::peekBytes;
        ops->verifyPSAWords = jtaghost::verifyPSAWords;
        ops->flashErase = jtaghost::flashErase;
        ops->flashWrite = jtaghost::flashWrite;
        ops->enterDebugState = jtaghost::enterDebugState;
        ops->exitDebugState = jtaghost::exitDebugState;
    }
    ops->flags = flags;
}

const char *takeLastErrorDefault(JtagOperations *ops)
{
    const char *text = ops->lastError;
    ops->lastError = nullptr;
    return text;
}

} // namespace

void initJtagOperationDefaults(JtagOperations *ops)
{
    ops->lastError = nullptr;
    ops->capabilities = JtagOperations::CanPowerTarget | 2 | JtagOperations::FastFlash;

    ops->connect = connectDefault;
    ops->disconnect = plainDefault;
    ops->enableSBWJTAG = plainDefault;
    ops->setTST = levelDefault;
    ops->setTDI = levelDefault;
    ops->setTMS = levelDefault;
    ops->setTCK = levelDefault;
    ops->getTDO = plainDefault;
    ops->setTargetPower = levelDefault;
    ops->setRST = levelDefault;
    ops->setTCLK = levelDefault;
    ops->getTCLK = plainDefault;
    ops->strobeTCLK = strobeDefault;
    ops->getTargetVoltage = plainDefault;

    ops->shiftInIR = jtaghost::shiftInIR;
    ops->shiftInOutIR = jtaghost::shiftInOutIR;
    ops->shiftInDR16 = jtaghost::shiftInDR16;
    ops->shiftInOutDR16 = jtaghost::shiftInOutDR16;
    ops->shiftInDR8 = jtaghost::shiftInDR8;
    ops->shiftInOutDR8 = jtaghost::shiftInOutDR8;
    ops->shiftInDR20 = jtaghost::shiftInDR20;
    ops->shiftInOutDR20 = jtaghost::shiftInOutDR20;
    ops->shiftInDR32 = jtaghost::shiftInDR32;
    ops->shiftInOutDR32 = jtaghost::shiftInOutDR32;
    ops->resetTap = jtaghost::resetTap;
    ops->fuseBlown = jtaghost::fuseBlown;

    ops->writeWord = jtaghost::writeWord;
    ops->readWord = jtaghost::readWord;
    ops->pokeWords = jtaghost::pokeWords;
    ops->peekWords = jtaghost::peekWords;
    ops->pokeBytes = jtaghost::pokeBytes;
    ops->peekBytes = jtaghost::peekBytes;
    ops->flashBlockModeBegin = jtaghost::flashBlockModeBegin;
    ops->flashBlockModeEnd = jtaghost::flashBlockModeEnd;
    ops->flashBlockModeWrite = jtaghost::flashBlockModeWrite;
    ops->flashWrite = jtaghost::flashWrite;
    ops->flashWriteWords = jtaghost::flashWriteWords;
    ops->flashWriteBytes = jtaghost::flashWriteBytes;
    ops->flashErase = jtaghost::flashErase;
    ops->eraseSegment = jtaghost::eraseSegment;
    ops->eraseAll = jtaghost::eraseAll;
    ops->verifyPSAWords = jtaghost::verifyPSAWords;

    ops->haltCPU = jtaghost::haltCPU;
    ops->releaseCPU = jtaghost::releaseCPU;
    ops->enterDebugState = jtaghost::enterDebugState;
    ops->exitDebugState = jtaghost::exitDebugState;
    ops->setInstructionFetch = jtaghost::setInstructionFetch;
    ops->pucReset = jtaghost::pucReset;
    ops->executeInstructions = jtaghost::executeInstructions;
    ops->writeCPURegister = jtaghost::writeCPURegister;
    ops->readEEMRegisters = jtaghost::readEEMRegisters;
    ops->writeEEMRegisters = jtaghost::writeEEMRegisters;
    ops->bitOpEEMRegister = jtaghost::bitOpEEMRegister;
    ops->readCPURegisters = jtaghost::readCPURegisters;
    ops->writeCPURegisters = jtaghost::writeCPURegisters;
    ops->readPC = jtaghost::readPC;

    ops->setIndicator = setIndicatorDefault;
    ops->setTargetSettings = setTargetSettingsDefault;
    ops->takeLastError = takeLastErrorDefault;
}

bool jtagEntryIsMissing(int (*entry)(JtagOperations *)) { return entry == nullptr || entry == plainDefault; }

std::unique_ptr<JtagOperations> createJtagOperationsForProduct(int product)
{
    auto ops = std::make_unique<JtagOperations>();
    switch (product) {
    case 1:
        initPacketAdapterOperations(ops.get());
        break;
    case 3:
        initAdapterRpcOperations(ops.get(), 1);
        break;
    case 4:
        initAdapterRpcOperations(ops.get(), 0);
        break;
    case 5:
        initStreamAdapterOperations(ops.get());
        break;
    case 16:
        initStreamZlpAdapterOperations(ops.get());
        break;
    default:
        return nullptr;
    }
    return ops;
}
