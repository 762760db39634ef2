// Bus cycles happen on falling TCLK edges: a halted CPU gives the bus to the JTAG address and
// data registers; otherwise a fresh word in the data register is fed to the CPU as the next
// instruction word. Fed instructions move the PC as a fetch would, so a feed ending in a jump
// back leaves it where it was.
#include "target/testsupport/jtag/MSP430JtagModel.h"

#include "target/devicemodel/MSP430DeviceModel.h"

namespace {

enum : uint16_t { ControlRead = 0x0001, ControlHalt = 0x0008, ControlByte = 0x0010, ControlReset = 0x0800, ControlFeed = 0x1000 };
constexpr uint32_t fctl1Address = 0x0128, fctl2Address = 0x012A, fctl3Address = 0x012C;

// Words an instruction occupies, from its first word.
int instructionLength(uint16_t op)
{
    auto sourceWords = [](int as, int reg) { return ((as == 1 && reg != 3) || (as == 3 && reg == 0)) ? 1 : 0; };
    if (op >= 0x4000)
        return 1 + sourceWords((op >> 4) & 3, (op >> 8) & 0xF) + ((op >> 7) & 1);
    if (op >= 0x2000)
        return 1;
    if (op >= 0x1000)
        return 1 + sourceWords((op >> 4) & 3, op & 0xF);
    // The extended address instructions the host feeds: a store to an absolute address and a
    // move of an immediate.
    if ((op & 0xF0) == 0x60 || (op & 0xF0) == 0x80)
        return 2;
    return 1;
}

} // namespace

MSP430JtagModel::MSP430JtagModel(MSP430DeviceModel &device, uint8_t jtagId) : m_device(device), m_jtagId(jtagId) {}

bool MSP430JtagModel::extended() const { return m_device.layout().extendedCpu; }

void MSP430JtagModel::updateIR(uint8_t instruction)
{
    m_ir = instruction;
    switch (instruction) {
    case 0x09:
    case 0x0D:
        m_eemAddressNext = true;
        break;
    case 0x15:
        // The CPU is released to run from its memory.
        m_feed.clear();
        m_device.run(true);
        m_released = true;
        break;
    case 0x44:
        m_psa = m_psaAddress = m_data & 0xFFFF;
        break;
    default:
        break;
    }
}

int MSP430JtagModel::dataWidth()
{
    switch (m_ir) {
    case 0x11:
    case 0x12:
        return 8;
    case 0x0D:
        return 32;
    case 0x82:
        return 8;
    case 0x83:
    case 0x84:
        return extended() ? 20 : 16;
    default:
        return 16;
    }
}

uint32_t MSP430JtagModel::captureDR()
{
    switch (m_ir) {
    case 0x14: {
        if (m_device.isRunning())
            m_device.runSlice(m_runSlice);
        uint32_t status = 0x0200;
        if (m_device.isRunning()) {
            status |= 0x0002;
        } else {
            if (instructionLoad())
                status |= 0x0080;
            if (m_device.registerValue(2) & 0x10)
                status |= 0x0020;
        }
        return status;
    }
    case 0x11:
        return m_control >> 8;
    case 0x12:
        return m_control & 0xFF;
    case 0x13:
        return m_control;
    case 0x84: {
        const uint32_t pc = m_device.registerValue(0) & 0xFFFFF;
        return extended() ? (((pc & 0xFFFF) << 4) | (pc >> 16)) : pc & 0xFFFF;
    }
    case 0x83:
        return m_address;
    case 0x09:
    case 0x0D: {
        if (!m_eemRead)
            return 0;
        if (m_device.isRunning())
            m_device.runSlice(m_runSlice);
        uint32_t value = m_device.readEem(m_eemRegister);
        // The general control register shows a stop the EEM caused since the release.
        if ((m_eemRegister | 1) == 0x83) {
            value &= ~0x80u;
            if (m_released && !m_device.isRunning())
                value |= 0x80;
        }
        return value;
    }
    case 0x46:
        return m_psa;
    default:
        return m_dataBus;
    }
}

void MSP430JtagModel::updateDR(uint32_t value)
{
    switch (m_ir) {
    case 0x13:
        m_control = uint16_t(value);
        break;
    case 0x11:
        m_control = uint16_t((m_control & 0x00FF) | ((value & 0xFF) << 8));
        break;
    case 0x12:
        m_control = uint16_t((m_control & 0xFF00) | (value & 0xFF));
        break;
    case 0x82:
        m_address = (m_address & ~0xFFu) | (value & 0xFF);
        return;
    case 0x83:
        m_address = value & 0xFFFFF;
        return;
    case 0x41:
    case 0x85:
        m_data = value;
        m_fresh = true;
        return;
    case 0x09:
    case 0x0D:
        if (m_eemAddressNext) {
            m_eemRegister = value & ~1u;
            m_eemRead = value & 1;
            m_eemAddressNext = m_eemRead; // a read takes no data phase
            if (m_eemRead)
                m_eemRegister |= 1;
        } else {
            m_device.writeEem(m_eemRegister, m_ir == 0x09 ? value & 0xFFFF : value);
            m_eemAddressNext = true;
        }
        return;
    default:
        return;
    }
    if (m_ir == 0x13 || m_ir == 0x11 || m_ir == 0x12) {
        if (m_control & ControlReset) {
            m_device.reset();
            m_feed.clear();
            m_busQueue.clear();
            m_released = false;
        }
        // Taking the halt or the feed over a running CPU stops it.
        if (m_control & (ControlHalt | ControlFeed)) {
            if (m_device.isRunning())
                m_device.halt();
            m_released = false;
        }
    }
}

