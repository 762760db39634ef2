// Serves the debug I/O requests of a target program: reads each request's arguments out of target
// memory, performs it on the host, and writes the result words back in the target's widths. This
// half dispatches and serves the console and the formatted requests.
#include "target/TargetIOServer.h"

#include "core/IntegerText.h"
#include "core/RemoveOnInterrupt.h"
#include "target/DebugIOFormat.h"
#include "target/TargetIOServerRequest.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

using namespace targetio;

class TargetIOServer::Arguments : public DebugIOArguments {
public:
    explicit Arguments(Request &request) : m_request(request) {}

    unsigned intBits() const override { return m_request.wordSize * 8; }
    int32_t nextInt() override { return int32_t(m_request.nextInt()); }
    int32_t nextLong() override { return m_request.nextLong(); }
    int64_t nextLongLong() override { return m_request.nextLongLong(); }
    double nextDouble() override { return m_request.nextDouble(); }
    uint32_t nextPointer() override { return m_request.nextPointer(); }
    std::optional<std::string> nextString() override { return m_request.nextString(); }
    // %ln stores the target's whole long, %n one int.
    void storeCountLong(int64_t count) override { store(m_request.nextPointer(), 4, uint64_t(count)); }
    void storeCount(int64_t count) override { store(m_request.nextPointer(), m_request.wordSize, uint64_t(count)); }
    void storeSignedChar(uint32_t address, int64_t value) override { store(address, 1, uint64_t(value)); }
    void storeSignedShort(uint32_t address, int64_t value) override { store(address, 2, uint64_t(value)); }
    void storeSignedInt(uint32_t address, int64_t value) override
    {
        store(address, m_request.wordSize, uint64_t(value));
    }
    void storeSignedLong(uint32_t address, int64_t value) override { store(address, 4, uint64_t(value)); }
    void storeSignedLongLong(uint32_t address, int64_t value) override { store(address, 8, uint64_t(value)); }
    void storeUnsignedChar(uint32_t address, uint64_t value) override { store(address, 1, value); }
    void storeUnsignedShort(uint32_t address, uint64_t value) override { store(address, 2, value); }
    void storeUnsignedInt(uint32_t address, uint64_t value) override { store(address, m_request.wordSize, value); }
    void storeUnsignedLong(uint32_t address, uint64_t value) override { store(address, 4, value); }
    void storeUnsignedLongLong(uint32_t address, uint64_t value) override { store(address, 8, value); }

private:
    void store(uint32_t address, unsigned size, uint64_t value) { m_request.data->pokeValue(address, size, value); }

    Request &m_request;
};

TargetIOServer::TargetIOServer(TargetIOServerHelperFunctions *helpers, TargetIOServerTerminalInterface *terminal)
    : m_helpers(helpers), m_terminal(terminal)
{
}

TargetIOServer::~TargetIOServer()
{
    for (int handle = 0; handle < fileSlots; ++handle)
        closeStream(handle);
    removeTemporaryNames();
}

void TargetIOServer::startSession(const QStringList &arguments)
{
    for (int handle = firstFileHandle; handle <= lastFileHandle; ++handle)
        closeStream(handle);
    removeTemporaryNames();
    m_arguments = arguments;
    m_utf8Pending = 0;
    m_utf8CodePoint = 0;
}

FILE *TargetIOServer::streamOf(int handle) const
{
    return handle >= 1 && handle < fileSlots ? m_files[size_t(handle)].file : nullptr;
}

FILE *TargetIOServer::lookup(int handle)
{
    return streamOf(handle);
}

FILE *TargetIOServer::streamOrBadHandle(int handle)
{
    FILE *stream = lookup(handle);
    if (!stream)
        m_savedErrno = EBADF;
    return stream;
}

FILE *TargetIOServer::inputStream(int handle)
{
    if (!streamOrBadHandle(handle))
        return nullptr;
    Stream &stream = m_files[size_t(handle)];
    if (!stream.readable) {
        m_savedErrno = EBADF;
        return nullptr;
    }
    if (stream.last == Stream::Output) {
        m_savedErrno = EINVAL;
        return nullptr;
    }
    stream.last = Stream::Input;
    return stream.file;
}

