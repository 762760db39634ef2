// The TzSys methods. No method throws for a failure of the host: files that cannot be opened
// give false, 0 or Undefined, and only byte-array arguments that are not arrays raise
// "array argument expected".
#include "script/host/TzSysESClass.h"

#include "core/ByteOrder.h"
#include "core/Checksums.h"
#include "core/FileOperations.h"
#include "core/QTxProcess.h"
#include "script/engine/ESContext.h"
#include "script/engine/ESNativeBuiltin.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <vector>

namespace {

struct TzSysMethod {
    const char *name;
    int arity;
    const char *help;
};

// In method-number order.
const TzSysMethod tzSysMethods[] = {
    {"renameFile", 2, "<b>TzSys.renameFile(oldPath, newPath)</b> renames file <i>oldPath</i> to be <i>newPath</i>."},
    {"copyFile", 2, "<b>TzSys.copyFile(srcPath, destPath)</b> copies file <i>srcPath</i> to <i>destPath</i>."},
    {"removeFile", 1, "<b>TzSys.removeFile(path)</b> deletes file <i>path</i>."},
    {"fileExists", 1, "<b>TzSys.fileExists(path)</b> returns true if file <i>path</i> exists."},
    {"fileSize", 1, "<b>TzSys.fileSize(path)</b> return the number of bytes in file <i>path</i>."},
    {"makeDirectory", 1, "<b>TzSys.makeDirectory(path)</b> create the directory <i>path</i>."},
    {"removeDirectory", 1, "<b>TzSys.removeDirectory(path)</b> remove the directory <i>path</i>."},
    {"writeStringToFile", 2,
     "<b>TzSys.writeStringToFile(path, string)</b> creates a file <i>path</i> containing <i>string</i>."},
    {"readStringFromFile", 1,
     "<b>TzSys.readStringFromFile(path)</b> returns the string contained in the file <i>path</i>."},
    {"writeByteArrayToFile", 2,
     "<b>TzSys.writeByteArrayToFile(path, array)</b> creates a file <i>path</i> containing the byte array "
     "<i>array</i>."},
    {"readByteArrayFromFile", 1,
     "<b>TzSys.readByteArrayFromFile(path)</b> returns the byte array contained in the file <i>path</i>."},
    {"crc32", 1,
     "<b>TzSys.crc32(array)</b> returns the CRC-32 checksum of the byte array <i>array</i>. This function computes "
     "a CRC-32 checksum on a block of data using the standard CRC-32 polynomial (0x04C11DB7) with an initial value "
     "of 0xFFFFFFFF. Note that this implementation doesn't reflect the input or the output and the result is "
     "inverted."},
    {"run", 2,
     "<b>TzSys.run(cmd, wait)</b> runs command line <i>cmd</i> optionally waits for it to complete if <i>wait</i> "
     "is true."},
    {"getRunStdout", 0, "<b>TzSys.getRunStdout()</b> returns the stdout output from the last <i>TzSys.run()</i> call."},
    {"getRunStderr", 0, "<b>TzSys.getRunStderr()</b> returns the stderr output from the last <i>TzSys.run()</i> call."},
    {"packU32", 4,
     "<b>TzSys.packU32(array, offset, number, le)</b> packs <i>number</i> into the <i>array</i> at <i>offset</i>."},
    {"unpackU32", 3,
     "<b>TzSys.unpackU32(array, offset, le)</b> returns the number unpacked from the <i>array</i> at "
     "<i>offset</i>."},
    {"popup", 1, "<b>TzSys.popup(text)</b> prompt the user with text and return true for yes and false for no."},
    {"appendStringToFile", 2,
     "<b>TzSys.appendStringToFile(path, string)</b> appends <i>string</i> to the end of the file <i>path</i>."},
};
static_assert(std::size(tzSysMethods) == TzSysESClass::MethodCount);

bool writeText(const QString &path, const QString &text, QIODevice::OpenMode mode)
{
    QFile file(path);
    if (!file.open(mode | QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    stream << text;
    stream.flush();
    return file.error() == QFileDevice::NoError;
}

} // namespace

QStringList splitShellWords(const QString &text)
{
    QStringList words;
    QString word;
    bool inWord = false;
    enum { Plain, Single, Double } state = Plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (state) {
        case Single:
            if (c == u'\'')
                state = Plain;
            else
                word += c;
            break;
        case Double:
            if (c == u'"') {
                state = Plain;
            } else if (c == u'\\' && i + 1 < text.size()
                       && QStringView(u"\"\\$`").contains(text[i + 1])) {
                word += text[++i];
            } else {
                word += c;
            }
            break;
        case Plain:
            if (c == u' ' || c == u'\t' || c == u'\n') {
                if (inWord)
                    words.append(word);
                word.clear();
                inWord = false;
                break;
            }
            inWord = true;
            if (c == u'\'')
                state = Single;
            else if (c == u'"')
                state = Double;
            else if (c == u'\\' && i + 1 < text.size())
                word += text[++i];
            else
                word += c;
            break;
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

TzSysESClass::TzSysESClass() : ESClass(QStringLiteral("TzSys")) {}

ESObject *TzSysESClass::install(ESContext *context)
{
    m_object = ESClass::install(context);
    for (int number = 0; number < MethodCount; ++number) {
        const TzSysMethod &method = tzSysMethods[number];
        const QString name = QString::fromLatin1(method.name);
        defineNativeMethod(context, m_object,
                           makeMethodSpec(name, QStringLiteral("TzSys.prototype.") + name, method.arity, number,
                                          QString::fromLatin1(method.help)),
                           context->functionPrototype(), this);
    }
    return m_object;
}

void TzSysESClass::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                        ESValue *arguments)
{
    const auto argument = [&](int i) { return esArgument(argumentCount, arguments, i); };
    const auto text = [&](int i) { return context->toString(argument(i)); };
    ESValue &result = arguments[0];
    switch (function->nativeMethodId) {
    case RenameFile:
        // QFile renames with the file-system encoding of the names; Latin-1 would garble
        // anything beyond ASCII.
        result = ESValue::fromBoolean(QFile::rename(text(0), text(1)));
        return;
    case CopyFile:
        result = ESValue::fromBoolean(copyFile(text(0), text(1), true));
        return;
    case RemoveFile:
        result = ESValue::fromBoolean(removeFile(text(0)));
        return;
    case FileExists:
        result = ESValue::fromBoolean(QFileInfo::exists(text(0)));
        return;
    case FileSize: {
        QFile file(text(0));
        result = ESValue::fromNumber(file.open(QIODevice::ReadOnly) ? double(file.size()) : 0.0);
        return;
    }
    case MakeDirectory:
        result = ESValue::fromBoolean(makeDirectoryPath(text(0)));
        return;
    case RemoveDirectory:
        result = ESValue::fromBoolean(removeDirectory(text(0)));
        return;
    case WriteStringToFile:
        result = ESValue::fromBoolean(writeText(text(0), text(1), QIODevice::Truncate));
        return;
    case AppendStringToFile:
        result = ESValue::fromBoolean(writeText(text(0), text(1), QIODevice::Append));
        return;
    case ReadStringFromFile: {
        QFile file(text(0));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            result = ESValue();
            return;
        }
        QTextStream stream(&file);
        result = context->newString(stream.readAll());
        return;
    }
    case WriteByteArrayToFile: {
        const QString path = text(0);
        // Every array is converted before the file is touched, so a bad argument leaves it as it was.
        std::vector<std::vector<uint8_t>> parts;
        for (int i = 1; i < argumentCount; ++i)
            parts.push_back(context->byteArrayArgument(arguments[i]));
        QFile file(path);
        bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (const auto &part : parts) {
            if (written && !part.empty())
                written = file.write(reinterpret_cast<const char *>(part.data()), qint64(part.size()))
                          == qint64(part.size());
        }
        result = ESValue::fromBoolean(written);
        return;
    }
    case ReadByteArrayFromFile: {
        QFile file(text(0));
        if (!file.open(QIODevice::ReadOnly)) {
            result = ESValue();
            return;
        }
        const QByteArray bytes = file.readAll();
        if (bytes.size() > INT32_MAX) {
            result = ESValue();
            return;
        }
        result = ESValue::fromObject(
            context->newArrayFromBytes(reinterpret_cast<const uint8_t *>(bytes.constData()), int(bytes.size())));
        return;
    }
    case Crc32: {
        const std::vector<uint8_t> bytes = context->byteArrayArgument(argument(0));
        result = bytes.empty() ? ESValue() : ESValue::fromNumber(double(crc32(bytes.data(), bytes.size())));
        return;
    }
    case Run: {
        const QStringList words = splitShellWords(text(0));
        const bool wait = context->toBoolean(argument(1));
        if (words.isEmpty()) {
            result = ESValue::fromNumber(-1);
            return;
        }
        if (wait) {
            m_stdoutLines.clear();
            m_stderrLines.clear();
            result = ESValue::fromNumber(runCommand(words, true, QString(), &m_stdoutLines, &m_stderrLines));
        } else {
            result = ESValue::fromNumber(runCommand(words, false, QString(), nullptr, nullptr));
        }
        return;
    }
    case GetRunStdout:
        result = context->newString(m_stdoutLines.join(u'\n'));
        return;
    case GetRunStderr:
        result = context->newString(m_stderrLines.join(u'\n'));
        return;
    case PackU32: {
        ESObject *array = argument(0).objectOrNull();
        if (!array)
            return; // the call yields its first argument
        const int64_t offset = context->toInt32(argument(1));
        uint8_t bytes[4];
        writeUInt32(bytes, 0, uint32_t(context->toInt32(argument(2))), !context->toBoolean(argument(3)));
        for (int i = 0; i < 4; ++i)
            array->esClass->putProperty(context, array, context->indexKey(offset + i), ESValue::fromNumber(bytes[i]));
        result = ESValue();
        return;
    }
    case UnpackU32: {
        ESObject *array = argument(0).objectOrNull();
        if (!array)
            return;
        const int64_t offset = context->toInt32(argument(1));
        uint8_t bytes[4];
        for (int i = 0; i < 4; ++i)
            bytes[i] = context->toUint8(array->esClass->getProperty(context, array, context->indexKey(offset + i)));
        result = ESValue::fromNumber(double(readUInt32(bytes, 0, !context->toBoolean(argument(2)))));
        return;
    }
    case Popup:
        result = ESValue::fromBoolean(m_popup ? m_popup(text(0)) : false);
        return;
    default:
        ESClass::call(context, function, thisObject, argumentCount, arguments);
    }
}
