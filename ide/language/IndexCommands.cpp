// What each index command reads, does and answers. Arguments are read out of the block before
// any of the reply is written, since the reply overwrites the data area.
#include "ide/language/IndexCommands.h"

#include <vector>

using namespace IndexField;

namespace {

constexpr uint32_t kClientCheckInterval = 1024;
// The smallest packed compiler argument (an empty text) and unsaved file (empty name, length 0).
constexpr size_t kSmallestArgument = 1;
constexpr size_t kSmallestUnsavedFile = 1 + 4;

} // namespace

IndexCommandServer::IndexCommandServer(ClangInterface &clang, void *block, size_t size, uint32_t indexHandle,
                                       std::function<void()> disposeIndex)
    : m_clang(clang), m_block(block, size), m_indexHandle(indexHandle), m_disposeIndex(std::move(disposeIndex))
{
}

void IndexCommandServer::checkClient(uint32_t item)
{
    if (item % kClientCheckInterval == kClientCheckInterval - 1 && m_clientAlive && !m_clientAlive())
        throw IndexClientGone();
}

bool IndexCommandServer::countFits(const BlockReader &in, uint32_t count, size_t smallestItem) const
{
    return in.ok() && count <= kMaximumRequestItems && count <= (m_block.size() - in.position()) / smallestItem;
}

void IndexCommandServer::replyText(const QString &text)
{
    BlockWriter out(m_block.base(), m_block.size(), Data);
    out.text(text);
    if (!out.ok() && m_block.size() > Data)
        m_block.base()[Data] = 0;
}

// Writes records while next() delivers them and puts their count into ValueA and their bytes
// into ValueB; when they do not all fit, the count is 0. The iteration is read to its end
// either way, so the binding releases what it holds for it.
template <typename Next> void IndexCommandServer::replyRecords(Next next)
{
    BlockWriter out(m_block.base(), m_block.size(), Data);
    uint32_t count = 0;
    while (next(out))
        checkClient(count++);
    if (!out.ok())
        count = 0;
    m_block.setWord(ValueA, count);
    m_block.setWord(ValueB, count ? static_cast<uint32_t>(out.length()) : 0);
}

void IndexCommandServer::parse()
{
    const uint32_t unit = m_block.word(UnitHandle);
    const uint32_t unsavedCount = m_block.word(ValueA);
    const uint32_t options = m_block.word(ValueB);
    const uint32_t argumentCount = m_block.word(ValueC);
    BlockReader in(m_block.base(), m_block.size(), Data);
    const char *source = nullptr;
    size_t sourceLength = 0;
    in.text(source, sourceLength);
    // Counts come from the other process: each is held against what the rest of the data could
    // hold before anything is read for it, and the vectors grow with what is really there.
    std::vector<ClangUnsavedFile> unsaved;
    bool fits = countFits(in, unsavedCount, kSmallestUnsavedFile);
    for (uint32_t i = 0; fits && i < unsavedCount && in.ok(); ++i) {
        checkClient(i);
        ClangUnsavedFile file;
        if (readUnsavedFile(in, file))
            unsaved.push_back(file);
    }
    fits = fits && countFits(in, argumentCount, kSmallestArgument);
    QStringList arguments;
    for (uint32_t i = 0; fits && i < argumentCount && in.ok(); ++i) {
        checkClient(i);
        QString argument;
        if (in.text(argument))
            arguments.append(argument);
    }
    if (!fits || !in.ok() || m_block.word(IndexHandle) != m_indexHandle) {
        m_block.setWord(UnitHandle, 0);
        return;
    }
    // The binding takes the file among the arguments; a source name given apart joins them.
    if (sourceLength)
        arguments.append(QString::fromUtf8(source, static_cast<qsizetype>(sourceLength)));
    const uint32_t result = m_clang.parseTranslationUnit(
        unit, unsaved.data(), static_cast<int>(unsaved.size()), arguments,
        (options & ClangParseDetailedPreprocessing) != 0, (options & ClangParseSkipFunctionBodies) != 0);
    m_block.setWord(UnitHandle, result);
}

void IndexCommandServer::complete()
{
    const uint32_t unit = m_block.word(UnitHandle);
    const uint32_t unsavedCount = m_block.word(ValueA);
    const int line = static_cast<int>(m_block.word(ValueB));
    const int column = static_cast<int>(m_block.word(ValueC));
    const uint32_t flags = m_block.word(Flags);
    BlockReader in(m_block.base(), m_block.size(), Data);
    QString fileName, prefix;
    in.text(fileName);
    std::vector<ClangUnsavedFile> unsaved;
    const bool fits = countFits(in, unsavedCount, kSmallestUnsavedFile);
    for (uint32_t i = 0; fits && i < unsavedCount && in.ok(); ++i) {
        checkClient(i);
        ClangUnsavedFile file;
        if (readUnsavedFile(in, file))
            unsaved.push_back(file);
    }
    in.text(prefix);
    if (!fits || !in.ok()) {
        m_block.setWord(ValueA, 0);
        m_block.setWord(ValueB, 0);
        return;
    }
    m_clang.startCodeCompletion(unit, fileName, line, column, unsaved.data(), static_cast<int>(unsaved.size()), prefix,
                                (flags & IndexCompleteAcceptAll) != 0, (flags & IndexCompleteIncludeMacros) != 0);
    if (!m_clang.hasCompletions()) {
        m_block.setWord(ValueA, 0);
        m_block.setWord(ValueB, 0);
        return;
    }
    replyRecords([this](BlockWriter &out) {
        CompletionRecord record;
        if (!m_clang.nextCompletion(record.typedText, record.insertText, record.chunks, record.currentParameter,
                                    record.cursorKind))
            return false;
        writeRecord(out, record);
        return true;
    });
}

