// Bounded packing of the shared block's data area.
#include "ide/language/IndexBlock.h"

#include "core/ByteOrder.h"

#include <QByteArray>

#include <cassert>
#include <cstring>

IndexBlock::IndexBlock(void *base, size_t size) : m_base(static_cast<unsigned char *>(base)), m_size(size)
{
    assert(m_base && m_size >= IndexField::Data);
}

uint32_t IndexBlock::word(size_t offset) const
{
    return readUInt32(m_base, offset, false);
}

void IndexBlock::setWord(size_t offset, uint32_t value)
{
    writeUInt32(m_base, offset, value, false);
}

ClangCursor IndexBlock::cursor(size_t offset) const
{
    ClangCursor c;
    for (int i = 0; i < 5; ++i)
        c.words[i] = word(offset + 4 * i);
    return c;
}

void IndexBlock::setCursor(size_t offset, const ClangCursor &cursor)
{
    for (int i = 0; i < 5; ++i)
        setWord(offset + 4 * i, cursor.words[i]);
}

BlockWriter::BlockWriter(unsigned char *base, size_t size, size_t start)
    : m_base(base), m_size(size), m_start(start), m_position(start), m_ok(start <= size)
{
}

bool BlockWriter::reserve(size_t length)
{
    if (!m_ok || length > m_size - m_position)
        m_ok = false;
    return m_ok;
}

void BlockWriter::word(uint32_t value)
{
    if (!reserve(4))
        return;
    writeUInt32(m_base, m_position, value, false);
    m_position += 4;
}

void BlockWriter::text(const char *bytes, size_t length)
{
    if (length == SIZE_MAX || !reserve(length + 1))
        return;
    if (length)
        std::memcpy(m_base + m_position, bytes, length);
    m_base[m_position + length] = 0;
    m_position += length + 1;
}

void BlockWriter::text(const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    // A NUL inside would end the text early on the other side and shift every later field.
    const qsizetype nul = utf8.indexOf('\0');
    text(utf8.constData(), static_cast<size_t>(nul < 0 ? utf8.size() : nul));
}

void BlockWriter::bytes(const char *bytes, size_t length)
{
    if (!reserve(length))
        return;
    if (length)
        std::memcpy(m_base + m_position, bytes, length);
    m_position += length;
}

BlockReader::BlockReader(const unsigned char *base, size_t size, size_t start)
    : m_base(base), m_size(size), m_position(start), m_ok(base != nullptr && start <= size)
{
}

bool BlockReader::word(uint32_t &value)
{
    if (!m_ok || m_size - m_position < 4)
        return m_ok = false;
    value = readUInt32(m_base, m_position, false);
    m_position += 4;
    return true;
}

bool BlockReader::integer(int &value)
{
    uint32_t w = 0;
    if (!word(w))
        return false;
    value = static_cast<int>(w);
    return true;
}

bool BlockReader::text(const char *&bytes, size_t &length)
{
    if (!m_ok)
        return false;
    const auto *start = m_base + m_position;
    const void *nul = std::memchr(start, 0, m_size - m_position);
    if (!nul)
        return m_ok = false;
    bytes = reinterpret_cast<const char *>(start);
    length = static_cast<size_t>(static_cast<const unsigned char *>(nul) - start);
    m_position += length + 1;
    return true;
}

bool BlockReader::text(QString &value)
{
    const char *bytes = nullptr;
    size_t length = 0;
    if (!text(bytes, length))
        return false;
    value = QString::fromUtf8(bytes, static_cast<qsizetype>(length));
    return true;
}

bool BlockReader::bytes(size_t length, const char *&bytes)
{
    if (!m_ok || length > m_size - m_position)
        return m_ok = false;
    bytes = reinterpret_cast<const char *>(m_base + m_position);
    m_position += length;
    return true;
}

void writeRecord(BlockWriter &out, const DeclarationRecord &record)
{
    out.word(static_cast<uint32_t>(record.line));
    out.word(static_cast<uint32_t>(record.column));
    out.word(static_cast<uint32_t>(record.isDefinition));
    out.word(static_cast<uint32_t>(record.kind));
    out.text(record.fileName);
    out.text(record.usr);
    out.text(record.displayName);
}

bool readRecord(BlockReader &in, DeclarationRecord &record)
{
    return in.integer(record.line) && in.integer(record.column) && in.integer(record.isDefinition) &&
           in.integer(record.kind) && in.text(record.fileName) && in.text(record.usr) && in.text(record.displayName);
}

void writeRecord(BlockWriter &out, const LocationRecord &record)
{
    out.word(static_cast<uint32_t>(record.line));
    out.word(static_cast<uint32_t>(record.column));
    out.text(record.fileName);
}

bool readRecord(BlockReader &in, LocationRecord &record)
{
    return in.integer(record.line) && in.integer(record.column) && in.text(record.fileName);
}

void writeRecord(BlockWriter &out, const DiagnosticRecord &record)
{
    out.word(static_cast<uint32_t>(record.severity));
    out.word(static_cast<uint32_t>(record.line));
    out.word(static_cast<uint32_t>(record.column));
    out.text(record.fileName);
    out.text(record.message);
}

bool readRecord(BlockReader &in, DiagnosticRecord &record)
{
    return in.integer(record.severity) && in.integer(record.line) && in.integer(record.column) &&
           in.text(record.fileName) && in.text(record.message);
}

void writeRecord(BlockWriter &out, const CompletionRecord &record)
{
    out.word(static_cast<uint32_t>(record.chunks.size()));
    out.word(static_cast<uint32_t>(record.currentParameter));
    out.word(static_cast<uint32_t>(record.cursorKind));
    out.text(record.insertText);
    out.text(record.typedText);
    for (const QString &chunk : record.chunks)
        out.text(chunk);
}

bool readRecord(BlockReader &in, CompletionRecord &record)
{
    uint32_t count = 0;
    if (!in.word(count) || !in.integer(record.currentParameter) || !in.integer(record.cursorKind) ||
        !in.text(record.insertText) || !in.text(record.typedText))
        return false;
    record.chunks.clear();
    // Each chunk takes at least its NUL, so the count is not trusted for a reservation.
    for (uint32_t i = 0; i < count; ++i) {
        QString chunk;
        if (!in.text(chunk))
            return false;
        record.chunks.append(chunk);
    }
    return true;
}

void writeSkippedRange(BlockWriter &out, int firstLine, int lastLine)
{
    out.word(static_cast<uint32_t>(firstLine));
    out.word(static_cast<uint32_t>(lastLine));
}

bool readSkippedRange(BlockReader &in, int &firstLine, int &lastLine)
{
    return in.integer(firstLine) && in.integer(lastLine);
}

void writeUnsavedFile(BlockWriter &out, const ClangUnsavedFile &file)
{
    const char *name = file.Filename ? file.Filename : "";
    out.text(name, std::strlen(name));
    if (file.Length > UINT32_MAX || (!file.Contents && file.Length)) {
        out.bytes(nullptr, SIZE_MAX);  // nothing that can be sent: the request fails
        return;
    }
    out.word(static_cast<uint32_t>(file.Length));
    out.bytes(file.Contents, file.Length);
}

bool readUnsavedFile(BlockReader &in, ClangUnsavedFile &file)
{
    const char *name = nullptr;
    size_t nameLength = 0;
    uint32_t length = 0;
    const char *contents = nullptr;
    if (!in.text(name, nameLength) || !in.word(length) || !in.bytes(length, contents))
        return false;
    file.Filename = name;
    file.Contents = contents;
    file.Length = length;
    return true;
}
