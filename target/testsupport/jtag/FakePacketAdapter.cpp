// The packet adapter's firmware performs each 64-byte command on the firmware table; commands
// that carry bulk data (byte and word writes, flash data, block writes) wait until all their
// padded packets have arrived. The FTDI chip in front of an adapter frames what it answers.
#include "target/testsupport/jtag/FakeAdapters.h"

#include "target/usb/JtagOperations.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int packetSize = 64;

uint16_t be16(const uint8_t *p) { return uint16_t(p[0] << 8 | p[1]); }

uint8_t reversed(uint8_t v)
{
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        if (v & (1 << i))
            r |= uint8_t(0x80 >> i);
    return r;
}

bool carriesData(uint8_t code) { return code == 0x20 || code == 0x21 || code == 0x03 || code == 0x07; }

std::vector<uint16_t> wordsBE(const uint8_t *data, int bytes)
{
    std::vector<uint16_t> words(size_t(bytes / 2));
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = be16(data + 2 * i);
    return words;
}

} // namespace

void FakePacketAdapter::receive(const uint8_t *bytes, int count)
{
    m_input.append(reinterpret_cast<const char *>(bytes), count);
    while (m_input.size() >= packetSize) {
        const auto *p = reinterpret_cast<const uint8_t *>(m_input.constData());
        int length = packetSize;
        if (carriesData(p[0])) {
            const int data = be16(p + 1);
            length += (data + packetSize - 1) / packetSize * packetSize;
        }
        if (m_input.size() < length)
            break;
        perform(p, p + packetSize);
        m_input.remove(0, length);
    }
}

int FakePacketAdapter::reply(uint8_t *buffer, int count) { return drain(m_output, buffer, count); }

