// The host-file, transfer and host-service requests of the debug I/O channel: streams in the
// file table, bounded reads and writes, the clock, environment, temporary names, the command
// processor (only when allowed) and the program's argument vector.
#include "target/TargetIOServer.h"

#include "target/TargetIOServerRequest.h"

#include "core/RemoveOnInterrupt.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

using namespace targetio;

namespace {

struct Access {
    bool valid = false;
    bool readable = false;
    bool writable = false;
};

// The directions a mode of fopen allows; not valid for a mode outside C's own: the host's
// library reads more letters than C has (some change how the stream itself works), and none of
// them is the program's to choose.
Access accessOf(const std::optional<std::string> &text)
{
    if (!text)
        return Access();
    const std::string &mode = *text;
    if (mode.empty() || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a'))
        return Access();
    bool binary = false;
    bool update = false;
    bool exclusive = false;
    for (size_t i = 1; i < mode.size(); ++i) {
        bool *seen = mode[i] == 'b' ? &binary : mode[i] == '+' ? &update : mode[i] == 'x' ? &exclusive : nullptr;
        if (!seen || *seen)
            return Access();
        *seen = true;
    }
    if (exclusive && mode[0] != 'w')
        return Access();
    return Access{true, mode[0] == 'r' || update, mode[0] != 'r' || update};
}

} // namespace

void TargetIOServer::fileRequest(Request &request)
{
    const int code = request.requestCode;
    switch (code) {
    case FileOpen:
    case Reopen: {
        request.cursor = request.commWord();
        const std::optional<std::string> path = request.nextString();
        const std::optional<std::string> mode = request.nextString();
        const Access access = accessOf(mode);
        if (code == FileOpen) {
            if (mode && !access.valid)
                m_savedErrno = EINVAL;
            FILE *stream = path && access.valid ? std::fopen(path->c_str(), mode->c_str()) : nullptr;
            saveErrno();
            request.result = stream ? storeStream(stream, access.readable, access.writable) : -1;
            return;
        }
        const int handle = int(request.nextInt());
        FILE *stream = streamOrBadHandle(handle);
        if (!stream) {
            request.result = -1;
            return;
        }
        // freopen closes the old stream even when the new file cannot be opened, so the slot
        // takes the answer. Closing and opening apart, rather than through the host's freopen,
        // keeps a failed reopen from losing the host's stream object.
        closeStream(handle);
        if (mode && !access.valid)
            m_savedErrno = EINVAL;
        FILE *reopened = path && access.valid ? std::fopen(path->c_str(), mode->c_str()) : nullptr;
        saveErrno();
        if (reopened)
            m_files[size_t(handle)] = Stream{reopened, access.readable, access.writable, Stream::Neither, 0};
        request.result = reopened ? handle : -1;
        return;
    }
    case GetLine: {
        request.cursor = request.commWord();
        const uint32_t buffer = request.nextPointer();
        const int64_t size = request.nextInt();
        const int handle = int(request.nextInt());
        if (size <= 0) {
            request.result = -1;
            return;
        }
        if (handle == 0) {
            request.result = terminalLine(request, buffer, size);
            return;
        }
        FILE *stream = inputStream(handle);
        if (!stream) {
            request.result = -1;
            return;
        }
        const size_t capacity = size_t(std::min<int64_t>(size, int64_t(maxTransferBytes)));
        std::vector<char> host(capacity, 0);
        if (capacity > 1)
            m_files[size_t(handle)].pushedBack = 0;
        if (!std::fgets(host.data(), int(capacity), stream)) {
            saveErrno();
            request.result = -1;
            return;
        }
        request.writeBytes(buffer, host.data(), std::strlen(host.data()) + 1);
        request.result = 0;
        return;
    }
    case PutCharacter:
    case PutString:
    case UngetCharacter: {
        request.cursor = request.commWord();
        std::optional<std::string> text;
        int64_t character = 0;
        if (code == PutString)
            text = request.nextString();
        else
            character = request.nextInt();
        const int handle = int(request.nextInt());
        if (code != UngetCharacter && (handle == 1 || handle == 2)) {
            if (code == PutCharacter)
                writeTerminal(QString(QChar(char16_t(character & 0xFFFF))));
            else
                writeTerminal(QString::fromLatin1(text ? text->c_str() : ""));
            m_helpers->revealTerminalForOutput();
            request.result = code == PutCharacter ? character : 1;
            return;
        }
        if (code == UngetCharacter) {
            FILE *stream = inputStream(handle);
            if (!stream) {
                request.result = -1;
                return;
            }
            // C promises room for one character given back; the host's library may take more,
            // but its behaviour beyond that is its own.
            Stream &state = m_files[size_t(handle)];
            if (state.pushedBack) {
                request.result = -1;
                return;
            }
            request.result = std::ungetc(int(uint8_t(character)), stream);
            if (*request.result != EOF)
                state.pushedBack = 1;
            saveErrno();
            return;
        }
        FILE *stream = outputStream(handle);
        if (!stream) {
            request.result = -1;
            return;
        }
        if (code == PutCharacter)
            request.result = std::fputc(int(character & 0xFF), stream);
        else
            request.result = text ? std::fputs(text->c_str(), stream) : -1;
        saveErrno();
        return;
    }
    case Seek:
    case Tell:
    case GetPosition:
    case SetPosition: {
        request.cursor = request.commWord();
        const int handle = int(request.nextInt());
        int32_t offset = 0;
        int64_t whence = SEEK_SET;
        uint32_t position = 0;
        if (code == Seek) {
            offset = request.nextLong();
            whence = request.nextInt();
        } else {
            position = request.nextPointer();
        }
        FILE *stream = streamOrBadHandle(handle);
        if (!stream) {
            request.result = -1;
            return;
        }
        if (code == Seek || code == SetPosition) {
            if (code == SetPosition)
                offset = int32_t(uint32_t(request.data->peekValue(position, 4)));
            if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) {
                m_savedErrno = EINVAL;
                request.result = -1;
                return;
            }
            request.result = std::fseek(stream, long(offset), int(whence));
            saveErrno();
            if (*request.result == 0)
                positioned(handle);
            return;
        }
        const long at = std::ftell(stream);
        saveErrno();
        if (at < 0 || at > std::numeric_limits<int32_t>::max()) {
            // The target's long holds 32 bits; a longer position cannot be told.
            if (at >= 0)
                m_savedErrno = EOVERFLOW;
            request.result = -1;
            return;
        }
        request.data->pokeValue(position, 4, uint64_t(at));
        request.result = 0;
        return;
    }
    default:
        break;
    }