FILE *TargetIOServer::outputStream(int handle)
{
    if (!streamOrBadHandle(handle))
        return nullptr;
    Stream &stream = m_files[size_t(handle)];
    if (!stream.writable) {
        m_savedErrno = EBADF;
        return nullptr;
    }
    if (stream.last == Stream::Input) {
        // C lets output follow input that met the end of the file; the stream is positioned
        // there anyway so the host's library never sees the switch bare.
        if (!std::feof(stream.file) || stream.pushedBack) {
            m_savedErrno = EINVAL;
            return nullptr;
        }
        std::fseek(stream.file, 0, SEEK_CUR);
        errno = 0;
    }
    stream.last = Stream::Output;
    return stream.file;
}

void TargetIOServer::positioned(int handle)
{
    if (handle >= 1 && handle < fileSlots) {
        m_files[size_t(handle)].last = Stream::Neither;
        m_files[size_t(handle)].pushedBack = 0;
    }
}

int TargetIOServer::storeStream(FILE *stream, bool readable, bool writable)
{
    for (int handle = firstFileHandle; handle <= lastFileHandle; ++handle)
        if (!m_files[size_t(handle)].file) {
            m_files[size_t(handle)] = Stream{stream, readable, writable, Stream::Neither, 0};
            return handle;
        }
    // No slot: the stream would be unreachable, so it must not stay open.
    std::fclose(stream);
    m_savedErrno = EMFILE;
    return -1;
}

void TargetIOServer::closeStream(int handle)
{
    Stream &stream = m_files[size_t(handle)];
    if (stream.file)
        std::fclose(stream.file);
    stream = Stream();
}

void TargetIOServer::saveErrno()
{
    if (errno)
        m_savedErrno = errno;
}

void TargetIOServer::decodeDebugIORequest(TargetMemoryInterface *dataMemory, TargetMemoryInterface *codeMemory,
                                          int code, uint32_t commAddress)
{
    if (code < 1 || code > UnloadDebugInformation || code == Unused45
        || (code > ArgumentVector && code < LoadDebugInformation))
        return;
    const unsigned wordSize = dataMemory->wordSize() ? dataMemory->wordSize() : 2;
    Request request{dataMemory, codeMemory ? codeMemory : dataMemory, code, commAddress, 0, wordSize, false,
                    std::nullopt};
    errno = 0;
    serve(request);
    if (request.result)
        dataMemory->pokeWord(commAddress, uint64_t(*request.result));
}

void TargetIOServer::serve(Request &request)
{
    const int code = request.requestCode;
    // The four families of formatted requests: plain handle, plain console, float handle,
    // float console.
    struct Family {
        int first;
        bool output;
        bool vaList;
        bool codeFormat;
    };
    static const Family families[] = {
        {9, true, false, false},  {13, false, false, false}, {49, true, false, true}, {53, false, false, true},
        {57, true, true, false},  {61, true, true, true},    {65, false, true, false}, {69, false, true, true},
    };
    for (const Family &family : families) {
        if (code < family.first || code >= family.first + 4)
            continue;
        const int variant = code - family.first;
        request.floatArguments = variant >= 2;
        request.cursor = request.commWord();
        const bool withHandle = variant % 2 == 0;
        // The code-memory switch is carried in the request for the format reader.
        request.code = family.codeFormat ? request.code : request.data;
        if (family.output)
            formattedOutput(request, withHandle, family.vaList);
        else
            formattedInput(request, withHandle, family.vaList);
        return;
    }

    switch (code) {
    case DivideByZero:
        m_helpers->reportTargetError(QStringLiteral("divide by zero"));
        return;
    case StackOverflow:
        m_helpers->reportTargetError(QStringLiteral("stack overflow"));
        return;
    case StackUnderflow:
        m_helpers->reportTargetError(QStringLiteral("stack underflow"));
        return;
    case AssertFailed:
        m_helpers->reportTargetError(QStringLiteral("assert() failed"));
        return;
    case UserError: {
        const std::optional<std::string> message = Request::readString(request.data, request.commWord());
        m_helpers->reportTargetError(message ? QString::fromLatin1(message->c_str()) : QString());
        return;
    }
    case BreakTarget:
        m_helpers->breakTarget();
        return;
    case Exit:
        m_helpers->programExited(int(request.commInt()));
        return;
    case HasInput:
        request.result = m_terminal->hasInput() ? 1 : 0;
        return;
    case TakeCharacter:
        if (!m_terminal->hasInput()) {
            request.result = noTerminalInput();
        } else {
            request.result = characterAnswer(m_terminal->takeCharacter());
        }
        return;
    case ConsoleCharacter:
        request.result = terminalCharacter();
        return;
    case ConsoleLine:
        request.result = terminalLine(request, request.commWord(), -1);
        return;
    case ConsoleUtf8Byte: {
        const uint8_t byte = uint8_t(request.commWord() & 0xFF);
        if (byte) {
            decodeUtf8(byte);
            m_helpers->revealTerminalForOutput();
        }
        request.result = 0;
        return;
    }
    case ConsolePuts: {
        const std::optional<std::string> text = Request::readString(request.data, request.commWord());
        writeTerminal(QString::fromLatin1(text ? text->c_str() : "") + QLatin1Char('\n'));
        m_helpers->revealTerminalForOutput();
        request.result = 0;
        return;
    }
    default:
        break;
    }
    if (code >= ReadInt && code <= ReadUnsignedLongLong) {
        consoleInput(request);
        return;
    }
    if (code == Read || code == Write) {
        fileTransfer(request);
        return;
    }
    if (code == Time || code == Divide64 || code == PrintError || (code >= Remove && code <= UnloadDebugInformation)) {
        hostRequest(request);
        return;
    }
    fileRequest(request);
}

