// The BinaryFile methods. Every offset and length is checked in 64 bits before a byte is
// touched: reads outside the image give Undefined, writes false, and a refused call changes
// nothing.
#include "script/host/BinaryFileESClass.h"

#include "core/ByteOrder.h"
#include "core/Checksums.h"
#include "core/SaveFile.h"
#include "script/engine/ESContext.h"
#include "script/engine/ESNativeBuiltin.h"

#include <QFile>

#include <algorithm>
#include <new>

namespace {

struct BinaryFileMethod {
    const char *name;
    int arity;
    const char *help;
};

#define CRC_TEXT                                                                                                     \
    " This function computes a CRC-32 checksum on a block of data using the standard CRC-32 polynomial "              \
    "(0x04C11DB7) with an initial value of 0xFFFFFFFF. Note that this implementation doesn't reflect the input or "   \
    "the output and the result is inverted."
#define ENDIAN_TEXT                                                                                                  \
    " The <i>littleEndian</i> argument specifies the endianness of the access, if true or undefined it will be "     \
    "little endian, otherwise it will be big endian."

// In method-number order.
const BinaryFileMethod binaryFileMethods[] = {
    {"load", 1, "<b>BinaryFile.load(path)</b> loads binary file from <i>path</i>."},
    {"save", 1, "<b>BinaryFile.save(path)</b> saves binary file to <i>path</i>."},
    {"saveRange", 3,
     "<b>BinaryFile.saveRange(path, offset, length)</b> saves part of the binary file to <i>path</i>. The "
     "<i>offset</i> argument specifies the byte offset to start from. The <i>length</i> argument specifies the "
     "maximum number of bytes that should be saved."},
    {"peekUint32", 2,
     "<b>BinaryFile.peekUint32(offset, littleEndian)</b> returns a 32-bit word peeked from <i>offset</i>." ENDIAN_TEXT},
    {"pokeUint32", 3,
     "<b>BinaryFile.pokeUint32(offset, value, littleEndian)</b> poke a <i>value</i> to 32-bit word located at "
     "<i>offset</i>." ENDIAN_TEXT},
    {"peekBytes", 2,
     "<b>BinaryFile.peekBytes(offset, length)</b> returns byte array containing <i>length</i> bytes peeked from "
     "<i>offset</i>."},
    {"pokeBytes", 2,
     "<b>BinaryFile.pokeBytes(offset, byteArray)</b> poke byte array <i>byteArray</i> to <i>offset</i>."},
    {"crc32", 2,
     "<b>BinaryFile.crc32(offset, length)</b> returns the CRC-32 checksum of an address range <i>length</i> bytes "
     "long, starting at <i>offset</i>." CRC_TEXT},
    {"length", 0, "<b>BinaryFile.length()</b> returns the length of the binary file in bytes."},
    {"resize", 2,
     "<b>BinaryFile.resize(length, fill)</b> resizes the binary image to <i>length</i> bytes. If the operation "
     "extends the size, the binary image will be padded with bytes of value <i>fill</i>."},
};
static_assert(std::size(binaryFileMethods) == BinaryFileESClass::MethodCount);

} // namespace

BinaryFileESClass::BinaryFileESClass() : ESClass(QStringLiteral("BinaryFile")) {}

ESObject *BinaryFileESClass::install(ESContext *context)
{
    ESObject *object = context->newPlainObject();
    context->putProperty(context->globalObject(), DontEnum, internAtom(QStringLiteral("BinaryFile")),
                         ESValue::fromObject(object));
    for (int number = 0; number < MethodCount; ++number) {
        const BinaryFileMethod &method = binaryFileMethods[number];
        const QString name = QString::fromLatin1(method.name);
        defineNativeMethod(context, object,
                           makeMethodSpec(name, QStringLiteral("BinaryFile.prototype.") + name, method.arity, number,
                                          QString::fromLatin1(method.help)),
                           context->functionPrototype(), this);
    }
    return object;
}

bool BinaryFileESClass::clip(int64_t offset, int64_t count, int64_t &clipped) const
{
    const int64_t length = int64_t(m_length);
    if (offset < 0 || offset >= length)
        return false;
    clipped = std::min(count, length - offset);
    return clipped > 0;
}

