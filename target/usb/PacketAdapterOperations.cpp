// Every command is a zeroed 64-byte packet; a command whose answer is needed flushes what is
// staged and reads one 64-byte reply.
#include "target/usb/PacketAdapterOperations.h"

#include "core/HDataLink.h"
#include "core/HException.h"
#include "target/usb/UsbDataLinks.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Packet = std::vector<uint8_t>;

Packet header(int code)
{
    Packet p(PacketAdapterOperations::packetSize, 0);
    p[0] = uint8_t(code);
    return p;
}

void be16(Packet &p, size_t at, uint32_t v)
{
    p[at] = uint8_t(v >> 8);
    p[at + 1] = uint8_t(v);
}

uint16_t be16(const uint8_t *p)
{
    return uint16_t(p[0] << 8 | p[1]);
}

// The bulk data after a header, padded to whole packets.
void appendPadded(Packet &p, const Packet &data)
{
    p.insert(p.end(), data.begin(), data.end());
    p.resize(p.size() + (PacketAdapterOperations::packetSize - data.size() % PacketAdapterOperations::packetSize) % PacketAdapterOperations::packetSize, 0);
}

Packet wordsBE(const uint16_t *words, int count)
{
    Packet data;
    for (int i = 0; i < count; ++i) {
        data.push_back(uint8_t(words[i] >> 8));
        data.push_back(uint8_t(words[i]));
    }
    return data;
}

} // namespace

PacketAdapterOperations::PacketAdapterOperations() = default;
PacketAdapterOperations::~PacketAdapterOperations() = default;

uint8_t PacketAdapterOperations::reversed(uint8_t instruction)
{
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        if (instruction & (1 << i))
            r |= uint8_t(0x80 >> i);
    return r;
}

bool PacketAdapterOperations::connect(const UsbDeviceInfo &device)
{
    std::unique_ptr<HDataLink> link;
    try {
        link = createAdapterDataLink(device);
    } catch (const HException &e) {
        m_lastError = QString::fromStdString(e.message());
        return false;
    }
    return connectOver(std::move(link));
}

bool PacketAdapterOperations::connectOver(std::unique_ptr<HDataLink> link)
{
    m_buffer = std::make_unique<PacketWriteBuffer>(std::move(link));
    stageMode(0x02);
    stageHeader(0x2D);
    flush();
    return true;
}

int PacketAdapterOperations::disconnect()
{
    if (!m_buffer)
        return 1;
    try {
        stageMode(0x01);
        stageHeader(0x08);
        flush();
        stageHeader(0x0C);
        stageHeader(0x2E);
        flush();
    } catch (const HException &) {
        // The adapter may be gone already; the link is released all the same.
    }
    m_buffer.reset();
    return 1;
}

void PacketAdapterOperations::stage(const uint8_t *bytes, int count)
{
    if (!m_buffer)
        throw HException("write timed out");
    m_buffer->write(bytes, count);
}

// Sent as a whole packet like every other command, so the adapter stays in step.
void PacketAdapterOperations::stageMode(int mode)
{
    Packet p = header(0x09);
    p[3] = uint8_t(mode);
    stage(p.data(), int(p.size()));
}

void PacketAdapterOperations::stageHeader(int code)
{
    const Packet p = header(code);
    stage(p.data(), int(p.size()));
}

void PacketAdapterOperations::flush()
{
    const int staged = m_buffer ? m_buffer->flush() : 0;
    if (staged < 0)
        throw HException("write timed out");
}

void PacketAdapterOperations::readReply(uint8_t reply[packetSize])
{
    flush();
    if (!m_buffer || m_buffer->read(reply, packetSize) != packetSize)
        throw HException("read timed out");
}

int PacketAdapterOperations::replyWord(int code)
{
    stageHeader(code);
    uint8_t reply[packetSize];
    readReply(reply);
    return be16(reply);
}

int PacketAdapterOperations::getTargetVoltage()
{
    stageHeader(0x0A);
    uint8_t reply[packetSize];
    readReply(reply);
    return be16(reply + 4);
}

void PacketAdapterOperations::setTargetPower(bool on)
{
    stageHeader(on ? 0x0B : 0x0C);
    flush();
}

void PacketAdapterOperations::setPin(int pin, int level)
{
    Packet p = header(0x0D);
    std::fill(p.begin() + 3, p.begin() + 9, 0xFF);
    p[size_t(3 + pin)] = uint8_t(level ? 1 : 0);
    stage(p.data(), int(p.size()));
}