void TargetIOServer::formattedOutput(Request &request, bool toHandle, bool useVaList)
{
    const int handle = toHandle ? int(request.nextInt()) : 1;
    TargetMemoryInterface *formatMemory = request.code;
    request.code = request.data;
    std::optional<std::string> format = Request::readString(formatMemory, request.nextPointer());
    if (useVaList)
        request.cursor = request.nextPointer();
    const char *formatText = format ? format->c_str() : NullFormat;
    Arguments arguments(request);

    if (handle == 1 || handle == 2) {
        char buffer[consoleBufferSize] = {};
        DebugIOOutput sink;
        sink.limit = consoleBufferSize;
        sink.buffer = buffer;
        const int64_t count = formatDebugIOPrintf(sink, formatText, arguments);
        const int64_t stored = std::min<int64_t>(count, consoleBufferSize - 1);
        for (int64_t i = 0; i < stored; ++i)
            decodeUtf8(uint8_t(buffer[i]));
        m_helpers->revealTerminalForOutput();
        request.result = count;
        return;
    }
    FILE *stream = outputStream(handle);
    if (!stream) {
        request.result = -1;
        return;
    }
    // A field width alone can ask for gigabytes; one request writes at most what one fwrite
    // request may, and a longer result is an overflow, as printf answers past INT_MAX.
    DebugIOOutput sink;
    sink.limit = uint32_t(maxTransferBytes);
    sink.put = [stream](int character) { return std::fputc(character, stream); };
    const int64_t count = formatDebugIOPrintf(sink, formatText, arguments);
    saveErrno();
    if (count > int64_t(maxTransferBytes)) {
        m_savedErrno = EOVERFLOW;
        request.result = -1;
        return;
    }
    request.result = count;
}

void TargetIOServer::formattedInput(Request &request, bool fromHandle, bool useVaList)
{
    const int handle = fromHandle ? int(request.nextInt()) : 0;
    TargetMemoryInterface *formatMemory = request.code;
    request.code = request.data;
    std::optional<std::string> format = Request::readString(formatMemory, request.nextPointer());
    if (useVaList)
        request.cursor = request.nextPointer();
    const char *formatText = format ? format->c_str() : NullFormat;
    Arguments arguments(request);

    if (handle == 0) {
        const QString line = m_terminal->readLine();
        if (line.isNull()) {
            request.result = noTerminalInput();
            return;
        }
        const QByteArray bytes = latin1Of(line);
        DebugIOInput source;
        source.isString = true;
        source.text = bytes.constData();
        request.result = parseDebugIOScanf(source, formatText, arguments);
        saveErrno();
        return;
    }
    FILE *stream = inputStream(handle);
    if (!stream) {
        request.result = -1;
        return;
    }
    // The engine gives back at most the one character it has just read, so the stream never
    // holds more than C promises; a device without end (a field width alone can ask for
    // gigabytes) is read no further than one fread request would.
    Stream &state = m_files[size_t(handle)];
    uint64_t budget = maxTransferBytes;
    DebugIOInput source;
    source.isString = false;
    source.read = [stream, &state, &budget] {
        if (budget == 0)
            return -1;
        --budget;
        const int c = std::fgetc(stream);
        if (c != EOF && state.pushedBack)
            --state.pushedBack;
        return c == EOF ? -1 : c;
    };
    source.unread = [stream, &state](int character) {
        if (character >= 0 && !state.pushedBack && std::ungetc(character, stream) != EOF)
            state.pushedBack = 1;
    };
    request.result = parseDebugIOScanf(source, formatText, arguments);
    saveErrno();
}

