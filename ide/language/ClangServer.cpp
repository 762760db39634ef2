// The client side of the index channel. Every request is checked before anything is written:
// a refused request leaves the block (which may hold an outstanding one) untouched. Every reply
// is decoded in full and checked against the block before the caller sees any of it.
#include "ide/language/ClangServer.h"

#include "core/ApplicationPaths.h"
#include "core/HException.h"
#include "core/IndexChannel.h"

#include <QCoreApplication>

#include <semaphore.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

using namespace IndexField;

namespace {

// Painting and timers go on while a call waits; what the user types or clicks waits for the
// answer and then comes in order. Taken inside the call it would meet whatever the caller had
// switched off for the call's time (a solution load's commands), and be lost there.
void pumpEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 1);
}

} // namespace

ClangServer::ClangServer(const QString &libclangPath, const QString &indexProgram)
{
    const IndexChannelNames names = indexChannelNames(static_cast<long>(::getpid()));
    removeStaleIndexChannel(names);
    if (!SharedMemory::create(names.sharedMemory.c_str(), kIndexChannelSize))
        throw HException(kFailedSharedMemoryMessage);
    if (!m_callSemaphore.create(names.callSemaphore.c_str(), 0))
        throw HException(kFailedCallSemaphoreMessage);
    if (!m_returnSemaphore.create(names.returnSemaphore.c_str(), 0))
        throw HException(kFailedReturnSemaphoreMessage);

    const std::string library = libclangPath.toUtf8().toStdString();
    // The process layer reads a word ending in '>' as an output redirection of what follows.
    if (!library.empty() && library.back() == '>')
        throw HException("Failed to load libclang.so " + library + ": not a usable library path");
    const QString program = indexProgram.isEmpty() ? installationDirectory() + QStringLiteral("/bin/index")
                                                   : indexProgram;
    const std::vector<std::string> args = {program.toUtf8().toStdString(), library, names.sharedMemory,
                                           names.callSemaphore, names.returnSemaphore,
                                           std::to_string(::getpid())};
    if (Process::start(args, false, installationDirectory().toUtf8().toStdString(), false, false) < 0)
        m_dead = true;
    if (call(IndexCreateIndex, true))
        m_indexHandle = block().word(IndexHandle);
}

ClangServer::~ClangServer()
{
    if (m_busy && !m_dead && m_completionOutstanding) {
        // The server is still completing: let it finish so that it takes the last command.
        if (m_returnSemaphore.wait(1000))
            m_busy = m_completionOutstanding = false;
    }
    if (!m_dead && !m_busy) {
        block().setWord(IndexHandle, m_indexHandle);
        call(IndexQuit, false);
    }
    if (Process::hasChild() && Process::wait(1000) != WaitEnded) {
        // Hung, or never told to quit: it would otherwise wait for us for as long as we live.
        Process::kill();
        Process::wait(1000);
    }
}

IndexBlock ClangServer::block() const
{
    return IndexBlock(SharedMemory::address(), SharedMemory::size());
}

void ClangServer::markDead()
{
    m_dead = true;
    m_busy = false;
    m_completionOutstanding = false;
}

bool ClangServer::serverGone()
{
    int exitCode = 0;
    return !Process::isRunning(exitCode);
}

bool ClangServer::call(uint32_t command, bool wait)
{
    if (m_dead || m_busy)
        return false;
    IndexBlock b = block();
    b.setWord(Command, command);
    m_callSemaphore.release();
    if (!wait)
        return true;
    m_busy = true;
    QElapsedTimer timer;
    timer.start();
    bool answered = false;
    for (;;) {
        // A timed wait, not a spin: the post wakes it at once, and events get their turn each ms.
        if (m_returnSemaphore.wait(1)) {
            answered = true;
            break;
        }
        pumpEvents();
        if (serverGone() || timer.elapsed() > kReplyLimitMs)
            break;
    }
    // A stray post must never repeat the request.
    b.setWord(Command, IndexQuit);
    m_busy = false;
    if (!answered)
        markDead();
    return answered;
}

QString ClangServer::replyText()
{
    BlockReader in(block().base(), block().size(), Data);
    QString text;
    if (!in.text(text))
        markDead();
    return text;
}