void MSP430JtagModel::setRST(int level)
{
    if (!level) {
        m_device.reset();
        m_feed.clear();
    }
}

void MSP430JtagModel::tclkEdge(int level)
{
    m_tclk = level;
    if (level) {
        ++m_tclkCycles;
        return;
    }
    if (m_device.isRunning())
        return;
    if (m_control & ControlHalt) {
        busCycle();
    } else if (m_ir == 0x41 && m_fresh) {
        m_fresh = false;
        feed(uint16_t(m_data));
    } else if (m_ir == 0x44) {
        psaStep();
    } else if (!m_busQueue.empty()) {
        m_dataBus = m_busQueue.front();
        m_busQueue.pop_front();
    }
}

void MSP430JtagModel::busCycle()
{
    const bool byte = m_control & ControlByte;
    if (m_control & ControlRead)
        m_dataBus = busRead(m_address, byte);
    else
        busWrite(m_address, uint16_t(m_data), byte);
}

uint16_t MSP430JtagModel::busRead(uint32_t address, bool byte)
{
    if (address == fctl1Address)
        return uint16_t(0x9600 | m_fctl1);
    if (address == fctl3Address)
        return uint16_t(0x9600 | m_fctl3);
    if (address == fctl2Address)
        return 0x9642;
    uint8_t bytes[2] = {0, 0};
    if (byte) {
        m_device.readMemory(address, bytes, 1);
        return bytes[0];
    }
    m_device.readMemory(address & ~1u, bytes, 2);
    return uint16_t(bytes[0] | bytes[1] << 8);
}

void MSP430JtagModel::busWrite(uint32_t address, uint16_t value, bool byte)
{
    if (address == fctl1Address || address == fctl3Address || address == fctl2Address) {
        // The flash controller takes only writes that carry its key.
        if ((value >> 8) != 0xA5)
            return;
        if (address == fctl1Address)
            m_fctl1 = value & 0xFF;
        else if (address == fctl3Address)
            m_fctl3 = value & 0xFF;
        return;
    }
    const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    if (!m_device.isFlash(address)) {
        m_device.writeMemory(byte ? address : address & ~1u, bytes, byte ? 1 : 2);
        return;
    }
    if (m_fctl3 & 0x10)
        return; // locked
    const MSP430ModelLayout &layout = m_device.layout();
    if (m_fctl1 & 0x04) {
        if (m_fctl1 & 0x02)
            m_device.eraseAll();
        else
            m_device.eraseSegments(layout.flashStart, layout.flashEnd - layout.flashStart + 1);
    } else if (m_fctl1 & 0x02) {
        m_device.eraseSegments(address, 1);
    } else if (m_fctl1 & 0xC0) {
        m_device.writeMemory(byte ? address : address & ~1u, bytes, byte ? 1 : 2);
    }
}

void MSP430JtagModel::feed(uint16_t word)
{
    m_feed.push_back(word);
    m_device.setRegisterValue(0, (m_device.registerValue(0) + 2) & 0xFFFFF);
    if (int(m_feed.size()) >= instructionLength(m_feed[0]))
        execute();
}

void MSP430JtagModel::execute()
{
    const std::vector<uint16_t> w = std::move(m_feed);
    m_feed.clear();
    const uint16_t op = w[0];
    m_busQueue.clear();
    if (op >= 0x2000 && op < 0x4000) {
        int offset = op & 0x3FF;
        if (offset & 0x200)
            offset -= 0x400;
        m_device.setRegisterValue(0, uint32_t(int32_t(m_device.registerValue(0)) + 2 * offset) & 0xFFFFF);
    } else if ((op & 0xFFF0) == 0x4030) {
        m_device.setRegisterValue(op & 0xF, w[1]); // a move of an immediate into a register
    } else if ((op & 0xF0FF) == 0x4082) {
        m_dataBus = m_device.registerValue((op >> 8) & 0xF) & 0xFFFF; // a store to an absolute address
    } else if (op == 0xC032) {
        m_device.setRegisterValue(2, m_device.registerValue(2) & ~uint32_t(w[1]));
    } else if ((op & 0xF0F0) == 0x0060) {
        const uint32_t value = m_device.registerValue((op >> 8) & 0xF);
        m_dataBus = value & 0xFFFF;
        m_busQueue.push_back(value >> 16);
    } else if ((op & 0xF0F0) == 0x0080) {
        m_device.setRegisterValue(op & 0xF, (uint32_t(op & 0x0F00) << 8) | w[1]);
    }
}

void MSP430JtagModel::psaStep()
{
    m_psaAddress += 2;
    const uint16_t word = busRead(m_psaAddress, false);
    if (m_psa & 0x8000)
        m_psa = (((m_psa ^ 0x0805) << 1) | 1) & 0xFFFF;
    else
        m_psa = (m_psa << 1) & 0xFFFF;
    m_psa ^= word;
}