bool BinaryFileESClass::save(const QString &path, std::size_t offset, std::size_t count) const
{
    // A failed write leaves the old file as it was; the image is the user's, so only the owner
    // may read it.
    OutputSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(reinterpret_cast<const char *>(m_image.data() + offset), qint64(count)) != qint64(count)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

void BinaryFileESClass::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                             ESValue *arguments)
{
    const auto argument = [&](int i) { return esArgument(argumentCount, arguments, i); };
    const auto integer = [&](int i) { return int64_t(context->toInt32(argument(i))); };
    const auto littleEndian = [&](int i) { return argument(i).isUndefined() || context->toBoolean(argument(i)); };
    ESValue &result = arguments[0];
    switch (function->nativeMethodId) {
    case Load: {
        const QString path = context->toString(argument(0));
        m_length = 0;
        m_hasImage = false;
        std::vector<uint8_t>().swap(m_image);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            result = ESValue::fromBoolean(false);
            return;
        }
        const qint64 size = file.size();
        bool complete = false;
        try {
            m_image.resize(std::size_t(std::max<qint64>(size, 0)));
            const qint64 read = file.read(reinterpret_cast<char *>(m_image.data()), size);
            m_length = read > 0 ? std::size_t(read) : 0;
            complete = read == size;
        } catch (const std::bad_alloc &) {
            std::vector<uint8_t>().swap(m_image);
            m_length = 0;
        }
        m_hasImage = m_length > 0 || complete;
        result = ESValue::fromBoolean(complete);
        return;
    }
    case Save:
        result = ESValue::fromBoolean(m_hasImage && save(context->toString(argument(0)), 0, m_length));
        return;
    case SaveRange: {
        int64_t count = 0;
        result = ESValue::fromBoolean(m_hasImage && clip(integer(1), integer(2), count)
                                      && save(context->toString(argument(0)), std::size_t(integer(1)),
                                              std::size_t(count)));
        return;
    }
    case PeekUint32: {
        int64_t count = 0;
        const int64_t offset = integer(0);
        if (!clip(offset, 4, count) || count < 4) {
            result = ESValue();
            return;
        }
        result = ESValue::fromNumber(double(readUInt32(m_image.data(), std::size_t(offset), !littleEndian(1))));
        return;
    }
    case PokeUint32: {
        int64_t count = 0;
        const int64_t offset = integer(0);
        if (!clip(offset, 4, count) || count < 4) {
            result = ESValue::fromBoolean(false);
            return;
        }
        writeUInt32(m_image.data(), std::size_t(offset), uint32_t(context->toInt32(argument(1))), !littleEndian(2));
        result = ESValue::fromBoolean(true);
        return;
    }
    case PeekBytes: {
        int64_t count = 0;
        const int64_t offset = integer(0);
        if (!clip(offset, integer(1), count) || count > INT32_MAX) {
            result = ESValue();
            return;
        }
        result = ESValue::fromObject(context->newArrayFromBytes(m_image.data() + offset, int(count)));
        return;
    }
    case PokeBytes: {
        const int64_t offset = integer(0);
        const std::vector<uint8_t> bytes = context->byteArrayArgument(argument(1));
        int64_t count = 0;
        if (!clip(offset, int64_t(bytes.size()), count)) {
            result = ESValue::fromBoolean(false);
            return;
        }
        std::copy_n(bytes.begin(), count, m_image.begin() + offset);
        result = ESValue::fromBoolean(true);
        return;
    }
    case Crc32: {
        int64_t count = 0;
        const int64_t offset = integer(0);
        if (!clip(offset, integer(1), count)) {
            result = ESValue();
            return;
        }
        result = ESValue::fromNumber(double(crc32(m_image.data() + offset, std::size_t(count))));
        return;
    }
    case Length:
        result = ESValue::fromNumber(double(m_length));
        return;
    case Resize: {
        const int64_t length = integer(0);
        result = ESValue();
        if (length < 0)
            return;
        const std::size_t newLength = std::size_t(length);
        if (newLength > m_length) {
            const uint8_t fill = argument(1).isUndefined() ? 0xFF : uint8_t(context->toInt32(argument(1)));
            try {
                if (m_image.size() < newLength)
                    m_image.resize(newLength);
            } catch (const std::bad_alloc &) {
                return; // the image stays as it was
            }
            std::fill(m_image.begin() + std::ptrdiff_t(m_length), m_image.begin() + std::ptrdiff_t(newLength), fill);
        }
        m_length = newLength;
        m_hasImage = true;
        return;
    }
    default:
        ESClass::call(context, function, thisObject, argumentCount, arguments);
    }
}