// The fewest bytes a record takes: its words and one NUL for each of its texts.
template <typename Record> constexpr size_t kMinimumRecordBytes = 0;
template <> constexpr size_t kMinimumRecordBytes<DeclarationRecord> = 4 * 4 + 3;
template <> constexpr size_t kMinimumRecordBytes<LocationRecord> = 2 * 4 + 1;
template <> constexpr size_t kMinimumRecordBytes<DiagnosticRecord> = 3 * 4 + 2;
template <> constexpr size_t kMinimumRecordBytes<CompletionRecord> = 3 * 4 + 2;

template <typename Record> bool ClangServer::readRecords(std::vector<Record> &records)
{
    records.clear();
    IndexBlock b = block();
    const uint32_t count = b.word(ValueA);
    const uint32_t bytes = b.word(ValueB);
    if (count == 0)
        return true;
    // The reply gives the bytes its records take: records beyond them, or bytes beyond the
    // block, make a reply that cannot be trusted, and the count cannot outgrow the bytes.
    if (bytes > b.size() - Data || count > bytes / kMinimumRecordBytes<Record>) {
        markDead();
        return false;
    }
    records.reserve(count);
    BlockReader in(b.base(), Data + bytes, Data);
    for (uint32_t i = 0; i < count; ++i) {
        Record record;
        if (!readRecord(in, record)) {
            records.clear();
            markDead();
            return false;
        }
        records.push_back(std::move(record));
    }
    return true;
}

uint32_t ClangServer::parseTranslationUnit(uint32_t unit, const ClangUnsavedFile *unsavedFiles, int unsavedCount,
                                           const QStringList &arguments, bool detailedPreprocessing,
                                           bool skipFunctionBodies)
{
    if (!beginRequest() || unsavedCount < 0 || (unsavedCount > 0 && !unsavedFiles))
        return 0;
    IndexBlock b = block();
    BlockWriter out(b.base(), b.size(), Data);
    out.text(QString());  // the file to parse is among the arguments
    for (int i = 0; i < unsavedCount; ++i)
        writeUnsavedFile(out, unsavedFiles[i]);
    for (const QString &argument : arguments)
        out.text(argument);
    if (!out.ok())
        return 0;  // too large for the block: not sent
    b.setWord(IndexHandle, m_indexHandle);
    b.setWord(UnitHandle, unit);
    b.setWord(ValueA, static_cast<uint32_t>(unsavedCount));
    b.setWord(ValueB, clangParseOptions(detailedPreprocessing, skipFunctionBodies));
    b.setWord(ValueC, static_cast<uint32_t>(arguments.size()));
    return call(IndexParse, true) ? b.word(UnitHandle) : 0;
}

int ClangServer::collectDiagnostics(uint32_t unit)
{
    m_diagnostics.clear();
    m_diagnosticPosition = 0;
    if (!beginRequest())
        return 0;
    block().setWord(UnitHandle, unit);
    if (call(IndexDiagnostics, true))
        readRecords(m_diagnostics);
    return static_cast<int>(m_diagnostics.size());
}

const DiagnosticRecord *ClangServer::nextDiagnostic()
{
    return m_diagnosticPosition < m_diagnostics.size() ? &m_diagnostics[m_diagnosticPosition++] : nullptr;
}

void ClangServer::disposeTranslationUnit(uint32_t unit)
{
    if (!beginRequest())
        return;
    block().setWord(UnitHandle, unit);
    call(IndexDisposeUnit, true);
}

ClangCursor ClangServer::cursorAt(uint32_t unit, const QString &fileName, int line, int column)
{
    if (!beginRequest())
        return ClangCursor();
    IndexBlock b = block();
    BlockWriter out(b.base(), b.size(), Data);
    out.text(fileName);
    b.setWord(UnitHandle, unit);
    b.setWord(ValueA, static_cast<uint32_t>(line));
    b.setWord(ValueB, static_cast<uint32_t>(column));
    return call(IndexCursorAt, true) ? b.cursor(CursorA) : ClangCursor();
}

QString ClangServer::cursorLocation(const ClangCursor &cursor, int &line, int &column)
{
    line = column = 0;
    if (!beginRequest())
        return QString();
    IndexBlock b = block();
    b.setCursor(CursorA, cursor);
    if (!call(IndexCursorLocation, true))
        return QString();
    const QString fileName = replyText();
    if (m_dead)
        return QString();
    line = static_cast<int>(b.word(ValueA));
    column = static_cast<int>(b.word(ValueB));
    return fileName;
}