void FakePacketAdapter::perform(const uint8_t *p, const uint8_t *data)
{
    JtagOperations *f = &m_firmware;
    commands.push_back(p[0]);
    uint8_t answer[packetSize] = {};
    bool answers = true;
    auto put16 = [&](int at, uint32_t v) {
        answer[at] = uint8_t(v >> 8);
        answer[at + 1] = uint8_t(v);
    };
    switch (p[0]) {
    case 0x0A: put16(4, voltage); break;
    case 0x0D: {
        // TMS, TCK, TDI, (unused), RST, TCLK; 0xFF leaves a pin as it is.
        void (*const pins[6])(JtagOperations *, int) = {f->setTMS, f->setTCK, f->setTDI, nullptr, f->setRST, f->setTCLK};
        for (int i = 0; i < 6; ++i)
            if (p[3 + i] != 0xFF && pins[i])
                pins[i](f, p[3 + i]);
        answers = false;
        break;
    }
    case 0x0E: put16(0, uint32_t(f->getTDO(f))); break;
    case 0x0F: put16(0, uint32_t(f->getTCLK(f))); break;
    case 0x10: f->strobeTCLK(f, be16(p + 4)); answers = false; break;
    case 0x11: f->resetTap(f); answers = false; break;
    case 0x12: put16(0, uint32_t(f->fuseBlown(f))); break;
    case 0x13: answer[1] = uint8_t(f->haltCPU(f)); break;
    case 0x14: f->releaseCPU(f); answers = false; break;
    case 0x15: answer[1] = uint8_t(f->setInstructionFetch(f)); break;
    case 0x16: {
        uint32_t values[packetSize / 2] = {};
        const int n = std::min<int>(p[4], packetSize / 2);
        f->readEEMRegisters(f, p[3], n, values);
        for (int i = 0; i < n; ++i)
            put16(2 * i, values[i]);
        break;
    }
    case 0x17: {
        uint32_t registers[16] = {};
        f->readCPURegisters(f, registers);
        for (int r = 1; r < 16; ++r)
            put16(2 * r, registers[r]);
        break;
    }
    case 0x18: {
        uint32_t values[29] = {};
        const int n = std::min<int>(p[4], 29);
        for (int i = 0; i < n; ++i)
            values[i] = be16(p + 6 + 2 * i);
        f->writeEEMRegisters(f, p[3], n, values);
        answers = false;
        break;
    }
    case 0x19: {
        uint32_t registers[16];
        for (int r = 0; r < 16; ++r)
            registers[r] = be16(p + 6 + 2 * r);
        f->writeCPURegisters(f, registers, be16(p + 4));
        answers = false;
        break;
    }
    case 0x1A: f->shiftInIR(f, reversed(p[4])); answers = false; break;
    case 0x1B: put16(0, f->shiftInOutIR(f, reversed(p[4]))); break;
    case 0x1C: f->shiftInDR16(f, be16(p + 4)); answers = false; break;
    case 0x1D: put16(0, f->shiftInOutDR16(f, be16(p + 4))); break;
    case 0x1E: f->shiftInDR8(f, p[4]); answers = false; break;
    case 0x1F: answer[1] = f->shiftInOutDR8(f, p[4]); break;
    case 0x20: f->pokeBytes(f, be16(p + 3), be16(p + 1), data); answers = false; break;
    case 0x21: {
        const std::vector<uint16_t> words = wordsBE(data, be16(p + 1));
        f->pokeWords(f, be16(p + 3), uint32_t(words.size()), words.data());
        answers = false;
        break;
    }
    case 0x22: f->peekBytes(f, be16(p + 4), std::min<uint32_t>(be16(p + 1), packetSize), answer); break;
    case 0x23: {
        uint16_t words[packetSize / 2] = {};
        const uint32_t n = std::min<uint32_t>(be16(p + 1), packetSize) / 2;
        f->peekWords(f, be16(p + 4), n, words);
        for (uint32_t i = 0; i < n; ++i)
            put16(int(2 * i), words[i]);
        break;
    }
    case 0x24: {
        const std::vector<uint16_t> words = wordsBE(p + 6, 2 * std::min<int>(p[4], 29));
        f->executeInstructions(f, int(words.size()), words.data());
        answers = false;
        break;
    }
    case 0x25: f->bitOpEEMRegister(f, p[3], be16(p + 4), be16(p + 6)); answers = false; break;
    case 0x26: {
        uint16_t value = 0;
        f->readWord(f, be16(p + 4), &value);
        put16(0, value);
        break;
    }
    case 0x27: f->writeWord(f, be16(p + 4), be16(p + 6)); answers = false; break;
    case 0x29: put16(0, f->verifyPSAWords(f, be16(p + 4), be16(p + 6))); break;
    case 0x2A: f->setTargetSettings(f, be16(p + 4)); answers = false; break;
    case 0x04: f->eraseAll(f); answers = false; break;
    case 0x05: f->flashBlockModeBegin(f); answers = false; break;
    case 0x06: f->flashBlockModeEnd(f); answers = false; break;
    case 0x07:
    case 0x03: {
        const std::vector<uint16_t> words = wordsBE(data, be16(p + 1));
        if (p[0] == 0x03)
            f->flashWrite(f, be16(p + 3), uint32_t(words.size()), words.data());
        else
            f->flashBlockModeWrite(f, be16(p + 3), words.data(), uint32_t(words.size() / 32));
        answers = false;
        break;
    }
    default:
        // Mode, start and end of a session, indicator, power, flash session brackets.
        answers = false;
        break;
    }
    if (answers)
        m_output.append(reinterpret_cast<const char *>(answer), packetSize);
}

// ---- The FTDI chip.

int FakeFtdiChip::reply(uint8_t *buffer, int count)
{
    // The status bytes of an idle chip with an empty transmit buffer.
    constexpr uint8_t status[2] = {0x31, 0x60};
    int written = 0;
    do {
        if (count - written < 2)
            break;
        std::memcpy(buffer + written, status, 2);
        const int room = std::min(count - written - 2, packetSize - 2);
        const int payload = room > 0 ? m_inner.reply(buffer + written + 2, room) : 0;
        written += 2 + payload;
        if (payload < packetSize - 2)
            break;
    } while (written < count);
    return written;
}

int FakeFtdiChip::control(int request, int value, int index)
{
    requests.push_back({request, value, index});
    return 0;
}