    // The rest take one handle in the comm word.
    const int handle = int(request.commInt());
    if (code == GetCharacter && handle == 0) {
        request.result = terminalCharacter();
        return;
    }
    if (code == ClearError || code == EndOfFile || code == Error) {
        FILE *stream = lookup(handle);
        if (!stream) {
            request.result = -1;
            return;
        }
        if (code == ClearError) {
            std::clearerr(stream);
            request.result = 0;
        } else {
            request.result = code == EndOfFile ? std::feof(stream) : std::ferror(stream);
        }
        return;
    }
    FILE *stream = streamOrBadHandle(handle);
    if (!stream) {
        request.result = -1;
        return;
    }
    Stream &state = m_files[size_t(handle)];
    switch (code) {
    case FileFlush:
        // Flushing a stream whose last operation was input is undefined in C; there is
        // nothing of the program's to write, so the host's stream is left alone.
        if (state.last == Stream::Input) {
            request.result = 0;
            return;
        }
        request.result = std::fflush(stream);
        if (*request.result == 0)
            state.last = Stream::Neither;
        break;
    case FileClose:
        request.result = std::fclose(stream);
        state = Stream();
        break;
    case GetCharacter:
        if (!inputStream(handle)) {
            request.result = -1;
            return;
        }
        request.result = std::fgetc(stream);
        if (*request.result != EOF && state.pushedBack)
            --state.pushedBack;
        break;
    case Rewind:
        std::rewind(stream);
        positioned(handle);
        request.result = 0;
        break;
    case Length: {
        // The program's position is kept: asking for the length must not move it.
        const long previous = std::ftell(stream);
        std::fseek(stream, 0, SEEK_END);
        const long length = std::ftell(stream);
        if (std::fseek(stream, previous < 0 ? 0 : previous, SEEK_SET) == 0)
            positioned(handle);
        request.result = length;
        break;
    }
    default:
        return;
    }
    saveErrno();
}

