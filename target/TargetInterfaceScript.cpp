// The target's script object "TargetInterface": one native function per method, bound to the
// target, reading and writing its memory, moving blocks between memory and files, logging, and
// reading and changing properties. Memory errors pass to the engine as they are.
#include "target/TargetInterface.h"

#include "core/Checksums.h"
#include "core/HException.h"
#include "core/PreciseSleep.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"
#include "properties/PropertyValueList.h"
#include "script/engine/ESContext.h"
#include "target/TargetAddressRanges.h"
#include "target/TargetInterfaceHelperFunctions.h"
#include "target/TargetMemoryInterface.h"

#include <QFile>

#include <algorithm>
#include <vector>

namespace {

enum ScriptMethod {
    Reset = 10, IsStopped, Go, Stop, PeekByte, PokeByte, PeekWord, PokeWord, PeekUint16, PokeUint16, PokeUint32,
    PeekUint32, PeekBytes, PokeBytes, PeekMultUint16, PokeMultUint16, PeekMultUint32, PokeMultUint32, EraseBytes,
    Delay, Message, Error, ReadBinary, WriteBinary, SetDeviceTypeProperty, GetProjectProperty, PeekBinary,
    PokeBinary, GetTargetProperty, SetTargetProperty, Crc32, ExpandMacro
};

struct ScriptMethodSpec {
    const char *name;
    int arity;
    const char *help;
};

// In id order from 10, which is also the order of definition.
const ScriptMethodSpec scriptMethods[] = {
    {"reset", 0, "<b>TargetInterface.reset()</b> resets the target, optionally executes the reset script and lets the target run. "},
    {"isStopped", 0, "<b>TargetInterface.isStopped()</b> returns true if the target is stopped."},
    {"go", 0, "<b>TargetInterface.go()</b> allows the target to run."},
    {"stop", 0, "<b>TargetInterface.stop()</b> stops the target."},
    {"peekByte", 1, "<b>TargetInterface.peekByte(address)</b> reads a byte of target memory from address and returns it."},
    {"pokeByte", 2, "<b>TargetInterface.pokeByte(address, data)</b> writes the byte data to address in target memory."},
    {"peekWord", 1, "<b>TargetInterface.peekWord(address)</b> reads a word as an unsigned integer from target memory from address and returns it."},
    {"pokeWord", 2, "<b>TargetInterface.pokeWord(address, data)</b> writes data as a word value to address in target memory."},
    {"peekUint16", 1, "<b>TargetInterface.peekUint16(address)</b> reads a 16-bit unsigned integer from target memory from address and returns it."},
    {"pokeUint16", 2, "<b>TargetInterface.pokeUint16(address, data)</b> writes data as a 16-bit value to address in target memory."},
    {"pokeUint32", 2, "<b>TargetInterface.pokeUint32(address, data)</b> writes data as a 32-bit value to address in target memory."},
    {"peekUint32", 1, "<b>TargetInterface.peekUint32(address)</b> reads a 32-bit unsigned integer from target memory from address and returns it."},
    {"peekBytes", 2, "<b>TargetInterface.peekBytes(address, length)</b> reads a block of bytes from target memory starting at address for length bytes and returns the result as an array containing the bytes read."},
    {"pokeBytes", 3, "<b>TargetInterface.pokeBytes(address, data)</b> writes the array data containing 8-bit data to target memory at address."},
    {"peekMultUint16", 2, "<b>TargetInterface.peekMultUint16(address, length)</b> reads length unsigned 16-bit integers from target memory starting at address and returns them as an array."},
    {"pokeMultUint16", 2, "<b>TargetInterface.pokeMultUint16(address, data)</b> writes the array data containing 16-bit data to target memory at address."},
    {"peekMultUint32", 2, "<b>TargetInterface.peekMultUint32(address, length)</b> reads length unsigned 32-bit integers from target memory starting at address and returns them as an array."},
    {"pokeMultUint32", 2, "<b>TargetInterface.pokeMultUint32(address, data)</b> writes the array data containing 32-bit data to target memory at address."},
    {"eraseBytes", 2, "<b>TargetInterface.eraseBytes(address,length)</b> erases a length block of target memory starting at address."},
    {"delay", 1, "<b>TargetInterface.delay(ms)</b> waits for ms milliseconds"},
    {"message", 1, "<b>TargetInterface.message(message)</b> outputs a target interface message to the target log."},
    {"error", 1, "<b>TargetInterface.error(message)</b> terminates execution of the script and outputs a target interface error message to the target log."},
    {"readBinary", 1, "<b>TargetInterface.readBinary(filename)</b> reads a block of bytes from filename and returns them in an array."},
    {"writeBinary", 2, "<b>TargetInterface.writeBinary(array, filename)</b> write the bytes in array to filename."},
    {"setDeviceTypeProperty", 1, "<b>TargetInterface.setDeviceTypeProperty(type)</b> sets the target interface's Device Type property string to type. This would typically be used by a Connect Script to override the default Device Type property and provide a custom description of the connected target."},
    {"getProjectProperty", 1, "<b>TargetInterface.getProjectProperty(savename)</b> returns the value of the savename project property."},
    {"peekBinary", 3, "<b>TargetInterface.peekBinary(address, length, filename)</b> reads a block of bytes from target memory starting at address for length bytes and writes them to filename."},
    {"pokeBinary", 2, "<b>TargetInterface.pokeBinary(address, filename)</b> reads a block of bytes from filename and writes them to target memory starting at address."},
    {"getTargetProperty", 1, "<b>TargetInterface.getTargetProperty(savename)</b> returns the value of the savename target property."},
    {"setTargetProperty", 2, "<b>TargetInterface.setTargetProperty(savename)</b> set the value of the savename target property."},
    {"crc32", 2, "<b>TargetInterface.crc32(address, length)</b> reads a block of bytes from target memory starting at address for length bytes, generates a crc32 on the block of bytes and returns it."},
    {"expandMacro", 1, "<b>TargetInterface.expandMacro(string)</b> returns the string with macros expanded."},
};
static_assert(std::size(scriptMethods) == ExpandMacro - Reset + 1);

// A length a script passes, as a buffer size: negative counts as nothing.
std::size_t lengthOf(int32_t length)
{
    return length > 0 ? std::size_t(length) : 0;
}

} // namespace

