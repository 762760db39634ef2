// Commands are assembled in a small buffer and leave in one link write; replies are read whole.
#include "target/usb/StreamAdapterOperations.h"

#include "core/HDataLink.h"
#include "core/HException.h"
#include "target/usb/Ftd2xxDataLink.h"
#include "target/usb/UsbDataLinks.h"

#include <QByteArray>

#include <algorithm>
#include <vector>

namespace {

class Command {
public:
    explicit Command(int code) { m_bytes.push_back(uint8_t(code)); }
    Command &u8(uint32_t v)
    {
        m_bytes.push_back(uint8_t(v));
        return *this;
    }
    Command &u16(uint32_t v) { return u8(v).u8(v >> 8); }
    Command &u24(uint32_t v) { return u16(v).u8(v >> 16); }
    Command &u32(uint32_t v) { return u16(v).u16(v >> 16); }
    Command &words(const uint16_t *w, int n)
    {
        for (int i = 0; i < n; ++i)
            u16(w[i]);
        return *this;
    }
    const uint8_t *data() const { return m_bytes.data(); }
    int size() const { return int(m_bytes.size()); }

private:
    std::vector<uint8_t> m_bytes;
};

uint32_t le(const uint8_t *p, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

} // namespace

void readLoaderInfo(HDataLink &link, LoaderInfo &info)
{
    const uint8_t request[5] = {uint8_t(loaderInfoGuard), uint8_t(loaderInfoGuard >> 8), uint8_t(loaderInfoGuard >> 16), uint8_t(loaderInfoGuard >> 24), uint8_t(loaderInfoRequest)};
    dataLinkWrite(link, request, 5);
    uint8_t reply[loaderInfoSize];
    dataLinkRead(link, reply, loaderInfoSize);
    if (reply[0] != loaderInfoTag)
        throw HException("get loader info failed, unexpected tag returned");
    info.wordA = uint16_t(le(reply + 1, 2));
    info.wordB = uint16_t(le(reply + 3, 2));
    for (int i = 0; i < 7; ++i)
        info.words[i] = le(reply + 5 + 4 * i, 4);
    info.majorVersion = uint16_t(le(reply + 33, 2));
    info.minorVersion = uint16_t(le(reply + 37, 2));
    const char *text = reinterpret_cast<const char *>(reply + 41);
    info.text = QString::fromLatin1(text, qsizetype(std::find(text, text + 36, '\0') - text));
}

StreamAdapterOperations::StreamAdapterOperations(int product) : m_product(product) {}

StreamAdapterOperations::~StreamAdapterOperations() = default;

bool StreamAdapterOperations::connect(const UsbDeviceInfo &device, QString &versionText)
{
    std::unique_ptr<HDataLink> link;
    try {
        if (m_product == 16)
            link = createAdapterDataLink(device);
        else
            link = std::make_unique<UsbdFtd2xxDataLink>(device, -1);
    } catch (const HException &e) {
        m_lastError = QString::fromStdString(e.message());
        return false;
    }
    return connectOver(std::move(link), versionText);
}

bool StreamAdapterOperations::connectOver(std::unique_ptr<HDataLink> link, QString &versionText)
{
    m_link = std::move(link);
    try {
        if (m_product == 16) {
            for (uint8_t b : {0xF8, 0xF8, 0xF9, 0xF9, 0xFA, 0x10})
                streamWrite(&b, 1);
        } else {
            const uint8_t start = 0x10;
            streamWrite(&start, 1);
        }
    } catch (const HException &e) {
        m_lastError = QString::fromStdString(e.message());
        m_link.reset();
        return false;
    }
    readLoaderInfo(*m_link, m_loader);
    if (m_product == 16) {
        versionText = QStringLiteral("%1.%2").arg(m_loader.majorVersion).arg(m_loader.minorVersion);
        m_version2 = true;
    } else {
        versionText = QStringLiteral("%1.%2 %3").arg(m_loader.majorVersion).arg(m_loader.minorVersion).arg(m_loader.text);
        m_version2 = m_loader.majorVersion >= 2;
    }
    return true;
}

int StreamAdapterOperations::disconnect()
{
    const uint8_t code = 0x11;
    if (m_link)
        streamWrite(&code, 1);
    m_link.reset();
    return 1;
}

void StreamAdapterOperations::streamWrite(const void *bytes, int n)
{
    if (!m_link || m_link->write(bytes, n) != n)
        throw HException("write timed out");
}

void StreamAdapterOperations::streamRead(void *buffer, int n)
{
    if (!m_link || m_link->read(buffer, n) != n)
        throw HException("read timed out");
}

void StreamAdapterOperations::command1(int code, int value)
{
    const Command c = Command(code).u8(uint32_t(value));
    streamWrite(c.data(), c.size());
}

int StreamAdapterOperations::query1(int code)
{
    const uint8_t c = uint8_t(code);
    streamWrite(&c, 1);
    uint8_t reply;
    streamRead(&reply, 1);
    return reply;
}

void StreamAdapterOperations::enableSBWJTAG()
{
    if (!m_version2)
        throw HException("V2 protocol needed to enableSBW");
    const uint8_t c = 0x3E;
    streamWrite(&c, 1);
}

void StreamAdapterOperations::setTargetSettings(uint16_t flags)
{
    const Command c = Command(0x13).u16(flags);
    streamWrite(c.data(), c.size());
}

void StreamAdapterOperations::strobeTCLK(uint32_t count)
{
    const Command c = Command(0x1E).u32(count);
    streamWrite(c.data(), c.size());
}

int StreamAdapterOperations::shiftInOutIR(uint8_t instruction)
{
    command1(0x23, instruction);
    uint8_t reply;
    streamRead(&reply, 1);
    return reply;
}

int StreamAdapterOperations::shiftInOutDR8(uint8_t value)
{
    command1(0x25, value);
    uint8_t reply;
    streamRead(&reply, 1);
    return reply;
}

void StreamAdapterOperations::shiftInDR16(uint16_t value)
{
    const Command c = Command(0x26).u16(value);
    streamWrite(c.data(), c.size());
}

uint16_t StreamAdapterOperations::shiftInOutDR16(uint16_t value)
{
    const Command c = Command(0x27).u16(value);
    streamWrite(c.data(), c.size());
    uint8_t reply[2];
    streamRead(reply, 2);
    return uint16_t(le(reply, 2));
}

int StreamAdapterOperations::pucReset(uint16_t *pc, uint16_t *watchdog)
{
    const Command c = Command(0x29).u8(pc ? 1 : 0).u8(watchdog ? 1 : 0);
    streamWrite(c.data(), c.size());
    uint8_t reply[5];
    streamRead(reply, 5);
    if (pc)
        *pc = uint16_t(le(reply + 1, 2));
    if (watchdog)
        *watchdog = uint16_t(le(reply + 3, 2));
    return reply[0];
}

int StreamAdapterOperations::releaseCPU()
{
    const uint8_t c = 0x2B;
    streamWrite(&c, 1);
    return 1;
}

int StreamAdapterOperations::enterDebugState(bool all, uint16_t *watchdog, uint32_t registers[16])
{
    const Command c = Command(m_version2 ? 0x43 : 0x2C).u8(all ? 1 : 0).u8(watchdog ? 1 : 0);
    streamWrite(c.data(), c.size());
    if (m_version2) {
        uint8_t reply[51];
        streamRead(reply, 51);
        if (watchdog)
            *watchdog = uint16_t(le(reply + 1, 2));
        for (int r = 0; r < 16; ++r)
            registers[r] = le(reply + 3 + 3 * r, 3);
        return reply[0];
    }
    uint8_t reply[36];
    streamRead(reply, 36);
    if (watchdog)
        *watchdog = uint16_t(le(reply + 2, 2));
    for (int r = 0; r < 16; ++r)
        registers[r] = le(reply + 4 + 2 * r, 2);
    return int(le(reply, 2));
}

int StreamAdapterOperations::exitDebugState(bool all, const uint16_t *watchdog, const uint32_t registers[16])
{
    if (!m_version2)
        return -1;
    Command c(0x44);
    c.u8((all ? 1 : 0) | (watchdog ? 2 : 0)).u8(watchdog ? (*watchdog & 0xFF) : 0);
    for (int r = 0; r < 16; ++r)
        c.u24(registers[r]).u8(0);
    streamWrite(c.data(), c.size());
    return 0;
}

int StreamAdapterOperations::writeCPURegisters(uint16_t mask, const uint32_t registers[16])
{
    Command c(0x2E);
    c.u16(mask);
    for (int r = 0; r < 16; ++r)
        c.u24((mask >> r) & 1 ? registers[r] : 0).u8(0);
    streamWrite(c.data(), c.size());
    return 0;
}

int StreamAdapterOperations::readEEMRegisters(uint16_t address, int count, uint32_t *values)
{
    if (count < 0 || count > maxEEMRegisters)
        return 0;
    for (int done = 0; done < count; done += eemChunk) {
        const int n = std::min(eemChunk, count - done);
        const Command c = Command(0x2F).u16(address + done).u16(n);
        streamWrite(c.data(), c.size());
        uint8_t reply[4 * eemChunk];
        streamRead(reply, 4 * n);
        for (int i = 0; i < n; ++i)
            values[done + i] = le(reply + 4 * i, 4);
    }
    return 0;
}

int StreamAdapterOperations::writeEEMRegisters(uint16_t address, int count, const uint32_t *values)
{
    if (count < 0 || count > maxEEMRegisters)
        return 0;
    for (int done = 0; done < count; done += eemChunk) {
        const int n = std::min(eemChunk, count - done);
        Command c(0x30);
        c.u16(address + done).u16(n);
        for (int i = 0; i < n; ++i)
            c.u32(values[done + i]);
        streamWrite(c.data(), c.size());
    }
    return 0;
}

int StreamAdapterOperations::bitOpEEMRegister(uint16_t address, uint32_t mask, uint32_t bits)
{
    Command c(m_version2 ? 0x46 : 0x31);
    c.u16(address);
    if (m_version2)
        c.u24(mask).u24(bits);
    else
        c.u16(mask).u16(bits);
    streamWrite(c.data(), c.size());
    return 0;
}

namespace {

Command addressed(bool version2, int v1, int v2, uint32_t address)
{
    Command c(version2 ? v2 : v1);
    if (version2)
        c.u24(address);
    else
        c.u16(address);
    return c;
}

} // namespace

int StreamAdapterOperations::readWord(uint32_t address, uint16_t *value)
{
    const Command c = addressed(m_version2, 0x32, 0x47, address);
    streamWrite(c.data(), c.size());
    uint8_t reply[3];
    streamRead(reply, 3);
    *value = uint16_t(le(reply + 1, 2));
    return reply[0];
}

int StreamAdapterOperations::writeWord(uint32_t address, uint16_t value)
{
    Command c = addressed(m_version2, 0x33, 0x48, address);
    c.u16(value);
    streamWrite(c.data(), c.size());
    uint8_t reply;
    streamRead(&reply, 1);
    return reply;
}

int StreamAdapterOperations::peekBytes(uint32_t address, int count, uint8_t *data)
{
    Command c = addressed(m_version2, 0x34, 0x49, address);
    c.u16(uint32_t(count));
    streamWrite(c.data(), c.size());
    streamRead(data, count);
    return 1;
}

int StreamAdapterOperations::pokeBytes(uint32_t address, int count, const uint8_t *data)
{
    Command c = addressed(m_version2, 0x35, 0x4A, address);
    c.u16(uint32_t(count));
    streamWrite(c.data(), c.size());
    streamWrite(data, count);
    return 1;
}

int StreamAdapterOperations::peekWords(uint32_t address, int count, uint16_t *words)
{
    Command c = addressed(m_version2, 0x36, 0x4B, address);
    c.u16(uint32_t(count));
    streamWrite(c.data(), c.size());
    uint8_t piece[2 * wordChunk];
    for (int done = 0; done < count;) {
        const int n = count - done > wordChunk ? wordChunk : count - done;
        streamRead(piece, 2 * n);
        for (int i = 0; i < n; ++i)
            words[done + i] = uint16_t(le(piece + 2 * i, 2));
        done += n;
    }
    return 1;
}

int StreamAdapterOperations::transferWords(int v1, int v2, uint32_t address, int count, const uint16_t *words)
{
    Command c = addressed(m_version2, v1, v2, address);
    c.u16(uint32_t(count));
    streamWrite(c.data(), c.size());
    for (int done = 0; done < count; done += wordChunk) {
        const int n = std::min(wordChunk, count - done);
        Command piece(0);
        piece.words(words + done, n);
        // Skip the placeholder code byte of the piece.
        streamWrite(piece.data() + 1, piece.size() - 1);
    }
    return 1;
}

int StreamAdapterOperations::pokeWords(uint32_t address, int count, const uint16_t *words)
{
    return transferWords(0x37, 0x4C, address, count, words);
}

int StreamAdapterOperations::flashWrite(uint32_t address, int count, const uint16_t *words)
{
    return transferWords(0x39, 0x4E, address, count, words);
}

int StreamAdapterOperations::flashErase(uint16_t mode, uint32_t address, uint32_t third)
{
    Command c(m_version2 ? 0x4D : 0x38);
    c.u16(mode);
    if (m_version2)
        c.u24(address);
    else
        c.u16(address);
    c.u32(third);
    streamWrite(c.data(), c.size());
    uint8_t reply;
    streamRead(&reply, 1);
    return reply;
}

uint16_t StreamAdapterOperations::verifyPSAWords(uint32_t address, int count)
{
    Command c = addressed(m_version2, 0x3A, 0x4F, address);
    c.u16(uint32_t(count));
    streamWrite(c.data(), c.size());
    uint8_t reply[2];
    streamRead(reply, 2);
    return uint16_t(le(reply, 2));
}

int StreamAdapterOperations::flashBlockModeBegin()
{
    const uint32_t registers[16] = {};
    writeCPURegisters(1, registers);
    const uint8_t c = 0x3B;
    streamWrite(&c, 1);
    return 1;
}

int StreamAdapterOperations::flashBlockModeWrite(uint16_t address, int blocks, const uint8_t *data)
{
    if (blocks <= 0)
        return 1;
    const Command c = Command(0x3C).u16(address).u16(uint32_t(64 * blocks));
    streamWrite(c.data(), c.size());
    streamWrite(data, 64 * blocks);
    return 1;
}

int StreamAdapterOperations::flashBlockModeEnd()
{
    const uint8_t c = 0x3D;
    streamWrite(&c, 1);
    return 1;
}

int StreamAdapterOperations::readCPURegisters(uint32_t registers[16])
{
    const uint8_t c = m_version2 ? 0x45 : 0x2D;
    streamWrite(&c, 1);
    if (m_version2) {
        uint8_t reply[49];
        streamRead(reply, 49);
        for (int r = 0; r < 16; ++r)
            registers[r] = le(reply + 1 + 3 * r, 3);
        return reply[0];
    }
    uint8_t reply[34];
    streamRead(reply, 34);
    for (int r = 1; r < 16; ++r)
        registers[r] = le(reply + 4 + 2 * (r - 1), 2);
    return int(le(reply, 2));
}

int32_t StreamAdapterOperations::readPC()
{
    if (!m_version2)
        return -1;
    const uint8_t c = 0x50;
    streamWrite(&c, 1);
    uint8_t reply[3];
    streamRead(reply, 3);
    return int32_t(le(reply, 3));
}