void TargetIOServer::fileTransfer(Request &request)
{
    request.cursor = request.commWord();
    const uint32_t buffer = request.nextPointer();
    const int64_t size = request.nextInt();
    const int64_t count = request.nextInt();
    const int handle = int(request.nextInt());
    if (size < 0 || count < 0) {
        m_savedErrno = EINVAL;
        request.result = -1;
        return;
    }
    // Both come from the target: their product is bounded before anything is allocated.
    const uint64_t total = uint64_t(size) * uint64_t(count);
    if (total > maxTransferBytes) {
        m_savedErrno = EINVAL;
        request.result = -1;
        return;
    }
    if (request.requestCode == Read) {
        if (handle == 0) {
            const QString line = m_terminal->readLine();
            if (line.isNull()) {
                // At the end of the input no item is read, as fread answers at end of file.
                request.result = noTerminalInput();
                if (request.result == -1)
                    request.result = 0;
                return;
            }
            QByteArray bytes = latin1Of(line);
            if (uint64_t(bytes.size()) > total)
                bytes.truncate(qsizetype(total));
            request.writeBytes(buffer, bytes.constData(), size_t(bytes.size()));
            request.result = size ? int64_t(bytes.size()) / size : 0;
            return;
        }
        // Nothing to read leaves the stream as it is, as C says.
        if (total == 0) {
            request.result = lookup(handle) ? 0 : -1;
            if (!lookup(handle))
                m_savedErrno = EBADF;
            return;
        }
        FILE *stream = inputStream(handle);
        if (!stream) {
            request.result = -1;
            return;
        }
        std::vector<uint8_t> host(static_cast<size_t>(total));
        m_files[size_t(handle)].pushedBack = 0;
        const size_t items = std::fread(host.data(), size_t(size), size_t(count), stream);
        saveErrno();
        request.writeBytes(buffer, host.data(), items * size_t(size));
        request.result = int64_t(items);
        return;
    }
    std::vector<uint8_t> host(static_cast<size_t>(total));
    if (total)
        request.data->readMemory(buffer, uint32_t(total), host.data());
    if (handle == 1 || handle == 2) {
        const size_t length = size_t(std::find(host.begin(), host.end(), 0) - host.begin());
        writeTerminal(QString::fromLatin1(reinterpret_cast<const char *>(host.data()), qsizetype(length)));
        m_helpers->revealTerminalForOutput();
        request.result = count;
        return;
    }
    if (total == 0) {
        request.result = lookup(handle) ? 0 : -1;
        if (!lookup(handle))
            m_savedErrno = EBADF;
        return;
    }
    FILE *stream = outputStream(handle);
    if (!stream) {
        request.result = -1;
        return;
    }
    request.result = int64_t(std::fwrite(host.data(), size_t(size), size_t(count), stream));
    saveErrno();
}