void ClangServer::startCodeCompletion(uint32_t unit, const QString &fileName, int line, int column,
                                      const ClangUnsavedFile *unsavedFiles, int unsavedCount, const QString &prefix,
                                      bool acceptAllWhenPrefixEmpty, bool includeMacros)
{
    m_completions.clear();
    m_completionPosition = 0;
    if (!beginRequest() || unsavedCount < 0 || (unsavedCount > 0 && !unsavedFiles))
        return;
    IndexBlock b = block();
    BlockWriter out(b.base(), b.size(), Data);
    out.text(fileName);
    for (int i = 0; i < unsavedCount; ++i)
        writeUnsavedFile(out, unsavedFiles[i]);
    out.text(prefix);
    if (!out.ok())
        return;
    b.setWord(UnitHandle, unit);
    b.setWord(ValueA, static_cast<uint32_t>(unsavedCount));
    b.setWord(ValueB, static_cast<uint32_t>(line));
    b.setWord(ValueC, static_cast<uint32_t>(column));
    b.setWord(Flags, (acceptAllWhenPrefixEmpty ? IndexCompleteAcceptAll : 0u) |
                         (includeMacros ? IndexCompleteIncludeMacros : 0u));
    if (!call(IndexComplete, false))
        return;
    m_busy = true;
    m_completionOutstanding = true;
    m_completionTimer.start();
}

bool ClangServer::completionPending()
{
    if (!m_completionOutstanding || m_dead)
        return false;
    IndexBlock b = block();
    if (!m_returnSemaphore.wait(0)) {
        // The same limits as a waiting call: a server that died or hung does not keep us busy.
        if (serverGone() || m_completionTimer.elapsed() > kReplyLimitMs) {
            markDead();
            return false;
        }
        return true;
    }
    b.setWord(Command, IndexQuit);
    m_busy = false;
    m_completionOutstanding = false;
    readRecords(m_completions);
    return false;
}

bool ClangServer::hasCompletions()
{
    m_completionPosition = 0;
    return !m_completions.empty();
}

bool ClangServer::nextCompletion(QString &typedText, QString &insertText, QStringList &chunks, int &currentParameter,
                                 int &cursorKind)
{
    if (m_completionPosition >= m_completions.size()) {
        m_completions.clear();
        m_completionPosition = 0;
        return false;
    }
    CompletionRecord &record = m_completions[m_completionPosition++];
    typedText = record.typedText;
    insertText = record.insertText;
    chunks = record.chunks;
    // Only results with a current-parameter chunk carry chunks and a meaningful index.
    if (!record.chunks.isEmpty())
        currentParameter = record.currentParameter;
    cursorKind = record.cursorKind;
    return true;
}

int ClangServer::findFunctionDefinition(uint32_t unit, ClangCursor &cursor)
{
    if (!beginRequest())
        return 0;
    IndexBlock b = block();
    b.setWord(UnitHandle, unit);
    b.setCursor(CursorA, cursor);
    if (!call(IndexFindDefinition, true))
        return 0;
    cursor = b.cursor(CursorA);
    return static_cast<int>(b.word(ValueA));
}

void ClangServer::readLocations()
{
    readRecords(m_locations);
}

void ClangServer::collectReferences(uint32_t unit, const QString &usr)
{
    m_locations.clear();
    m_locationPosition = 0;
    if (!beginRequest())
        return;
    IndexBlock b = block();
    BlockWriter out(b.base(), b.size(), Data);
    out.text(usr);
    b.setWord(UnitHandle, unit);
    if (call(IndexReferences, true))
        readLocations();
}

void ClangServer::collectInclusions(uint32_t unit)
{
    m_locations.clear();
    m_locationPosition = 0;
    if (!beginRequest())
        return;
    block().setWord(UnitHandle, unit);
    if (call(IndexInclusions, true))
        readLocations();
}

const LocationRecord *ClangServer::nextLocation()
{
    return m_locationPosition < m_locations.size() ? &m_locations[m_locationPosition++] : nullptr;
}