void TargetIOServer::consoleInput(Request &request)
{
    const uint32_t variable = request.commWord();
    const QString line = m_terminal->readLine();
    if (line.isNull()) {
        request.result = noTerminalInput();
        return;
    }
    const QByteArray bytes = latin1Of(line);
    const int code = request.requestCode;
    if (code == ReadInt + 4 || code == ReadInt + 5) {
        // float (4 bytes) and double (8 bytes)
        const double value = line.trimmed().toDouble();
        if (code == ReadInt + 4) {
            const float f = float(value);
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            request.data->pokeValue(variable, 4, bits);
        } else {
            uint64_t bits;
            std::memcpy(&bits, &value, 8);
            request.data->pokeValue(variable, 8, bits);
        }
    } else {
        const uint64_t value = uint64_t(parseIntegerLiteral(bytes.constData()));
        static const unsigned widths[] = {0, 0, 4, 4, 0, 0, 8, 8};
        const unsigned width = widths[code - ReadInt] ? widths[code - ReadInt] : request.wordSize;
        request.data->pokeValue(variable, width, value);
    }
    request.result = 0;
}

int64_t TargetIOServer::noTerminalInput()
{
    if (m_terminal->inputEnded())
        return -1;
    m_helpers->revealTerminalForInput();
    return -2;
}

int64_t TargetIOServer::terminalCharacter()
{
    if (m_terminal->completedLineCount() == 0)
        return noTerminalInput();
    return characterAnswer(m_terminal->takeCharacter());
}

int64_t TargetIOServer::terminalLine(Request &request, uint32_t buffer, int64_t size)
{
    const QString line = m_terminal->readLine();
    if (line.isNull())
        return noTerminalInput();
    QByteArray bytes = latin1Of(line);
    if (size >= 1 && bytes.size() > size - 1)
        bytes.truncate(qsizetype(size - 1));
    bytes.append('\0');
    request.writeBytes(buffer, bytes.constData(), size_t(bytes.size()));
    return 0;
}

void TargetIOServer::writeTerminal(const QString &text)
{
    if (!text.isEmpty())
        m_terminal->writeText(text);
}

void TargetIOServer::decodeUtf8(uint8_t byte)
{
    auto show = [this](uint32_t codePoint) {
        if (codePoint >= 0x10000) {
            const uint32_t v = codePoint - 0x10000;
            const QChar pair[2] = {QChar(char16_t(0xD800 + (v >> 10))), QChar(char16_t(0xDC00 + (v & 0x3FF)))};
            m_terminal->writeText(QString(pair, 2));
        } else {
            m_terminal->writeText(QString(QChar(char16_t(codePoint))));
        }
    };
    if (m_utf8Pending) {
        if ((byte & 0xC0) == 0x80) {
            m_utf8CodePoint = (m_utf8CodePoint << 6) | (byte & 0x3F);
            if (--m_utf8Pending == 0)
                show(m_utf8CodePoint);
        } else {
            m_utf8Pending = 0;
        }
        return;
    }
    if (byte < 0x80) {
        show(byte);
    } else if ((byte & 0xE0) == 0xC0) {
        m_utf8Pending = 1;
        m_utf8CodePoint = byte & 0x1F;
    } else if ((byte & 0xF0) == 0xE0) {
        m_utf8Pending = 2;
        m_utf8CodePoint = byte & 0x0F;
    } else if ((byte & 0xF8) == 0xF0) {
        m_utf8Pending = 3;
        m_utf8CodePoint = byte & 0x07;
    }
}
