// The five image writers. Hex digits are upper case; text formats end lines with LF.
#include "objfile/CodeBuffer.h"

#include <algorithm>
#include <cstdio>

namespace {

// Upper-case digits, at least `digits` of them: more where the value needs more.
std::string hex(uint32_t value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, unsigned(value));
    return text;
}

} // namespace

CodeBuffer::CodeBuffer(const std::string &fileName) : m_file(fileName)
{
    if (!m_file.open()) {
        m_ok = false;
        m_error = m_file.errorText();
    }
}

CodeBuffer::~CodeBuffer()
{
    close();
}

void CodeBuffer::write(const std::string &text)
{
    if (m_ok && m_file.write(text.data(), int64_t(text.size())) != int64_t(text.size())) {
        m_ok = false;
        m_error = m_file.errorText();
    }
}

void CodeBuffer::close()
{
    if (m_closed)
        return;
    m_closed = true;
    if (!m_ok) {
        m_file.cancelWriting();
        return;
    }
    if (!m_file.commit()) {
        m_ok = false;
        m_error = m_file.errorText();
    }
}

void LineCodeBuffer::setAddress(uint32_t address)
{
    if (address == m_address)
        return;
    flush();
    m_address = address;
    m_lineStart = address;
}

void LineCodeBuffer::putByte(uint8_t byte)
{
    m_line.push_back(char(byte));
    ++m_address;
    if (lineEndsAt(m_address))
        flush();
}

void LineCodeBuffer::flush()
{
    if (!m_line.empty())
        writeLine(m_lineStart, m_line);
    m_line.clear();
    m_lineStart = m_address;
}

void HexBuffer::writeLine(uint32_t lineStart, const std::string &bytes)
{
    std::string text = hex(lineStart, 8);
    for (char byte : bytes)
        text += ' ' + hex(uint8_t(byte), 2);
    write(text + '\n');
}

void HexBuffer::finish(uint32_t)
{
    flush();
    close();
}

void IntelHexBuffer::writeLine(uint32_t lineStart, const std::string &bytes)
{
    if ((lineStart >> 16) != (m_extendedAddress >> 16)) {
        const uint8_t high = uint8_t(lineStart >> 24), low = uint8_t(lineStart >> 16);
        const uint8_t sum = uint8_t(2 + 4 + high + low);
        write(":02000004" + hex(high, 2) + hex(low, 2) + hex(uint8_t(-sum), 2) + '\n');
        m_extendedAddress = lineStart;
    }
    uint8_t sum = uint8_t(bytes.size() + (lineStart >> 8) + lineStart);
    std::string text = ':' + hex(uint8_t(bytes.size()), 2) + hex(lineStart & 0xFFFF, 4) + "00";
    for (char byte : bytes) {
        sum += uint8_t(byte);
        text += hex(uint8_t(byte), 2);
    }
    write(text + hex(uint8_t(-sum), 2) + '\n');
}

void IntelHexBuffer::finish(uint32_t)
{
    flush();
    write(":00000001FF\n");
    close();
}

SRecordBuffer::SRecordBuffer(const std::string &fileName) : LineCodeBuffer(fileName)
{
    // The count byte must hold the name, the address and the checksum.
    const std::string name = fileName.substr(0, 252);
    uint8_t sum = uint8_t(name.size() + 3);
    std::string text = "S0" + hex(uint8_t(name.size() + 3), 2) + "0000";
    for (char c : name) {
        sum += uint8_t(c);
        text += hex(uint8_t(c), 2);
    }
    write(text + hex(uint8_t(~sum), 2) + '\n');
}

void SRecordBuffer::writeLine(uint32_t lineStart, const std::string &bytes)
{
    int addressBytes = 2;
    char type = '1';
    if (lineStart >= 0xFFFFFF) {
        addressBytes = 4;
        type = '3';
    } else if (lineStart > 0xFFFF) {
        addressBytes = 3;
        type = '2';
    }
    const uint8_t count = uint8_t(bytes.size() + addressBytes + 1);
    uint8_t sum = count;
    std::string text = std::string("S") + type + hex(count, 2);
    for (int i = addressBytes - 1; i >= 0; --i) {
        const uint8_t part = uint8_t(lineStart >> (8 * i));
        sum += part;
        text += hex(part, 2);
    }
    for (char byte : bytes) {
        sum += uint8_t(byte);
        text += hex(uint8_t(byte), 2);
    }
    write(text + hex(uint8_t(~sum), 2) + '\n');
}

void SRecordBuffer::finish(uint32_t entryAddress)
{
    flush();
    // S9 holds 16 bits only; a larger entry point needs the 24-bit S8 record.
    const int addressBytes = entryAddress > 0xFFFF ? 3 : 2;
    uint8_t sum = uint8_t(addressBytes + 1);
    std::string text = std::string(addressBytes == 3 ? "S8" : "S9") + hex(uint8_t(addressBytes + 1), 2);
    for (int i = addressBytes - 1; i >= 0; --i) {
        const uint8_t part = uint8_t(entryAddress >> (8 * i));
        sum += part;
        text += hex(part, 2);
    }
    write(text + hex(uint8_t(~sum), 2) + '\n');
    close();
}

void TIHexBuffer::writeLine(uint32_t lineStart, const std::string &bytes)
{
    if (lineStart != m_lastLineEnd)
        write('@' + hex(lineStart & 0xFFFFF, lineStart > 0xFFFF ? 5 : 4) + '\n');
    std::string text;
    for (char byte : bytes) {
        if (!text.empty())
            text += ' ';
        text += hex(uint8_t(byte), 2);
    }
    write(text + '\n');
    m_lastLineEnd = lineStart + uint32_t(bytes.size());
}

void TIHexBuffer::finish(uint32_t)
{
    flush();
    write("q\n");
    close();
}

void BinaryBuffer::putByte(uint8_t byte)
{
    auto &page = m_pages[m_address / pageSize];
    if (!page) {
        page = std::make_unique<uint8_t[]>(pageSize);
        std::fill_n(page.get(), pageSize, uint8_t(0xFF));
    }
    page[m_address % pageSize] = byte;
    m_highest = std::max(m_highest, m_address);
    ++m_address;
}

void BinaryBuffer::finish(uint32_t)
{
    // The image is dense from address 0; pages never written read as zero.
    const std::string emptyPage(pageSize, '\0');
    const uint32_t lastPage = m_highest / pageSize;
    for (uint32_t number = 0; number <= lastPage; ++number) {
        const uint32_t length = number == lastPage ? m_highest % pageSize + 1 : pageSize;
        auto found = m_pages.find(number);
        if (found == m_pages.end())
            write(emptyPage.substr(0, length));
        else
            write(std::string(reinterpret_cast<const char *>(found->second.get()), length));
    }
    close();
}

std::unique_ptr<CodeBuffer> createCodeBuffer(const std::string &format, const std::string &fileName)
{
    if (format == "hex")
        return std::make_unique<IntelHexBuffer>(fileName);
    if (format == "lst")
        return std::make_unique<HexBuffer>(fileName);
    if (format == "srec")
        return std::make_unique<SRecordBuffer>(fileName);
    if (format == "bin")
        return std::make_unique<BinaryBuffer>(fileName);
    if (format == "txt")
        return std::make_unique<TIHexBuffer>(fileName);
    return nullptr;
}

std::unique_ptr<CodeBuffer> createCodeBuffer(const QString &format, const QString &fileName)
{
    return createCodeBuffer(format.toStdString(), codeBufferPath(fileName));
}