uint32_t IndexCommandServer::perform()
{
    const uint32_t command = m_block.word(Command);
    const uint32_t unit = m_block.word(UnitHandle);
    const ClangCursor cursorA = m_block.cursor(CursorA);
    switch (command) {
    case IndexCreateIndex:
        m_block.setWord(IndexHandle, m_indexHandle);
        break;
    case IndexDisposeUnit:
        m_clang.disposeTranslationUnit(unit);
        break;
    case IndexDisposeIndex:
        if (m_indexHandle && m_block.word(IndexHandle) == m_indexHandle) {
            if (m_disposeIndex)
                m_disposeIndex();
            m_indexHandle = 0;
        }
        break;
    case IndexDisposeResults:
        // Completion results never outlive command 12 here: no handle is ever issued for them.
        break;
    case IndexCursorUSR:
        replyText(m_clang.cursorUSR(cursorA));
        break;
    case IndexCursorSpelling:
        replyText(m_clang.cursorSpelling(cursorA));
        break;
    case IndexCursorDefinition:
        m_block.setCursor(CursorA, m_clang.cursorDefinition(cursorA));
        break;
    case IndexCursorReferenced:
        m_block.setCursor(CursorA, m_clang.cursorReferenced(cursorA));
        break;
    case IndexIsCursorDefinition:
        m_block.setWord(ValueA, static_cast<uint32_t>(m_clang.isCursorDefinition(cursorA)));
        break;
    case IndexIsNullCursor:
        m_block.setWord(ValueA, static_cast<uint32_t>(m_clang.isNullCursor(cursorA)));
        break;
    case IndexEqualCursors:
        m_block.setWord(ValueA, static_cast<uint32_t>(m_clang.equalCursors(cursorA, m_block.cursor(CursorB))));
        break;
    case IndexParse:
        parse();
        break;
    case IndexComplete:
        complete();
        break;
    case IndexDeclarations:
        m_clang.collectDeclarations(unit, m_block.word(ValueA) != 0);
        replyRecords([this](BlockWriter &out) {
            const DeclarationRecord *record = m_clang.nextDeclaration();
            if (record)
                writeRecord(out, *record);
            return record != nullptr;
        });
        break;
    case IndexReferences:
    case IndexInclusions: {
        if (command == IndexReferences) {
            BlockReader in(m_block.base(), m_block.size(), Data);
            QString usr;
            in.text(usr);
            m_clang.collectReferences(in.ok() ? unit : 0, usr);
        } else {
            m_clang.collectInclusions(unit);
        }
        replyRecords([this](BlockWriter &out) {
            const LocationRecord *record = m_clang.nextLocation();
            if (record)
                writeRecord(out, *record);
            return record != nullptr;
        });
        break;
    }
    case IndexFindDefinition: {
        ClangCursor cursor = cursorA;
        const int stopped = m_clang.findFunctionDefinition(unit, cursor);
        m_block.setCursor(CursorA, cursor);
        m_block.setWord(ValueA, static_cast<uint32_t>(stopped));
        break;
    }
    case IndexCursorLocation: {
        int line = 0, column = 0;
        const QString fileName = m_clang.cursorLocation(cursorA, line, column);
        m_block.setWord(ValueA, static_cast<uint32_t>(line));
        m_block.setWord(ValueB, static_cast<uint32_t>(column));
        replyText(fileName);
        break;
    }
    case IndexCursorAt: {
        BlockReader in(m_block.base(), m_block.size(), Data);
        QString fileName;
        const bool ok = in.text(fileName);
        m_block.setCursor(CursorA, ok ? m_clang.cursorAt(unit, fileName, static_cast<int>(m_block.word(ValueA)),
                                                         static_cast<int>(m_block.word(ValueB)))
                                      : ClangCursor());
        break;
    }
    case IndexSkippedRanges: {
        BlockReader in(m_block.base(), m_block.size(), Data);
        QString fileName;
        m_clang.collectSkippedRanges(in.text(fileName) ? unit : 0, fileName);
        replyRecords([this](BlockWriter &out) {
            int first = 0, last = 0;
            if (!m_clang.nextSkippedRange(first, last))
                return false;
            writeSkippedRange(out, first, last);
            return true;
        });
        break;
    }
    case IndexCursorDescription:
        replyText(m_clang.cursorDescription(unit, cursorA));
        break;
    case IndexDiagnostics:
        m_clang.collectDiagnostics(unit);
        replyRecords([this](BlockWriter &out) {
            const DiagnosticRecord *record = m_clang.nextDiagnostic();
            if (record)
                writeRecord(out, *record);
            return record != nullptr;
        });
        break;
    default:
        // 22, 23 (the program's loop ends on it) and every unknown number: nothing to do.
        break;
    }
    return command;
}