void PacketAdapterOperations::strobeTCLK(uint16_t count)
{
    Packet p = header(0x10);
    be16(p, 4, count);
    stage(p.data(), int(p.size()));
}

int PacketAdapterOperations::haltCPU()
{
    stageHeader(0x13);
    uint8_t reply[packetSize];
    readReply(reply);
    return reply[1];
}

int PacketAdapterOperations::releaseCPU()
{
    stageHeader(0x14);
    return 1;
}

int PacketAdapterOperations::setInstructionFetch()
{
    stageHeader(0x15);
    uint8_t reply[packetSize];
    readReply(reply);
    return reply[1];
}

int PacketAdapterOperations::readEEMRegisters(uint8_t address, int count, uint32_t *values)
{
    // One reply packet holds 32 values.
    if (count < 0 || count > packetSize / 2)
        return 0;
    Packet p = header(0x16);
    p[3] = uint8_t(address | 1);
    p[4] = uint8_t(count);
    stage(p.data(), int(p.size()));
    uint8_t reply[packetSize];
    readReply(reply);
    for (int i = 0; i < count; ++i)
        values[i] = be16(reply + 2 * i);
    return 0;
}

int PacketAdapterOperations::writeEEMRegisters(uint8_t address, int count, const uint32_t *values)
{
    // Values from byte 6 leave room for 29 in one packet.
    if (count < 0 || count > (packetSize - 6) / 2)
        return 0;
    Packet p = header(0x18);
    p[3] = uint8_t(address & 0xFE);
    p[4] = uint8_t(count);
    for (int i = 0; i < count; ++i)
        be16(p, size_t(6 + 2 * i), values[i] & 0xFFFF);
    stage(p.data(), int(p.size()));
    return 0;
}

int PacketAdapterOperations::readCPURegisters(uint32_t registers[16])
{
    stageHeader(0x17);
    uint8_t reply[packetSize];
    readReply(reply);
    for (int r = 1; r < 16; ++r)
        registers[r] = be16(reply + 2 * r);
    return 0;
}

int PacketAdapterOperations::writeCPURegisters(uint16_t mask, const uint32_t registers[16])
{
    Packet p = header(0x19);
    be16(p, 4, mask);
    for (int r = 0; r < 16; ++r)
        be16(p, size_t(6 + 2 * r), registers[r] & 0xFFFF);
    stage(p.data(), int(p.size()));
    return 0;
}

void PacketAdapterOperations::shiftInIR(uint8_t instruction)
{
    Packet p = header(0x1A);
    p[4] = reversed(instruction);
    stage(p.data(), int(p.size()));
}

int PacketAdapterOperations::shiftInOutIR(uint8_t instruction)
{
    Packet p = header(0x1B);
    p[4] = reversed(instruction);
    stage(p.data(), int(p.size()));
    uint8_t reply[packetSize];
    readReply(reply);
    return be16(reply);
}

void PacketAdapterOperations::shiftInDR16(uint16_t value)
{
    Packet p = header(0x1C);
    be16(p, 4, value);
    stage(p.data(), int(p.size()));
}

uint16_t PacketAdapterOperations::shiftInOutDR16(uint16_t value)
{
    Packet p = header(0x1D);
    be16(p, 4, value);
    stage(p.data(), int(p.size()));
    uint8_t reply[packetSize];
    readReply(reply);
    return be16(reply);
}

void PacketAdapterOperations::shiftInDR8(uint8_t value)
{
    Packet p = header(0x1E);
    p[4] = value;
    stage(p.data(), int(p.size()));
}

int PacketAdapterOperations::shiftInOutDR8(uint8_t value)
{
    Packet p = header(0x1F);
    p[4] = value;
    stage(p.data(), int(p.size()));
    uint8_t reply[packetSize];
    readReply(reply);
    return reply[1];
}

int PacketAdapterOperations::pokeBytes(uint16_t address, int count, const uint8_t *data)
{
    Packet p = header(0x20);
    be16(p, 1, uint32_t(count));
    be16(p, 3, address);
    appendPadded(p, Packet(data, data + count));
    stage(p.data(), int(p.size()));
    return 1;
}

int PacketAdapterOperations::pokeWords(uint16_t address, int count, const uint16_t *words)
{
    Packet p = header(0x21);
    be16(p, 1, uint32_t(2 * count));
    be16(p, 3, address);
    appendPadded(p, wordsBE(words, count));
    stage(p.data(), int(p.size()));
    return 1;
}