void TargetIOServer::hostRequest(Request &request)
{
    const int code = request.requestCode;
    if (code == Time) {
        request.data->pokeValue(request.commWord(), 4, uint64_t(std::time(nullptr)) & 0xFFFFFFFFu);
        request.result = 0;
        return;
    }
    if (code == TemporaryFile) {
        FILE *stream = std::tmpfile();
        saveErrno();
        request.result = stream ? storeStream(stream, true, true) : -1;
        return;
    }
    request.cursor = request.commWord();
    switch (code) {
    case Divide64: {
        const int64_t dividend = request.nextLongLong();
        const int64_t divisor = request.nextLongLong();
        // A zero divisor answers -1 with quotient 0; the one overflowing quotient wraps as the
        // target's own division would.
        int64_t quotient = 0;
        int64_t result = 0;
        if (divisor == 0)
            result = -1;
        else if (divisor == -1)
            quotient = int64_t(uint64_t(0) - uint64_t(dividend));
        else
            quotient = dividend / divisor;
        request.data->pokeValue(request.cursor, 8, uint64_t(quotient));
        request.result = result;
        return;
    }
    case PrintError: {
        const std::optional<std::string> text = request.nextString();
        writeTerminal(QString::fromLatin1(text ? text->c_str() : "") + QStringLiteral(": ")
                      + QString::fromLocal8Bit(std::strerror(m_savedErrno)) + QLatin1Char('\n'));
        request.result = 0;
        return;
    }
    case Remove: {
        const std::optional<std::string> path = request.nextString();
        request.result = path ? std::remove(path->c_str()) : -1;
        saveErrno();
        return;
    }
    case Rename: {
        const std::optional<std::string> from = request.nextString();
        const std::optional<std::string> to = request.nextString();
        request.result = from && to ? std::rename(from->c_str(), to->c_str()) : -1;
        saveErrno();
        return;
    }
    case TemporaryName: {
        const uint32_t buffer = request.nextPointer();
        const int64_t size = request.nextInt();
        const std::string name = newTemporaryName();
        if (name.empty()) {
            request.result = -1;
            return;
        }
        if (size < int64_t(name.size()) + 1) {
            ::unlink(name.c_str());
            request.result = -1;
            return;
        }
        request.writeBytes(buffer, name.c_str(), name.size() + 1);
        request.result = 0;
        return;
    }
    case GetEnvironment: {
        const std::optional<std::string> name = request.nextString();
        const uint32_t buffer = request.nextPointer();
        const int64_t size = request.nextInt();
        const char *value = name ? std::getenv(name->c_str()) : nullptr;
        if (!value || size < int64_t(std::strlen(value)) + 1) {
            request.result = -1;
            return;
        }
        request.writeBytes(buffer, value, std::strlen(value) + 1);
        request.result = 0;
        return;
    }
    case System: {
        const std::optional<std::string> command = request.nextString();
        if (!command) {
            // system(NULL) asks whether a command processor is there to use.
            request.result = m_systemAllowed ? 1 : 0;
            return;
        }
        if (!m_systemAllowed) {
            m_savedErrno = EPERM;
            request.result = -1;
            return;
        }
        char sh[] = "sh";
        char dashC[] = "-c";
        char *argv[] = {sh, dashC, const_cast<char *>(command->c_str()), nullptr};
        pid_t pid = 0;
        if (const int failure = posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ)) {
            m_savedErrno = failure;
            request.result = -1;
            return;
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        request.result = status;
        return;
    }
    case ArgumentVector: {
        const uint32_t buffer = request.nextPointer();
        const int64_t size = request.nextInt();
        if (size < int64_t(request.wordSize)) {
            request.result = -1;
            return;
        }
        writeArgumentVector(request, buffer, uint32_t(size));
        return;
    }
    case LoadDebugInformation: {
        const std::optional<std::string> path = request.nextString();
        const uint32_t address = request.nextPointer();
        const std::optional<std::string> location = request.nextString();
        const QString locationText = location ? QString::fromLatin1(location->c_str()) : QString();
        m_helpers->loadDebugInformation(QString::fromLatin1(path ? path->c_str() : ""), address,
                                        location ? &locationText : nullptr);
        request.result = 0;
        return;
    }
    case UnloadDebugInformation: {
        const std::optional<std::string> path = request.nextString();
        m_helpers->unloadDebugInformation(QString::fromLatin1(path ? path->c_str() : ""));
        request.result = 0;
        return;
    }
    default:
        return;
    }
}

std::string TargetIOServer::newTemporaryName()
{
    if (m_temporaryDirectory.empty()) {
        const char *directory = std::getenv("TMPDIR");
        std::string pattern = std::string(directory && *directory ? directory : P_tmpdir) + "/tvioXXXXXX";
        m_temporaryGuard = RemoveOnInterrupt::makeDirectory(pattern);
        if (!m_temporaryGuard) {
            saveErrno();
            return std::string();
        }
        m_temporaryDirectory = pattern;
    }
    // The name is reserved by creating the file exclusively, so it stays the program's between
    // this answer and its fopen.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = m_temporaryDirectory + "/tmp" + std::to_string(++m_temporaryCount);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST)
            break;
    }
    saveErrno();
    return std::string();
}

void TargetIOServer::removeTemporaryNames()
{
    if (m_temporaryDirectory.empty())
        return;
    // Only what the program put there under its temporary names; links are removed, never
    // followed.
    QDir(QString::fromLocal8Bit(m_temporaryDirectory)).removeRecursively();
    m_temporaryDirectory.clear();
    m_temporaryGuard.reset();
}

void TargetIOServer::writeArgumentVector(Request &request, uint32_t buffer, uint32_t size)
{
    const unsigned w = request.wordSize;
    int64_t room = int64_t(size) - w;
    int n = 0;
    for (const QString &argument : m_arguments) {
        if (room == 0)
            break;
        const int64_t need = int64_t(w) + argument.size() + 1;
        if (need > room)
            break;
        room -= need;
        ++n;
    }
    uint32_t text = buffer + uint32_t(n + 1) * w;
    for (int i = 0; i < n; ++i) {
        request.data->pokeWord(buffer + uint32_t(i) * w, text);
        const QByteArray bytes = latin1Of(m_arguments.at(i));
        request.writeBytes(text, bytes.constData(), size_t(bytes.size()) + 1);
        text += uint32_t(bytes.size()) + 1;
    }
    request.data->pokeWord(buffer + uint32_t(n) * w, 0);
    request.result = n;
}
