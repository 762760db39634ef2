// The block that the IDE and the index server share: its fixed fields, and the packed records
// of its data area. Both sides read and write it only through these classes, and every read
// and write is checked against the end of the block: a count or a string that would run past
// it fails the exchange instead of touching memory outside.
#pragma once

#include "ide/language/ClangInterface.h"

#include <cstddef>
#include <cstdint>

// Byte offsets of the fixed fields; integers are 32-bit little-endian.
namespace IndexField {
inline constexpr size_t Command = 0;
inline constexpr size_t IndexHandle = 4;
inline constexpr size_t UnitHandle = 8;
inline constexpr size_t ResultsHandle = 12;
inline constexpr size_t CursorA = 48;
inline constexpr size_t CursorB = 68;
inline constexpr size_t ValueA = 152;
inline constexpr size_t ValueB = 156;
inline constexpr size_t ValueC = 160;
inline constexpr size_t Flags = 168;
inline constexpr size_t Data = 172;
} // namespace IndexField

enum IndexCommand : uint32_t {
    IndexCreateIndex = 0,
    IndexDisposeUnit = 1,
    IndexDisposeIndex = 2,
    IndexDisposeResults = 3,
    IndexCursorUSR = 4,
    IndexCursorSpelling = 5,
    IndexCursorDefinition = 6,
    IndexCursorReferenced = 7,
    IndexIsCursorDefinition = 8,
    IndexIsNullCursor = 9,
    IndexEqualCursors = 10,
    IndexParse = 11,
    IndexComplete = 12,
    IndexDeclarations = 13,
    IndexReferences = 14,
    IndexInclusions = 15,
    IndexFindDefinition = 16,
    IndexCursorLocation = 17,
    IndexCursorAt = 18,
    IndexSkippedRanges = 19,
    IndexCursorDescription = 20,
    IndexDiagnostics = 21,
    IndexNothing = 22,
    IndexQuit = 23,
};

// Bits of the Flags field of a completion request.
inline constexpr uint32_t IndexCompleteAcceptAll = 1;
inline constexpr uint32_t IndexCompleteIncludeMacros = 2;

// The fixed fields of a block of at least IndexField::Data bytes.
class IndexBlock {
public:
    IndexBlock(void *base, size_t size);

    uint32_t word(size_t offset) const;
    void setWord(size_t offset, uint32_t value);
    ClangCursor cursor(size_t offset) const;
    void setCursor(size_t offset, const ClangCursor &cursor);

    unsigned char *base() const { return m_base; }
    size_t size() const { return m_size; }

private:
    unsigned char *m_base;
    size_t m_size;
};

// Appends packed items from a start offset; once an item does not fit, nothing more is written
// and ok() stays false.
class BlockWriter {
public:
    BlockWriter(unsigned char *base, size_t size, size_t start);

    void word(uint32_t value);
    void text(const QString &text);  // UTF-8 and one NUL
    void text(const char *bytes, size_t length);
    void bytes(const char *bytes, size_t length);

    bool ok() const { return m_ok; }
    size_t position() const { return m_position; }
    size_t length() const { return m_position - m_start; }

private:
    bool reserve(size_t length);

    unsigned char *m_base;
    size_t m_size;
    size_t m_start;
    size_t m_position;
    bool m_ok = true;
};

// Takes packed items from a start offset; an item that runs past the end (a text without its
// NUL, a length beyond the data) fails, and so does every later read.
class BlockReader {
public:
    BlockReader(const unsigned char *base, size_t size, size_t start);

    bool word(uint32_t &value);
    bool integer(int &value);
    // The text in place (NUL-terminated within the data) and its length without the NUL.
    bool text(const char *&bytes, size_t &length);
    bool text(QString &value);
    bool bytes(size_t length, const char *&bytes);

    bool ok() const { return m_ok; }
    size_t position() const { return m_position; }

private:
    const unsigned char *m_base;
    size_t m_size;
    size_t m_position;
    bool m_ok = true;
};

// One completion result as the server formats it.
struct CompletionRecord {
    QString insertText;
    QString typedText;
    QStringList chunks;
    int currentParameter = 0;
    int cursorKind = 0;

    bool operator==(const CompletionRecord &) const = default;
};

// The records of the data area, each written and read field for field in the same order.
void writeRecord(BlockWriter &out, const DeclarationRecord &record);
void writeRecord(BlockWriter &out, const LocationRecord &record);
void writeRecord(BlockWriter &out, const DiagnosticRecord &record);
void writeRecord(BlockWriter &out, const CompletionRecord &record);
void writeSkippedRange(BlockWriter &out, int firstLine, int lastLine);
void writeUnsavedFile(BlockWriter &out, const ClangUnsavedFile &file);

bool readRecord(BlockReader &in, DeclarationRecord &record);
bool readRecord(BlockReader &in, LocationRecord &record);
bool readRecord(BlockReader &in, DiagnosticRecord &record);
bool readRecord(BlockReader &in, CompletionRecord &record);
bool readSkippedRange(BlockReader &in, int &firstLine, int &lastLine);
// The file's name and contents point into the block.
bool readUnsavedFile(BlockReader &in, ClangUnsavedFile &file);