int PacketAdapterOperations::peekBytes(uint16_t address, int count, uint8_t *data)
{
    for (int done = 0; done < count; done += packetSize) {
        const int n = std::min(packetSize, count - done);
        Packet p = header(0x22);
        be16(p, 1, uint32_t(n));
        be16(p, 4, uint32_t(address + done));
        stage(p.data(), int(p.size()));
        uint8_t reply[packetSize];
        readReply(reply);
        std::memcpy(data + done, reply, size_t(n));
    }
    return 1;
}

int PacketAdapterOperations::peekWords(uint16_t address, int count, uint16_t *words)
{
    const int bytes = 2 * count;
    for (int done = 0; done < bytes; done += packetSize) {
        const int n = std::min(packetSize, bytes - done);
        Packet p = header(0x23);
        be16(p, 1, uint32_t(n));
        be16(p, 4, uint32_t(address + done));
        stage(p.data(), int(p.size()));
        uint8_t reply[packetSize];
        readReply(reply);
        for (int i = 0; i < n / 2; ++i)
            words[done / 2 + i] = be16(reply + 2 * i);
    }
    return 1;
}

int PacketAdapterOperations::bitOpEEMRegister(uint8_t address, uint16_t mask, uint16_t bits)
{
    Packet p = header(0x25);
    p[3] = uint8_t(address & 0xFE);
    be16(p, 4, mask);
    be16(p, 6, bits);
    stage(p.data(), int(p.size()));
    return 0;
}

int PacketAdapterOperations::readWord(uint16_t address, uint16_t *value)
{
    Packet p = header(0x26);
    be16(p, 4, address);
    stage(p.data(), int(p.size()));
    uint8_t reply[packetSize];
    readReply(reply);
    *value = be16(reply);
    return 1;
}

int PacketAdapterOperations::writeWord(uint16_t address, uint16_t value)
{
    Packet p = header(0x27);
    be16(p, 4, address);
    be16(p, 6, value);
    stage(p.data(), int(p.size()));
    return 1;
}

uint16_t PacketAdapterOperations::verifyPSAWords(uint16_t address, uint16_t count)
{
    Packet p = header(0x29);
    be16(p, 4, address);
    be16(p, 6, count);
    stage(p.data(), int(p.size()));
    uint8_t reply[packetSize];
    readReply(reply);
    return be16(reply);
}

void PacketAdapterOperations::setTargetSettings(uint16_t flags)
{
    Packet p = header(0x2A);
    be16(p, 4, flags);
    stage(p.data(), int(p.size()));
}

int PacketAdapterOperations::eraseAll()
{
    stageHeader(0x04);
    return 1;
}

int PacketAdapterOperations::flashBlockModeBegin()
{
    const uint32_t registers[16] = {};
    writeCPURegisters(1, registers);
    stageHeader(0x05);
    return 1;
}

int PacketAdapterOperations::flashBlockModeWrite(uint16_t address, int blocks, const uint16_t *words)
{
    if (blocks <= 0)
        return 1;
    Packet p = header(0x07);
    be16(p, 1, uint32_t(64 * blocks));
    be16(p, 3, address);
    appendPadded(p, wordsBE(words, 32 * blocks));
    stage(p.data(), int(p.size()));
    return 1;
}

int PacketAdapterOperations::executeInstructions(int count, const uint16_t *words)
{
    if (count < 0 || count > 29)
        return 0;
    Packet p = header(0x24);
    p[4] = uint8_t(count);
    for (int i = 0; i < count; ++i)
        be16(p, size_t(6 + 2 * i), words[i]);
    stage(p.data(), int(p.size()));
    return 1;
}

int PacketAdapterOperations::flashBlockModeEnd()
{
    stageHeader(0x06);
    return 1;
}

int PacketAdapterOperations::flashWrite(uint16_t address, int count, const uint16_t *words)
{
    if (count <= 0)
        return 1;
    stageHeader(0x01);
    Packet p = header(0x03);
    be16(p, 1, uint32_t(2 * count));
    be16(p, 3, address);
    appendPadded(p, wordsBE(words, count));
    stage(p.data(), int(p.size()));
    stageHeader(0x02);
    return 1;
}

void PacketAdapterOperations::setIndicator(int state)
{
    static const uint8_t codes[] = {3, 7, 1, 5, 5};
    Packet p = header(0x08);
    p[3] = state >= 0 && state <= 4 ? codes[state] : 0;
    stage(p.data(), int(p.size()));
    flush();
}
