// Memory moves happen when the data register is updated (a write) or captured (a read), not
// on TCLK edges: the second-generation procedures clock TCLK around every access the same way,
// so the edges carry no information the host could observe here.
#include "target/testsupport/jtag/MSP430XJtagModel.h"

namespace {

enum : uint16_t { ControlRead = 0x0001, ControlByte = 0x0010, ControlReset = 0x0800 };
enum : uint16_t { StatusHalted = 0x0100, StatusSync = 0x0200 };
enum : uint16_t { MailboxInReady = 0x0001, MailboxOutReady = 0x0008 };
enum : uint16_t { ExchangeRead = 0x0014, ExchangeWrite = 0x0001 };

uint32_t rotate(uint32_t address) { return ((address & 0xFFFF) << 4) | ((address >> 16) & 0xF); }

} // namespace

MSP430XJtagModel::MSP430XJtagModel(MSP430DeviceModel &device, uint8_t jtagId) : m_device(device), m_jtagId(jtagId)
{
    m_device.addPeripheral(this);
}

uint16_t MSP430XJtagModel::memoryWord(uint32_t address) const
{
    uint8_t bytes[2] = {};
    m_device.readMemory(address & 0xFFFFE, bytes, 2);
    return uint16_t(bytes[0] | bytes[1] << 8);
}

void MSP430XJtagModel::runReleased()
{
    if (m_released && m_device.isRunning())
        m_device.runSlice(m_runSlice);
}

void MSP430XJtagModel::updateIR(uint8_t instruction)
{
    m_ir = instruction;
    if (instruction == 0x15) {
        m_feed.clear();
        m_device.run(false);
        m_released = true;
    } else if (instruction == 0x61) {
        m_exchange = Exchange::Command;
    }
}

int MSP430XJtagModel::dataWidth()
{
    return m_ir == 0x83 || m_ir == 0x84 ? 20 : 16;
}

uint32_t MSP430XJtagModel::captureDR()
{
    switch (m_ir) {
    case 0x14: {
        runReleased();
        return StatusSync | (m_device.isRunning() ? 0 : StatusHalted);
    }
    case 0x13:
        return m_control;
    case 0x83:
        return m_address;
    case 0x84:
        // The CPU has fetched two words ahead of the instruction it stands at.
        return rotate((m_device.registerValue(0) + 4) & 0xFFFFF);
    case 0x85: {
        if (!(m_control & ControlRead))
            return 0;
        const uint16_t word = memoryWord(m_address);
        return (m_control & ControlByte) ? ((m_address & 1) ? word >> 8 : word & 0xFF) : word;
    }
    case 0x42: {
        if (m_dataCapture.empty())
            return 0;
        const uint16_t word = m_dataCapture.front();
        m_dataCapture.pop_front();
        return word;
    }
    case 0x43: {
        const uint16_t word = memoryWord(m_quickAddress);
        m_quickAddress = (m_quickAddress + 2) & 0xFFFFF;
        return word;
    }
    case 0x61:
        runReleased();
        switch (m_exchange) {
        case Exchange::ReadLow:
            return m_out[0];
        case Exchange::ReadHigh:
            return m_out[1];
        default:
            return (m_outReady ? MailboxOutReady : 0) | ((m_mailboxControl & 0x0001) ? 0 : MailboxInReady);
        }
    default:
        return 0;
    }
}

void MSP430XJtagModel::updateDR(uint32_t value)
{
    switch (m_ir) {
    case 0x13:
        m_control = uint16_t(value);
        if (m_control & ControlReset) {
            m_device.reset();
            m_released = false;
        }
        break;
    case 0x0C:
        // The stop requests of entering the debug state.
        if (value == 0x0006 || value == 0x0007) {
            m_device.halt();
            m_released = false;
        }
        break;
    case 0x83:
        m_address = value & 0xFFFFF;
        break;
    case 0x85:
        if (!(m_control & ControlRead)) {
            const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
            if (m_control & ControlByte)
                m_device.writeMemory(m_address, bytes, 1);
            else
                m_device.writeMemory(m_address & 0xFFFFE, bytes, 2);
        }
        break;
    case 0x41:
        if (!m_device.isRunning())
            feed(uint16_t(value));
        break;
    case 0x61:
        switch (m_exchange) {
        case Exchange::Command:
            if (value == ExchangeRead)
                m_exchange = Exchange::ReadLow;
            else if (value == ExchangeWrite)
                m_exchange = Exchange::WriteWord;
            break;
        case Exchange::ReadLow:
            m_exchange = Exchange::ReadHigh;
            break;
        case Exchange::ReadHigh:
            m_outReady = false;
            m_exchange = Exchange::Command;
            break;
        case Exchange::WriteWord:
            m_in[0] = uint16_t(value);
            m_mailboxControl |= 0x0001;
            ++m_wordsIn;
            m_exchange = Exchange::Command;
            break;
        }
        break;
    default:
        break;
    }
}

// The host feeds extended address moves: MOVA #imm20,Rn (0x0080 form) sets a register, MOVA
// Rn,&abs20 (0x0060 form) stores one, and its value shows on the data capture, low word first.
// Every other fed word (jumps back, NOPs) changes nothing the procedures look at.
void MSP430XJtagModel::feed(uint16_t word)
{
    m_feed.push_back(word);
    const uint16_t first = m_feed.front();
    const int kind = first & 0xF0F0;
    if (kind != 0x0080 && kind != 0x0060) {
        m_feed.clear();
        return;
    }
    if (m_feed.size() < 2)
        return;
    if (kind == 0x0080) {
        const int reg = first & 0xF;
        const uint32_t value = (uint32_t(first & 0x0F00) << 8) | m_feed[1];
        m_device.setRegisterValue(reg, value);
        if (reg == 0)
            m_quickAddress = value & 0xFFFFF;
    } else {
        const uint32_t value = m_device.registerValue((first >> 8) & 0xF);
        const uint32_t address = (uint32_t(first & 0xF) << 16) | m_feed[1];
        const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), 0};
        m_device.writeMemory(address, bytes, 4);
        m_dataCapture = {uint16_t(value), uint16_t(value >> 16)};
    }
    m_feed.clear();
}

bool MSP430XJtagModel::read(uint32_t address, uint32_t, uint32_t &value)
{
    switch (address) {
    case MailboxControl:
        value = m_mailboxControl;
        return true;
    case MailboxIn0:
    case MailboxIn1:
        value = m_in[(address - MailboxIn0) / 2];
        return true;
    case MailboxOut0:
    case MailboxOut1:
        value = m_out[(address - MailboxOut0) / 2];
        return true;
    default:
        return false;
    }
}

bool MSP430XJtagModel::write(uint32_t address, uint32_t, uint32_t value)
{
    switch (address) {
    case MailboxControl:
        m_mailboxControl = uint16_t(value);
        return true;
    case MailboxIn0:
    case MailboxIn1:
        return true;
    case MailboxOut0:
        // The low word completes a 32-bit message: the high word is written first.
        m_out[0] = uint16_t(value);
        m_outReady = true;
        return true;
    case MailboxOut1:
        m_out[1] = uint16_t(value);
        return true;
    default:
        return false;
    }
}
