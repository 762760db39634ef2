// The host side of a target program's debug I/O channel: console, host files, clock, environment
// and command processor, served one request at a time while the program waits at a stop.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <cstdint>
#include <cstdio>
#include <string>

class RemoveOnInterrupt;
class TargetMemoryInterface;

// What the service needs of the window or program that hosts a debug session.
class TargetIOServerHelperFunctions {
public:
    virtual ~TargetIOServerHelperFunctions() = default;
    virtual void reportTargetError(const QString &message) = 0;
    virtual void breakTarget() = 0;
    virtual void revealTerminalForInput() = 0;
    virtual void revealTerminalForOutput() = 0;
    virtual void programExited(int status) = 0;
    // location is null when the request named none.
    virtual void loadDebugInformation(const QString &path, uint32_t address, const QString *location) = 0;
    virtual void unloadDebugInformation(const QString &path) = 0;
};

// The console the program talks to: a terminal window in the IDE, the process's own console
// in the command-line loader.
class TargetIOServerTerminalInterface {
public:
    virtual ~TargetIOServerTerminalInterface() = default;
    virtual void writeText(const QString &text) = 0;
    // The oldest completed input line without its newline, or a null string.
    virtual QString readLine() = 0;
    virtual int completedLineCount() = 0;
    // The next pending input character (a newline ends each line), or 0.
    virtual int takeCharacter() = 0;
    virtual bool hasInput() = 0;
    // No input will come any more (piped input has ended): a reader that finds nothing
    // pending gets end-of-file instead of being told to ask again.
    virtual bool inputEnded() { return false; }
};

class TargetIOServer {
public:
    static constexpr int fileSlots = 201;
    static constexpr int firstFileHandle = 3;
    static constexpr int lastFileHandle = 199;
    static constexpr uint32_t maxStringLength = 1024;
    static constexpr uint32_t consoleBufferSize = 1024;
    // The most bytes one fread or fwrite request moves: the whole MSP430X address space.
    static constexpr uint64_t maxTransferBytes = 0x100000;

    TargetIOServer(TargetIOServerHelperFunctions *helpers, TargetIOServerTerminalInterface *terminal);
    TargetIOServer(const TargetIOServer &) = delete;
    TargetIOServer &operator=(const TargetIOServer &) = delete;
    // Closes the program's streams so that buffered output reaches its files, and removes the
    // files named by the program's temporary-name requests.
    ~TargetIOServer();

    // Closes the previous session's streams and removes its temporary names' files.
    void startSession(const QStringList &arguments);
    // Serves one request; failures of the host operation become the request's result.
    void decodeDebugIORequest(TargetMemoryInterface *dataMemory, TargetMemoryInterface *codeMemory, int code,
                              uint32_t commAddress);

    // The program's system() requests run only while this is on (off by default).
    void setSystemCommandsAllowed(bool allowed) { m_systemAllowed = allowed; }
    bool systemCommandsAllowed() const { return m_systemAllowed; }
    int savedErrorNumber() const { return m_savedErrno; }
    // The stream of a handle, or null (tests and the loader's diagnostics).
    FILE *streamOf(int handle) const;

private:
    class Arguments;
    struct Request;

    // What the service knows of one of the program's streams. C leaves input directly after
    // output (or output after input) without a positioning call in between undefined, and the
    // host's library can crash on it, so every request is checked against this state before the
    // stream is touched.
    struct Stream {
        enum Direction : uint8_t { Neither, Input, Output };
        FILE *file = nullptr;
        bool readable = false;
        bool writable = false;
        Direction last = Neither;
        // Characters given back by ungetc and not read again; C promises room for one.
        int pushedBack = 0;
    };

    void serve(Request &request);
    void formattedOutput(Request &request, bool toHandle, bool useVaList);
    void formattedInput(Request &request, bool fromHandle, bool useVaList);
    void fileRequest(Request &request);
    void consoleInput(Request &request);
    void fileTransfer(Request &request);
    void hostRequest(Request &request);

    int storeStream(FILE *stream, bool readable, bool writable);
    void closeStream(int handle);
    FILE *lookup(int handle);
    // The stream of a handle, or null after marking the bad handle.
    FILE *streamOrBadHandle(int handle);
    // The stream of a handle when the request may read (write) it now, or null with the saved
    // error number set: no stream or not open for that direction (EBADF), or a switch of
    // direction without the positioning call C requires (EINVAL).
    FILE *inputStream(int handle);
    FILE *outputStream(int handle);
    // A positioning call succeeded: the next request may go either way.
    void positioned(int handle);
    // The host file for the next temporary name, created exclusively in the service's private
    // directory so no other process can take or watch it; empty when that fails.
    std::string newTemporaryName();
    void removeTemporaryNames();
    void saveErrno();
    // Terminal input: -2 (and the terminal revealed) when nothing is ready, -1 (end of
    // file) when nothing is ready and the input has ended.
    int64_t noTerminalInput();
    int64_t terminalCharacter();
    int64_t terminalLine(Request &request, uint32_t buffer, int64_t size);
    void writeTerminal(const QString &text);
    void decodeUtf8(uint8_t byte);
    void writeArgumentVector(Request &request, uint32_t buffer, uint32_t size);

    TargetIOServerHelperFunctions *m_helpers;
    TargetIOServerTerminalInterface *m_terminal;
    std::array<Stream, fileSlots> m_files{};
    // Made on the first temporary-name request, removed with everything in it at the end, or
    // when a signal ends the run first.
    std::string m_temporaryDirectory;
    std::unique_ptr<RemoveOnInterrupt> m_temporaryGuard;
    unsigned m_temporaryCount = 0;
    int m_savedErrno = 0;
    QStringList m_arguments;
    int m_utf8Pending = 0;
    uint32_t m_utf8CodePoint = 0;
    bool m_systemAllowed = false;
};
