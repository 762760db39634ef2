// Writers of program images (raw binary, hex dump, Intel hex, Motorola S-record, TI-TXT) from a
// stream of address and byte pairs, used by the linker, the image converter and memory uploads.
// They work without Qt (the linker needs nothing else of it); the QString forms are for the rest.
#pragma once

#include <QString>

#include "core/SaveFile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

// A file name in the file system's encoding.
inline std::string codeBufferPath(const QString &fileName)
{
    return fileName.toLocal8Bit().toStdString();
}

class CodeBuffer {
public:
    // Creates the output at once; the file replaces any old one when the writer is finished or
    // destroyed, and only if everything was written. The name is in the file system's encoding.
    explicit CodeBuffer(const std::string &fileName);
    explicit CodeBuffer(const QString &fileName) : CodeBuffer(codeBufferPath(fileName)) {}
    CodeBuffer(const CodeBuffer &) = delete;
    CodeBuffer &operator=(const CodeBuffer &) = delete;
    virtual ~CodeBuffer();

    virtual void setAddress(uint32_t address) = 0;
    virtual void putByte(uint8_t byte) = 0;
    virtual void finish(uint32_t entryAddress) = 0;

    // False when the file could not be created, written or committed.
    bool ok() const { return m_ok; }
    const std::string &errorText() const { return m_error; }
    QString errorString() const { return QString::fromLocal8Bit(m_error); }
    uint32_t address() const { return m_address; }

protected:
    void write(const std::string &text);
    // Commits the file; the old file stays when anything failed.
    void close();

    uint32_t m_address = 0;

private:
    OutputSaveFile m_file;
    bool m_ok = true;
    bool m_closed = false;
    std::string m_error;
};

// Shared line handling of the four text formats: up to 16 bytes per line, a new line at every
// change of address.
class LineCodeBuffer : public CodeBuffer {
public:
    explicit LineCodeBuffer(const std::string &fileName) : CodeBuffer(fileName) {}
    explicit LineCodeBuffer(const QString &fileName) : LineCodeBuffer(codeBufferPath(fileName)) {}
    void setAddress(uint32_t address) override;
    void putByte(uint8_t byte) override;

protected:
    void flush();
    virtual void writeLine(uint32_t lineStart, const std::string &bytes) = 0;
    virtual bool lineEndsAt(uint32_t) const { return m_line.size() == 16; }

    std::string m_line;
    uint32_t m_lineStart = 0;
};

class HexBuffer : public LineCodeBuffer {
public:
    explicit HexBuffer(const std::string &fileName) : LineCodeBuffer(fileName) {}
    explicit HexBuffer(const QString &fileName) : HexBuffer(codeBufferPath(fileName)) {}
    void finish(uint32_t entryAddress) override;

protected:
    void writeLine(uint32_t lineStart, const std::string &bytes) override;
};

class IntelHexBuffer : public LineCodeBuffer {
public:
    explicit IntelHexBuffer(const std::string &fileName) : LineCodeBuffer(fileName) {}
    explicit IntelHexBuffer(const QString &fileName) : IntelHexBuffer(codeBufferPath(fileName)) {}
    void finish(uint32_t entryAddress) override;

protected:
    void writeLine(uint32_t lineStart, const std::string &bytes) override;
    // No record may cross a 64 KiB boundary.
    bool lineEndsAt(uint32_t address) const override { return m_line.size() == 16 || (address & 0xFFFF) == 0; }

private:
    uint32_t m_extendedAddress = 0;
};

class SRecordBuffer : public LineCodeBuffer {
public:
    explicit SRecordBuffer(const std::string &fileName);
    explicit SRecordBuffer(const QString &fileName) : SRecordBuffer(codeBufferPath(fileName)) {}
    void finish(uint32_t entryAddress) override;

protected:
    void writeLine(uint32_t lineStart, const std::string &bytes) override;
};

class TIHexBuffer : public LineCodeBuffer {
public:
    explicit TIHexBuffer(const std::string &fileName) : LineCodeBuffer(fileName) {}
    explicit TIHexBuffer(const QString &fileName) : TIHexBuffer(codeBufferPath(fileName)) {}
    void finish(uint32_t entryAddress) override;

protected:
    void writeLine(uint32_t lineStart, const std::string &bytes) override;

private:
    uint32_t m_lastLineEnd = 0xFFFFFFFF;
};

class BinaryBuffer : public CodeBuffer {
public:
    explicit BinaryBuffer(const std::string &fileName) : CodeBuffer(fileName) {}
    explicit BinaryBuffer(const QString &fileName) : BinaryBuffer(codeBufferPath(fileName)) {}
    void setAddress(uint32_t address) override { m_address = address; }
    void putByte(uint8_t byte) override;
    void finish(uint32_t entryAddress) override;

private:
    static constexpr uint32_t pageSize = 4096;
    uint32_t m_highest = 0;
    std::map<uint32_t, std::unique_ptr<uint8_t[]>> m_pages;
};

// Makes the writer for a short format name: "bin", "hex" (Intel hex), "lst" (hex dump),
// "srec" or "txt" (TI-TXT); null for any other name.
std::unique_ptr<CodeBuffer> createCodeBuffer(const std::string &format, const std::string &fileName);
std::unique_ptr<CodeBuffer> createCodeBuffer(const QString &format, const QString &fileName);