void ClangServer::collectDeclarations(uint32_t unit, bool definitionsOnly)
{
    m_declarations.clear();
    m_declarationPosition = 0;
    if (!beginRequest())
        return;
    IndexBlock b = block();
    b.setWord(UnitHandle, unit);
    b.setWord(ValueA, definitionsOnly ? 1 : 0);
    if (call(IndexDeclarations, true))
        readRecords(m_declarations);
}

const DeclarationRecord *ClangServer::nextDeclaration()
{
    return m_declarationPosition < m_declarations.size() ? &m_declarations[m_declarationPosition++] : nullptr;
}

void ClangServer::collectSkippedRanges(uint32_t unit, const QString &fileName)
{
    m_skippedRanges.clear();
    m_skippedPosition = 0;
    if (!beginRequest())
        return;
    IndexBlock b = block();
    BlockWriter out(b.base(), b.size(), Data);
    out.text(fileName);
    b.setWord(UnitHandle, unit);
    if (!call(IndexSkippedRanges, true))
        return;
    const uint32_t count = b.word(ValueA);
    const uint32_t bytes = b.word(ValueB);
    if (count && (bytes > b.size() - Data || count > bytes / 8)) {
        markDead();
        return;
    }
    BlockReader in(b.base(), Data + bytes, Data);
    for (uint32_t i = 0; i < count; ++i) {
        int first = 0, last = 0;
        if (!readSkippedRange(in, first, last)) {
            m_skippedRanges.clear();
            markDead();
            return;
        }
        m_skippedRanges.emplace_back(first, last);
    }
}

bool ClangServer::nextSkippedRange(int &firstLine, int &lastLine)
{
    if (m_skippedPosition >= m_skippedRanges.size())
        return false;
    firstLine = m_skippedRanges[m_skippedPosition].first;
    lastLine = m_skippedRanges[m_skippedPosition].second;
    ++m_skippedPosition;
    return true;
}

QString ClangServer::cursorDescription(uint32_t unit, const ClangCursor &cursor)
{
    if (!beginRequest())
        return QString();
    IndexBlock b = block();
    b.setWord(UnitHandle, unit);
    b.setCursor(CursorA, cursor);
    if (!call(IndexCursorDescription, true))
        return QString();
    const QString text = replyText();
    return m_dead ? QString() : text;
}

ClangCursor ClangServer::cursorCommand(uint32_t command, const ClangCursor &cursor)
{
    if (!beginRequest())
        return ClangCursor();
    IndexBlock b = block();
    b.setCursor(CursorA, cursor);
    return call(command, true) ? b.cursor(CursorA) : ClangCursor();
}

int ClangServer::flagCommand(uint32_t command, const ClangCursor &cursor)
{
    if (!beginRequest())
        return 0;
    IndexBlock b = block();
    b.setCursor(CursorA, cursor);
    return call(command, true) ? static_cast<int>(b.word(ValueA)) : 0;
}

ClangCursor ClangServer::cursorReferenced(const ClangCursor &cursor)
{
    return cursorCommand(IndexCursorReferenced, cursor);
}

ClangCursor ClangServer::cursorDefinition(const ClangCursor &cursor)
{
    return cursorCommand(IndexCursorDefinition, cursor);
}

QString ClangServer::cursorUSR(const ClangCursor &cursor)
{
    if (!beginRequest())
        return QString();
    block().setCursor(CursorA, cursor);
    if (!call(IndexCursorUSR, true))
        return QString();
    const QString text = replyText();
    return m_dead ? QString() : text;
}

QString ClangServer::cursorSpelling(const ClangCursor &cursor)
{
    if (!beginRequest())
        return QString();
    block().setCursor(CursorA, cursor);
    if (!call(IndexCursorSpelling, true))
        return QString();
    const QString text = replyText();
    return m_dead ? QString() : text;
}

int ClangServer::isNullCursor(const ClangCursor &cursor)
{
    return flagCommand(IndexIsNullCursor, cursor);
}

int ClangServer::equalCursors(const ClangCursor &a, const ClangCursor &b)
{
    if (!beginRequest())
        return 0;
    IndexBlock blk = block();
    blk.setCursor(CursorA, a);
    blk.setCursor(CursorB, b);
    return call(IndexEqualCursors, true) ? static_cast<int>(blk.word(ValueA)) : 0;
}

int ClangServer::isCursorDefinition(const ClangCursor &cursor)
{
    return flagCommand(IndexIsCursorDefinition, cursor);
}
