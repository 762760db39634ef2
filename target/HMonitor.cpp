// Section programming of a loaded program and the register script methods of debug targets.
// Bytes are gathered into one transfer block while their addresses run on, so a program is
// written in as few device transfers as its gaps allow.
#include "target/HMonitor.h"

#include "core/HException.h"
#include "script/engine/ESContext.h"
#include "objfile/VobjInsn.h"
#include "objfile/VobjModule.h"
#include "target/TargetInterfaceHelperFunctions.h"
#include "target/TargetMemoryInterface.h"
#include "target/TargetRegisterInterface.h"

#include <algorithm>
#include <vector>

namespace {

// The object model's load attribute; the linker's output also marks loadable sections by
// kind, so a section without the bit is loaded unless it is zero-initialised data.
constexpr uint32_t sectionLoadFlag = 0x80000;

bool isLoadable(const VobjSection *section)
{
    return (section->flags & sectionLoadFlag) || section->sectionKind() != VobjSectionKindZeroData;
}

constexpr uint32_t largestBlock = 8192;

} // namespace

HMonitor::HMonitor(unsigned capabilityBits, const QString &name, TargetInterfaceHelperFunctions *helpers)
    : VobjTargetInterface(capabilityBits, name, helpers)
{
}

HMonitor::~HMonitor() = default;

ESObject *HMonitor::install(ESContext *context)
{
    ESObject *object = VobjTargetInterface::install(context);
    const QString prototype = QStringLiteral("TargetInterface.prototype.");
    defineNativeMethod(
        context, object,
        makeMethodSpec(QStringLiteral("setRegister"), prototype + QStringLiteral("setRegister"), 2, SetRegisterMethod,
                       QStringLiteral("<b>TargetInterface.setRegister(registername, value)</b> sets the register to the "
                                      "value, register is a string specifying the register.")),
        context->functionPrototype(), this);
    defineNativeMethod(
        context, object,
        makeMethodSpec(QStringLiteral("getRegister"), prototype + QStringLiteral("getRegister"), 1, GetRegisterMethod,
                       QStringLiteral("<b>TargetInterface.getRegister(registername)</b> returns the value of the "
                                      "register, register is a string specifying the register.")),
        context->functionPrototype(), this);
    return object;
}

int HMonitor::registerIndex(ESContext *context, const ESValue &name)
{
    TargetRegisterInterface *registers = registerInterface();
    const QString text = context->toString(name);
    const int index = registers ? registers->indexOf(text) : -1;
    // An unknown name must not reach the register array.
    if (index < 0 || index >= registers->count())
        throw HException(("unknown register " + text).toStdString());
    return index;
}

void HMonitor::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                    ESValue *arguments)
{
    switch (function->nativeMethodId) {
    case SetRegisterMethod: {
        const int index = registerIndex(context, arguments[0]);
        registerInterface()->set(index, context->toUint32(arguments[1]));
        arguments[0] = ESValue();
        return;
    }
    case GetRegisterMethod: {
        const int index = registerIndex(context, arguments[0]);
        arguments[0] = ESValue::fromNumber(registerInterface()->get(index));
        return;
    }
    default:
        VobjTargetInterface::call(context, function, thisObject, argumentCount, arguments);
    }
}

void HMonitor::programSections(VobjModule *program)
{
    if (!program)
        return;
    const QString path = program->fileName ? QString::fromStdString(vobjNameText(program->fileName)) : QString();
    for (VobjSection *section : program->sections) {
        // Data the start-up code copies from its image is not part of the download.
        if (!isLoadable(section) || program->isCopiedFromImage(section))
            continue;
        try {
            programSection(section, path, false);
        } catch (const HException &error) {
            helpers()->addBuildLogMessage(QString::fromStdString(error.message()), true, true);
            throw;
        }
    }
}

void HMonitor::programSection(VobjSection *section, const QString &modulePath, bool checkOnly)
{
    try {
        section->computeAddressRange();
        const int64_t start = section->low < 0 ? 0 : section->low;
        if (section->high < 0 || section->high < start)
            return;
        TargetMemoryInterface *memory = codeMemoryInterface();
        if (!memory)
            return;
        uint32_t block = memory->maxTransferSize();
        block = block > largestBlock ? largestBlock : block & ~3u;
        if (!block)
            block = std::max<uint32_t>(memory->maxTransferSize(), 1);
        std::vector<uint8_t> buffer(block);

        uint64_t total = 0;
        for (VobjFragment *fragment : section->fragments)
            for (VobjInsn *item : fragment->items)
                total += uint64_t(std::max<int32_t>(item->size(), 0));
        if (!checkOnly)
            helpers()->progress(0, int64_t(total),
                                QStringLiteral("Programming %1 of ").arg(helpers()->formatByteSize(total)) + modulePath,
                                QStringLiteral("bytes"), true);

        const QString sectionName = QString::fromStdString(vobjNameText(section->name()));
        uint32_t bufferStart = 0;
        uint32_t filled = 0;
        uint64_t written = 0;
        auto flush = [&] {
            if (!filled)
                return;
            if (checkOnly) {
                if (!memory->contains(bufferStart, filled))
                    throw HException(("Section " + sectionName + " is too big for target").toStdString());
            } else {
                memory->writeMemory(bufferStart, filled, buffer.data());
                written += filled;
                helpers()->progress(int64_t(written), -1, QString(), QString(), true);
            }
            filled = 0;
        };
        for (VobjFragment *fragment : section->fragments) {
            for (VobjInsn *item : fragment->items) {
                const int32_t size = item->size();
                if (item->address < 0 || size <= 0)
                    continue;
                for (int32_t i = 0; i < size; ++i) {
                    const uint32_t address = uint32_t(item->address) + uint32_t(i);
                    if (filled && (address != bufferStart + filled || filled == block))
                        flush();
                    if (!filled)
                        bufferStart = address;
                    buffer[filled++] = item->byteAt(i);
                }
            }
        }
        flush();
    } catch (...) {
        helpers()->endLogGroup(QString());
        throw;
    }
}
