// One debug I/O request in flight and the request codes: shared by the service's console half
// and its host-file half, and by nothing else.
#pragma once

#include "target/TargetIOServer.h"
#include "target/TargetMemoryInterface.h"

#include <QByteArray>

#include <optional>
#include <string>

namespace targetio {

enum Code : int {
    DivideByZero = 1,
    StackOverflow = 2,
    StackUnderflow = 3,
    AssertFailed = 4,
    UserError = 5,
    FileOpen = 6,
    FileFlush = 7,
    FileClose = 8,
    GetCharacter = 17,
    GetLine = 18,
    PutCharacter = 19,
    PutString = 20,
    ConsoleCharacter = 21,
    ConsoleLine = 22,
    ConsoleUtf8Byte = 23,
    ConsolePuts = 24,
    ReadInt = 25,
    ReadUnsignedLongLong = 32,
    Read = 33,
    Write = 34,
    Seek = 35,
    Tell = 36,
    Rewind = 37,
    Length = 38,
    ClearError = 39,
    EndOfFile = 40,
    Error = 41,
    BreakTarget = 42,
    HasInput = 43,
    TakeCharacter = 44,
    Unused45 = 45,
    Exit = 46,
    Time = 47,
    Divide64 = 48,
    UngetCharacter = 73,
    GetPosition = 74,
    SetPosition = 75,
    Reopen = 76,
    PrintError = 77,
    Remove = 78,
    Rename = 79,
    TemporaryFile = 80,
    TemporaryName = 81,
    GetEnvironment = 82,
    System = 83,
    ArgumentVector = 84,
    LoadDebugInformation = 120,
    UnloadDebugInformation = 121,
};

inline constexpr char NullFormat[] = "(null-format-string-pointer)";

inline QByteArray latin1Of(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text)
        bytes.append(char(c.unicode() > 0xFF ? '?' : c.unicode()));
    return bytes;
}

// The answer of a terminal character: the byte as C's readers return it, an unsigned char
// value (0 to 255), so that no byte reads as end of file (-1) or as "ask again" (-2); 0 for
// codes beyond one byte, and a negative answer of the terminal as it is.
inline int64_t characterAnswer(int character)
{
    if (character < 0)
        return character;
    return character > 0xFF ? 0 : int64_t(character);
}

} // namespace targetio

// One request in flight: its memories, the argument cursor and the result, if any.
struct TargetIOServer::Request {
    TargetMemoryInterface *data;
    TargetMemoryInterface *code;
    int requestCode;
    uint32_t comm;
    uint32_t cursor = 0;
    unsigned wordSize = 2;
    bool floatArguments = false;
    std::optional<int64_t> result;

    uint32_t commWord() { return uint32_t(data->peekWord(comm)); }
    // The comm word as a signed target int.
    int64_t commInt()
    {
        const uint64_t raw = data->peekWord(comm);
        const unsigned bits = wordSize * 8;
        return bits >= 64 ? int64_t(raw) : int64_t(raw << (64 - bits)) >> (64 - bits);
    }
    // A target int: unsigned when the word is 16 bits (so -1 reads 65535), else signed.
    int64_t nextInt()
    {
        const uint64_t raw = data->peekWord(cursor);
        cursor += wordSize;
        if (wordSize <= 2)
            return int64_t(raw);
        const unsigned bits = wordSize * 8;
        return bits >= 64 ? int64_t(raw) : int64_t(raw << (64 - bits)) >> (64 - bits);
    }
    uint32_t nextPointer()
    {
        const uint64_t raw = data->peekWord(cursor);
        cursor += wordSize;
        return uint32_t(raw);
    }
    int32_t nextLong()
    {
        const uint64_t raw = data->peekValue(cursor, 4);
        cursor += 4;
        return int32_t(uint32_t(raw));
    }
    int64_t nextLongLong()
    {
        const uint64_t raw = data->peekValue(cursor, 8);
        cursor += 8;
        return int64_t(raw);
    }
    double nextDouble()
    {
        if (floatArguments) {
            const uint32_t bits = uint32_t(data->peekValue(cursor, 4));
            cursor += 4;
            float f;
            std::memcpy(&f, &bits, 4);
            return double(f);
        }
        const uint64_t bits = data->peekValue(cursor, 8);
        cursor += 8;
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    static std::optional<std::string> readString(TargetMemoryInterface *memory, uint32_t address)
    {
        if (!address)
            return std::nullopt;
        return targetio::latin1Of(memory->peekString(address, maxStringLength)).toStdString();
    }
    std::optional<std::string> nextString(bool fromCode = false)
    {
        return readString(fromCode ? code : data, nextPointer());
    }
    void writeBytes(uint32_t address, const void *bytes, size_t length)
    {
        if (length)
            data->writeMemory(address, uint32_t(length), static_cast<const uint8_t *>(bytes));
    }
};

// The engines' view of the request: arguments from the cursor, stores into target memory.