ESObject *TargetInterface::install(ESContext *context)
{
    ESObject *object = context->newPlainObject();
    context->putProperty(context->globalObject(), DontEnum, internAtom(QStringLiteral("TargetInterface")),
                         ESValue::fromObject(object));
    defineScriptMethods(context, object);
    return object;
}

void TargetInterface::defineScriptMethods(ESContext *context, ESObject *object)
{
    int id = Reset;
    for (const ScriptMethodSpec &method : scriptMethods) {
        const QString name = QString::fromLatin1(method.name);
        defineNativeMethod(context, object,
                           makeMethodSpec(name, QStringLiteral("TargetInterface.prototype.") + name, method.arity, id++,
                                          QString::fromLatin1(method.help)),
                           context->functionPrototype(), this);
    }
}

void TargetInterface::call(ESContext *context, ESObject *function, ESObject *, int argumentCount, ESValue *arguments)
{
    const int id = function->nativeMethodId;
    if (id < Reset || id > ExpandMacro)
        return; // the result stays as it was
    const auto argument = [&](int i) { return i < argumentCount ? arguments[i] : ESValue(); };
    const auto number = [&](int i) { return context->toInt32(argument(i)); };
    const auto address = [&](int i) { return uint32_t(context->toInt32(argument(i))); };
    const auto text = [&](int i) { return context->toString(argument(i)); };
    // The arguments are read before the result slot, which is the first of them, is written.
    const ESValue second = argument(1);
    ESValue &result = arguments[0];
    TargetMemoryInterface *memory = nullptr;
    if ((id >= PeekByte && id <= EraseBytes) || id == PeekBinary || id == PokeBinary || id == Crc32) {
        memory = memoryInterface();
        if (!memory)
            throw HException("the target has no memory interface");
    }
    switch (id) {
    case Reset:
        reset(false, false);
        break;
    case IsStopped:
        result = ESValue::fromBoolean(isStopped());
        return;
    case Go:
        go();
        break;
    case Stop:
        stop();
        break;
    case PeekByte:
        result = ESValue::fromNumber(memory->peekByte(address(0)));
        return;
    case PokeByte:
        memory->pokeByte(address(0), uint8_t(number(1)));
        break;
    case PeekWord:
        result = ESValue::fromNumber(double(uint32_t(memory->peekWord(address(0)))));
        return;
    case PokeWord:
        memory->pokeWord(address(0), uint64_t(uint32_t(number(1))));
        break;
    case PeekUint16:
        result = ESValue::fromNumber(memory->peekUint16(address(0)));
        return;
    case PokeUint16:
        memory->pokeUint16(address(0), uint16_t(number(1)));
        break;
    case PokeUint32:
        memory->pokeUint32(address(0), uint32_t(number(1)));
        break;
    case PeekUint32:
        result = ESValue::fromNumber(double(memory->peekUint32(address(0))));
        return;
    case PeekBytes: {
        std::vector<uint8_t> bytes(lengthOf(number(1)));
        memory->readBytes(address(0), uint32_t(bytes.size()), bytes.data());
        result = ESValue::fromObject(context->newArrayFromBytes(bytes.data(), int(bytes.size())));
        return;
    }
    case PokeBytes: {
        const std::vector<uint8_t> bytes = context->byteArrayArgument(second);
        memory->writeBytes(address(0), uint32_t(bytes.size()), bytes.data());
        break;
    }
    case PeekMultUint16: {
        std::vector<uint16_t> values(lengthOf(number(1)));
        memory->peekUint16Array(address(0), uint32_t(values.size()), values.data());
        result = ESValue::fromObject(context->newArrayFromUint16(values.data(), int(values.size())));
        return;
    }
    case PokeMultUint16: {
        const std::vector<uint16_t> values = context->uint16ArrayArgument(second);
        memory->pokeUint16Array(address(0), uint32_t(values.size()), values.data());
        break;
    }
    case PeekMultUint32: {
        std::vector<uint32_t> values(lengthOf(number(1)));
        memory->peekUint32Array(address(0), uint32_t(values.size()), values.data());
        result = ESValue::fromObject(context->newArrayFromUint32(values.data(), int(values.size())));
        return;
    }
    case PokeMultUint32: {
        const std::vector<uint32_t> values = context->uint32ArrayArgument(second);
        memory->pokeUint32Array(address(0), uint32_t(values.size()), values.data());
        break;
    }
    case EraseBytes: {
        memory->beginErase();
        try {
            uint32_t start = 0, length = 0;
            memory->eraseRange(address(0), uint32_t(number(1)), &start, &length);
        } catch (...) {
            memory->endErase();
            throw;
        }
        memory->endErase();
        break;
    }
    case Delay:
        preciseSleep(std::max(number(0), 0));
        break;
    case Message:
        if (helpers())
            helpers()->addLogMessage(text(0));
        break;
    case ScriptMethod::Error: {
        const QString message = text(0);
        if (helpers())
            helpers()->addLogMessage(QStringLiteral("error: ") + message);
        throw HException(message.toStdString());
    }
    case ReadBinary: {
        QFile file(helpers() ? helpers()->expandGlobalMacros(text(0)) : text(0));
        if (!file.open(QIODevice::ReadOnly))
            break;
        const QByteArray bytes = file.readAll();
        if (bytes.size() > INT32_MAX)
            break;
        result = ESValue::fromObject(
            context->newArrayFromBytes(reinterpret_cast<const uint8_t *>(bytes.constData()), int(bytes.size())));
        return;
    }
    case WriteBinary: {
        // The name comes first and the array second, though the help text shows them the other way.
        const std::vector<uint8_t> bytes = context->byteArrayArgument(second);
        QFile file(helpers() ? helpers()->expandGlobalMacros(text(0)) : text(0));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
        break;
    }
    case SetDeviceTypeProperty:
        setDeviceType(text(0));
        break;
    case GetProjectProperty: {
        const QString value = helpers() ? helpers()->propertyValueByName(text(0), true, QString()) : QString();
        if (value.isNull())
            break;
        result = context->newString(value);
        return;
    }
    case PeekBinary: {
        const uint32_t start = address(0);
        const uint32_t length = uint32_t(lengthOf(number(1)));
        QFile file(helpers() ? helpers()->expandGlobalMacros(text(2)) : text(2));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            break;
        const uint32_t chunk = std::max<uint32_t>(1, std::min<uint32_t>(memory->maxUploadChunk(), 65536));
        std::vector<uint8_t> buffer(chunk);
        for (uint32_t done = 0; done < length;) {
            const uint32_t count = std::min(chunk, length - done);
            memory->readMemory(start + done, count, buffer.data());
            file.write(reinterpret_cast<const char *>(buffer.data()), count);
            done += count;
        }
        break;
    }
    case PokeBinary: {
        const uint32_t start = address(0);
        QFile file(helpers() ? helpers()->expandProjectMacros(text(1)) : text(1));
        if (!file.open(QIODevice::ReadOnly))
            break;
        const QByteArray bytes = file.readAll();
        const uint32_t chunk = std::max<uint32_t>(1, std::min<uint32_t>(memory->maxProgramChunk(), 65536));
        const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
        for (qsizetype done = 0; done < bytes.size();) {
            const uint32_t count = uint32_t(std::min<qsizetype>(chunk, bytes.size() - done));
            memory->writeMemory(start + uint32_t(done), count, data + done);
            done += count;
        }
        break;
    }
    case GetTargetProperty:
    case SetTargetProperty: {
        const QString name = text(0);
        PropertyValueList values(true);
        propertyValues(values);
        for (PropertyValue *value : values) {
            if (!value->propertyClass() || value->propertyClass()->name() != name)
                continue;
            if (id == GetTargetProperty) {
                result = context->newString(value->value());
                return;
            }
            value->setValue(text(1));
            break;
        }
        break;
    }
    case Crc32: {
        std::vector<uint8_t> bytes(lengthOf(number(1)));
        memory->readBytes(address(0), uint32_t(bytes.size()), bytes.data());
        result = ESValue::fromNumber(double(crc32(bytes.data(), bytes.size())));
        return;
    }
    case ExpandMacro:
        result = context->newString(helpers() ? helpers()->expandProjectMacros(text(0)) : text(0));
        return;
    }
    result = ESValue();
}
